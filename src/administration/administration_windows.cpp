#include "administration/administration_windows.h"

#include "administration/settings_window.h"

#include "shell/main_window.h"

#include <QAction>

namespace kestrin {

void registerAdministrationWindows(Tfrm_Main& mainWindow)
{
    mainWindow.registerWindow(
        QStringLiteral("Tfrm_Settings"), [&mainWindow](AppContext& context, QWidget* parent) {
            auto* settings = new Tfrm_Settings(context, parent);
            // The backup window, where this installation has one and the user may open it.
            settings->setBackupRunner([&mainWindow] {
                if (QAction* backup = mainWindow.action(QStringLiteral("act_Backup"));
                    backup && backup->isEnabled())
                    mainWindow.runModal(QStringLiteral("Tfrm_Backup"));
            });
            return settings;
        });
}

} // namespace kestrin
