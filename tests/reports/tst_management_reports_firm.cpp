// The management reports over a generated firm of a few hundred jobs: each report's rows
// against a direct count in SQL, no quote in any job report, and totals that stay the
// same with the summary flag and add up to the detail rows.

#include "support/test_database.h"
#include "support/test_main.h"

#include "firm_generator.h"

#include "common/decimal.h"
#include "data/data_access.h"
#include "database/database_error.h"
#include "reports/report_runner.h"
#include "support/sql.h"

#include <QtTest>

#include <memory>

using namespace kestrin;
using namespace kestrin::test;
using namespace kestrin::reports;

namespace {

// Builds the shared firm once: the database is filled through its own raw connection, which is
// closed before DataAccess connects and opens everything. The database member is declared before
// data, so it is built first and destroyed last, after the destructor's shutdown.
struct GeneratedFirm {
    TestDatabase database;
    DataAccess data;
    GeneratedFirm()
    {
        db::Connection connection = db::Connection::attach(database.params());
        // 400 jobs from a fixed seed and a fixed today are passed in rather than taken from the
        // clock; the expected counts below are read from this same data, not written as numbers.
        bench::generateFirm(connection, {.jobs = 400, .seed = 11, .today = QDate(2026, 3, 1)});
        connection.close();
        data.connectTo(database.params());
        data.openAll();
    }
    ~GeneratedFirm() { data.shutdown(); }

    // Gives -1 when the query yields no value, which the callers' expected > 0 checks turn into a
    // failure.
    int count(const QString& sql) { return test::sql(data).scalar<int>(sql).value_or(-1); }
};

// Collects the text of every Text item in the named band, page by page in drawing order; items of
// other kinds are skipped.
QStringList bandTexts(const Document& document, const QString& band)
{
    QStringList result;
    for (const Page& page : document.pages)
        for (const DrawItem& item : page.items)
            if (item.band == band && item.kind == DrawKind::Text)
                result << item.text;
    return result;
}

// The texts of one column of the detail rows, by the item's place in the row.
QStringList detailColumn(const Document& document, int column)
{
    QStringList result;
    int row = -1;
    int at = 0;
    for (const Page& page : document.pages)
        for (const DrawItem& item : page.items) {
            if (item.band != QLatin1String("Detail") || item.kind != DrawKind::Text)
                continue;
            // A new row id restarts the count, and only Text items are counted, so a row drawing
            // "12", "Quote", "Ann" gives "Quote" for column 1; a row with fewer texts than column
            // + 1 adds nothing.
            if (item.row != row) {
                row = item.row;
                at = 0;
            }
            if (at++ == column)
                result << item.text;
        }
    return result;
}

// Counts distinct row ids among Detail items of any kind, so a row drawn as several items, or
// carried onto another page with the same id, counts once.
int rowCount(const Document& document)
{
    QSet<int> rows;
    for (const Page& page : document.pages)
        for (const DrawItem& item : page.items)
            if (item.band == QLatin1String("Detail"))
                rows.insert(item.row);
    return int(rows.size());
}

// "R 1,234.50" or "1234.50" as a number.
Decimal amount(QString text)
{
    text.remove(u'R').remove(u',').remove(u' ');
    // A bare ".50" or "-.50" gets a zero before its point, giving "0.50" or "-0.50", so
    // Decimal::fromString always sees a digit before it.
    if (text.startsWith(u'.') || text.startsWith(u"-."))
        text.insert(text.indexOf(u'.'), u'0');
    return Decimal::fromString(text);
}

// The job filter the reports are expected to apply. In SQL a NULL DOC_TYPE also fails the <> test,
// so such jobs are left out as well.
const QString notQuote = QStringLiteral("J.DOC_TYPE <> 'Quote' AND J.DATE_TIME IS NOT NULL");
// Inner joins give one row per job and crew member; jobs lacking a client, insurer or crew drop
// out.
const QString crew =
    QStringLiteral("FROM TBL_JOB_CARD J JOIN TBL_CLIENT C ON C.CLIENT_ID = J.CLIENT_ID "
                   "JOIN TBL_INSURER I ON I.INSURER_ID = J.INSURER_ID "
                   "JOIN TBL_JOB_CARD_EMPLOYEE E ON E.JOB_CARD_ID = J.JOB_CARD_ID "
                   "JOIN TBL_EMPLOYEE M ON M.EMPLOYEE_ID = E.EMPLOYEE_ID ");

} // namespace

class TestManagementReportsFirm : public QObject {
    Q_OBJECT
    std::unique_ptr<GeneratedFirm> firm;

    // A database or other standard exception is logged and an empty Document returned, so the
    // calling test fails on its next row or total check instead of ending the run.
    Document run(int index, bool summary = false)
    {
        ReportRequest request;
        request.report = index;
        request.summary = summary;
        try {
            return runReport(firm->data, request);
        } catch (const db::DatabaseError& e) {
            qWarning("%s", qPrintable(e.message()));
        } catch (const std::exception& e) {
            qWarning("%s", e.what());
        }
        return {};
    }

private slots:
    // One firm serves every test function and data row; cleanupTestCase destroys it, which runs
    // DataAccess shutdown.
    void initTestCase() { firm = std::make_unique<GeneratedFirm>(); }
    void cleanupTestCase() { firm.reset(); }

    void rowsAgainstSql_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("sql");
        const QString jobs = "SELECT COUNT(*) FROM TBL_JOB_CARD J "
                             "JOIN TBL_CLIENT C ON C.CLIENT_ID = J.CLIENT_ID "
                             "JOIN TBL_INSURER I ON I.INSURER_ID = J.INSURER_ID WHERE " +
                             notQuote;
        QTest::newRow("all jobs") << 0 << jobs + " AND J.JOB_TYPE IS NOT NULL";
        QTest::newRow("advert") << 1 << jobs + " AND J.ADVERT IS NOT NULL";
        QTest::newRow("area") << 2 << jobs + " AND C.CITY IS NOT NULL";
        QTest::newRow("employee: once per crew member")
            << 5 << "SELECT COUNT(*) " + crew + "WHERE " + notQuote + " AND M.SURNAME IS NOT NULL";
        // One row per crew member per stock line: a job with 2 crew and 3 lines counts 6.
        QTest::newRow("items: per crew member and line")
            << 6
            << "SELECT COUNT(*) " + crew +
                   "JOIN TBL_INV_TRANS L ON L.JOB_CARD_ID = J.JOB_CARD_ID "
                   "JOIN TBL_INVENTORY V ON V.INVENTORY_ID = L.INVENTORY_ID WHERE " +
                   notQuote + " AND M.SURNAME IS NOT NULL";
        QTest::newRow("excess: only with a main employee")
            << 10
            << jobs + " AND J.JOB_TYPE IS NOT NULL AND EXISTS (SELECT 1 FROM TBL_EMPLOYEE M "
                      "WHERE M.EMPLOYEE_ID = J.EMPLOYEE_ID)";
        // The LEFT JOIN followed by I.COMPANY IS NOT NULL keeps only jobs whose insurer row has a
        // company, like an inner join.
        QTest::newRow("mine") << 12
                              << "SELECT COUNT(*) FROM TBL_JOB_CARD J LEFT JOIN TBL_INSURER I ON "
                                 "I.INSURER_ID = J.INSURER_ID WHERE " +
                                     notQuote + " AND I.COMPANY IS NOT NULL";
        // Delivered transactions collapse to one row per location, stock code and description, and
        // the outer query counts those groups, so five deliveries of one item to one place count
        // once.
        QTest::newRow("inventory per location")
            << 13
            << "SELECT COUNT(*) FROM (SELECT 1 AS X FROM TBL_INV_TRANS T "
               "JOIN TBL_LOCATION L ON L.LOCATION_ID = T.LOCATION_ID "
               "JOIN TBL_INVENTORY V ON V.INVENTORY_ID = T.INVENTORY_ID "
               "WHERE T.DELIVERED = 'Yes' AND L.LOCATION IS NOT NULL "
               "GROUP BY L.LOCATION, V.STOCK_CODE, V.DESCRIPTION)";
    }
    void rowsAgainstSql()
    {
        QFETCH(int, index);
        QFETCH(QString, sql);
        const int expected = firm->count(sql);
        // Without this, a report and a query that both return nothing would pass as 0 equals 0.
        QVERIFY(expected > 0);
        QCOMPARE(rowCount(run(index)), expected);
    }

    void noQuotes()
    {
        // The firm must hold quotes, or their absence from the report would prove nothing; column
        // 1 of report 0 is read as the document type.
        QVERIFY(firm->count("SELECT COUNT(*) FROM TBL_JOB_CARD WHERE DOC_TYPE = 'Quote'") > 0);
        const QStringList types = detailColumn(run(0), 1);
        QVERIFY(!types.isEmpty());
        QVERIFY(!types.contains("Quote"));
    }

    // The report total is the sum of the rows, and of the group totals.
    void totalsAddUp()
    {
        const Document jobs = run(0);
        Decimal rows;
        // Column 7 of the job list is summed and compared with the second Summary text; both sides
        // go through toString, so equal amounts written with different places still match.
        for (const QString& text : detailColumn(jobs, 7))
            rows = rows + amount(text);
        QCOMPARE(amount(bandTexts(jobs, "Summary").value(1)).toString(), rows.toString());
        // Jobs per job type: one footer per group, count then total.
        const Document perType = run(4);
        const QStringList footers = bandTexts(perType, "GroupFooter");
        Decimal groups;
        int counted = 0;
        // Footer texts come in pairs, a count such as "12 Jobs" then an amount; the first word of
        // each count is added up, and a trailing unpaired text is ignored.
        for (qsizetype i = 0; i + 1 < footers.size(); i += 2) {
            counted += footers[i].section(' ', 0, 0).toInt();
            groups = groups + amount(footers[i + 1]);
        }
        QCOMPARE(QString::number(counted) + " Jobs", bandTexts(perType, "Summary").value(0));
        QCOMPARE(amount(bandTexts(perType, "Summary").value(1)).toString(), groups.toString());
    }

    void summaryKeepsTotals_data()
    {
        QTest::addColumn<int>("index");
        for (int index : {0, 1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12})
            QTest::newRow(qPrintable(QString::number(index))) << index;
    }
    void summaryKeepsTotals()
    {
        QFETCH(int, index);
        const Document rows = run(index);
        const Document summary = run(index, true);
        // The full run must have rows, so an empty Detail band in the summary run means rows were
        // hidden rather than never there; header, footer and summary texts must match the full
        // run's exactly and in order.
        QVERIFY(rowCount(rows) > 0);
        QVERIFY(bandTexts(summary, "Detail").isEmpty());
        for (const char* band : {"GroupHeader", "GroupFooter", "Summary"})
            QCOMPARE(bandTexts(summary, band), bandTexts(rows, band));
    }
};

KESTRIN_TEST_MAIN(TestManagementReportsFirm)
#include "tst_management_reports_firm.moc"
