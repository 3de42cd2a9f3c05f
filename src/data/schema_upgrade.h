#pragma once

#include "database/connection.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace kestrin {

namespace db {
class Transaction;
}

// The database's structure is numbered: 1 is the first released creation script, and
// each later change is one step that brings a database from the version before it to
// its own. The creation script makes a database at the current version directly.
//
// A step must be idempotent: it looks at the system tables and leaves alone what is
// already there, so an upgrade stopped half way (power, a lost connection) is simply
// run again. Its DDL is committed before the version row moves on.
struct SchemaStep {
    int version;         // the version the database has after this step
    QString description; // one line, shown by kestrin-createdb --upgrade
    std::function<void(db::Connection&, db::Transaction&)> apply;
};

// Every step in order; a new change of the creation script adds one at the end.
const std::vector<SchemaStep>& schemaSteps();

// The version this program's creation script makes and its upgrade reaches.
int currentSchemaVersion();

// The version a Kestrin database has: the row of TBL_SCHEMA_VERSION, or 1 for a database
// made before that table existed. Throws std::runtime_error for a database that is not a
// Kestrin database.
int schemaVersion(db::Connection& connection);

// Why this program cannot work on the database as it is, or an empty text when it can: not
// a Kestrin database, or one of an older schema version (to be upgraded with
// kestrin-createdb --upgrade) or a newer one. DatabaseError with the server's text when the
// system tables cannot be read.
QString schemaMismatch(db::Connection& connection);

struct SchemaUpgrade {
    int from = 0;
    int to = 0;
    QStringList applied; // the descriptions of the steps run
};

// Brings the database to the current version, committing each step. Throws
// std::runtime_error for a database newer than this program, DatabaseError with the
// server's text when a step fails (the steps before it stay done).
SchemaUpgrade upgradeSchema(db::Connection& connection);

// Helpers for the steps: whether a table, a column of it or a generator exists.
bool tableExists(db::Connection& connection, db::Transaction& transaction, const QString& table);
bool columnExists(db::Connection& connection, db::Transaction& transaction, const QString& table,
                  const QString& column);
bool generatorExists(db::Connection& connection, db::Transaction& transaction,
                     const QString& generator);

} // namespace kestrin
