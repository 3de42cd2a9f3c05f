#include "termination_signal.h"

#include <QSocketNotifier>

#ifdef Q_OS_UNIX

#include <cerrno>
#include <csignal>
#include <iterator>
#include <sys/socket.h>
#include <unistd.h>

namespace kestrin {

namespace {

// SIGINT too: Ctrl+C in the terminal that started the program asks the same.
constexpr int g_signals[] = {SIGTERM, SIGINT};
// [0] is written by the handler, [1] read by the notifier.
int g_pipe[2] = {-1, -1};
struct sigaction g_previous[std::size(g_signals)]{};

extern "C" void onTermination(int)
{
    const int saved = errno;
    const char byte = 1;
    // Non-blocking: with a full socket a signal is already waiting to be read.
    [[maybe_unused]] const auto written = ::write(g_pipe[0], &byte, 1);
    errno = saved;
}

} // namespace

TerminationSignal::TerminationSignal(QObject* parent) : QObject(parent)
{
    if (g_pipe[0] >= 0)
        return; // another instance already owns the handler
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, g_pipe) != 0) {
        g_pipe[0] = g_pipe[1] = -1;
        return;
    }
    struct sigaction action {};
    action.sa_handler = &onTermination;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    std::size_t installed = 0;
    while (installed < std::size(g_signals) &&
           ::sigaction(g_signals[installed], &action, &g_previous[installed]) == 0)
        ++installed;
    if (installed < std::size(g_signals)) {
        while (installed-- > 0)
            ::sigaction(g_signals[installed], &g_previous[installed], nullptr);
        ::close(g_pipe[0]);
        ::close(g_pipe[1]);
        g_pipe[0] = g_pipe[1] = -1;
        return;
    }
    m_notifier = new QSocketNotifier(g_pipe[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignal::drain);
}

TerminationSignal::~TerminationSignal()
{
    if (!m_notifier)
        return;
    for (std::size_t i = 0; i < std::size(g_signals); ++i)
        ::sigaction(g_signals[i], &g_previous[i], nullptr);
    delete m_notifier;
    ::close(g_pipe[0]);
    ::close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
}

void TerminationSignal::drain()
{
    char bytes[16];
    bool any = false;
    while (::read(g_pipe[1], bytes, sizeof bytes) > 0)
        any = true;
    if (any)
        emit received();
}

} // namespace kestrin

#else // no POSIX signals: nothing to install

namespace kestrin {

TerminationSignal::TerminationSignal(QObject* parent) : QObject(parent) {}

TerminationSignal::~TerminationSignal() = default;

void TerminationSignal::drain() {}

} // namespace kestrin

#endif
