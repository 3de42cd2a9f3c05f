// The database server goes away while a client is being edited: Save says so with the
// server's text, the edit stays on screen, nothing is half-written, and once the server is
// back the user reconnects in place and saves again.

#include "data/data_access.h"
#include "data/database_creator.h"
#include "database/database_error.h"
#include "database/statement.h"
#include "grid/data_grid.h"
#include "jobs/job_card_window.h"
#include "masters/client_window.h"
#include "shell/app_context.h"
#include "shell/connection_recovery.h"
#include "support/scripted_services.h"
#include "support/test_main.h"
#include "support/test_server.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace kestrin;

namespace {

// Every lost-connection message starts with this text. The tests strip it off to reach the text
// after it.
const QString lost = QStringLiteral("The connection to the database was lost: ");

// One workstation's setup: data access, scripted services, and the context and recovery built on
// them.
struct Workstation {
    DataAccess data;
    test::ScriptedMessageService messages;
    test::ScriptedDesktopServices desktop;
    // Members are initialized in the order they are declared, so context and recovery are built
    // after the data access and services they are given.
    AppContext context{data, messages, desktop, {}, false};
    ConnectionRecovery recovery{data};

    explicit Workstation(const db::ConnectionParams& params)
    {
        // connectTo has to come before openAll, which opens the datasets on that connection.
        data.connectTo(params);
        data.openAll();
        context.login.userName = QStringLiteral("Admin");
        context.login.userType = QStringLiteral("Admin");
    }
    // Shutting down here closes the connection before the members it uses are destroyed.
    ~Workstation() { data.shutdown(); }
};

// Rows as another workstation sees them.
QStringList rows(const db::ConnectionParams& params, const QString& sql)
{
    // Its own connection and transaction show what the server holds, apart from the workstation's
    // connection.
    db::Connection connection = db::Connection::attach(params);
    db::Transaction transaction(connection);
    transaction.start();
    db::Statement statement(connection, transaction, sql);
    statement.open();
    QStringList values;
    // Each fetched row gives its first column as text.
    while (statement.fetch())
        values << statement.value(0).toString();
    statement.close();
    transaction.commit();
    return values;
}

void type(QLineEdit* edit, const QString& text)
{
    // Selecting all first makes the typed text replace the old content. keyClicks sends real key
    // events, so the widget's own input handling applies.
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

void pick(QComboBox* combo, const QString& text)
{
    const int index = combo->findText(text);
    // A text missing from the list fails the test and prints that text. The return leaves only
    // this helper.
    QVERIFY2(index >= 0, qPrintable(text));
    combo->setCurrentIndex(index);
}

} // namespace

class TestServerGone : public QObject {
    Q_OBJECT
    QTemporaryDir m_settings;
    // The server is held by pointer so it is built in initTestCase, after the settings paths are
    // redirected, and released in cleanupTestCase.
    std::unique_ptr<test::TestServer> m_server;
    db::ConnectionParams m_params;

private slots:
    void initTestCase()
    {
        // Test mode and redirected QSettings paths keep the user's real settings from being read
        // or written.
        QStandardPaths::setTestModeEnabled(true);
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settings.path());
        m_server = std::make_unique<test::TestServer>();
        m_params = m_server->params("gone.fdb");
        createKestrinDatabase(m_params);
        db::Connection connection = db::Connection::attach(m_params);
        db::Transaction transaction(connection);
        // The seed adds one suburb, one city, one client and one job type, the values picked
        // later. The single client is also the count checked once the server is back.
        for (const char* sql :
             {"INSERT INTO TBL_SUBURB (SUBURB_ID, SUBURB) VALUES (1, 'Sea Point')",
              "INSERT INTO TBL_CITY (CITY_ID, CITY) VALUES (1, 'Cape Town')",
              "INSERT INTO TBL_CLIENT (CLIENT_ID, NAME, SURNAME) "
              "VALUES (NEXT VALUE FOR GEN_CLIENT_ID, 'Ann', 'Adams')",
              "EXECUTE PROCEDURE ADD_JOB_TYPE('Geyser')"})
            connection.executeImmediate(transaction, QString::fromLatin1(sql));
        transaction.commit();
        connection.close();
    }
    void cleanupTestCase() { m_server.reset(); }

    void saveReportsTheLostServerAndSavesAfterReconnecting()
    {
        Workstation office(m_params);
        Tfrm_Client window(office.context);
        window.show();
        window.Act_New->trigger();
        type(window.form().Company, QStringLiteral("Acme Plumbing"));
        type(window.form().Cell, QStringLiteral("082-555-1234"));
        type(window.form().Address, QStringLiteral("12 Main Road"));
        pick(window.form().Suburb, QStringLiteral("Sea Point"));
        pick(window.form().City, QStringLiteral("Cape Town"));

        // The server is stopped while the new client is still being inserted, before any Save.
        m_server->stop();
        // Save while the server is away: the user declines to reconnect at once.
        office.messages.answer({MessageAnswer::No});
        window.act_Save->trigger();
        QCOMPARE(office.messages.shown.size(), 1);
        const test::ShownMessage first = office.messages.shown[0];
        QCOMPARE(first.kind, MessageKind::Error);
        QCOMPARE(first.buttons, MessageButtons::YesNo);
        const QString question =
            QStringLiteral("\nWhat you typed is still on screen. Reconnect to the database now?");
        QVERIFY2(first.text.startsWith(lost) && first.text.endsWith(question),
                 qPrintable(first.text));
        // Stripping the prefix and the question leaves the library's words, for example "Error
        // reading data from the connection.".
        const QString serverText = first.text.mid(lost.size()).chopped(question.size());
        // The client library's words for a server that went away, as it noticed it.
        const QStringList networkTexts{QStringLiteral("Error reading data from the connection."),
                                       QStringLiteral("Error writing data to the connection.")};
        // Either text is accepted, depending on whether the client library noticed the loss while
        // reading or while writing.
        QVERIFY2(networkTexts.contains(serverText), qPrintable(first.text));

        // Still editing, with what was typed.
        QCOMPARE(window.mode(), RecordWindow::Mode::Edit);
        // The dataset is still in Insert: the failed Save neither posted nor cancelled the new
        // row.
        QCOMPARE(office.data.dt_Client->state(), DatasetState::Insert);
        QCOMPARE(window.form().Company->text(), QStringLiteral("Acme Plumbing"));

        // Saving again, the user asks to reconnect while the server is still away.
        office.messages.clear();
        // A Yes is queued, so Save tries to reconnect. That fails while the server is down and
        // gives a second message.
        office.messages.answer({MessageAnswer::Yes});
        window.act_Save->trigger();
        QCOMPARE(office.messages.shown.size(), 2);
        QVERIFY(office.messages.shown[0].text.startsWith(lost));
        QString refused;
        // A fresh attach to the stopped server gives the library's refusal text, and the expected
        // second message is built from it.
        try {
            db::Connection::attach(m_params);
        } catch (const db::DatabaseError& error) {
            refused = error.message(); // what the client library says of a server not there
        }
        QVERIFY(!refused.isEmpty());
        QCOMPARE(office.messages.shown[1].text,
                 QStringLiteral("Kestrin could not reconnect to the database: ") + refused +
                     QStringLiteral("\nWhat you typed is still on screen. Save again once the "
                                    "database server is back."));
        QCOMPARE(office.messages.shown[1].kind, MessageKind::Error);
        QCOMPARE(office.data.dt_Client->state(), DatasetState::Insert);

        // The server is back: nothing of the failed saves reached it.
        m_server->start();
        // The counts match the seeded state, one client and no audit rows, so neither failed Save
        // wrote anything.
        QCOMPARE(rows(m_params, "SELECT COUNT(*) FROM TBL_CLIENT"), QStringList{"1"});
        QCOMPARE(rows(m_params, "SELECT COUNT(*) FROM TBL_AUDIT"), QStringList{"0"});

        office.messages.clear();
        // This time the reconnect succeeds. The user is told so, but the record is not saved yet
        // and the edit stays.
        office.messages.answer({MessageAnswer::Yes});
        window.act_Save->trigger();
        QCOMPARE(office.messages.texts().size(), 2);
        QVERIFY(office.messages.shown[0].text.startsWith(lost));
        QCOMPARE(office.messages.shown[1].kind, MessageKind::Information);
        QCOMPARE(office.messages.shown[1].text,
                 QStringLiteral("Connected to the database again. What you typed is still on "
                                "screen: save it again."));
        QCOMPARE(window.mode(), RecordWindow::Mode::Edit);
        QCOMPARE(window.form().Company->text(), QStringLiteral("Acme Plumbing"));

        office.messages.clear();
        // The third Save runs on the new connection and shows no message.
        window.act_Save->trigger();
        QCOMPARE(office.messages.texts(), QStringList{});
        QCOMPARE(window.mode(), RecordWindow::Mode::Browse);
        // Only the new client has a company. The cell number was typed with dashes and is read
        // back without them.
        QCOMPARE(rows(m_params, "SELECT COMPANY || '|' || CELL FROM TBL_CLIENT WHERE COMPANY "
                                "IS NOT NULL"),
                 QStringList{"Acme Plumbing|0825551234"});
        // There is a single audit row for the creation and none for the failed attempts.
        QCOMPARE(rows(m_params, "SELECT DESCRIPTION FROM TBL_AUDIT"),
                 QStringList{"created client"});
        // The window's own copy of the list was read again on the new connection.
        QCOMPARE(window.clientList()->footerText(), "2 Records");
    }

    // A new job card stores its first rows before Save; the server took them back with the
    // lost connection, so the card on screen can no longer be saved as it stands.
    void jobCardWithStoredRowsAsksForARestart()
    {
        Workstation office(m_params);
        Tfrm_Job_Card window(office.context);
        window.show();
        window.Act_New->trigger();
        // Act_New already leaves a pending edit, and the rows that this case's opening comment
        // calls stored come with it.
        QVERIFY(office.data.hasPendingEdit());
        pick(window.findChild<QComboBox*>(QStringLiteral("CLIENT_ID")),
             QStringLiteral("Adams, Ann"));
        pick(window.findChild<QComboBox*>(QStringLiteral("JOB_TYPE")), QStringLiteral("Geyser"));
        const QString jobs = QStringLiteral("SELECT COUNT(*) FROM TBL_JOB_CARD");
        const QString insurers = QStringLiteral("SELECT COUNT(*) FROM TBL_INSURER");
        // These counts, taken before the outage, are the baseline compared once the server is
        // back.
        const QStringList jobsBefore = rows(m_params, jobs);
        const QStringList insurersBefore = rows(m_params, insurers);

        m_server->stop();
        office.messages.clear();
        window.act_Save->trigger();
        QCOMPARE(office.messages.shown.size(), 1);
        QCOMPARE(office.messages.shown[0].kind, MessageKind::Error);
        // Only Ok is offered. Unlike the client window, no reconnect is proposed.
        QCOMPARE(office.messages.shown[0].buttons, MessageButtons::Ok);
        const QString restart = QStringLiteral(
            "\nThe record being edited had stored part of its changes, and the database did not "
            "keep them. Close Kestrin and start it again once the database server is back.");
        QVERIFY2(office.messages.last().startsWith(lost) &&
                     office.messages.last().endsWith(restart),
                 qPrintable(office.messages.last()));
        // The card stays in Edit, with what was picked still on screen.
        QCOMPARE(window.mode(), Tfrm_Job_Card::Mode::Edit);

        m_server->start();
        // Unchanged counts show that the server kept none of the rows stored before Save.
        QCOMPARE(rows(m_params, jobs), jobsBefore);
        QCOMPARE(rows(m_params, insurers), insurersBefore);
    }
};

KESTRIN_TEST_MAIN(TestServerGone)
#include "tst_server_gone.moc"
