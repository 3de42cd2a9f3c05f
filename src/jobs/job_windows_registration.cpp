#include "job_windows_registration.h"

#include "job_card_window.h"

#include "shell/main_window.h"

namespace kestrin {

void registerJobWindows(Tfrm_Main& mainWindow)
{
    mainWindow.registerWindow(QStringLiteral("Tfrm_Job_Card"),
                              [](AppContext& context, QWidget* parent) -> QWidget* {
                                  return new Tfrm_Job_Card(context, parent);
                              });
}

} // namespace kestrin
