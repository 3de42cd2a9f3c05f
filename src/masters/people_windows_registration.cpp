/*
 * Registers the plumber, insurer and supplier windows with the main window under their class
 * names. Each factory builds a new window from the given context and parent every time it is
 * called.
 */
#include "people_windows_registration.h"

#include "insurer_window.h"
#include "plumber_window.h"
#include "shell/main_window.h"
#include "supplier_window.h"

namespace kestrin {

void registerPeopleWindows(Tfrm_Main& main)
{
    main.registerWindow(QStringLiteral("Tfrm_Plumber"), [](AppContext& context, QWidget* parent) {
        return new Tfrm_Plumber(context, parent);
    });
    main.registerWindow(QStringLiteral("Tfrm_Insurer"), [](AppContext& context, QWidget* parent) {
        return new Tfrm_Insurer(context, parent);
    });
    main.registerWindow(QStringLiteral("Tfrm_Supplier"), [](AppContext& context, QWidget* parent) {
        return new Tfrm_Supplier(context, parent);
    });
}

} // namespace kestrin
