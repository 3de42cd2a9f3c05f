// Upgrading a database made by the first released creation script: it reaches the
// structure today's script makes, keeps its rows, and a second or interrupted run is
// harmless. kestrin-createdb --upgrade is the tool that runs it.

#include "data/database_creator.h"
#include "data/schema_upgrade.h"
#include "database/database_error.h"
#include "database/query.h"
#include "database/sql_script.h"
#include "database/transaction.h"
#include "support/test_database.h"
#include "support/test_main.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace kestrin;

namespace {

// The structure as the system tables describe it, one sorted line per object. Column
// order is left out: an upgrade appends columns where a script may place them anywhere.
const char* const kStructureQueries[] = {
    "SELECT 'table ' || TRIM(RDB$RELATION_NAME) || ' view ' || IIF(RDB$VIEW_BLR IS NULL, 0, 1)"
    " FROM RDB$RELATIONS WHERE RDB$SYSTEM_FLAG = 0",
    "SELECT 'column ' || TRIM(rf.RDB$RELATION_NAME) || '.' || TRIM(rf.RDB$FIELD_NAME) || ' '"
    " || f.RDB$FIELD_TYPE || ' ' || COALESCE(f.RDB$FIELD_SUB_TYPE, 0) || ' ' || f.RDB$FIELD_LENGTH"
    " || ' ' || COALESCE(f.RDB$FIELD_SCALE, 0) || ' ' || COALESCE(f.RDB$FIELD_PRECISION, 0)"
    " || ' null ' || COALESCE(rf.RDB$NULL_FLAG, 0) || ' default '"
    " || COALESCE(HASH(rf.RDB$DEFAULT_SOURCE), 0)"
    " FROM RDB$RELATION_FIELDS rf JOIN RDB$FIELDS f ON f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE"
    " JOIN RDB$RELATIONS r ON r.RDB$RELATION_NAME = rf.RDB$RELATION_NAME"
    " WHERE r.RDB$SYSTEM_FLAG = 0",
    "SELECT 'generator ' || TRIM(RDB$GENERATOR_NAME) FROM RDB$GENERATORS"
    " WHERE RDB$SYSTEM_FLAG = 0",
    "SELECT 'index ' || TRIM(i.RDB$INDEX_NAME) || ' on ' || TRIM(i.RDB$RELATION_NAME) || ' unique '"
    " || COALESCE(i.RDB$UNIQUE_FLAG, 0) || ' descending ' || COALESCE(i.RDB$INDEX_TYPE, 0)"
    " || ' ' || TRIM(s.RDB$FIELD_NAME) || ' at ' || s.RDB$FIELD_POSITION"
    " FROM RDB$INDICES i JOIN RDB$INDEX_SEGMENTS s ON s.RDB$INDEX_NAME = i.RDB$INDEX_NAME"
    " WHERE i.RDB$SYSTEM_FLAG = 0",
    "SELECT 'constraint ' || TRIM(RDB$CONSTRAINT_NAME) || ' ' || TRIM(RDB$CONSTRAINT_TYPE) || ' on "
    "'"
    " || TRIM(RDB$RELATION_NAME) FROM RDB$RELATION_CONSTRAINTS"
    " WHERE RDB$CONSTRAINT_TYPE IN ('PRIMARY KEY', 'UNIQUE', 'FOREIGN KEY', 'CHECK')",
    "SELECT 'procedure ' || TRIM(RDB$PROCEDURE_NAME) || ' ' || HASH(RDB$PROCEDURE_SOURCE)"
    " FROM RDB$PROCEDURES WHERE RDB$SYSTEM_FLAG = 0",
    "SELECT 'parameter ' || TRIM(p.RDB$PROCEDURE_NAME) || '.' || TRIM(p.RDB$PARAMETER_NAME) || ' '"
    " || p.RDB$PARAMETER_TYPE || ' at ' || p.RDB$PARAMETER_NUMBER || ' ' || f.RDB$FIELD_TYPE"
    " || ' ' || f.RDB$FIELD_LENGTH || ' ' || COALESCE(f.RDB$FIELD_SCALE, 0)"
    " FROM RDB$PROCEDURE_PARAMETERS p JOIN RDB$FIELDS f ON f.RDB$FIELD_NAME = p.RDB$FIELD_SOURCE"
    " WHERE p.RDB$SYSTEM_FLAG = 0",
    "SELECT 'trigger ' || TRIM(RDB$TRIGGER_NAME) || ' on ' || COALESCE(TRIM(RDB$RELATION_NAME), '')"
    " || ' ' || RDB$TRIGGER_TYPE || ' ' || HASH(RDB$TRIGGER_SOURCE)"
    " FROM RDB$TRIGGERS WHERE RDB$SYSTEM_FLAG = 0",
    "SELECT 'exception ' || TRIM(RDB$EXCEPTION_NAME) || ' ' || RDB$MESSAGE FROM RDB$EXCEPTIONS"
    " WHERE RDB$SYSTEM_FLAG = 0",
};

// Runs one query in a transaction of its own and returns its first column as strings, committing
// before it returns.
QStringList column(db::Connection& connection, const QString& sql)
{
    db::Transaction transaction(connection);
    transaction.start();
    QStringList values;
    for (const QVariant& value : db::Query(connection, transaction).column(sql))
        values << value.toString();
    transaction.commit();
    return values;
}

// Attaches, collects the lines of every structure query, closes, then sorts, so two databases
// compare equal whatever order their system tables return rows in.
QStringList structure(const db::ConnectionParams& params)
{
    db::Connection connection = db::Connection::attach(params);
    QStringList lines;
    for (const char* query : kStructureQueries)
        lines << column(connection, QString::fromLatin1(query));
    connection.close();
    lines.sort();
    return lines;
}

// Runs one statement in a transaction of its own and commits it, so the change is visible to later
// connections.
void execute(db::Connection& connection, const QString& sql)
{
    db::Transaction transaction(connection);
    transaction.start();
    db::Query(connection, transaction).execute(sql);
    transaction.commit();
}

// A database made by the first released creation script, in a folder of its own.
class FirstVersionDatabase {
public:
    // Creates the database file in the temporary folder and runs the creation script whose path is
    // built in as KESTRIN_FIRST_SCRIPT. A missing folder or script throws before any database work
    // is done.
    FirstVersionDatabase()
    {
        if (!m_dir.isValid())
            throw std::runtime_error("Cannot create a temporary folder");
        QFile script(QStringLiteral(KESTRIN_FIRST_SCRIPT));
        if (!script.open(QIODevice::ReadOnly))
            throw std::runtime_error("The first version's creation script is missing");
        m_params.path = m_dir.filePath(QStringLiteral("first.fdb"));
        m_params.user = QStringLiteral("SYSDBA");
        db::Connection connection = db::Connection::create(m_params);
        db::Transaction transaction(connection);
        transaction.start();
        db::runSqlScript(connection, transaction, QString::fromUtf8(script.readAll()));
        connection.close();
    }
    const db::ConnectionParams& params() const { return m_params; }

private:
    // Declared before m_params and owning the folder, which QTemporaryDir removes together with
    // the database when the object is destroyed.
    QTemporaryDir m_dir;
    db::ConnectionParams m_params;
};

} // namespace

class TestSchemaUpgrade : public QObject {
    Q_OBJECT
private slots:
    void freshDatabaseIsCurrent()
    {
        // A database made by today's script is already at the current version, so the upgrade
        // applies no step and reports the current version.
        test::TestDatabase fresh;
        db::Connection connection = db::Connection::attach(fresh.params());
        QCOMPARE(schemaVersion(connection), currentSchemaVersion());
        const SchemaUpgrade done = upgradeSchema(connection);
        QVERIFY(done.applied.isEmpty());
        QCOMPARE(done.to, currentSchemaVersion());
    }

    // The upgraded database has every table, column, index and procedure of a fresh one;
    // the rows it held are still there; a second run changes nothing.
    void firstVersionReachesTheCurrentStructure()
    {
        FirstVersionDatabase old;
        db::Connection connection = db::Connection::attach(old.params());
        // A row written before the upgrade, which must still be there afterwards.
        execute(connection, QStringLiteral("INSERT INTO TBL_CITY (CITY_ID, CITY) "
                                           "VALUES (NEXT VALUE FOR GEN_CITY_ID, 'Muizenberg')"));
        QCOMPARE(schemaVersion(connection), 1);

        const SchemaUpgrade done = upgradeSchema(connection);
        QCOMPARE(done.from, 1);
        QCOMPARE(done.to, currentSchemaVersion());
        // Starting at version 1, every step is applied exactly once.
        QCOMPARE(done.applied.size(), int(schemaSteps().size()));
        QCOMPARE(schemaVersion(connection), currentSchemaVersion());
        QCOMPARE(column(connection, QStringLiteral("SELECT CITY FROM TBL_CITY")),
                 QStringList{QStringLiteral("Muizenberg")});
        // A second run applies nothing, and the version table still holds one row, so the version
        // is updated in place.
        QVERIFY(upgradeSchema(connection).applied.isEmpty());
        QCOMPARE(column(connection, QStringLiteral("SELECT COUNT(*) FROM TBL_SCHEMA_VERSION")),
                 QStringList{QStringLiteral("1")});
        connection.close();

        test::TestDatabase fresh;
        // Compared after the connection is closed; structure attaches its own connection to each
        // file.
        QCOMPARE(structure(old.params()), structure(fresh.params()));
    }

    // Stopped after a step's change but before its version row moved, the upgrade runs the
    // step again over what is already there.
    void interruptedUpgradeRunsAgain()
    {
        FirstVersionDatabase old;
        db::Connection connection = db::Connection::attach(old.params());
        // Applies each step's change directly without recording the version, which leaves the
        // database as an upgrade interrupted after every step would.
        for (const SchemaStep& step : schemaSteps()) {
            db::Transaction transaction(connection);
            transaction.start();
            step.apply(connection, transaction);
            transaction.commit();
        }
        // Still 1, which shows the steps themselves never move the version row.
        QCOMPARE(schemaVersion(connection), 1);
        // Running again over changes that are already present must succeed and end with the same
        // structure as a fresh database.
        const SchemaUpgrade done = upgradeSchema(connection);
        QCOMPARE(done.from, 1);
        QCOMPARE(done.to, currentSchemaVersion());
        connection.close();

        test::TestDatabase fresh;
        QCOMPARE(structure(old.params()), structure(fresh.params()));
    }

    void newerDatabaseIsLeftAlone()
    {
        test::TestDatabase fresh;
        db::Connection connection = db::Connection::attach(fresh.params());
        // Marks the database as newer than this code knows.
        execute(connection, QStringLiteral("UPDATE TBL_SCHEMA_VERSION SET SCHEMA_VERSION = %1")
                                .arg(currentSchemaVersion() + 1));
        // The upgrade refuses with an exception and leaves the newer version as it was.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, upgradeSchema(connection));
        QCOMPARE(schemaVersion(connection), currentSchemaVersion() + 1);
    }

    void otherDatabaseIsRefused()
    {
        QTemporaryDir dir;
        db::ConnectionParams params;
        params.path = dir.filePath(QStringLiteral("other.fdb"));
        params.user = QStringLiteral("SYSDBA");
        db::Connection connection = db::Connection::create(params);
        // A database with no version table, holding a table of its own.
        execute(connection, QStringLiteral("CREATE TABLE INVENTORY (ID INTEGER)"));
        // Refused, and no version table is created in it.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, upgradeSchema(connection));
        QCOMPARE(
            column(connection, QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS "
                                              "WHERE RDB$RELATION_NAME = 'TBL_SCHEMA_VERSION'")),
            QStringList{QStringLiteral("0")});
    }

    // The command-line tool: what it prints and its exit codes.
    void toolUpgradesOnce()
    {
        FirstVersionDatabase old;
        QTemporaryDir config; // the workstation's settings of this user stay out of it
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Points the tool's configuration folder at the empty temporary folder.
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
        // Runs the tool with stderr merged into the output. It returns -1 and leaves output
        // untouched if the tool has not finished within 120 seconds.
        const auto run = [&](const QStringList& arguments, QString* output) {
            QProcess tool;
            tool.setProcessEnvironment(env);
            tool.setProcessChannelMode(QProcess::MergedChannels);
            tool.start(QStringLiteral(KESTRIN_CREATEDB), arguments);
            if (!tool.waitForFinished(120000))
                return -1;
            *output = QString::fromUtf8(tool.readAll());
            return tool.exitCode();
        };
        QString output;
        // The first run upgrades from version 1 to the current one and names the first step it
        // applied.
        QCOMPARE(run({QStringLiteral("--upgrade"), old.params().path}, &output), 0);
        QVERIFY2(output.contains(
                     QStringLiteral("from schema version 1 to %1").arg(currentSchemaVersion())),
                 qPrintable(output));
        QVERIFY2(output.contains(schemaSteps().front().description), qPrintable(output));
        // A second run on the same file exits 0 and reports that nothing is needed.
        QCOMPARE(run({QStringLiteral("--upgrade"), old.params().path}, &output), 0);
        QVERIFY2(output.contains(QStringLiteral("is up to date")), qPrintable(output));

        QTemporaryDir empty;
        const QString missing = empty.filePath(QStringLiteral("missing.fdb"));
        // A missing file gives exit code 1 with the error prefix, and the file is not created.
        QCOMPARE(run({QStringLiteral("--upgrade"), missing}, &output), 1);
        QVERIFY2(output.startsWith(QStringLiteral("Could not upgrade the database: ")),
                 qPrintable(output));
        QVERIFY(!QFile::exists(missing));
        // With --if-missing, the same missing file gives exit code 2 instead.
        QCOMPARE(
            run({QStringLiteral("--upgrade"), QStringLiteral("--if-missing"), missing}, &output),
            2);
    }
};

KESTRIN_TEST_GUILESS_MAIN(TestSchemaUpgrade)
#include "tst_schema_upgrade.moc"
