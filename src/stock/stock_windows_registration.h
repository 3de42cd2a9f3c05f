#pragma once

namespace kestrin {

struct AppContext;
class Tfrm_Main;

// Makes the inventory and location windows known to the main window, by class name.
void registerStockWindows(Tfrm_Main& mainWindow);

// What a click on the new-entry row of the inventory drop-down does: a fresh inventory
// window, modal, starting a new item.
void openInventoryForNewEntry(AppContext& context);
// The same for the location drop-down: a fresh location window, modal, in browse mode.
void openLocationForNewEntry(AppContext& context);

} // namespace kestrin
