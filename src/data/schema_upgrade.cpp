/*
 * Reads and advances the schema version kept in TBL_SCHEMA_VERSION, using the Firebird system
 * tables RDB$RELATIONS, RDB$RELATION_FIELDS and RDB$GENERATORS to test what exists. schemaVersion
 * checks that the database is Kestrin's and reads its version. schemaMismatch turns that version
 * into a message for the user. upgradeSchema runs each step of schemaSteps above the database's
 * version, in order. Each step's transaction is committed before recordVersion writes the new
 * number in a transaction of its own. A step that throws ends the loop; the steps before it stay
 * applied and recorded.
 */
#include "schema_upgrade.h"

#include "database/database_error.h"
#include "database/query.h"
#include "database/transaction.h"

#include <QVariantMap>

#include <stdexcept>

namespace kestrin {

namespace {

// True when the query returns at least one row; the row's values are not read.
bool anyRow(db::Connection& connection, db::Transaction& transaction, const QString& sql,
            const QVariantMap& params)
{
    return db::Query(connection, transaction).row(sql, params).has_value();
}

// Any existing row is updated first, and the insert runs only when the table has no row, so
// repeated calls never add a second row.
void recordVersion(db::Connection& connection, int version)
{
    db::Transaction transaction(connection);
    transaction.start();
    const db::Query query(connection, transaction);
    const db::Params params{{QStringLiteral("VERSION"), version}};
    query.execute(QStringLiteral("UPDATE TBL_SCHEMA_VERSION SET SCHEMA_VERSION = :VERSION"),
                  params);
    // The first step makes the table; its row comes with the first version recorded.
    if (!anyRow(connection, transaction, QStringLiteral("SELECT 1 FROM TBL_SCHEMA_VERSION"), {}))
        query.execute(QStringLiteral("INSERT INTO TBL_SCHEMA_VERSION (SCHEMA_VERSION) "
                                     "VALUES (:VERSION)"),
                      params);
    transaction.commit();
}

} // namespace

// The name is compared as the system table stores it, which for unquoted names is upper case.
bool tableExists(db::Connection& connection, db::Transaction& transaction, const QString& table)
{
    return anyRow(connection, transaction,
                  QStringLiteral("SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = :NAME"),
                  {{QStringLiteral("NAME"), table}});
}

bool columnExists(db::Connection& connection, db::Transaction& transaction, const QString& table,
                  const QString& column)
{
    return anyRow(connection, transaction,
                  QStringLiteral("SELECT 1 FROM RDB$RELATION_FIELDS "
                                 "WHERE RDB$RELATION_NAME = :TABLE_NAME AND RDB$FIELD_NAME = :NAME"),
                  {{QStringLiteral("TABLE_NAME"), table}, {QStringLiteral("NAME"), column}});
}

bool generatorExists(db::Connection& connection, db::Transaction& transaction,
                     const QString& generator)
{
    return anyRow(connection, transaction,
                  QStringLiteral("SELECT 1 FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME = :NAME"),
                  {{QStringLiteral("NAME"), generator}});
}

int currentSchemaVersion()
{
    // The last step's version, so the steps must be in ascending order and the list must not be
    // empty.
    return schemaSteps().back().version;
}

int schemaVersion(db::Connection& connection)
{
    db::Transaction transaction(connection);
    transaction.start();
    // A database without both of these tables is treated as not a Kestrin database.
    if (!tableExists(connection, transaction, QStringLiteral("TBL_SETTINGS")) ||
        !tableExists(connection, transaction, QStringLiteral("TBL_JOB_CARD")))
        throw std::runtime_error("This is not a Kestrin database: it has no settings or job "
                                 "card table");
    // A database without TBL_SCHEMA_VERSION counts as version 1, and so does a table with no row,
    // where MAX gives null.
    int version = 1;
    if (tableExists(connection, transaction, QStringLiteral("TBL_SCHEMA_VERSION"))) {
        version =
            db::Query(connection, transaction)
                .scalar<int>(QStringLiteral("SELECT MAX(SCHEMA_VERSION) FROM TBL_SCHEMA_VERSION"))
                .value_or(version);
    }
    transaction.commit();
    return version;
}

QString schemaMismatch(db::Connection& connection)
{
    int version = 0;
    // DatabaseError is caught before std::exception, so a server failure reaches the caller
    // instead of becoming the message.
    try {
        version = schemaVersion(connection);
    } catch (const db::DatabaseError&) {
        throw;
    } catch (const std::exception& notKestrin) {
        return QString::fromUtf8(notKestrin.what());
    }
    const int current = currentSchemaVersion();
    // For example, a version-1 database opened by a program at version 2 gets the upgrade hint,
    // with the database named as host:path or as a plain path.
    if (version < current)
        return QStringLiteral("This database was made by an earlier version of Kestrin (schema "
                              "version %1; this program needs version %2). Run "
                              "kestrin-createdb --upgrade %3 to bring it up to date, then log "
                              "in again.")
            .arg(version)
            .arg(current)
            .arg(connection.params().databaseName());
    if (version > current)
        return QStringLiteral("This database was made by a newer version of Kestrin (schema "
                              "version %1; this program knows up to version %2). Install the "
                              "newer Kestrin on this workstation to open it.")
            .arg(version)
            .arg(current);
    return {};
}

SchemaUpgrade upgradeSchema(db::Connection& connection)
{
    SchemaUpgrade result;
    result.from = schemaVersion(connection);
    result.to = result.from;
    // A database newer than this program is refused before any step runs.
    if (result.from > currentSchemaVersion())
        throw std::runtime_error(QStringLiteral("The database has schema version %1, newer than "
                                                "this program's %2: upgrade the program instead")
                                     .arg(result.from)
                                     .arg(currentSchemaVersion())
                                     .toStdString());
    for (const SchemaStep& step : schemaSteps()) {
        // Steps at or below the starting version are already applied; starting from 1, only the
        // version-2 step runs.
        if (step.version <= result.from)
            continue;
        db::Transaction transaction(connection);
        transaction.start();
        step.apply(connection, transaction);
        transaction.commit(); // DDL takes effect at commit, before the version row can move
        // Runs in its own transaction after the commit. If it fails, the step stays applied but
        // unrecorded, and the next upgrade runs the idempotent step again.
        recordVersion(connection, step.version);
        result.to = step.version;
        result.applied << step.description;
    }
    return result;
}

} // namespace kestrin
