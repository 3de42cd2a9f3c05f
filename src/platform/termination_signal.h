#pragma once

#include <QObject>

class QSocketNotifier;

namespace kestrin {

// Turns the system's request to end (SIGTERM from a desktop log-out or `kill`, SIGINT from
// Ctrl+C in a terminal) into a Qt signal on the event loop, so the program can end the way
// it ends when closed instead of dying with the connection open. On POSIX systems the
// handler only writes a byte to a socket pair and the notifier reads it on the GUI thread.
// Windows ends a GUI program through its window messages, which Qt handles, so there it
// installs nothing. One instance per process; the previous handling returns when it is
// destroyed.
class TerminationSignal : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignal(QObject* parent = nullptr);
    ~TerminationSignal() override;

    // False when no handler was installed; the system's default handling then stays.
    bool isInstalled() const { return m_notifier != nullptr; }

signals:
    void received();

private:
    void drain();

    QSocketNotifier* m_notifier = nullptr;
};

} // namespace kestrin
