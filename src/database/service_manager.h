#pragma once

#include <QString>

#include <memory>

namespace kestrin::db {

// Where a service runs and as whom: the services manager of a server ("host:service_mgr"),
// or, for an empty host, the engine inside this program.
struct ServiceParams {
    QString host;
    QString user;
    QString password;
};

// One attachment to the database server's services manager, detached when destroyed. It
// starts a backup or a restore, which the server performs, and hands out the service's
// output one line at a time. Every failure, the service's own included, throws
// DatabaseError with the server's text. Used from one thread at a time.
class ServiceManager {
public:
    explicit ServiceManager(const ServiceParams& params);
    ~ServiceManager();
    ServiceManager(const ServiceManager&) = delete;
    ServiceManager& operator=(const ServiceManager&) = delete;

    // A backup of the database (a path as the server sees it) into one backup file.
    void startBackup(const QString& databasePath, const QString& backupFile);
    // A restore of one backup file into the database; replace allows overwriting an
    // existing database file, which otherwise makes the service fail.
    void startRestore(const QString& backupFile, const QString& databasePath, bool replace);

    // The next line the running service wrote (verbose output), waiting for it; false once
    // the service has ended. A failed service throws here.
    bool nextLine(QString& line);

    // True while the server's service thread still works (after its last line, too).
    bool isRunning();
    // Waits for the service to end completely: the engine inside this program must not be
    // unloaded while its service thread still runs.
    void waitUntilFinished();

    // Detaches now; errors are swallowed (the work is done or already failed).
    void detach() noexcept;

    // "host:service_mgr", or "service_mgr" for the engine inside this program.
    static QString serviceName(const QString& host);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace kestrin::db
