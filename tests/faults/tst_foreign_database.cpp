// A file that is not this version's Kestrin database, chosen at login: another program's
// file, a Firebird database without Kestrin's tables, one of an older or a newer schema.
// The login says what it is, opens nothing, and stays usable for the right database.

#include "shell/shell_fixture.h"
#include "support/test_main.h"

#include "data/database_creator.h"
#include "data/schema_upgrade.h"
#include "database/database_error.h"
#include "database/sql_script.h"
#include "database/transaction.h"
#include "shell/event_log.h"
#include "shell/splash_screen.h"

#include <QAction>
#include <QLineEdit>
#include <QProcess>
#include <QtTest>

using namespace kestrin;
using test::ShellFixture;

namespace {

// This is appended after the engine's own text when the login offers an error report. The expected
// message for another program's file is built from it.
const QString sendQuestion =
    QStringLiteral("\nSend this error to Veltrana so they can analyse it?");

// Only the path and the user are set; every other field keeps ConnectionParams' default.
db::ConnectionParams embedded(const QString& path)
{
    db::ConnectionParams params;
    params.path = path;
    params.user = QStringLiteral("SYSDBA");
    return params;
}

void runScript(const QString& path, const QString& script)
{
    // Commit comes before close, so the script's changes are in the file before the login opens
    // it.
    db::Connection connection = db::Connection::attach(embedded(path));
    db::Transaction transaction(connection);
    transaction.start();
    db::runSqlScript(connection, transaction, script);
    transaction.commit();
    connection.close();
}

// The file a case opens at login, made in the folder.
QString makeFile(const QString& kind, const QTemporaryDir& dir)
{
    // Every kind, the text file included, gets the .fdb name, so nothing about the file name sets
    // it apart.
    const QString path = dir.filePath(kind + QStringLiteral(".fdb"));
    if (kind == QLatin1String("text")) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            throw std::runtime_error("cannot write the text file");
        file.write("Name,Amount\nAdams,12.50\n");
        return path;
    }
    // Every kind except text starts as a freshly created database. The "empty" kind gets nothing
    // more, so it has none of Kestrin's tables.
    db::Connection::create(embedded(path)).close();
    if (kind == QLatin1String("older")) {
        // The older kind is built from the first version's creation script, whose path comes from
        // the KESTRIN_FIRST_SCRIPT macro.
        QFile script(QStringLiteral(KESTRIN_FIRST_SCRIPT));
        if (!script.open(QIODevice::ReadOnly))
            throw std::runtime_error("the first version's creation script is missing");
        runScript(path, QString::fromUtf8(script.readAll()));
    } else if (kind == QLatin1String("newer")) {
        // The current schema is created, then its version is raised to 99, the number the
        // newer-schema message names.
        runScript(path, creationScript());
        runScript(path, QStringLiteral("UPDATE TBL_SCHEMA_VERSION SET SCHEMA_VERSION = 99;"));
    }
    return path;
}

// What the embedded engine says about a file it cannot open.
QString attachError(const QString& path)
{
    try {
        // The returned connection is discarded. An empty string is returned only if the attach
        // does not throw.
        db::Connection::attach(embedded(path));
    } catch (const db::DatabaseError& e) {
        // The engine's own words become part of the expected message, so the test never spells out
        // the engine's text.
        return e.message();
    }
    return {};
}

} // namespace

class TestForeignDatabase : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { test::isolateUserFolders(); }

    void refusedAndTheLoginStaysUsable_data()
    {
        QTest::addColumn<QString>("kind");
        // %1: the file's path; a message that offers an error report ends with the server's text
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("offersReport");
        QTest::newRow("another program's file")
            << "text"
            << "Cannot connect to the specified database, the specific error is: " << true;
        QTest::newRow("Firebird database without Kestrin's tables")
            << "empty"
            << "This is not a Kestrin database: it has no settings or job card table" << false;
        QTest::newRow("older schema")
            << "older"
            << "This database was made by an earlier version of Kestrin (schema version 1; this "
               "program needs version 2). Run kestrin-createdb --upgrade %1 to bring it up to "
               "date, then log in again."
            << false;
        QTest::newRow("newer schema")
            << "newer"
            << "This database was made by a newer version of Kestrin (schema version 99; this "
               "program knows up to version 2). Install the newer Kestrin on this workstation "
               "to open it."
            << false;
    }

    void refusedAndTheLoginStaysUsable()
    {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        QFETCH(bool, offersReport);
        // This guards the texts above, which hard-code version 2.
        QCOMPARE(currentSchemaVersion(), 2); // the texts above name it

        ShellFixture f;
        QTemporaryDir dir;
        const QString path = makeFile(kind, dir);
        // The report case joins the message, the engine's text and the question. The others only
        // put the path in for %1, for example "...--upgrade <dir>/older.fdb to bring it up to
        // date...".
        const QString expected = offersReport ? message + attachError(path) + sendQuestion
                                              : QString(message).replace("%1", path);

        Tfrm_Splash_Screen login(f.context, EventLog(f.logPath()), path);
        login.show();
        // One No is queued before OK, so the report question is declined where it is asked.
        f.messages.answer({MessageAnswer::No});
        login.edt_User->setText(QStringLiteral("Admin"));
        login.edt_Password->setText(QStringLiteral("qorvu"));
        login.act_OK->trigger();

        QCOMPARE(f.messages.texts(), QStringList{expected});
        QCOMPARE(f.messages.shown[0].kind, MessageKind::Error);
        QVERIFY(login.isVisible());
        // The dialog is still shown but its result is Rejected, so the failed attempt did not
        // close it.
        QCOMPARE(login.result(), int(QDialog::Rejected));
        QVERIFY(!f.data.isConnected());
        // No dataset was left open by the refused file. The dataset's name is printed if one was.
        for (Dataset* dataset : f.data.datasets())
            QVERIFY2(!dataset->isActive(), qPrintable(dataset->name()));
        QVERIFY(!f.logLines().isEmpty());

        // The same window logs in to the right database.
        f.messages.clear();
        // The database field is pointed at the fixture's own file. No message and an Accepted
        // result show that the refusal left nothing behind.
        login.edt_Database->setText(u':' + f.file.path());
        login.act_OK->trigger();
        QCOMPARE(f.messages.texts(), QStringList{});
        QCOMPARE(login.result(), int(QDialog::Accepted));
        QVERIFY(f.data.dt_Settings->isActive());
        // The data is shut down while the fixture still exists.
        f.data.shutdown();
    }

    // The upgrade the message asks for is all it takes.
    void olderDatabaseOpensOnceUpgraded()
    {
        ShellFixture f;
        QTemporaryDir dir;
        const QString path = makeFile(QStringLiteral("older"), dir);
        QProcess tool;
        tool.setProcessChannelMode(QProcess::MergedChannels);
        // Output channels are merged so that the tool's whole output is shown if it fails.
        tool.start(QStringLiteral(KESTRIN_CREATEDB), {QStringLiteral("--upgrade"), path});
        QVERIFY(tool.waitForFinished(60000));
        QVERIFY2(tool.exitCode() == 0, tool.readAll().constData());

        Tfrm_Splash_Screen login(f.context, EventLog(f.logPath()), path);
        login.show();
        login.edt_User->setText(QStringLiteral("Admin"));
        login.edt_Password->setText(QStringLiteral("qorvu"));
        login.act_OK->trigger();
        // The login shows no message at all, because the upgraded file passes the schema check.
        QCOMPARE(f.messages.texts(), QStringList{});
        QCOMPARE(login.result(), int(QDialog::Accepted));
        f.data.shutdown();
    }
};

KESTRIN_TEST_MAIN(TestForeignDatabase)
#include "tst_foreign_database.moc"
