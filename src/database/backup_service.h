#pragma once

#include "service_manager.h"

#include <functional>

namespace kestrin::db {

// Receives each output line of a running backup or restore.
using ServiceOutput = std::function<void(const QString& line)>;

// A backup of the database (a path as the server sees it) into one backup file, the
// service's output handed over line by line. Throws DatabaseError with the server's text.
// On this machine a failed backup leaves the file of that name as it was.
void runBackup(const ServiceParams& params, const QString& databasePath, const QString& backupFile,
               const ServiceOutput& output);

// A restore of one backup file into the database. The server's restore with replace drops
// the old database before it has read the backup, so a damaged backup file would leave no
// database at all: with replace, the file is first restored into a scratch database beside
// the target (dropped again afterwards), and only a backup that restored completely there
// replaces the database. Throws DatabaseError with the server's text; the database is then
// as it was.
void runRestore(const ServiceParams& params, const QString& backupFile, const QString& databasePath,
                bool replace, const ServiceOutput& output);

// The scratch file a backup on this machine is written to before it takes its name.
QString backupScratchPath(const QString& backupFile);

// The scratch database a checked restore goes through.
QString restoreCheckPath(const QString& databasePath);

} // namespace kestrin::db
