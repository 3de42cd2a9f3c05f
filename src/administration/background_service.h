#pragma once

#include <QString>

#include <functional>

class QObject;

namespace kestrin {

// Runs a long database service (a backup or a restore) on a thread of its own while the
// event loop goes on, so the window that started it keeps painting and shows progress.
// Each line the work reports reaches onLine on this thread, in order, before this returns.
// The work's error is thrown here again.
void runInBackground(const std::function<void(const std::function<void(const QString&)>&)>& work,
                     QObject* receiver, const std::function<void(const QString&)>& onLine);

} // namespace kestrin
