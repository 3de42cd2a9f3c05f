#pragma once

namespace kestrin {

class Tfrm_Main;

// Makes the e-mail, SMS and campaign windows available to the main window.
void registerMessagingWindows(Tfrm_Main& mainWindow);

} // namespace kestrin
