/*
 * Builds the database set-up dialog and wires its three actions to DatabaseSetup: the path button
 * asks for a file, OK tries the host and path and saves them, and Cancel rejects. The constructor
 * must create the actions before the widgets, because the path button and the OK and Cancel
 * buttons are built from them. Once the widgets exist, the stored location, when it can be read,
 * replaces their default texts. The Path and OK handlers run inside runCommand with the context's
 * message service.
 */
#include "db_setup.h"

#include "action_button.h"
#include "app_context.h"
#include "database_field.h"
#include "kestrin_application.h"
#include "platform/window_action.h"
#include "shell_resources.h"

#include "platform/window_action.h"

#include <QAction>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace kestrin {

Tfrm_DB_Setup::Tfrm_DB_Setup(AppContext& context, QWidget* parent)
    : QDialog(parent), m_context(context), m_setup(context)
{
    setObjectName(QStringLiteral("frm_DB_Setup"));
    setWindowTitle(QStringLiteral("Database Setup"));
    // Order matters: createWidgets reads act_Path, act_OK and act_Cancel, which would still be
    // unset if it ran first.
    createActions();
    createWidgets();

    // When load fails it has already shown the error, and the fields keep the default texts set in
    // createWidgets.
    if (const std::optional<DatabaseLocation> stored = m_setup.load()) {
        edt_DB_Host->setText(stored->host);
        edt_DB_Path->setText(stored->path);
    }
}

QString Tfrm_DB_Setup::databaseText() const
{
    // An empty host yields ":path", which connectionParamsFromField splits back into an empty host
    // and that path.
    return databaseFieldText(edt_DB_Host->text(), edt_DB_Path->text());
}

void Tfrm_DB_Setup::createActions()
{
    act_Path = addWindowAction(
        this, QStringLiteral("act_Path"), QStringLiteral("..."),
        QStringLiteral("Click to select the path if the database is running from this machine"));
    act_Path->setIconText(act_Path->text()); // a button's text drops a trailing "..." otherwise
    connect(act_Path, &QAction::triggered, this,
            [this] { runCommand(m_context.messages, [this] { choosePath(); }); });

    act_OK = addWindowAction(this, QStringLiteral("act_OK"), QStringLiteral("&OK"),
                             QStringLiteral("Save the path"),
                             themeIcon(QStringLiteral("dialog-ok"), QStyle::SP_DialogOkButton));
    connect(act_OK, &QAction::triggered, this,
            [this] { runCommand(m_context.messages, [this] { save(); }); });

    act_Cancel =
        addWindowAction(this, QStringLiteral("act_Cancel"), QStringLiteral("&Cancel"),
                        QStringLiteral("Cancel changes"),
                        themeIcon(QStringLiteral("dialog-cancel"), QStyle::SP_DialogCancelButton));
    // Cancel closes the dialog without touching the settings or the login values.
    connect(act_Cancel, &QAction::triggered, this, &QDialog::reject);
}

void Tfrm_DB_Setup::createWidgets()
{
    // Shown until the stored values replace them.
    edt_DB_Host = new QLineEdit(QStringLiteral("localhost"), this);
    edt_DB_Host->setObjectName(QStringLiteral("edt_DB_Host"));
    edt_DB_Host->setToolTip(QStringLiteral(
        "The network name of the host computer on which the database resides - to obtain this "
        "right click on my computer on the computer, click properties and then go to the "
        "computer name tab - type localhost if the database is on this machine"));
    edt_DB_Path =
        new QLineEdit(QStringLiteral("C:\\program files\\Kestrin\\data\\Kestrin.gdb"), this);
    edt_DB_Path->setObjectName(QStringLiteral("edt_DB_Path"));
    edt_DB_Path->setToolTip(QStringLiteral(
        "The directory in the format /program files/Kestrin/data/Kestrin.gdb (default) or the "
        "same format from the root of the drive on which it resides"));
    auto* pathButton = new QToolButton(this);
    pathButton->setObjectName(QStringLiteral("btn_Path"));
    // The tool button takes its text, tooltip and trigger from act_Path.
    pathButton->setDefaultAction(act_Path);

    auto* path = new QHBoxLayout;
    path->setSpacing(4);
    // Stretch factor 1 gives the path edit all the spare width, so the button keeps its own size.
    path->addWidget(edt_DB_Path, 1);
    path->addWidget(pathButton);

    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    auto* hostLabel = new QLabel(QStringLiteral("DB &Host:"), this);
    // The buddy makes the label's Alt shortcut (Alt+H, and Alt+P below) move focus to its edit.
    hostLabel->setBuddy(edt_DB_Host);
    auto* pathLabel = new QLabel(QStringLiteral("DB &Path:"), this);
    pathLabel->setBuddy(edt_DB_Path);
    form->addRow(hostLabel, edt_DB_Host);
    form->addRow(pathLabel, path);

    auto* okButton = new ActionButton(act_OK, this);
    // As the default button, OK is triggered when Enter is pressed in either field.
    okButton->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okButton);
    buttons->addWidget(new ActionButton(act_Cancel, this));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 12);
    layout->setSpacing(14);
    layout->addLayout(form);
    layout->addLayout(buttons);
    setMinimumWidth(520);
}

void Tfrm_DB_Setup::choosePath()
{
    const QString file = m_setup.choosePath();
    // A cancelled file dialog leaves the typed path as it was.
    if (!file.isEmpty())
        edt_DB_Path->setText(file);
}

void Tfrm_DB_Setup::save()
{
    // The dialog closes only when connecting and saving both succeeded; otherwise it stays open
    // with what was typed.
    if (m_setup.connectAndSave({edt_DB_Host->text(), edt_DB_Path->text()}))
        accept();
}

} // namespace kestrin
