/*
 * Registers every master-data window with the main window by class name: one lookup window per
 * lookup list, then the client and people windows.
 */
#include "master_windows.h"

#include "client_windows_registration.h"
#include "lookup_window.h"
#include "people_windows_registration.h"
#include "shell/main_window.h"

namespace kestrin {

void registerMasterWindows(Tfrm_Main& mainWindow)
{
    for (const LookupList& list : lookupLists())
        mainWindow.registerWindow(list.className, [list](AppContext& context, QWidget* parent) {
            return new LookupWindow(context, list, parent);
        });
    registerClientWindows(mainWindow);
    registerPeopleWindows(mainWindow);
}

} // namespace kestrin
