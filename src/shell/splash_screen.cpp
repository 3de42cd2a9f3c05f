/*
 * Builds and runs the frameless login dialog: a gradient banner over a user, password and database
 * form with OK and Cancel. The constructor creates the actions first, then the widgets that show
 * them, then fills the fields from the login controller's load. OK and the database button run
 * their work through runCommand with the context's message service. The login outcome closes the
 * dialog as Accepted or with the EndApplication code, or keeps it open and sends focus back to a
 * field. The dialog re-centres itself on its screen each time it is shown.
 */
#include "splash_screen.h"

#include "platform/desktop_services.h"

#include "action_button.h"
#include "app_context.h"
#include "db_setup.h"
#include "kestrin_application.h"
#include "platform/window_action.h"
#include "shell_resources.h"
#include "version.h"

#include <QAction>
#include <QFormLayout>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace kestrin {

namespace {

// The blue band across the top of the window, with the logo and the product name.
QWidget* banner(QWidget* parent)
{
    // The object name is the style sheet's selector, so the gradient applies to this frame only
    // and the label rule only to labels inside it.
    auto* band = new QFrame(parent);
    band->setObjectName(QStringLiteral("pnl_Banner"));
    band->setStyleSheet(QStringLiteral(
        "#pnl_Banner { background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 #1f5d9e, "
        "stop:1 #3f8fd2); }"
        "#pnl_Banner QLabel { color: white; background: transparent; }"));
    auto* layout = new QHBoxLayout(band);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->setSpacing(12);

    auto* logo = new QLabel(band);
    const QPixmap picture = shellPixmap(QStringLiteral("kestrin_logo_48.png"));
    // When the logo is not built in, the label stays empty but still takes its place in the row.
    if (!picture.isNull())
        logo->setPixmap(picture);
    layout->addWidget(logo);

    auto* name = new QLabel(QStringLiteral("Kestrin"), band);
    QFont nameFont = name->font();
    // Twice the label's inherited size: a 9-point font becomes 18 points.
    nameFont.setPointSizeF(nameFont.pointSizeF() * 2.0);
    nameFont.setBold(true);
    name->setFont(nameFont);
    auto* tagline = new QLabel(QStringLiteral("Job cards, quotes and invoices"), band);
    auto* words = new QVBoxLayout;
    words->setSpacing(0);
    words->addWidget(name);
    words->addWidget(tagline);
    layout->addLayout(words);
    // The stretch keeps the logo and the text packed at the left as the window widens.
    layout->addStretch();
    return band;
}

} // namespace

Tfrm_Splash_Screen::Tfrm_Splash_Screen(AppContext& context, EventLog log,
                                       const QString& databaseOverride, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_context(context),
      m_controller(context, std::move(log))
{
    setObjectName(QStringLiteral("frm_Splash_Screen"));
    setWindowTitle(QStringLiteral("Login"));
    // Actions must come first, because createWidgets hands act_Setup, act_OK and act_Cancel to
    // their buttons, which would otherwise receive null actions.
    createActions();
    createWidgets();

    // lbl_Version only exists once createWidgets has run.
    lbl_Version->setText(versionText());
    const LoginFields fields = m_controller.load(databaseOverride);
    edt_User->setText(fields.user);
    edt_Database->setText(fields.database);
    // A remembered user name means the password is the next thing to type.
    if (!fields.user.isEmpty())
        edt_Password->setFocus();
}

void Tfrm_Splash_Screen::createActions()
{
    act_OK = addWindowAction(this, QStringLiteral("act_OK"), QStringLiteral("&OK"), {},
                             themeIcon(QStringLiteral("dialog-ok"), QStyle::SP_DialogOkButton));
    // The login runs inside runCommand with the context's message service rather than directly
    // from the signal.
    connect(act_OK, &QAction::triggered, this,
            [this] { runCommand(m_context.messages, [this] { logIn(); }); });

    act_Cancel =
        addWindowAction(this, QStringLiteral("act_Cancel"), QStringLiteral("&Cancel"), {},
                        themeIcon(QStringLiteral("dialog-cancel"), QStyle::SP_DialogCancelButton));
    // Cancel closes the dialog with the Rejected result.
    connect(act_Cancel, &QAction::triggered, this, &QDialog::reject);

    act_Setup = addWindowAction(this, QStringLiteral("act_Setup"), QStringLiteral("..."),
                                QStringLiteral("Click here to set up the database"));
    act_Setup->setIconText(act_Setup->text()); // a button's text drops a trailing "..." otherwise
    connect(act_Setup, &QAction::triggered, this,
            [this] { runCommand(m_context.messages, [this] { setUpDatabase(); }); });
}

void Tfrm_Splash_Screen::createWidgets()
{
    auto* border = new QFrame(this);
    border->setObjectName(QStringLiteral("pnl_Border"));
    border->setStyleSheet(QStringLiteral("#pnl_Border { border: 1px solid #1f5d9e; }"));
    // The outer layout has no margins, so the bordered frame fills the whole dialog, which has no
    // window frame of its own.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(border);

    auto* column = new QVBoxLayout(border);
    // A 1-pixel inset keeps the banner and the body inside the frame's 1-pixel border instead of
    // painting over it.
    column->setContentsMargins(1, 1, 1, 1);
    column->setSpacing(0);
    column->addWidget(banner(border));

    auto* body = new QVBoxLayout;
    body->setContentsMargins(20, 16, 20, 14);
    body->setSpacing(14);
    column->addLayout(body);

    edt_User = new QLineEdit(border);
    edt_User->setObjectName(QStringLiteral("edt_User"));
    edt_User->setToolTip(QStringLiteral("Your user name (case sensitive) - Default: Admin"));
    edt_Password = new QLineEdit(border);
    edt_Password->setObjectName(QStringLiteral("edt_Password"));
    edt_Password->setEchoMode(QLineEdit::Password);
    edt_Password->setToolTip(QStringLiteral("Your password (case sensitive) - Default: qorvu"));
    edt_Database = new QLineEdit(border);
    edt_Database->setObjectName(QStringLiteral("edt_Database"));
    edt_Database->setToolTip(
        QStringLiteral("The location of the database - click the elipses to set it up"));
    btn_Setup = new QToolButton(border);
    btn_Setup->setObjectName(QStringLiteral("btn_Setup"));
    btn_Setup->setDefaultAction(act_Setup);

    auto* database = new QHBoxLayout;
    database->setSpacing(4);
    database->addWidget(edt_Database, 1);
    database->addWidget(btn_Setup);

    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    // Each caption's buddy is its editor, so the "&" mnemonic (Alt+U, Alt+P, Alt+D) moves focus to
    // that editor; the database caption points at the line edit, not at the row that holds the
    // button.
    const auto label = [border](const QString& text, QWidget* buddy) {
        auto* caption = new QLabel(text, border);
        caption->setBuddy(buddy);
        return caption;
    };
    form->addRow(label(QStringLiteral("&User:"), edt_User), edt_User);
    form->addRow(label(QStringLiteral("&Password:"), edt_Password), edt_Password);
    form->addRow(label(QStringLiteral("&Database:"), edt_Database), database);
    body->addLayout(form);

    lbl_Version = new QLabel(border);
    lbl_Version->setObjectName(QStringLiteral("lbl_Version"));
    lbl_Version->setStyleSheet(QStringLiteral("color: #6a7a8a;"));
    auto* okButton = new ActionButton(act_OK, border);
    // As the default button, OK is pressed by Enter from any of the fields.
    okButton->setDefault(true);
    auto* cancelButton = new ActionButton(act_Cancel, border);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(lbl_Version);
    buttons->addStretch();
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);
    body->addLayout(buttons);

    // The explicit tab order follows the visual order, running from the fields through the setup
    // button to OK and Cancel.
    setTabOrder(edt_User, edt_Password);
    setTabOrder(edt_Password, edt_Database);
    setTabOrder(edt_Database, btn_Setup);
    setTabOrder(btn_Setup, okButton);
    setTabOrder(okButton, cancelButton);
    setMinimumWidth(440);
}

void Tfrm_Splash_Screen::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // This runs at each showing; with no screen the window is left where it is.
    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
}

void Tfrm_Splash_Screen::logIn()
{
    const LoginController::Outcome outcome =
        m_controller.login(edt_User->text(), edt_Password->text(), edt_Database->text());
    switch (outcome.result) {
    case LoginController::Result::LoggedIn:
        accept();
        return;
    case LoginController::Result::EndApplication:
        // The code 2 keeps this outcome apart from Accepted (1) and Rejected (0) for whoever ran
        // the dialog.
        done(EndApplication);
        return;
    case LoginController::Result::Stay:
        break;
    }
    // Only a Stay outcome gets here; any focus value other than User or Password leaves focus
    // where it was.
    if (outcome.focus == LoginController::Focus::User)
        edt_User->setFocus();
    else if (outcome.focus == LoginController::Focus::Password)
        edt_Password->setFocus();
}

void Tfrm_Splash_Screen::setUpDatabase()
{
    Tfrm_DB_Setup setup(m_context, this);
    // The database edit changes only when the setup dialog is accepted, and nothing logs in here.
    if (m_context.desktop.execDialog(setup) == QDialog::Accepted)
        edt_Database->setText(setup.databaseText());
}

} // namespace kestrin
