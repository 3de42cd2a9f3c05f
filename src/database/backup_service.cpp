#include "backup_service.h"

#include "connection.h"
#include "database_error.h"

#include <filesystem>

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

// The embedded engine, or a server on this machine: the backup file is ours to tidy.
bool isOnThisMachine(const QString& host)
{
    const QString name = host.trimmed().section(u'/', 0, 0).toLower();
    return name.isEmpty() || name == QLatin1String("localhost") ||
           name == QLatin1String("127.0.0.1");
}

} // namespace

QString restoreCheckPath(const QString& databasePath)
{
    return databasePath + QStringLiteral(".restore-check");
}

QString backupScratchPath(const QString& backupFile)
{
    return backupFile + QStringLiteral(".part");
}

void runBackup(const ServiceParams& params, const QString& databasePath, const QString& backupFile,
               const ServiceOutput& output)
{
    ServiceManager service(params);
    if (!isOnThisMachine(params.host)) {
        // The file is the server's; only the server can tidy it.
        service.startBackup(databasePath, backupFile);
        readAll(service, output);
        return;
    }
    // A backup that fails half way (a full disk) must not have overwritten an older backup
    // of the same name, nor leave a half file that passes for one: it is written under a
    // scratch name and takes the file's name only once complete.
    const QString scratch = backupScratchPath(backupFile);
    std::error_code ignored;
    std::filesystem::remove(scratch.toStdU16String(), ignored);
    try {
        service.startBackup(databasePath, scratch);
        readAll(service, output);
        std::filesystem::rename(scratch.toStdU16String(), backupFile.toStdU16String());
    } catch (const std::filesystem::filesystem_error& error) {
        std::filesystem::remove(scratch.toStdU16String(), ignored);
        throw DatabaseError(QStringLiteral("Cannot write %1: %2")
                                .arg(backupFile, QString::fromLocal8Bit(error.code().message())));
    } catch (...) {
        std::filesystem::remove(scratch.toStdU16String(), ignored);
        throw;
    }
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
