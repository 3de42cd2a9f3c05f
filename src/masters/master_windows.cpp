#include "master_windows.h"

#include "lookup_window.h"
#include "shell/main_window.h"

namespace kestrin {

void registerMasterWindows(Tfrm_Main& mainWindow)
{
    for (const LookupSpec& spec : lookupSpecs())
        mainWindow.registerWindow(spec.className, [spec](AppContext& context, QWidget* parent) {
            return new LookupWindow(context, spec, parent);
        });
}

} // namespace kestrin
