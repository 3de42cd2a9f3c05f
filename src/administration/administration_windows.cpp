/*
 * Makes the import, user, audit, backup and settings windows available to the main window, each
 * through a factory under its window's object name, and sets the shared export hook to the export
 * wizard. The backup and settings factories capture the main window by reference, and the closures
 * they install call back into it later. This ties the backup window's end-of-program hook and the
 * settings window's backup command to the main window.
 */
#include "administration/administration_windows.h"

#include "administration/audit_window.h"
#include "administration/backup_window.h"
#include "administration/export_wizard.h"
#include "administration/import_window.h"
#include "administration/settings_window.h"
#include "administration/user_window.h"
#include "shell/app_context.h"
#include "shell/main_window.h"

#include <QAction>

namespace kestrin {

void registerAdministrationWindows(Tfrm_Main& mainWindow)
{
    mainWindow.registerWindow(QStringLiteral("Tfrm_Import"),
                              [](AppContext& context, QWidget* parent) -> QWidget* {
                                  return new Tfrm_Import(context, parent);
                              });
    // Export All and the lists' Export commands write through our export wizard.
    mainWindow.context().exportWizard = transfer::runExportWizard;
    mainWindow.registerWindow(
        QStringLiteral("Tfrm_User"),
        [](AppContext& context, QWidget* parent) { return new Tfrm_User(context, parent); });
    mainWindow.registerWindow(
        QStringLiteral("Tfrm_Audit"),
        [](AppContext& context, QWidget* parent) { return new Tfrm_Audit(context, parent); });
    mainWindow.registerWindow(
        QStringLiteral("Tfrm_Backup"), [&mainWindow](AppContext& context, QWidget* parent) {
            auto* window = new Tfrm_Backup(context, parent);
            // Replaces the backup window's default of leaving the event loop with exit code 1. The
            // main window then ends the program without its usual questions.
            window->setEndApplication([&mainWindow] { mainWindow.endWithoutQuestions(); });
            return window;
        });
    mainWindow.registerWindow(
        QStringLiteral("Tfrm_Settings"), [&mainWindow](AppContext& context, QWidget* parent) {
            auto* settings = new Tfrm_Settings(context, parent);
            // The backup window, where the user may open it.
            settings->setBackupRunner([&mainWindow] {
                // The backup window opens modally only when the main window has an act_Backup
                // action and that action is enabled, so the settings window cannot reach it
                // otherwise.
                if (QAction* backup = mainWindow.action(QStringLiteral("act_Backup"));
                    backup && backup->isEnabled())
                    mainWindow.runModal(QStringLiteral("Tfrm_Backup"));
            });
            return settings;
        });
}

} // namespace kestrin
