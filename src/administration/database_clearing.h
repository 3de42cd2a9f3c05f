#pragma once

#include <QString>
#include <QStringList>

namespace kestrin {

struct AppContext;

// The tables "&Clear" empties, in the order it empties them. The settings row and the
// users stay.
const QStringList& clearedTables();

// Empties the tables in order (a table the database will not empty is passed over, and
// the next one tried), writes the audit row "Cleared the database" and commits. Returns
// the tables that kept rows.
QStringList clearDatabase(AppContext& context);

// The closing message: success only when every table was emptied, otherwise the tables
// that kept their rows.
QString clearDatabaseOutcome(const QStringList& keptTables);

inline const QString clearDatabaseQuestion =
    QStringLiteral("Are you sure you want to clear all information from the database?");
inline const QString clearDatabaseBackupAdvice =
    QStringLiteral("Please first backup the existing data");
inline const QString databaseClearedMessage =
    QStringLiteral("Database cleared. You may need to restart Kestrin to reflect the changes");

} // namespace kestrin
