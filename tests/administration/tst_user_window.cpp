// The user window driven as an Admin drives it: checks with their exact texts, hashed
// passwords the login accepts, names capitalised only when they are new or changed, and
// the last Admin kept.

#include "administration/password_hash.h"
#include "administration/user_window.h"
#include "shell/login_controller.h"
#include "support/app_fixture.h"
#include "support/test_main.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

using namespace kestrin;

namespace {

// Clears the whole text by selecting and deleting it, then types key by key so the edit gets real
// key events; without the clearing, the typed text would be added to whatever the current record
// had already loaded.
void type(QLineEdit* edit, const QString& text)
{
    edit->selectAll();
    edit->del();
    QTest::keyClicks(edit, text);
}

// Works like type() on the editable box's own line edit, so the box can end up holding any text,
// including one that is not in its list or an empty one.
void chooseType(QComboBox* box, const QString& text)
{
    box->lineEdit()->selectAll();
    box->lineEdit()->del();
    QTest::keyClicks(box->lineEdit(), text);
}

// Reads one column of the named user straight from TBL_USER, not through the window. The column
// name is pasted into the SQL text, while the user name is bound as a parameter.
QString stored(test::AppFixture& app, const QString& column, const QString& user)
{
    return test::sql(app)
        .value(QStringLiteral("SELECT %1 FROM TBL_USER WHERE USER_NAME = :name").arg(column),
               {{QStringLiteral("name"), user}})
        .toString();
}

// The last audit row as "description|record text".
QString lastAudit(test::AppFixture& app)
{
    // Joins the description and record in SQL with a bar, so a single string compare checks both
    // what was done and to which user; rows.value(0) gives an empty string when no audit row
    // exists.
    const QStringList rows = app.column(QStringLiteral(
        "SELECT FIRST 1 DESCRIPTION || '|' || RECORD_NO FROM TBL_AUDIT ORDER BY AUDIT_ID DESC"));
    return rows.value(0);
}

// The real login against the same database, on a connection of its own.
bool logsIn(test::AppFixture& app, const QString& user, const QString& password)
{
    // Builds a separate DataAccess and scripted services so the check runs through the full login
    // on a second connection, not through the window's own module.
    DataAccess data;
    test::ScriptedMessageService messages;
    test::ScriptedDesktopServices desktop;
    AppContext context{data, messages, desktop, {}, false};
    LoginController login(context, EventLog(app.settingsDir.filePath(QStringLiteral("log.txt"))));
    const auto outcome = login.login(user, password, QLatin1Char(':') + app.database.path());
    // Shutting the module down before returning closes this second connection, so repeated calls
    // in one test do not pile up open connections.
    data.shutdown();
    return outcome.result == LoginController::Result::LoggedIn;
}

// A false return means no row has that USER_NAME, and later steps would act on whatever row was
// current, which is why callers wrap it in QVERIFY.
bool selectUser(Tfrm_User& window, const QString& name)
{
    return window.editable()->locate(QStringLiteral("USER_NAME"), name);
}

// Runs the New, type, choose and Save sequence as a user would, but checks nothing; callers read
// the messages and the table afterwards.
void addUser(Tfrm_User& window, const QString& name, const QString& password,
             const QString& userType)
{
    window.Act_New->trigger();
    type(window.userNameEdit(), name);
    type(window.passwordEdit(), password);
    chooseType(window.userTypeBox(), userType);
    window.act_Save->trigger();
}

} // namespace

// Each slot builds its own AppFixture, so every test starts from a database whose only user is
// Admin; the COUNT checks of "1" rely on that.
class TestUserWindow : public QObject {
    Q_OBJECT
private slots:
    // Each row leaves one field bad and names the exact warning and the objectName of the widget
    // that must get focus. The space-only name and password show the checks trim before testing
    // for emptiness. The long name has 32 characters, over the limit of 20.
    void saveChecks_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("warning");
        QTest::addColumn<QString>("focused");
        QTest::newRow("no name") << "   "
                                 << "secret"
                                 << "Please insert a user name."
                                 << "USER_NAME";
        QTest::newRow("no password") << "Mary"
                                     << ""
                                     << "Please insert a password."
                                     << "USER_PASSWORD";
        QTest::newRow("blank password") << "Mary"
                                        << "   "
                                        << "Please insert a password."
                                        << "USER_PASSWORD";
        QTest::newRow("name too long") << "Maximilian Wolfgang Van Der Berg"
                                       << "secret"
                                       << "Please keep the user name to 20 characters or fewer."
                                       << "USER_NAME";
    }
    void saveChecks()
    {
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(QString, warning);
        QFETCH(QString, focused);
        test::AppFixture app;
        Tfrm_User window(app.context);
        window.show();
        // Waiting for the window to become active makes the focus check meaningful; without an
        // active window, focusWidget() would not reflect the window's choice.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        window.Act_New->trigger();
        type(window.userNameEdit(), name);
        type(window.passwordEdit(), password);
        chooseType(window.userTypeBox(), QStringLiteral("User"));
        window.act_Save->trigger();

        // Exactly one message with exactly this text. The later count of 1 shows nothing was
        // inserted next to Admin, and Edit mode shows the record stays open for correction.
        QCOMPARE(app.messages.texts(), QStringList{warning});
        QCOMPARE(app.messages.shown.first().kind, MessageKind::Warning);
        // Focus is checked by objectName, and the expected names are the column names, so the
        // editors must keep those object names.
        QCOMPARE(QApplication::focusWidget()->objectName(), focused);
        QCOMPARE(window.mode(), RecordWindow::Mode::Edit);
        QCOMPARE(app.column(QStringLiteral("SELECT COUNT(*) FROM TBL_USER")),
                 QStringList{QStringLiteral("1")});
    }

    void newUserIsCapitalisedAndHashed()
    {
        test::AppFixture app;
        Tfrm_User window(app.context);
        window.show();
        // The expected texts fix the result: a name typed as "JOHN SMITH" is stored as "John
        // Smith", and the audit row names the stored form.
        addUser(window, QStringLiteral("JOHN SMITH"), QStringLiteral("Pa55 word"),
                QStringLiteral("Accounts"));

        QVERIFY2(app.messages.shown.isEmpty(), qPrintable(app.messages.texts().join('\n')));
        QCOMPARE(window.mode(), RecordWindow::Mode::Browse);
        const QString hash =
            stored(app, QStringLiteral("USER_PASSWORD"), QStringLiteral("John Smith"));
        // Both checks are needed: isPasswordHash confirms the stored format, and the missing
        // "Pa55" shows no part of the plain text was kept.
        QVERIFY(isPasswordHash(hash));
        QVERIFY(!hash.contains(QStringLiteral("Pa55")));
        QCOMPARE(stored(app, QStringLiteral("USER_TYPE"), QStringLiteral("John Smith")),
                 QStringLiteral("Accounts"));
        QCOMPARE(lastAudit(app), QStringLiteral("created user|John Smith"));
        // The password box never shows what is stored.
        QVERIFY(window.passwordEdit()->text().isEmpty());
        QVERIFY(logsIn(app, QStringLiteral("John Smith"), QStringLiteral("Pa55 word")));
        // Changing one letter's case in the password, or giving the name in its typed upper case,
        // must both fail; login matches the stored name and the password exactly.
        QVERIFY(!logsIn(app, QStringLiteral("John Smith"), QStringLiteral("pa55 word")));
        QVERIFY(!logsIn(app, QStringLiteral("JOHN SMITH"), QStringLiteral("Pa55 word")));
    }

    // Saving an edit with an empty password box must leave the stored hash exactly as it was. The
    // audit still records the edit, and the seeded Admin password still logs in.
    void blankPasswordKeepsTheStoredOne()
    {
        test::AppFixture app;
        Tfrm_User window(app.context);
        window.show();
        const QString before =
            stored(app, QStringLiteral("USER_PASSWORD"), QStringLiteral("Admin"));
        QVERIFY(selectUser(window, QStringLiteral("Admin")));
        window.act_Edit->trigger();
        QVERIFY(window.passwordEdit()->text().isEmpty());
        window.act_Save->trigger();

        QVERIFY2(app.messages.shown.isEmpty(), qPrintable(app.messages.texts().join('\n')));
        QCOMPARE(stored(app, QStringLiteral("USER_PASSWORD"), QStringLiteral("Admin")), before);
        QCOMPARE(lastAudit(app), QStringLiteral("edited user|Admin"));
        QVERIFY(logsIn(app, QStringLiteral("Admin"), QStringLiteral("qorvu")));

        // A password typed while editing replaces it, again as a hash.
        window.act_Edit->trigger();
        // A second edit that does type a password produces a different hash, and the old password
        // stops working.
        type(window.passwordEdit(), QStringLiteral("n3w-secret"));
        window.act_Save->trigger();
        QCOMPARE(lastAudit(app), QStringLiteral("edited user|Admin"));
        const QString after = stored(app, QStringLiteral("USER_PASSWORD"), QStringLiteral("Admin"));
        QVERIFY(after != before && isPasswordHash(after));
        QVERIFY(logsIn(app, QStringLiteral("Admin"), QStringLiteral("n3w-secret")));
        QVERIFY(!logsIn(app, QStringLiteral("Admin"), QStringLiteral("qorvu")));
    }

    void keptNameIsNotCapitalisedAgain()
    {
        test::AppFixture app;
        // The row goes in by plain SQL with hashPassword, so "JP" is stored exactly as written,
        // without the window's capitalisation; committing it and calling refreshList lets the
        // window's list find it.
        test::sql(app).execute(
            QStringLiteral("INSERT INTO TBL_USER VALUES (GEN_ID(GEN_USER_ID, 1), "
                           "'JP', :password, 'User')"),
            {{QStringLiteral("password"), hashPassword(QStringLiteral("jp-pass"))}});
        app.data.commit();

        Tfrm_User window(app.context);
        window.show();
        window.refreshList();
        QVERIFY(selectUser(window, QStringLiteral("JP")));
        window.act_Edit->trigger();
        chooseType(window.userTypeBox(), QStringLiteral("Accounts"));
        // Only the type changes here. The name must stay "JP" exactly, and the hash must still
        // accept jp-pass.
        window.act_Save->trigger();

        QVERIFY2(app.messages.shown.isEmpty(), qPrintable(app.messages.texts().join('\n')));
        QCOMPARE(stored(app, QStringLiteral("USER_TYPE"), QStringLiteral("JP")),
                 QStringLiteral("Accounts"));
        QVERIFY(logsIn(app, QStringLiteral("JP"), QStringLiteral("jp-pass")));

        // A name that is changed is capitalised like a new one.
        QVERIFY(selectUser(window, QStringLiteral("JP")));
        window.act_Edit->trigger();
        type(window.userNameEdit(), QStringLiteral("jp du toit"));
        window.act_Save->trigger();
        // The row is found by type, not by name, because the name has just changed. A single "JP
        // Du Toit" shows the rename replaced the row rather than adding one, and the expected text
        // pins how "jp du toit" is capitalised.
        QCOMPARE(app.column(QStringLiteral("SELECT USER_NAME FROM TBL_USER WHERE USER_TYPE = "
                                           "'Accounts'")),
                 QStringList{QStringLiteral("JP Du Toit")});
    }

    void lastAdminIsKept()
    {
        test::AppFixture app;
        Tfrm_User window(app.context);
        window.show();

        QVERIFY(selectUser(window, QStringLiteral("Admin")));
        // The scripted answer is queued before the delete, so the confirmation is accepted. The
        // refusal comes only after it, which is why both texts appear in this order.
        app.messages.answer({MessageAnswer::Yes});
        window.act_Delete->trigger();
        QCOMPARE(app.messages.texts(),
                 (QStringList{QStringLiteral("Are you sure you want to delete this record?"),
                              QStringLiteral("This is the only Admin user and cannot be deleted. "
                                             "Make another user an Admin first.")}));
        QCOMPARE(app.column(QStringLiteral("SELECT COUNT(*) FROM TBL_USER")),
                 QStringList{QStringLiteral("1")});

        app.messages.clear();
        QVERIFY(selectUser(window, QStringLiteral("Admin")));
        window.act_Edit->trigger();
        chooseType(window.userTypeBox(), QStringLiteral("User"));
        window.act_Save->trigger();
        QCOMPARE(app.messages.texts(),
                 QStringList{QStringLiteral("This is the only Admin user, so it must stay an "
                                            "Admin. Make another user an Admin first.")});
        // Cancel discards the refused edit; without it the window would stay in Edit with "User"
        // in the box, and the stored-type check would not show what the database keeps.
        window.act_Cancel->trigger();
        QCOMPARE(stored(app, QStringLiteral("USER_TYPE"), QStringLiteral("Admin")),
                 QStringLiteral("Admin"));

        // With a second Admin, the first may go.
        app.messages.clear();
        // "mary" is added as a second Admin, and the final list shows it stored as "Mary". With
        // two Admins, deleting the first needs only the confirmation, and the audit names the
        // deleted user.
        addUser(window, QStringLiteral("mary"), QStringLiteral("m-pass"), QStringLiteral("Admin"));
        QVERIFY(selectUser(window, QStringLiteral("Admin")));
        app.messages.answer({MessageAnswer::Yes});
        window.act_Delete->trigger();
        QCOMPARE(app.messages.texts(),
                 QStringList{QStringLiteral("Are you sure you want to delete this record?")});
        QCOMPARE(app.column(QStringLiteral("SELECT USER_NAME FROM TBL_USER")),
                 QStringList{QStringLiteral("Mary")});
        QCOMPARE(lastAudit(app), QStringLiteral("deleted user|Admin"));
    }

    void emptyTypeIsRefusedByTheRequiredRule()
    {
        test::AppFixture app;
        Tfrm_User window(app.context);
        window.show();
        window.Act_New->trigger();
        type(window.userNameEdit(), QStringLiteral("Sam"));
        type(window.passwordEdit(), QStringLiteral("s-pass"));
        // Passing an empty QString clears the box, so the window's own checks pass and the refusal
        // comes from the dataset's required-field rule. Only the label "User Type" is checked, not
        // the whole message.
        chooseType(window.userTypeBox(), QString());
        window.act_Save->trigger();
        QCOMPARE(app.messages.shown.size(), 1);
        QVERIFY2(app.messages.last().contains(QStringLiteral("User Type")),
                 qPrintable(app.messages.last()));
        QCOMPARE(window.mode(), RecordWindow::Mode::Edit);
        // What was typed stays, so the user can pick a type and save again.
        QCOMPARE(window.passwordEdit()->text(), QStringLiteral("s-pass"));
        chooseType(window.userTypeBox(), QStringLiteral("User"));
        // Saving again after choosing a type succeeds, and the login with s-pass shows the hash
        // was built from the text that stayed in the box.
        window.act_Save->trigger();
        QCOMPARE(window.mode(), RecordWindow::Mode::Browse);
        QVERIFY(logsIn(app, QStringLiteral("Sam"), QStringLiteral("s-pass")));
    }
};

KESTRIN_TEST_MAIN(TestUserWindow)
#include "tst_user_window.moc"
