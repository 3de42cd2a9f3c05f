// The free helpers every window uses.

#include "shell/audit_writer.h"
#include "shell/database_helpers.h"
#include "shell/message_template.h"
#include "shell/picture_helpers.h"
#include "shell/query_filter.h"
#include "shell/text_helpers.h"
#include "support/app_fixture.h"
#include "support/test_main.h"

#include "dataset/dataset_error.h"

#include <QComboBox>
#include <QTemporaryFile>
#include <QTest>

using namespace kestrin;

namespace {

// The job list's layout: sub-select lines before the main FROM, no WHERE, ORDER BY last.
const QStringList jobListLines = {
    "SELECT FIRST 100",
    "  TBL_JOB_CARD.JOB_CARD_ID,",
    "  (SELECT FIRST 1 E.NAME",
    "   FROM TBL_EMPLOYEE E",
    "   WHERE E.EMPLOYEE_ID = 1) AS EMPLOYEE_NAME",
    "FROM",
    "  TBL_JOB_CARD",
    "  LEFT OUTER JOIN TBL_CLIENT ON (TBL_JOB_CARD.CLIENT_ID = TBL_CLIENT.CLIENT_ID)",
    "ORDER BY",
    "  TBL_JOB_CARD.JOB_CARD_ID DESC",
};

} // namespace

// Tests of the free text, query, audit, database and picture helpers, each against a fresh
// AppFixture where one is needed.
class TestSharedHelpers : public QObject {
    Q_OBJECT
private slots:
    void capitalisation_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("result");
        // Letters after spaces, hyphens and dots are capitalised, those after an apostrophe are
        // not; "jp" and "mr" come out fully upper-case while "ab" gives "Ab"; whitespace is
        // trimmed and a blank gives an empty string.
        QTest::newRow("particles") << "van der merwe"
                                   << "Van Der Merwe";
        QTest::newRow("hyphen") << "mary-anne"
                                << "Mary-Anne";
        QTest::newRow("initials") << "j.p. de wet"
                                  << "J.P. De Wet";
        QTest::newRow("two initials") << "jp smith"
                                      << "JP Smith";
        QTest::newRow("title") << "mr smith"
                               << "MR Smith";
        QTest::newRow("apostrophe") << "o'neill"
                                    << "O'neill";
        QTest::newRow("capitals") << "SMITH"
                                  << "Smith";
        QTest::newRow("two letters") << "ab"
                                     << "Ab";
        QTest::newRow("one letter") << "a"
                                    << "A";
        QTest::newRow("last word of one letter") << "block c"
                                                 << "Block C";
        QTest::newRow("initial last") << "peter j"
                                      << "Peter J";
        QTest::newRow("blank") << " \t "
                               << "";
        QTest::newRow("trimmed") << "  sea point  "
                                 << "Sea Point";
        QTest::newRow("city in capitals") << "CAPE TOWN"
                                          << "Cape Town";
    }
    void capitalisation()
    {
        QFETCH(QString, text);
        QFETCH(QString, result);
        QCOMPARE(capitalise(text), result);
    }

    void textHelpers()
    {
        QCOMPARE(digitsOnly("(021) 555-1234"), "0215551234");
        QCOMPARE(filterCharacters("a1b2c3", "abc"), "abc");
        QVERIFY(isBlank(""));
        QVERIFY(isBlank(QString(" \t\r\n") + QChar(0)));
        QVERIFY(!isBlank(" x "));
        // Scanning again from the start means "aaa" becomes "aa" and then "a", not "aa".
        QCOMPARE(replaceAll("aaa", "aa", "a"), "a"); // scans again from the start
        QCOMPARE(replaceAll("CLIENT_CITY", "CLIENT_", "TBL_CLIENT."), "TBL_CLIENT.CITY");
        QCOMPARE(todayText(QDate(2026, 3, 7)), "2026/03/07");
        // jpegStart gives the index of the first 0xFF 0xD8 pair: 1 here, 2 in the next case, and
        // -1 when there are no bytes or only one.
        QCOMPARE(jpegStart(QByteArray("\xFF\xFF\xD8", 3)), 1);
        QCOMPARE(jpegStart(QByteArray("ab\xFF\xD8\xFF", 5)), 2);
        QCOMPARE(jpegStart(QByteArray()), -1);
        QCOMPARE(jpegStart(QByteArray("\xFF", 1)), -1);
    }

    void queryFilterLines()
    {
        const QString paid = "WHERE (PAID = 'Yes')";
        QStringList first = filteredQueryLines(jobListLines, paid);
        // The filter line takes ORDER BY's index, 8; the indented WHERE of the employee sub-select
        // is not taken for the query's own.
        QCOMPARE(first.indexOf(paid), jobListLines.indexOf("ORDER BY"));
        QCOMPARE(first.size(), jobListLines.size() + 1);

        const QString cancelled = "WHERE (CANCELLED = 'Yes')";
        const QStringList second = filteredQueryLines(first, cancelled);
        QCOMPARE(second.size(), first.size()); // replaced, never two filter lines
        QVERIFY(!second.contains(paid));
        QVERIFY(second.contains(cancelled));

        const QStringList cleared = filteredQueryLines(second, QString());
        QVERIFY(cleared.contains(QString())); // the empty line goes at the next call
        QCOMPARE(filteredQueryLines(cleared, QString()).size(), jobListLines.size() + 1);
        QStringList restored = filteredQueryLines(cleared, QString());
        restored.removeAll(QString());
        QCOMPARE(restored, jobListLines);

        // Neither name is a select column of jobListLines, so each prefix becomes its table.
        const QStringList rewritten = filteredQueryLines(
            jobListLines, "WHERE (CLIENT_CITY = 'Paarl' AND INSURER_COMPANY = 'X')");
        QVERIFY(
            rewritten.contains("WHERE (TBL_CLIENT.CITY = 'Paarl' AND TBL_INSURER.COMPANY = 'X')"));

        // a query with a WHERE of its own gets the filter as an AND line after it
        const QStringList own = {"SELECT *", "FROM TBL_INV_TRANS", "WHERE DESCRIPTION <> 'Sale'",
                                 "ORDER BY INV_TRANS_ID DESC"};
        // The AND line sits at index 3, after the query's own WHERE and before ORDER BY; a second
        // filter replaces it, so the size stays 5.
        const QStringList anded = filteredQueryLines(own, "WHERE (QUANTITY > 5)");
        QCOMPARE(anded[3], "AND (QUANTITY > 5)");
        QCOMPARE(filteredQueryLines(anded, "WHERE (QUANTITY > 9)")[3], "AND (QUANTITY > 9)");
        QCOMPARE(filteredQueryLines(anded, "WHERE (QUANTITY > 9)").size(), 5);
    }

    void queryFilterOnTheServer()
    {
        test::AppFixture app;
        Dataset& jobs = *app.data.qry_Job_Card;
        // A condition that already names a table column opens the job query with no message.
        applyQueryFilter(app.context, jobs, "WHERE (TBL_JOB_CARD.PAID = 'Yes')");
        QVERIFY(jobs.isActive());
        QVERIFY(app.messages.shown.isEmpty());

        // INSURER_ID is rewritten to TBL_INSURER.ID, which the search fails on: one information
        // message is shown, and the failing select, with the rewritten name, goes to the
        // clipboard.
        applyQueryFilter(app.context, jobs, "WHERE (INSURER_ID = 1)");
        QCOMPARE(
            app.messages.texts(),
            QStringList{"Kestrin has encountered an error while trying to search by this field"});
        QCOMPARE(app.messages.shown[0].kind, MessageKind::Information);
        QVERIFY(app.desktop.clipboard.contains("WHERE (TBL_INSURER.ID = 1)"));
        QCOMPARE(app.desktop.clipboard, jobs.selectText());

        app.messages.clear();
        // An empty condition opens the job query again, unfiltered and with no message.
        applyQueryFilter(app.context, jobs, QString());
        QVERIFY(jobs.isActive());
        QVERIFY(app.messages.shown.isEmpty());
    }

    void messageTemplate()
    {
        test::AppFixture app;
        test::sql(app).execute("INSERT INTO TBL_CLIENT (CLIENT_ID, ADDRESS, SUBURB, CITY) VALUES "
                               "(1, '1 Main Rd', 'Claremont', 'Cape Town')");
        test::sql(app).execute(
            "INSERT INTO TBL_JOB_CARD (JOB_CARD_ID, CLIENT_ID, INSURER_ID) VALUES (5, 1, 1)");
        // Refreshed so the job query holds the row inserted above.
        app.data.qry_Job_Card->refresh();
        // Each [NAME] is replaced by that field's value; FULL_ADDRESS gives the client's address,
        // suburb and city joined by ", ".
        QCOMPARE(
            expandMessageTemplate("Job [JOB_CARD_ID] at [FULL_ADDRESS]", *app.data.qry_Job_Card),
            "Job 5 at 1 Main Rd, Claremont, Cape Town");
        QCOMPARE(expandMessageTemplate("No fields", *app.data.qry_Job_Card), "No fields");
        // A bracketed name the dataset lacks throws DatasetError instead of being left in the
        // text.
        QVERIFY_THROWS_EXCEPTION(DatasetError,
                                 expandMessageTemplate("[NO_SUCH_FIELD]", *app.data.qry_Job_Card));
    }

    // The audit row belongs to the unit of work of the change it records: written, not
    // committed; a name longer than the column is cut; a refused row raises.
    void auditWriterWritesInsideTheCallersUnit()
    {
        // Any unexpected exception is turned into a test failure carrying its text.
        try {
            test::AppFixture app;
            writeAudit(app.context, "created city", "Paarl");
            // 60 characters are given, and the row below expects the first 50.
            writeAudit(app.context, "created client", QString(60, u'x'));
            QCOMPARE(app.column("SELECT DESCRIPTION || '|' || RECORD_NO || '|' || USER_NAME "
                                "FROM TBL_AUDIT ORDER BY AUDIT_ID"),
                     (QStringList{"created city|Paarl|Admin",
                                  "created client|" + QString(50, u'x') + "|Admin"}));
            // The rollback removes both rows, which shows that they were written in tr_Default and
            // not committed.
            app.data.tr_Default.rollbackRetaining();
            QCOMPARE(app.column("SELECT COUNT(*) FROM TBL_AUDIT"), QStringList{"0"});
            app.data.shutdown(); // the database is gone: the caller hears of it
            QVERIFY_THROWS_EXCEPTION(std::exception,
                                     writeAudit(app.context, "created city", "Ceres"));
            QVERIFY(app.messages.shown.isEmpty());
        } catch (const std::exception& e) {
            QFAIL(e.what());
        }
    }

    void databaseHelpers()
    {
        test::AppFixture app;
        // Worcester is inserted twice, so DISTINCT must give two cities.
        for (const char* c : {"Worcester", "Ceres", "Worcester"})
            test::sql(app).execute("INSERT INTO TBL_CLIENT (CLIENT_ID, CITY) VALUES "
                                   "(NEXT VALUE FOR GEN_CLIENT_ID, :CITY)",
                                   {{"CITY", c}});
        QComboBox combo;
        combo.setEditable(true);
        combo.setCurrentText("typed");
        // Filling an editable combo keeps the text typed into it: two sorted items, with Ceres
        // first, and "typed" still current.
        fillDistinctValues(app.data, "SELECT DISTINCT(CITY) FROM TBL_CLIENT ORDER BY CITY", &combo,
                           "CITY");
        QCOMPARE(combo.count(), 2);
        QCOMPARE(combo.itemText(0), "Ceres");
        QCOMPARE(combo.currentText(), "typed");

        purgeTable(app.data, "TBL_CLIENT");
        QCOMPARE(app.column("SELECT COUNT(*) FROM TBL_CLIENT").first(), "0");
        // A missing table and a text that is not a table name are both ignored; TBL_USER's row
        // count stays 1 afterwards.
        purgeTable(app.data, "TBL_NO_SUCH_TABLE");              // shows nothing, raises nothing
        purgeTable(app.data, "TBL_USER; DROP TABLE TBL_AUDIT"); // not a table name: ignored
        QCOMPARE(app.column("SELECT COUNT(*) FROM TBL_USER").first(), "1");
    }

    void fileIntoBlob()
    {
        test::AppFixture app;
        QTemporaryFile file;
        QVERIFY(file.open());
        // Eight bytes, with 0xFF 0xD8 at offset 6.
        file.write(QByteArray("\x00\x01JPEG\xFF\xD8", 8));
        file.close();
        Dataset& images = *app.data.dt_Images;
        images.open();
        images.append();
        loadFileIntoField(images.field("IMAGE"), file.fileName());
        QCOMPARE(images.field("IMAGE").asBytes(), QByteArray("\x00\x01JPEG\xFF\xD8", 8));
        // jpegStart also takes a field and finds the pair inside the stored bytes.
        QCOMPARE(jpegStart(images.field("IMAGE")), 6);
        // A missing file throws std::runtime_error.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 loadFileIntoField(images.field("IMAGE"), "/no/such/file.jpg"));
        // Cancelled so the appended image row is discarded and never posted.
        images.cancel();
    }
};

KESTRIN_TEST_MAIN(TestSharedHelpers)
#include "tst_shared_helpers.moc"
