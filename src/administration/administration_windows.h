#pragma once

namespace kestrin {

class Tfrm_Main;

// Makes the settings, user, audit, backup and import windows available to the main window.
void registerAdministrationWindows(Tfrm_Main& mainWindow);

} // namespace kestrin
