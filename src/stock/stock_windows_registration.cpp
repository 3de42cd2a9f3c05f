/*
 * Registers four stock windows with the main window, each under its class name with a factory that
 * builds it from the given context and parent. It also supplies the two new-entry openers that the
 * purchase line grid calls for its item and location columns.
 */
#include "stock_windows_registration.h"

#include "adjustment_window.h"
#include "inventory_window.h"
#include "location_window.h"
#include "purchase_window.h"

#include "masters/modal_window.h"
#include "shell/main_window.h"

namespace kestrin {

void registerStockWindows(Tfrm_Main& mainWindow)
{
    // The string is the key the main window finds the factory by; each call builds a fresh window.
    mainWindow.registerWindow(QStringLiteral("Tfrm_Inventory"),
                              [](AppContext& context, QWidget* parent) -> QWidget* {
                                  return new Tfrm_Inventory(context, parent);
                              });
    mainWindow.registerWindow(QStringLiteral("Tfrm_Location"),
                              [](AppContext& context, QWidget* parent) -> QWidget* {
                                  return new Tfrm_Location(context, parent);
                              });
    mainWindow.registerWindow(QStringLiteral("Tfrm_Inv_Adj"),
                              [](AppContext& context, QWidget* parent) -> QWidget* {
                                  return new Tfrm_Inv_Adj(context, parent);
                              });
    mainWindow.registerWindow(QStringLiteral("Tfrm_Purchases"),
                              [](AppContext& context, QWidget* parent) -> QWidget* {
                                  return new Tfrm_Purchases(context, parent);
                              });
}

void openInventoryForNewEntry(AppContext& context)
{
    runRecordWindowModally(context, new Tfrm_Inventory(context), true);
}

void openLocationForNewEntry(AppContext& context)
{
    // The two openers differ only in the flag: true here starts a new record, false opens the
    // window for browsing.
    runRecordWindowModally(context, new Tfrm_Location(context), false);
}

} // namespace kestrin
