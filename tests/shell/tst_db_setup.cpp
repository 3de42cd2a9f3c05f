// The database set-up dialog: the stored location, choosing a file, and what a working and
// a failing location do to the settings and to the login window.

#include "shell_fixture.h"
#include "support/test_main.h"

#include "database/database_error.h"
#include "shell/db_setup.h"
#include "shell/event_log.h"
#include "shell/splash_screen.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QtTest>

using namespace kestrin;
using test::ShellFixture;

namespace {

// Returns the engine's own message for attaching to the path, or an empty string if the attach
// succeeds; the test builds the expected dialog text from it rather than copying the engine's
// wording.
QString serverError(const QString& path)
{
    db::ConnectionParams params;
    params.path = path;
    params.user = QStringLiteral("SYSDBA");
    try {
        // Only database errors are caught; on success the returned connection is dropped at once.
        db::Connection::attach(params);
    } catch (const db::DatabaseError& e) {
        return e.message();
    }
    return {};
}

} // namespace

class TestDbSetup : public QObject {
    Q_OBJECT
private slots:
    // Test locations must be switched on before any settings are read, so this runs once before
    // every test function.
    void initTestCase() { test::isolateUserFolders(); }

    // Three cases: no stored settings, a server host with a path, and a path with an empty host
    // for this machine.
    void opensWithTheStoredLocation_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("stored");
        QTest::newRow("nothing stored") << ""
                                        << "" << false;
        QTest::newRow("server") << "officepc"
                                << "/srv/kestrin/kestrin.fdb" << true;
        QTest::newRow("this machine") << ""
                                      << "/home/anne/kestrin.fdb" << true;
    }

    void opensWithTheStoredLocation()
    {
        QFETCH(QString, host);
        QFETCH(QString, path);
        QFETCH(bool, stored);
        ShellFixture f;
        // The "nothing stored" row writes no keys at all, so its empty fields are the dialog's
        // defaults.
        if (stored) {
            f.store(QStringLiteral("Directory/DB_Host"), host);
            f.store(QStringLiteral("Directory/DB_Path"), path);
        }
        // The dialog reads the stored location when it is built; no call is needed to fill the
        // fields.
        Tfrm_DB_Setup setup(f.context);
        QCOMPARE(setup.windowTitle(), QStringLiteral("Database Setup"));
        QCOMPARE(setup.edt_DB_Host->text(), host);
        QCOMPARE(setup.edt_DB_Path->text(), path);
        // Unlike the login window, the setup dialog shows no notice when nothing is stored.
        QVERIFY(f.messages.shown.isEmpty());
    }

    // The path button asks the desktop service for a file: a cancel keeps the old text and a
    // chosen file replaces it.
    void pathButtonAsksForAFile()
    {
        ShellFixture f;
        Tfrm_DB_Setup setup(f.context);
        setup.edt_DB_Path->setText(QStringLiteral("/old.fdb"));

        // A null file name is how the scripted service reports a cancelled file dialog.
        f.desktop.nextFileName = QString(); // cancelled
        setup.act_Path->trigger();
        QCOMPARE(setup.edt_DB_Path->text(), QStringLiteral("/old.fdb"));
        // The filter is recorded even on cancel, so this checks what was asked for.
        QCOMPARE(f.desktop.lastFilter, QStringLiteral("Firebird Files (*.GDB *.FDB)"));

        f.desktop.nextFileName = QStringLiteral("/data/firm/kestrin.fdb");
        setup.act_Path->trigger();
        // The chosen path is shown with native separators: backslashes on Windows, unchanged
        // elsewhere.
        QCOMPARE(setup.edt_DB_Path->text(), QDir::toNativeSeparators(f.desktop.nextFileName));
    }

    // First start: nothing set up, "..." from the login window, a working location; the
    // next start fills the Database field by itself.
    void workingLocationIsSavedAndReachesTheLogin()
    {
        // A fresh fixture has empty settings, so the Database field shows ":", an empty host and
        // an empty path joined by the colon.
        ShellFixture f;
        Tfrm_Splash_Screen login(f.context, EventLog(f.logPath()));
        login.show();
        QCOMPARE(login.edt_Database->text(), QStringLiteral(":"));
        // The login's first-start notice is cleared so the later checks count only messages caused
        // by the setup.
        f.messages.clear();

        bool drove = false;
        // The scripted desktop service hands over the dialog the login opens; this lambda fills it
        // with the fixture's database, presses OK and returns the dialog's own result.
        f.desktop.onDialog = [&](QDialog& dialog) {
            auto* setup = qobject_cast<Tfrm_DB_Setup*>(&dialog);
            // Any other dialog is refused without being touched.
            if (!setup)
                return int(QDialog::Rejected);
            // An empty host means the database file is on this machine.
            setup->edt_DB_Host->clear();
            setup->edt_DB_Path->setText(f.file.path());
            setup->act_OK->trigger();
            drove = true;
            return setup->result();
        };
        login.act_Setup->trigger();
        // Shows that the setup dialog really was opened through the desktop service.
        QVERIFY(drove);

        QCOMPARE(f.messages.texts(),
                 QStringList{QStringLiteral("Successfully connected to the database")});
        QCOMPARE(f.messages.shown[0].kind, MessageKind::Information);
        // After the setup is accepted the login shows the new location, the empty host then the
        // colon then the path.
        QCOMPARE(login.edt_Database->text(), u':' + f.file.path());
        // The empty host is stored as an empty value.
        QCOMPARE(f.settings()->value(QStringLiteral("Directory/DB_Host")).toString(), QString());
        QCOMPARE(f.settings()->value(QStringLiteral("Directory/DB_Path")).toString(),
                 f.file.path());
        // The connection check leaves the shared data module connected.
        QVERIFY(f.data.isConnected());

        f.messages.clear();
        // A second login window reads the saved location itself and shows no first-start notice.
        Tfrm_Splash_Screen next(f.context, EventLog(f.logPath()));
        QCOMPARE(next.edt_Database->text(), u':' + f.file.path());
        QVERIFY(f.messages.shown.isEmpty());
        next.edt_User->setText(QStringLiteral("Admin"));
        next.edt_Password->setText(QStringLiteral("qorvu"));
        next.act_OK->trigger();
        // The login accepts the fresh database's own account, so the saved location works end to
        // end.
        QCOMPARE(next.result(), int(QDialog::Accepted));
    }

    // The question that follows a failed connection is answered both ways.
    void failingLocationOffersAnErrorReport_data()
    {
        QTest::addColumn<bool>("send");
        QTest::newRow("not sent") << false;
        QTest::newRow("sent") << true;
    }

    void failingLocationOffersAnErrorReport()
    {
        QFETCH(bool, send);
        ShellFixture f;
        // A stored path that must survive the failure below.
        f.store(QStringLiteral("Directory/DB_Path"), QStringLiteral("/srv/old.fdb"));
        Tfrm_DB_Setup setup(f.context);
        // Shown so the test can check it is still visible afterwards.
        setup.show();
        const QString missing = f.folders.filePath(QStringLiteral("missing.fdb"));
        setup.edt_DB_Host->clear();
        setup.edt_DB_Path->setText(missing);
        // The scripted answer to the single Yes/No question.
        f.messages.answer({send ? MessageAnswer::Yes : MessageAnswer::No});
        setup.act_OK->trigger();

        // A non-empty message proves that attaching to the missing file really fails.
        const QString error = serverError(missing);
        QVERIFY(!error.isEmpty());
        // Unlike the login window's text, nothing separates the colon from the engine's message
        // here.
        const QString message =
            QStringLiteral("Cannot connect to the specified database, the specific error is:") +
            error;
        QCOMPARE(f.messages.shown.size(), 1);
        QCOMPARE(f.messages.shown[0].kind, MessageKind::Error);
        QCOMPARE(f.messages.shown[0].buttons, MessageButtons::YesNo);
        QCOMPARE(f.messages.last(),
                 message + QStringLiteral("\nSend this error to Veltrana so they can analyse it?"));
        // After a failure the dialog stays open and unaccepted, the stored path is untouched and
        // no connection is left open.
        QVERIFY(setup.isVisible());
        QCOMPARE(setup.result(), int(QDialog::Rejected));
        QCOMPARE(f.settings()->value(QStringLiteral("Directory/DB_Path")).toString(),
                 QStringLiteral("/srv/old.fdb"));
        QVERIFY(!f.data.isConnected());

        // A mail is recorded only when the answer was Yes.
        const auto& mail = setup.rules().errorReport().lastMail();
        QCOMPARE(bool(mail), send);
        // The body opens with the same message, then the extra information with the empty host and
        // the failing path, ending in CRLF.
        if (send)
            QVERIFY(mail->body.startsWith(message +
                                          QStringLiteral("Extra Info: DB Host = , DB Path = ") +
                                          missing + QStringLiteral("\r\n")));
    }
};

// GUI test main, as the setup dialog is a widget.
KESTRIN_TEST_MAIN(TestDbSetup)
#include "tst_db_setup.moc"
