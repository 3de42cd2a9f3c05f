#pragma once

#include "database/connection.h"

#include <QString>

class QSettings;

namespace kestrin {

// The per-user settings of this workstation that the data layer needs: where the
// database is and which database account to use. Kept under Software\Kestrin.
struct WorkstationSettings {
    QString dbHost;     // Directory\DB_Host; empty means the embedded engine
    QString dbPath;     // Directory\DB_Path
    QString dbUser;     // Directory\DB_User, "SYSDBA" unless set
    QString dbPassword; // Directory\DB_Password, "tulipcore" unless set

    static WorkstationSettings load();
    static WorkstationSettings load(QSettings& settings);
    // The connection parameters for these settings.
    db::ConnectionParams connectionParams() const;
    // Only the account (user and password), for tools that get the path elsewhere.
    static db::ConnectionParams databaseCredentials(const WorkstationSettings& settings);
};

// A command-line tool's "[host:]path" with this workstation's database account; a bare
// path (a drive letter's colon included) is a file for the embedded engine.
db::ConnectionParams toolConnectionParams(const QString& target);

// Software\Kestrin of the current user (the registry on Windows, a file elsewhere), its
// file made readable by its owner only, since it holds passwords.
QSettings* newKestrinSettings();
void restrictToOwner(const QString& settingsFile);

} // namespace kestrin
