/*
 * Registers, under the name "Tfrm_Report_parameters", a factory that the main window calls with
 * its context and parent to build a new parameters dialog.
 */
#include "reports/report_windows_registration.h"

#include "reports/report_parameters_dialog.h"

#include "shell/main_window.h"

namespace kestrin {

void registerReportWindows(Tfrm_Main& mainWindow)
{
    mainWindow.registerWindow(QStringLiteral("Tfrm_Report_parameters"),
                              [](AppContext& context, QWidget* parent) -> QWidget* {
                                  return new reports::Tfrm_Report_parameters(context, parent);
                              });
}

} // namespace kestrin
