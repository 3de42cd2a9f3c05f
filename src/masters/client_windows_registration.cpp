/*
 * Registers the client and geyser windows with the main window under their class names, each
 * factory making a new window from the context and parent it is given.
 */
#include "client_windows_registration.h"

#include "client_window.h"
#include "geyser_window.h"
#include "shell/main_window.h"

namespace kestrin {

void registerClientWindows(Tfrm_Main& main)
{
    main.registerWindow(QStringLiteral("Tfrm_Client"), [](AppContext& context, QWidget* parent) {
        return new Tfrm_Client(context, parent);
    });
    main.registerWindow(QStringLiteral("Tfrm_Geyser"), [](AppContext& context, QWidget* parent) {
        return new Tfrm_Geyser(context, parent);
    });
}

} // namespace kestrin
