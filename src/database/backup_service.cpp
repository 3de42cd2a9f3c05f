#include "backup_service.h"

#include "connection.h"

namespace kestrin::db {

namespace {

void readAll(ServiceManager& service, const ServiceOutput& output)
{
    QString line;
    while (service.nextLine(line))
        if (output)
            output(line);
    service.waitUntilFinished();
    service.detach();
}

void restoreInto(const ServiceParams& params, const QString& backupFile,
                 const QString& databasePath, bool replace, const ServiceOutput& output)
{
    ServiceManager service(params);
    service.startRestore(backupFile, databasePath, replace);
    readAll(service, output);
}

void dropScratch(const ServiceParams& params, const QString& path) noexcept
{
    try {
        ConnectionParams scratch;
        scratch.host = params.host;
        scratch.path = path;
        scratch.user = params.user;
        scratch.password = params.password;
        Connection::attach(scratch).dropDatabase();
    } catch (...) {
        // Nothing was restored there, or it is gone already.
    }
}

} // namespace

QString restoreCheckPath(const QString& databasePath)
{
    return databasePath + QStringLiteral(".restore-check");
}

void runBackup(const ServiceParams& params, const QString& databasePath, const QString& backupFile,
               const ServiceOutput& output)
{
    ServiceManager service(params);
    service.startBackup(databasePath, backupFile);
    readAll(service, output);
}

void runRestore(const ServiceParams& params, const QString& backupFile, const QString& databasePath,
                bool replace, const ServiceOutput& output)
{
    if (replace) {
        const QString scratch = restoreCheckPath(databasePath);
        if (output)
            output(QStringLiteral("Checking the backup file by restoring it into ") + scratch);
        try {
            restoreInto(params, backupFile, scratch, true, output);
        } catch (...) {
            dropScratch(params, scratch);
            throw;
        }
        dropScratch(params, scratch);
        if (output)
            output(QStringLiteral("The backup file is sound; restoring it into ") + databasePath);
    }
    restoreInto(params, backupFile, databasePath, replace, output);
}

} // namespace kestrin::db
