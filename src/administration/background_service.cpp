#include "background_service.h"

#include <QEventLoop>
#include <QPointer>
#include <QThread>

#include <exception>
#include <memory>

namespace kestrin {

// Runs the work on a new QThread while a local QEventLoop keeps this thread's events flowing. Each
// reported line is posted to the receiver, and the loop quits once the thread has finished. An
// exception from the work is caught on the thread, stored, and thrown again here after wait(). The
// lambdas capture failure and report by reference, which stays valid because this frame lasts
// until the thread has ended.
void runInBackground(const std::function<void(const std::function<void(const QString&)>&)>& work,
                     QObject* receiver, const std::function<void(const QString&)>& onLine)
{
    std::exception_ptr failure;
    QPointer<QObject> target(receiver);
    const auto report = [target, onLine](const QString& line) {
        // Queued, so the lines arrive on the receiver's thread in the order written.
        QMetaObject::invokeMethod(
            target.data(), [line, onLine] { onLine(line); }, Qt::QueuedConnection);
    };
    std::unique_ptr<QThread> thread(QThread::create([&] {
        try {
            work(report);
        } catch (...) {
            failure = std::current_exception();
        }
    }));
    QEventLoop loop;
    // The quit is queued like the lines. When the receiver lives on this thread, every line posted
    // earlier is delivered before the loop stops.
    QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit,
                     Qt::QueuedConnection);
    thread->start();
    loop.exec();
    thread->wait();
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace kestrin
