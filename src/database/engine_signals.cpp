#include "engine_signals.h"

#include <ibase.h>

#include <atomic>
#include <mutex>

namespace kestrin::db {

namespace {

std::atomic<int> g_refused{0};

// What a shutdown callback answers: zero lets the shutdown go on, anything else stops it.
constexpr int letShutdownProceed = 0;
constexpr int refuseShutdown = 1;

// Runs on the library's own shutdown thread, so it only touches an atomic.
int refuseSignalShutdown(const int reason, const int, void*)
{
    if (reason != fb_shutrsn_signal)
        return letShutdownProceed;
    g_refused.fetch_add(1);
    return refuseShutdown;
}

} // namespace

void leaveSignalsToProgram()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // Should this ever fail, the library keeps its own handling, as before.
        ISC_STATUS_ARRAY status{};
        fb_shutdown_callback(status, &refuseSignalShutdown, fb_shut_confirmation, nullptr);
    });
}

int refusedSignalShutdowns()
{
    return g_refused.load();
}

} // namespace kestrin::db
