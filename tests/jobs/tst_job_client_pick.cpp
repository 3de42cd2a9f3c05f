// The job card's client box on a firm whose client list has not been read: it shows the
// job's client under the text the list gives it, and offers every client once a job is
// edited.

#include "job_test_support.h"
#include "support/sql.h"
#include "support/test_main.h"

#include "jobs/job_card_window.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

using namespace kestrin;
using namespace kestrin::test;

namespace {

// Turns the data rows' "(null)" marker into SQL NULL and puts any other value between single
// quotes. An empty value becomes '' and is stored as an empty string, not NULL, which the last
// data row depends on.
QString sqlText(const QString& value)
{
    return value == u"(null)" ? QStringLiteral("NULL") : QStringLiteral("'%1'").arg(value);
}

} // namespace

class TestJobClientPick : public QObject {
    Q_OBJECT
private slots:
    // Each row holds client 1's name, surname and company, and the text the client box must show.
    // The company comes first, with "surname, name" in brackets after it. Without a company only
    // "surname, name" is shown. A missing part drops out along with its comma. An empty name is
    // still joined, so the result ends in "Adams, ".
    void showsTheListsTextUntilEditedThenOffersEveryClient_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("surname");
        QTest::addColumn<QString>("company");
        QTest::addColumn<QString>("shown");
        QTest::newRow("all three") << "Ann"
                                   << "Adams"
                                   << "Acme"
                                   << "Acme (Adams, Ann)";
        QTest::newRow("company and name") << "Ann"
                                          << "(null)"
                                          << "Acme"
                                          << "Acme (Ann)";
        QTest::newRow("company and surname") << "(null)"
                                             << "Adams"
                                             << "Acme"
                                             << "Acme (Adams)";
        QTest::newRow("name and surname") << "Ann"
                                          << "Adams"
                                          << "(null)"
                                          << "Adams, Ann";
        QTest::newRow("company alone") << "(null)"
                                       << "(null)"
                                       << "Acme"
                                       << "Acme";
        QTest::newRow("name alone") << "Ann"
                                    << "(null)"
                                    << "(null)"
                                    << "Ann";
        QTest::newRow("surname alone") << "(null)"
                                       << "Adams"
                                       << "(null)"
                                       << "Adams";
        QTest::newRow("an empty name is not a missing one") << ""
                                                            << "Adams"
                                                            << "(null)"
                                                            << "Adams, ";
    }
    void showsTheListsTextUntilEditedThenOffersEveryClient()
    {
        QFETCH(QString, name);
        QFETCH(QString, surname);
        QFETCH(QString, company);
        QFETCH(QString, shown);
        AppFixture app;
        // Client 1 is built from the row's three values; city George gives the city box a known
        // value to show. Client 2 has only a surname and is there to prove that an edit offers
        // every client.
        test::sql(app).execute(QStringLiteral("INSERT INTO TBL_CLIENT (CLIENT_ID, NAME, SURNAME, COMPANY, CITY) "
                                "VALUES (1, %1, %2, %3, 'George')")
                     .arg(sqlText(name), sqlText(surname), sqlText(company)));
        test::sql(app).execute(
            QStringLiteral("INSERT INTO TBL_CLIENT (CLIENT_ID, SURNAME) VALUES (2, 'Botha')"));
        addJob(app, 5, "Job Card", "5");
        app.data.commit();
        // The job list is read again after the commit so that job 5 is in it and can be located.
        app.data.qry_Job_Card->refresh();

        Tfrm_Job_Card window(app.context);
        window.resize(1280, 760);
        window.show();
        // Locating job 5 in the list is what puts it on the card.
        QVERIFY(app.data.qry_Job_Card->locate("JOB_CARD_ID", 5));
        auto* client = window.findChild<QComboBox*>("CLIENT_ID");
        QVERIFY(client);
        // The expected text must show up while qry_Client is still unread, as the check two lines
        // down asserts.
        QCOMPARE(client->currentText(), shown);
        QCOMPARE(window.findChild<QLineEdit*>("CLIENT_CITY")->text(), "George");
        QVERIFY(!app.data.qry_Client->hasFetched());

        // Entering the edit is what fills the box with every client. "Botha" is client 2's text
        // from its surname alone.
        window.act_Edit->trigger();
        QCOMPARE(client->currentText(), shown);
        QVERIFY(client->findText("Botha") >= 0);
        // The list's own text for the client, read by the server.
        QVERIFY(app.data.qry_Client->locate("CLIENT_ID", 1));
        // The list's DROP_DOWN text for client 1 equals the expected text, so the box shows the
        // same wording before and after the list is read.
        QCOMPARE(app.data.qry_Client->field("DROP_DOWN").asString(), shown);
        // Cancel leaves the box on the same client text.
        window.act_Cancel->trigger();
        QCOMPARE(client->currentText(), shown);
        // No message box may appear anywhere in the flow. If one does, its text is printed with
        // the failure.
        QVERIFY2(app.messages.shown.isEmpty(), qPrintable(app.messages.last()));
    }
};

KESTRIN_TEST_MAIN(TestJobClientPick)
#include "tst_job_client_pick.moc"
