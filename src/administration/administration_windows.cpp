#include "administration/administration_windows.h"

#include "shell/main_window.h"

namespace kestrin {

void registerAdministrationWindows(Tfrm_Main& mainWindow)
{
    (void)mainWindow;
}

} // namespace kestrin
