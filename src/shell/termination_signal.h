#pragma once

#include <QObject>

class QSocketNotifier;

namespace kestrin {

// Turns SIGTERM (a desktop log-out, `kill`) into a Qt signal on the event loop, so the
// program can end the way it ends when closed instead of dying with the connection open.
// The handler only writes a byte to a socket pair; the notifier reads it on the GUI
// thread. One instance per process; the previous handling returns when it is destroyed.
class TerminationSignal : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignal(QObject* parent = nullptr);
    ~TerminationSignal() override;

    // False when the handler could not be installed; SIGTERM then keeps its default.
    bool isInstalled() const { return m_notifier != nullptr; }

signals:
    void received();

private:
    void drain();

    QSocketNotifier* m_notifier = nullptr;
};

} // namespace kestrin
