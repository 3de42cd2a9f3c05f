// kestrin-backup as cron runs it: exit codes, the server's message on failure, and a
// damaged backup file that leaves the database it was to replace untouched.

#include "database/query.h"
#include "database/transaction.h"
#include "support/test_database.h"
#include "support/test_main.h"

#include <QDebug>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace kestrin;

namespace {

// Outcome of one tool run. exitCode stays -1 when the process is still running after the
// two-minute wait, and is -2 when the process did not exit normally. Otherwise it holds the tool's
// own exit code.
struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

class ToolFixture {
public:
    // Both variables point into the temporary directory, so every run starts from an empty profile
    // and reads no settings of the machine's real user.
    ToolFixture()
    {
        // The workstation settings of a user who never set an account: the default one.
        m_env = QProcessEnvironment::systemEnvironment();
        m_env.insert(QStringLiteral("XDG_CONFIG_HOME"), files.filePath(QStringLiteral("config")));
        m_env.insert(QStringLiteral("HOME"), files.path());
    }

    // Starts the binary whose path is compiled in as KESTRIN_BACKUP_TOOL, using the fixture's
    // environment. The working directory is the temporary one, so relative names such as "k.fdb"
    // in the usage tests resolve there. The run blocks for up to 120 seconds.
    Run run(const QStringList& args)
    {
        QProcess process;
        process.setProcessEnvironment(m_env);
        process.setWorkingDirectory(files.path());
        process.start(QStringLiteral(KESTRIN_BACKUP_TOOL), args);
        Run result;
        // On a timeout the result keeps exitCode -1 and empty output, so any test that expects 0,
        // 1 or 2 fails.
        if (!process.waitForFinished(120000))
            return result;
        // A crash has no meaningful exit code, so -2 stands in for it and can never equal an
        // expected 0, 1 or 2.
        result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
        result.out = QString::fromUtf8(process.readAllStandardOutput());
        result.err = QString::fromUtf8(process.readAllStandardError());
        // Logs the arguments and stderr of a crashed run, because the QCOMPARE that fails next
        // only shows the numbers.
        if (result.exitCode == -2)
            qWarning() << "kestrin-backup crashed:" << args << result.err;
        return result;
    }

    QString file(const QString& name) const { return files.filePath(name); }

    // Declared before database, so the directory is built first and removed last.
    QTemporaryDir files;
    test::TestDatabase database;

private:
    QProcessEnvironment m_env;
};

// Opens its own SYSDBA connection straight to the file at path, reads the TBL_USER row count and
// commits. It yields -1 when the query returns no value. The tests expect 1, the same count a
// whole database has.
int userCount(const QString& path)
{
    db::ConnectionParams params;
    params.path = path;
    params.user = QStringLiteral("SYSDBA");
    db::Connection connection = db::Connection::attach(params);
    db::Transaction transaction(connection);
    const int n = db::Query(connection, transaction)
                      .scalar<int>(QStringLiteral("SELECT COUNT(*) FROM TBL_USER"))
                      .value_or(-1);
    transaction.commit();
    return n;
}

} // namespace

class TestBackupTool : public QObject {
    Q_OBJECT
private slots:
    // Every row is a command line the tool must refuse as a usage error before any backup or
    // restore starts. For example, "replace on a backup" gives --replace without --restore.
    void wrongArgumentsShowTheUsage_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("nothing") << QStringList{};
        QTest::newRow("no target") << QStringList{"k.fdb"};
        QTest::newRow("two databases") << QStringList{"a.fdb", "b.fdb", "--to", "k.gbk"};
        QTest::newRow("replace on a backup") << QStringList{"a.fdb", "--to", "k.gbk", "--replace"};
        QTest::newRow("restore without file") << QStringList{"--to", "k.fdb", "--restore"};
        QTest::newRow("unknown option") << QStringList{"a.fdb", "--to", "k.gbk", "--quick"};
    }
    void wrongArgumentsShowTheUsage()
    {
        QFETCH(QStringList, args);
        ToolFixture tool;
        const Run r = tool.run(args);
        // Usage errors exit with 2, while failed backups and restores exit with 1 (see the tests
        // below), so cron can tell the two apart.
        QCOMPARE(r.exitCode, 2);
        QVERIFY2(r.err.startsWith(QStringLiteral("usage: kestrin-backup [host:]path --to "
                                                 "FILE.GBK")),
                 qPrintable(r.err));
    }

    void backupAndRestore()
    {
        ToolFixture tool;
        const QString backup = tool.file(QStringLiteral("Nightly.GBK"));
        // A plain backup prints only the single line "Backed up SOURCE to TARGET".
        Run r = tool.run({tool.database.path(), QStringLiteral("--to"), backup});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, QStringLiteral("Backed up %1 to %2\n").arg(tool.database.path(), backup));
        QVERIFY(QFile::exists(backup));

        // The same target file a second time: an existing backup file does not stop a backup,
        // unlike an existing database on restore below.
        r = tool.run(
            {tool.database.path(), QStringLiteral("--to"), backup, QStringLiteral("--verbose")});
        QCOMPARE(r.exitCode, 0);
        // With --verbose the server's own gbak lines reach stdout.
        QVERIFY2(r.out.contains(QStringLiteral("gbak:")), qPrintable(r.out));

        const QString copy = tool.file(QStringLiteral("copy.fdb"));
        // Restore syntax is --restore BACKUP --to DATABASE; the new file copy.fdb does not exist
        // yet.
        r = tool.run({QStringLiteral("--restore"), backup, QStringLiteral("--to"), copy});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, QStringLiteral("Restored %1 from %2\n").arg(copy, backup));
        // The restored copy holds the same single user as the database it came from.
        QCOMPARE(userCount(copy), 1);

        // Over an existing database only with --replace.
        r = tool.run({QStringLiteral("--restore"), backup, QStringLiteral("--to"), copy});
        // The second restore onto copy.fdb fails with exit 1 and the server's "already exists"
        // text after the tool's "Restore failed: " prefix.
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.startsWith(QStringLiteral("Restore failed: ")) &&
                     r.err.contains(QStringLiteral("already exists")),
                 qPrintable(r.err));
        r = tool.run({QStringLiteral("--restore"), backup, QStringLiteral("--to"), copy,
                      QStringLiteral("--replace")});
        // With --replace the same restore succeeds and the copy is still whole.
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(userCount(copy), 1);
    }

    void failuresCarryTheServersMessage()
    {
        ToolFixture tool;
        // missing.fdb is never created, so the server refuses the backup and its message names the
        // file.
        Run r = tool.run({tool.file(QStringLiteral("missing.fdb")), QStringLiteral("--to"),
                          tool.file(QStringLiteral("x.GBK"))});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.startsWith(QStringLiteral("Backup failed: ")) &&
                     r.err.contains(QStringLiteral("missing.fdb")),
                 qPrintable(r.err));

        // A damaged backup file does not cost the database it was to replace.
        const QString damaged = tool.file(QStringLiteral("Damaged.GBK"));
        {
            // A few plain bytes with no backup header.
            QFile f(damaged);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("not a backup");
        }
        // --replace aims the damaged file at the fixture's live database, the case where a failed
        // restore could lose data.
        r = tool.run({QStringLiteral("--restore"), damaged, QStringLiteral("--to"),
                      tool.database.path(), QStringLiteral("--replace")});
        QCOMPARE(r.exitCode, 1);
        // The server's complaint about the file's header is passed through on stderr.
        QVERIFY2(r.err.contains(QStringLiteral("expected backup description record")),
                 qPrintable(r.err));
        // The database still answers with its one user after the refused replace.
        QCOMPARE(userCount(tool.database.path()), 1);
    }
};

KESTRIN_TEST_GUILESS_MAIN(TestBackupTool)
#include "tst_backup_tool.moc"
