#pragma once

namespace kestrin {

class Tfrm_Main;

// Makes the report parameter dialog available to the main window's "Preview Reports".
void registerReportWindows(Tfrm_Main& mainWindow);

} // namespace kestrin
