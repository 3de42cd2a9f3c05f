#pragma once

namespace kestrin {

class Tfrm_Main;

// Makes the master-data windows known to the main window, by class name.
void registerMasterWindows(Tfrm_Main& mainWindow);

} // namespace kestrin
