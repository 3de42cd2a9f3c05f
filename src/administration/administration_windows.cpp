#include "administration/administration_windows.h"

#include "administration/export_wizard.h"
#include "administration/import_window.h"
#include "shell/app_context.h"
#include "shell/main_window.h"

namespace kestrin {

void registerAdministrationWindows(Tfrm_Main& mainWindow)
{
    mainWindow.registerWindow(QStringLiteral("Tfrm_Import"),
                              [](AppContext& context, QWidget* parent) -> QWidget* {
                                  return new Tfrm_Import(context, parent);
                              });
    // Export All and the lists' Export commands write through our export wizard.
    mainWindow.context().exportWizard = transfer::runExportWizard;
}

} // namespace kestrin
