/*
 * Builds the Tools - Import window: a box of radio buttons, one per import target, laid out in two
 * columns, and an Import action that stays disabled until a section is picked. Picking a button
 * records its target in m_target. Triggering the action runs importRecords through runCommand,
 * which opens the import wizard on that target. Only if the wizard is accepted does it pass the
 * wizard's source table and column mapping to transfer::runImport.
 */
#include "administration/import_window.h"

#include "administration/import_targets.h"
#include "administration/import_wizard.h"
#include "platform/desktop_services.h"
#include "platform/icons.h"
#include "platform/window_action.h"
#include "shell/app_context.h"
#include "shell/kestrin_application.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace kestrin {

Tfrm_Import::Tfrm_Import(AppContext& context, QWidget* parent) : QWidget(parent), m_context(context)
{
    setObjectName(QStringLiteral("frm_Import"));
    setWindowTitle(QStringLiteral("Import"));
    setProperty("helpContext", 46);

    rg_Import = new QGroupBox(QStringLiteral("Import"), this);
    rg_Import->setObjectName(QStringLiteral("rg_Import"));
    const QString hint =
        QStringLiteral("Select the section you would like to import your data into");
    rg_Import->setToolTip(hint);
    rg_Import->setStatusTip(hint);
    auto* grid = new QGridLayout(rg_Import);
    grid->setHorizontalSpacing(40);
    const auto& targets = transfer::importTargets();
    // Half the targets rounded up go in each column. With ten targets perColumn is 5, so targets 0
    // to 4 fill column 0 and targets 5 to 9 fill column 1; with nine it would be 5 and 4.
    const int perColumn = int((targets.size() + 1) / 2);
    for (int i = 0; i < targets.size(); ++i) {
        auto* choice = new QRadioButton(targets.at(i).choice, rg_Import);
        choice->setToolTip(hint);
        choice->setStatusTip(hint);
        grid->addWidget(choice, i % perColumn, i / perColumn);
        choices << choice;
        // The lambda keeps a pointer into the list importTargets() returns, so that list must
        // outlive this window.
        const transfer::ImportTarget* target = &targets.at(i);
        // toggled fires both for the button being switched off and for the one switched on; only
        // the "on" call replaces m_target, so once set it is never cleared back to null.
        connect(choice, &QRadioButton::toggled, this, [this, target](bool on) {
            if (on)
                m_target = target;
            // act_Import is only assigned after this loop, which is sound because no button is
            // toggled inside the constructor.
            act_Import->setEnabled(m_target != nullptr);
        });
    }

    act_Import =
        addWindowAction(this, QStringLiteral("act_Import"), QStringLiteral("&Import"),
                        QStringLiteral("Brings up the import wizard"),
                        themeIcon(QStringLiteral("document-import"), QStyle::SP_DialogOpenButton));
    // The wizard needs a section to import into.
    act_Import->setEnabled(false);
    connect(act_Import, &QAction::triggered, this,
            [this] { runCommand(m_context.messages, [this] { importRecords(); }); });
    btn_Import = new QToolButton(this);
    btn_Import->setObjectName(QStringLiteral("btn_Import"));
    btn_Import->setDefaultAction(act_Import);
    btn_Import->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    btn_Import->setIconSize(QSize(32, 32));
    btn_Import->setMinimumWidth(120);

    auto* column = new QVBoxLayout;
    column->addWidget(rg_Import);
    column->addWidget(btn_Import, 0, Qt::AlignRight);
    column->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->addLayout(column);
    layout->addStretch();
}

void Tfrm_Import::importRecords()
{
    // The action is disabled while no target is chosen, but this guard keeps the call harmless if
    // it is reached anyway.
    if (!m_target)
        return;
    transfer::ImportWizard wizard(m_context, *m_target, this);
    // Cancelling or closing the wizard imports nothing.
    if (m_context.desktop.execDialog(wizard) != QDialog::Accepted)
        return;
    transfer::runImport(m_context, *m_target, wizard.source(), wizard.mapping(), this);
}

} // namespace kestrin
