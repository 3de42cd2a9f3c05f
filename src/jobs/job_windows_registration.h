#pragma once

namespace kestrin {

class Tfrm_Main;

// Makes the job card available to the main window's "New Job" and "View Jobs" entries.
void registerJobWindows(Tfrm_Main& mainWindow);

} // namespace kestrin
