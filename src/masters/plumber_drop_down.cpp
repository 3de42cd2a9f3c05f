/*
 * Keeps one employee window per application context for the drop-down's new-entry row, held in a
 * function-local static and reused while it lives.
 */
#include "plumber_drop_down.h"

#include "data/data_access.h"
#include "grid/lookup_drop_down.h"
#include "plumber_window.h"
#include "shell/app_context.h"

#include <QPointer>

namespace kestrin {

namespace {

struct RememberedWindow {
    QPointer<Tfrm_Plumber> window;
    AppContext* context = nullptr;
};

RememberedWindow& remembered()
{
    static RememberedWindow instance;
    return instance;
}

} // namespace

RecordWindow* showEmployeeWindowFromDropDown(AppContext& context)
{
    RememberedWindow& kept = remembered();
    if (kept.window && kept.context == &context) {
        kept.window->setWindowState(kept.window->windowState() & ~Qt::WindowMinimized);
        kept.window->show();
        kept.window->raise();
        kept.window->activateWindow();
        return kept.window;
    }
    // This is reached when the kept window is gone or was made for another context. Deleting a
    // null pointer does nothing.
    delete kept.window; // one of an earlier run's data module

    auto* window = new Tfrm_Plumber(context);
    window->setWindowFlag(Qt::Window);
    // Its datasets belong to the data module: the window must not outlive it.
    QObject::connect(&context.data, &QObject::destroyed, window,
                     [guard = QPointer<Tfrm_Plumber>(window)] { delete guard.data(); });
    try {
        window->show();
    } catch (...) {
        delete window;
        // Clearing the record makes the next click create a new window.
        kept = {};
        return nullptr;
    }
    kept = {window, &context};
    return window;
}

void connectEmployeeDropDown(LookupDropDown* dropDown, AppContext& context)
{
    QObject::connect(dropDown, &LookupDropDown::newEntryRequested, dropDown,
                     [&context] { showEmployeeWindowFromDropDown(context); });
}

} // namespace kestrin
