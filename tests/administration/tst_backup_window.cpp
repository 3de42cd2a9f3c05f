// The backup window on the embedded engine: a backup restored over the database brings
// its rows back through the data module; cancelled dialogs stop the commands; a damaged
// backup file is refused with the server's message, the database kept, and a reconnect
// offered.

#include "administration/administration_windows.h"
#include "administration/backup_window.h"
#include "database/backup_service.h"
#include "shell/main_window.h"
#include "support/app_fixture.h"
#include "support/test_main.h"

#include <QAction>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace kestrin;

namespace {

// Inserts a client and a job card that share key as CLIENT_ID and JOB_CARD_ID, with insurer 1. It
// commits through the data module so later reopens of its datasets see the rows.
void addJob(test::AppFixture& app, int key, const QString& surname)
{
    test::sql(app).execute(
        QStringLiteral("INSERT INTO TBL_CLIENT (CLIENT_ID, SURNAME) VALUES (%1, '%2')")
            .arg(key)
            .arg(surname));
    test::sql(app).execute(
        QStringLiteral("INSERT INTO TBL_JOB_CARD (JOB_CARD_ID, CLIENT_ID, INSURER_ID, "
                       "JOB_TYPE, DOC_TYPE, COMPLETED, CANCELLED) VALUES (%1, %1, 1, "
                       "'Leak', 'Job Card', 'No', 'No')")
            .arg(key));
    app.data.commit();
}

// Closes and reopens qry_Job_Card so rows committed since its last open appear. It returns the
// JOB_CARD_IDs in the dataset's order; the tests see newest first, e.g. {"6", "5"}.
QStringList jobs(test::AppFixture& app)
{
    Dataset* list = app.data.qry_Job_Card;
    list->close();
    list->open();
    QStringList keys;
    for (int row = 0; row < list->recordCount(); ++row) {
        list->moveTo(row);
        keys << list->field(QStringLiteral("JOB_CARD_ID")).asString();
    }
    return keys;
}

// The login's dbPath is set to the fixture's database file, so the window backs up and restores
// that file. files holds the .GBK files the tests write.
struct BackupFixture : test::AppFixture {
    // Admin by default, because only Admin may restore (see onlyAdminsRestore).
    explicit BackupFixture(const QString& userType = QStringLiteral("Admin")) : AppFixture(userType)
    {
        context.login.dbPath = database.path();
    }
    QTemporaryDir files;
};

} // namespace

class TestBackupWindow : public QObject {
    Q_OBJECT
private slots:
    void backupThenRestore()
    {
        BackupFixture app;
        addJob(app, 5, QStringLiteral("Adams"));
        Tfrm_Backup window(app.context);
        QCOMPARE(window.windowTitle(), QStringLiteral("Backup/Restore"));
        QCOMPARE(window.act_Backup->text(), QStringLiteral("&Backup"));
        QCOMPARE(window.act_Restore->statusTip(),
                 QStringLiteral("Click to restore the database form previous backup"));
        window.show();

        // The window keeps handling events while the server works.
        bool sawRunning = false;
        // A zero-interval timer fires whenever the event loop is idle. sawRunning can only become
        // true if events are processed while the backup is still running, which shows the window
        // did not block.
        QTimer probe;
        QObject::connect(&probe, &QTimer::timeout, &window,
                         [&] { sawRunning = sawRunning || window.isRunning(); });
        probe.start(0);
        const QString file = app.files.filePath(QStringLiteral("Kestrin.GBK"));
        // The faked save dialog returns this name instead of asking.
        app.desktop.nextFileName = file;
        window.act_Backup->trigger();
        probe.stop();
        QCOMPARE(app.messages.texts(), QStringList{QStringLiteral("Backup Successful")});
        // The filter the save dialog was asked to use.
        QCOMPARE(app.desktop.lastFilter, QStringLiteral("Kestrin Backup (*.GBK)"));
        QVERIFY(sawRunning);
        QVERIFY(!window.isRunning());
        QVERIFY(QFile::exists(file));
        QVERIFY2(window.log()->toPlainText().contains(QStringLiteral("gbak:")),
                 qPrintable(window.log()->toPlainText()));
        // Every busy state entered during the backup was left again.
        QCOMPARE(app.desktop.busyDepth, 0);

        // Job 6 is added after the backup, so the backup lacks it; a correct restore must drop it
        // again.
        addJob(app, 6, QStringLiteral("Brown"));
        QCOMPARE(jobs(app), (QStringList{"6", "5"}));
        // Opened by hand so the test can check that the restore reopens lists outside the set the
        // login opened, not only the shared ones.
        app.data.qry_Audit->open(); // a list an open window holds, outside the login's set

        app.messages.clear();
        window.log()->clear();
        // Queues Yes for the confirmation question; the file dialog again returns Kestrin.GBK from
        // nextFileName.
        app.messages.answer({MessageAnswer::Yes});
        window.act_Restore->trigger();
        QCOMPARE(app.messages.texts(),
                 (QStringList{QStringLiteral("Are you sure you want to Replace the current data "
                                             "with a backup?  This process cannot be reversed"),
                              QStringLiteral("System restore completed successfully")}));
        QVERIFY(window.log()->toPlainText().contains(QStringLiteral("gbak:")));
        QVERIFY(app.data.isConnected());
        // The shared lists are open again and show the restored rows.
        QVERIFY(app.data.qry_Client->isActive());
        QCOMPARE(app.data.qry_Client->recordCount(), 1);
        QCOMPARE(app.data.qry_Client->field(QStringLiteral("SURNAME")).asString(),
                 QStringLiteral("Adams"));
        QVERIFY(app.data.qry_Audit->isActive());
        // Only job 5 from the backup is left; job 6 is gone.
        QCOMPARE(jobs(app), QStringList{"5"});
        // The check file kept beside the database during a restore is removed once the restore
        // succeeds.
        QVERIFY(!QFile::exists(db::restoreCheckPath(app.database.path())));

        // A second restore targets the same file again.
        app.messages.clear();
        // The database was just replaced from this file, and replacing it again must also work.
        app.messages.answer({MessageAnswer::Yes});
        window.act_Restore->trigger();
        QCOMPARE(app.messages.last(), QStringLiteral("System restore completed successfully"));
        QCOMPARE(jobs(app), QStringList{"5"});
    }

    void cancelledCommandsChangeNothing()
    {
        BackupFixture app;
        addJob(app, 5, QStringLiteral("Adams"));
        Tfrm_Backup window(app.context);
        window.show();

        // A first backup whose dialog is cancelled: nothing runs, nothing is claimed.
        app.desktop.nextFileName.clear();
        window.act_Backup->trigger();
        QVERIFY(app.messages.shown.isEmpty());
        QVERIFY(window.log()->toPlainText().isEmpty());

        // No to the question, then Yes with a cancelled file dialog: still connected.
        window.act_Restore->trigger();
        app.messages.answer({MessageAnswer::Yes});
        window.act_Restore->trigger();
        QCOMPARE(app.messages.shown.size(), 2);
        QVERIFY(app.data.isConnected());
        QVERIFY(app.data.qry_Client->isActive());
        QCOMPARE(jobs(app), QStringList{"5"});

        // After a real backup, a cancelled dialog still does not reuse its file.
        const QString file = app.files.filePath(QStringLiteral("First.GBK"));
        app.desktop.nextFileName = file;
        window.act_Backup->trigger();
        // The backup file is deleted, then a cancelled dialog follows. If the window fell back to
        // the remembered name, the file would exist again.
        QFile::remove(file);
        app.messages.clear();
        app.desktop.nextFileName.clear();
        window.act_Backup->trigger();
        QVERIFY(app.messages.shown.isEmpty());
        QVERIFY(!QFile::exists(file));
    }

    void damagedBackupIsRefused_data()
    {
        QTest::addColumn<bool>("reconnect");
        QTest::newRow("reconnect") << true;
        QTest::newRow("stay disconnected") << false;
    }
    void damagedBackupIsRefused()
    {
        QFETCH(bool, reconnect);
        BackupFixture app;
        addJob(app, 5, QStringLiteral("Adams"));
        const QString file = app.files.filePath(QStringLiteral("Damaged.GBK"));
        {
            QFile damaged(file);
            QVERIFY(damaged.open(QIODevice::WriteOnly));
            damaged.write("this is not a backup file");
        }
        Tfrm_Backup window(app.context);
        window.show();
        app.desktop.nextFileName = file;
        // The first answer confirms the restore; the second answers the refusal's question about
        // reconnecting.
        app.messages.answer(
            {MessageAnswer::Yes, reconnect ? MessageAnswer::Yes : MessageAnswer::No});
        window.act_Restore->trigger();

        // Only the confirmation and the refusal were shown; no success message appeared.
        QCOMPARE(app.messages.shown.size(), 2);
        const test::ShownMessage& refusal = app.messages.shown.last();
        QCOMPARE(refusal.kind, MessageKind::Error);
        // Yes/No buttons because the refusal ends with the reconnect question.
        QCOMPARE(refusal.buttons, MessageButtons::YesNo);
        QVERIFY2(refusal.text.startsWith(QStringLiteral("The restore did not complete: ")) &&
                     refusal.text.contains(QStringLiteral("expected backup description record")) &&
                     refusal.text.endsWith(QStringLiteral("The database has not been changed. Do "
                                                          "you want to connect to it again?")),
                 qPrintable(refusal.text));
        // The data module follows the answer: connected after Yes, still disconnected after No.
        QCOMPARE(app.data.isConnected(), reconnect);
        if (reconnect) {
            QVERIFY(app.data.qry_Client->isActive());
            QCOMPARE(jobs(app), QStringList{"5"});
        } else {
            // The database itself is still there and whole.
            DataAccess other;
            other.connectTo(app.database.params());
            QCOMPARE(
                test::sql(other).scalar<int>(QStringLiteral("SELECT COUNT(*) FROM TBL_JOB_CARD")),
                1);
            other.shutdown();
        }
    }

    void onlyAdminsRestore()
    {
        // The Accounts user type may back up but not restore.
        BackupFixture app(QStringLiteral("Accounts"));
        Tfrm_Backup window(app.context);
        QVERIFY(window.act_Backup->isEnabled());
        QVERIFY(!window.act_Restore->isEnabled());
    }

    void toolsMenuAndExitRunItModally()
    {
        BackupFixture app;
        Tfrm_Main main(app.context);
        registerAdministrationWindows(main);
        // The Admin login enables the menu action.
        main.applyLogin(QStringLiteral("Admin"));
        QAction* backup = main.action(QStringLiteral("act_Backup"));
        QVERIFY(backup->isEnabled());
        backup->trigger();
        // The menu opens the window as a modal dialog through the faked desktop, recorded under
        // its title.
        QCOMPARE(app.desktop.dialogs, QStringList{QStringLiteral("Backup/Restore")});

        // The exit sequence's Yes runs it too, and here the user backs up from it.
        const QString file = app.files.filePath(QStringLiteral("AtExit.GBK"));
        app.desktop.nextFileName = file;
        // For the backup dialog the hook triggers a backup from inside it and then closes it as
        // Rejected. Any other dialog is also rejected.
        app.desktop.onDialog = [](QDialog& dialog) {
            if (auto* window = qobject_cast<Tfrm_Backup*>(&dialog))
                window->act_Backup->trigger();
            return int(QDialog::Rejected);
        };
        // Two Yes answers are queued for the questions the exit sequence asks, one of which opens
        // the backup window.
        app.messages.answer({MessageAnswer::Yes, MessageAnswer::Yes});
        QVERIFY(main.exitKestrin());
        // One dialog from the menu earlier and one from the exit sequence.
        QCOMPARE(app.desktop.dialogs.size(), 2);
        QVERIFY(QFile::exists(file));
        QVERIFY(app.messages.texts().contains(QStringLiteral("Backup Successful")));
    }
};

KESTRIN_TEST_MAIN(TestBackupWindow)
#include "tst_backup_window.moc"
