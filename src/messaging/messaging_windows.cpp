#include "messaging/messaging_windows.h"

#include "shell/main_window.h"

namespace kestrin {

void registerMessagingWindows(Tfrm_Main& mainWindow)
{
    (void)mainWindow;
}

} // namespace kestrin
