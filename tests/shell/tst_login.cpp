// The login window: what it shows when it opens, the checks of OK, the log of refused
// logins, and what a successful login leaves behind.

#include "shell_fixture.h"
#include "support/test_main.h"

#include "administration/password_hash.h"
#include "data/schema_upgrade.h"
#include "database/database_error.h"
#include "database/sql_script.h"
#include "database/transaction.h"
#include "shell/event_log.h"
#include "shell/splash_screen.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QtTest>

using namespace kestrin;
using test::ShellFixture;

namespace {

// The one refusal text, used for wrong passwords and unknown users alike.
const QString noMatch = QStringLiteral("Your username and password do not match");
// Appended to every message that is offered as an error report; it starts with a newline.
const QString sendQuestion =
    QStringLiteral("\nSend this error to Veltrana so they can analyse it?");

// Opens a shown login window on the fixture's context, logging to the fixture's log file; a
// database path, when given, fills the Database field as a command-line argument does.
std::unique_ptr<Tfrm_Splash_Screen> openLogin(ShellFixture& f, const QString& database = {})
{
    auto login = std::make_unique<Tfrm_Splash_Screen>(f.context, EventLog(f.logPath()), database);
    login->show();
    return login;
}

// QAction::trigger runs the connected handlers before it returns, so the result of the OK press
// can be checked right after this call.
void logIn(Tfrm_Splash_Screen& login, const QString& user, const QString& password)
{
    login.edt_User->setText(user);
    login.edt_Password->setText(password);
    login.act_OK->trigger();
}

// What the embedded engine says about a database it cannot open.
QString serverError(const QString& path)
{
    // The engine's message for a path it cannot open, including an empty path; used to build the
    // expected text.
    db::ConnectionParams params;
    params.path = path;
    params.user = QStringLiteral("SYSDBA");
    params.password = QStringLiteral("tulipcore");
    try {
        db::Connection::attach(params);
    } catch (const db::DatabaseError& e) {
        return e.message();
    }
    return {};
}

// Inserts a user straight into the table with the password value stored exactly as given, so a
// clear-text password can be planted; the id comes from the table's generator.
void addUser(ShellFixture& f, const QString& name, const QString& storedPassword,
             const QString& type)
{
    f.exec(QStringLiteral("INSERT INTO TBL_USER (USER_ID, USER_NAME, USER_PASSWORD, USER_TYPE) "
                          "VALUES (NEXT VALUE FOR GEN_USER_ID, :name, :password, :type)"),
           {{QStringLiteral("name"), name},
            {QStringLiteral("password"), storedPassword},
            {QStringLiteral("type"), type}});
}

} // namespace

class TestLogin : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { test::isolateUserFolders(); }

    // With empty settings the login shows one information notice, and OK then fails to connect and
    // offers an error report.
    void firstStartWithEmptySettings()
    {
        ShellFixture f;
        auto login = openLogin(f);
        QCOMPARE(login->windowTitle(), QStringLiteral("Login"));
        QVERIFY(login->windowFlags().testFlag(Qt::FramelessWindowHint));
        QCOMPARE(login->lbl_Version->text(), QStringLiteral("Version 2.4.5.2."));
        // Empty host and empty path, joined by the colon.
        QCOMPARE(login->edt_Database->text(), QStringLiteral(":"));
        QCOMPARE(login->edt_User->text(), QString());
        QCOMPARE(f.messages.shown.size(), 1);
        QCOMPARE(f.messages.shown[0].kind, MessageKind::Information);
        QCOMPARE(f.messages.shown[0].buttons, MessageButtons::Ok);
        QCOMPARE(f.messages.last(),
                 QStringLiteral("It appears that you have not set up your connection to the "
                                "database, you can do so by clicking on the elipsis next to the "
                                "database field"));

        // OK without a database: the connection message, offered as an error report.
        f.messages.clear();
        // No database is set up, so the connection is attempted with an empty path.
        logIn(*login, QStringLiteral("Admin"), QStringLiteral("qorvu"));
        // The expected message is the one the engine gives for an empty path.
        const QString error = serverError(QString());
        QVERIFY(!error.isEmpty());
        QCOMPARE(f.messages.shown.size(), 1);
        QCOMPARE(f.messages.shown[0].kind, MessageKind::Error);
        QCOMPARE(f.messages.shown[0].buttons, MessageButtons::YesNo);
        QCOMPARE(f.messages.last(),
                 QStringLiteral("Cannot connect to the specified database, the specific error "
                                "is: ") +
                     error + sendQuestion);
        const QStringList log = f.logLines();
        QCOMPARE(log.size(), 1);
        // One failure writes one log line, so newlines in the engine's message are expected as
        // spaces.
        QString oneLine = error;
        oneLine.replace(u'\n', u' ');
        // Each log line starts with a timestamp, so only its end is compared.
        QVERIFY2(log[0].endsWith(QStringLiteral(" Cannot connect to the database: ") + oneLine),
                 qPrintable(log[0]));
        QVERIFY(login->isVisible());
        // Busy indications are balanced even when the login fails.
        QCOMPARE(f.desktop.busyDepth, 0);
        // No mail is recorded for this question.
        QVERIFY(!login->controller().errorReport().lastMail());
    }

    // Each stored setting reaches both the window and the shared login state in the context.
    void storedSettingsFillTheWindow()
    {
        ShellFixture f;
        f.store(QStringLiteral("User/User_Name"), QStringLiteral("Anne"));
        f.store(QStringLiteral("Directory/DB_Host"), QStringLiteral("officepc"));
        f.store(QStringLiteral("Directory/DB_Path"), QStringLiteral("/srv/kestrin.fdb"));
        f.store(QStringLiteral("Email/Uses"), QStringLiteral("Outlook"));
        auto login = openLogin(f);
        QCOMPARE(login->edt_User->text(), QStringLiteral("Anne"));
        // The Database field shows the stored host and path joined by a colon.
        QCOMPARE(login->edt_Database->text(), QStringLiteral("officepc:/srv/kestrin.fdb"));
        QCOMPARE(f.context.login.userName, QStringLiteral("Anne"));
        QCOMPARE(f.context.login.dbHost, QStringLiteral("officepc"));
        QCOMPARE(f.context.login.dbPath, QStringLiteral("/srv/kestrin.fdb"));
        QCOMPARE(f.context.login.mailMethod, QStringLiteral("Outlook"));
        QVERIFY(f.messages.shown.isEmpty());
    }

    // A database given on the command line fills the field, and no first-start notice is shown.
    void databaseNamedOnTheCommandLine()
    {
        ShellFixture f;
        auto login = openLogin(f, f.file.path());
        QCOMPARE(login->edt_Database->text(), u':' + f.file.path());
        QVERIFY(f.messages.shown.isEmpty());
        logIn(*login, QStringLiteral("Admin"), QStringLiteral("qorvu"));
        QCOMPARE(login->result(), int(QDialog::Accepted));
    }

    // Missing or all-blank entries, tabs included, get a warning and focus on the field that needs
    // filling.
    void emptyNameOrPassword_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("warning");
        QTest::addColumn<QString>("focus");
        const QString noUser = QStringLiteral("Please insert a user name.");
        const QString noPassword = QStringLiteral("Please insert a password.");
        QTest::newRow("no user") << ""
                                 << "qorvu" << noUser << "edt_User";
        QTest::newRow("blank user") << " \t "
                                    << "qorvu" << noUser << "edt_User";
        QTest::newRow("no password") << "Admin"
                                     << "" << noPassword << "edt_Password";
        QTest::newRow("blank password") << "Admin"
                                        << "   " << noPassword << "edt_Password";
    }

    void emptyNameOrPassword()
    {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QString, warning);
        QFETCH(QString, focus);
        ShellFixture f;
        auto login = openLogin(f, f.file.path());
        // Focus starts elsewhere, so the focus check proves that OK moved it.
        login->edt_Database->setFocus();
        logIn(*login, user, password);
        QCOMPARE(f.messages.shown.size(), 1);
        QCOMPARE(f.messages.shown[0].kind, MessageKind::Warning);
        QCOMPARE(f.messages.last(), warning);
        QCOMPARE(login->focusWidget()->objectName(), focus);
        // Such input stops before any connection is attempted or anything is logged.
        QVERIFY(!f.data.isConnected());
        QVERIFY(f.logLines().isEmpty());
    }

    // Names and passwords must match exactly: case and blanks around the name all count, and an
    // unknown name is refused the same way.
    void refusedLogin_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::newRow("wrong password") << "Admin"
                                        << "qorvo";
        QTest::newRow("password in another case") << "Admin"
                                                  << "Qorvu";
        QTest::newRow("blanks after the name") << "Admin "
                                               << "qorvu";
        QTest::newRow("blanks before the name") << " Admin"
                                                << "qorvu";
        QTest::newRow("name in another case") << "admin"
                                              << "qorvu";
        QTest::newRow("unknown user") << "Nobody"
                                      << "qorvu";
    }

    void refusedLogin()
    {
        QFETCH(QString, user);
        QFETCH(QString, password);
        ShellFixture f;
        // A stored name that a refused login must not overwrite.
        f.store(QStringLiteral("User/User_Name"), QStringLiteral("Anne"));
        auto login = openLogin(f, f.file.path());
        // Two tries in the same window: each refusal adds exactly one message and one log line,
        // and the window stays usable.
        for (int attempt = 1; attempt <= 2; ++attempt) {
            // Focus is put on the password so that focus moving to the user field is the window's
            // doing.
            login->edt_Password->setFocus();
            logIn(*login, user, password);
            QCOMPARE(f.messages.shown.size(), attempt);
            const test::ShownMessage& shown = f.messages.shown.last();
            QCOMPARE(shown.kind, MessageKind::Error);
            QCOMPARE(shown.text, noMatch);
            // The refusal offers OK and Help, with a fixed help context.
            QCOMPARE(shown.buttons, MessageButtons::OkHelp);
            QCOMPARE(shown.helpContext, 34);
            QCOMPARE(login->focusWidget(), login->edt_User);
            QCOMPARE(f.logLines().size(), attempt);
        }
        // Each log line must be just a timestamp, year first, then the refusal text.
        static const QRegularExpression line(
            QStringLiteral("^\\d{4}/\\d{2}/\\d{2} \\d{2}:\\d{2}:\\d{2} Your username and "
                           "password do not match$"));
        for (const QString& logged : f.logLines())
            QVERIFY2(line.match(logged).hasMatch(), qPrintable(logged));
        QVERIFY(login->isVisible());
        QCOMPARE(login->result(), int(QDialog::Rejected));
        // A refusal leaves the login state, its empty user type and the stored name as they were.
        QCOMPARE(f.context.login.userName, QStringLiteral("Anne"));
        QCOMPARE(f.context.login.userType, QString());
        QCOMPARE(f.settings()->value(QStringLiteral("User/User_Name")).toString(),
                 QStringLiteral("Anne"));
        QCOMPARE(f.desktop.busyDepth, 0);
    }

    // A successful login accepts and hides the window, fills the login state, opens the user
    // dataset and saves the name, which the next window then shows.
    void successfulLoginRemembersTheUser()
    {
        ShellFixture f;
        auto login = openLogin(f, f.file.path());
        logIn(*login, QStringLiteral("Admin"), QStringLiteral("qorvu"));
        QCOMPARE(login->result(), int(QDialog::Accepted));
        QVERIFY(!login->isVisible());
        QVERIFY(f.messages.shown.isEmpty());
        QCOMPARE(f.context.login.userName, QStringLiteral("Admin"));
        QCOMPARE(f.context.login.userType, QStringLiteral("Admin"));
        QVERIFY(f.data.isConnected());
        // The user dataset is left open on the new connection.
        QVERIFY(f.data.dt_User->isActive());
        QCOMPARE(f.settings()->value(QStringLiteral("User/User_Name")).toString(),
                 QStringLiteral("Admin"));
        QCOMPARE(f.desktop.busyDepth, 0);
        QVERIFY(f.logLines().isEmpty());

        auto next = openLogin(f, f.file.path());
        QCOMPARE(next->edt_User->text(), QStringLiteral("Admin"));
        // With the name already filled, focus starts in the password field.
        QCOMPARE(next->focusWidget(), next->edt_Password);
    }

    // A user whose stored password is clear text can still log in, and the stored value is then
    // replaced with a hash.
    void clearTextPasswordIsHashedOnFirstLogin()
    {
        ShellFixture f;
        addUser(f, QStringLiteral("Pat"), QStringLiteral("tap water"), QStringLiteral("User"));
        // The insert's connection is closed so the login opens its own, as a fresh start would.
        f.data.shutdown();

        auto login = openLogin(f, f.file.path());
        logIn(*login, QStringLiteral("Pat"), QStringLiteral("tap water"));
        QCOMPARE(login->result(), int(QDialog::Accepted));
        QCOMPARE(f.context.login.userType, QStringLiteral("User"));
        const QString stored =
            f.scalar(QStringLiteral("SELECT USER_PASSWORD FROM TBL_USER WHERE USER_NAME = 'Pat'"))
                .toString();
        // On failure the stored value is printed with the message.
        QVERIFY2(isPasswordHash(stored), qPrintable(stored));
        QVERIFY(verifyPassword(QStringLiteral("tap water"), stored));

        // The hash is committed: another login on a fresh connection still works.
        f.data.shutdown();
        auto again = openLogin(f, f.file.path());
        // The hash is case-sensitive too: the wrong case is refused.
        logIn(*again, QStringLiteral("Pat"), QStringLiteral("Tap water"));
        QCOMPARE(f.messages.last(), noMatch);
        // The right password then logs in from the same window.
        logIn(*again, QStringLiteral("Pat"), QStringLiteral("tap water"));
        QCOMPARE(again->result(), int(QDialog::Accepted));
    }

    // A database that passes for this version's but lacks the tables the datasets read.
    void databaseWithoutKestrinTablesEndsTheProgram()
    {
        ShellFixture f;
        QTemporaryDir dir;
        // A new database with only three bare tables and a version row equal to
        // currentSchemaVersion(), so it passes as this version's but lacks the tables the data
        // module reads.
        db::ConnectionParams empty;
        empty.path = dir.filePath(QStringLiteral("empty.fdb"));
        empty.user = QStringLiteral("SYSDBA");
        {
            db::Connection connection = db::Connection::create(empty);
            db::Transaction transaction(connection);
            transaction.start();
            // The COMMIT inside the script separates creating the tables from the insert into the
            // new version table.
            db::runSqlScript(connection, transaction,
                             QStringLiteral("CREATE TABLE TBL_SETTINGS (SETTINGS_ID INTEGER);\n"
                                            "CREATE TABLE TBL_JOB_CARD (JOB_CARD_ID INTEGER);\n"
                                            "CREATE TABLE TBL_SCHEMA_VERSION (SCHEMA_VERSION "
                                            "INTEGER);\nCOMMIT;\n"
                                            "INSERT INTO TBL_SCHEMA_VERSION VALUES (%1);\n")
                                 .arg(currentSchemaVersion()));
            transaction.commit();
            // Closed before the login window opens the same file.
            connection.close();
        }

        auto login = openLogin(f, empty.path);
        // Yes to the report question, so a mail is recorded.
        f.messages.answer({MessageAnswer::Yes});
        logIn(*login, QStringLiteral("Admin"), QStringLiteral("qorvu"));
        // The window ends with EndApplication rather than Accepted or Rejected.
        QCOMPARE(login->result(), int(Tfrm_Splash_Screen::EndApplication));
        QCOMPARE(f.messages.shown.size(), 1);
        const QString question = f.messages.last();
        const QString start = QStringLiteral(
            "An error has occurred while trying to open the database, the specific error is ");
        const QString end = QStringLiteral(". This is usually caused by a mismatch in the "
                                           "database version and the interface version");
        // Only the start and the end are compared, because the engine's message sits between them.
        QVERIFY2(question.startsWith(start) && question.endsWith(end + sendQuestion),
                 qPrintable(question));

        const auto& mail = login->controller().errorReport().lastMail();
        QVERIFY(mail);
        // No support address is stored, so the mail goes to the built-in one.
        QCOMPARE(mail->to, QStringLiteral("support@veltrana.co.za"));
        QCOMPARE(mail->subject, QStringLiteral("An error has occurred in Kestrin"));
        // Removing the send question leaves the message that the mail body must begin with.
        const QString message = question.chopped(sendQuestion.size());
        // After the message comes the Database field's text, the colon and the path since no host
        // is set, then the program's folder line.
        QVERIFY(mail->body.startsWith(message +
                                      QStringLiteral("Extra Info: Database Field reads: :") +
                                      empty.path + QStringLiteral("\r\nExe Path : ")));
    }
};

// GUI test main, as the login window is a widget.
KESTRIN_TEST_MAIN(TestLogin)
#include "tst_login.moc"
