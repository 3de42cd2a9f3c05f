// The management reports over a real database: which jobs each report lists and what it
// totals, the Show, document type, date and filter choices, the summary flag, and the
// Show condition spliced into the query text.

#include "management_test_data.h"
#include "support/test_main.h"

#include "database/database_error.h"
#include "reports/engine/layout.h"
#include "reports/engine/query_def.h"
#include "reports/management/management_templates.h"
#include "reports/output/pdf_writer.h"
#include "reports/report_database_data.h"
#include "reports/report_runner.h"
#include "reports/report_summary.h"
#include "support/sql.h"

#include <QDir>
#include <QtTest>

using namespace kestrin;
using namespace kestrin::test;
using namespace kestrin::reports;

namespace {

// Each test builds its own Firm, seeded with the report data, so runs do not share rows.
struct Firm : AppFixture {
    Firm() { seedReportFirm(*this); }
};

// Runs a report, failing the test with the error's text instead of aborting.
Document run(Firm& app, const ReportRequest& request)
{
    try {
        Document document = runReport(app.data, request);
        // Set KESTRIN_REPORT_PDF_DIR to look at what the tests print.
        const QString folder = qEnvironmentVariable("KESTRIN_REPORT_PDF_DIR");
        if (!folder.isEmpty())
            writePdf(document, QDir(folder).filePath(
                                   QStringLiteral("%1-%2.pdf")
                                       .arg(QString::fromLatin1(QTest::currentTestFunction()),
                                            QString::fromLatin1(QTest::currentDataTag()))));
        return document;
    } catch (const db::DatabaseError& e) {
        qWarning("%s", qPrintable(e.message()));
    } catch (const std::exception& e) {
        qWarning("%s", e.what());
    }
    return {};
}

// A request that sets only the report's position; every other choice keeps its default.
ReportRequest report(int index)
{
    ReportRequest request;
    request.report = index;
    return request;
}

} // namespace

class TestManagementReports : public QObject {
    Q_OBJECT
private slots:
    // The summary flag outlives a run, and summaryFlag checks what the runner leaves in it, so
    // every test starts from an empty flag.
    void init() { setReportSummaryFlag(QString()); }

    // Every report runs with open dates, "All" and "Both"; the quote never shows.
    void eachReport_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("count");
        const struct {
            const char* tag;
            const char* title;
            int rows;
            const char* count;
        } reports[] = {{"all jobs", "Job List", 3, "3 Jobs"},
                       {"advert", "Jobs Per Advert", 3, "3 Jobs"},
                       {"area", "Jobs Per Area", 3, "3 Jobs"},
                       {"insurer", "Jobs Per Insurer", 3, "3 Jobs"},
                       {"job type", "Jobs Per Job Type", 3, "3 Jobs"},
                       {"employee: the two-crew job twice", "Jobs Per Employee", 3, "3 Jobs"},
                       {"items per employee", "Items Per Employee", 3, "3 Jobs"},
                       {"commission", "Commission Per Employee", 3, "3 Jobs"},
                       {"hours", "Hours Per Employee", 3, "3 Jobs"},
                       {"detail", "Job Detail", 3, "3 Jobs"},
                       {"excess: not without a main employee", "Excess", 2, "2 Jobs"},
                       {"notes", "Notes", 3, "3 Jobs"},
                       {"mine", "Contractor", 3, "3 Jobs"},
                       {"inventory per location", "Inventory Per Location", 3, ""}};
        for (int i = 0; i < managementReportCount; ++i)
            QTest::newRow(reports[i].tag)
                << i << reports[i].title << reports[i].rows << reports[i].count;
    }
    void eachReport()
    {
        QFETCH(int, index);
        QFETCH(QString, title);
        QFETCH(int, rows);
        QFETCH(QString, count);
        Firm app;
        const Document document = run(app, report(index));
        QVERIFY(!document.pages.isEmpty());
        // The first text of the Title band is the report's title.
        QCOMPARE(bandTexts(document, "Title").value(0), title);
        QCOMPARE(detailRowCount(document), rows);
        QCOMPARE(bandTexts(document, "Summary").value(0), count);
    }

    // Read while laid out, as a report going straight to PDF is read, every report gives the
    // pages it gives when its rows are all read first.
    void eachReportReadWhileLaidOut()
    {
        Firm app;
        LayoutOptions options;
        // A fixed clock, so printed date and time stamps match between the two layouts.
        options.now = QDateTime(QDate(2026, 5, 1), QTime(9, 30));
        const auto pagesText = [](const Document& document) {
            QStringList pages;
            for (const Page& page : document.pages) {
                QStringList items;
                for (const DrawItem& item : page.items)
                    items << item.band + u':' + item.text;
                pages << items.join(u'\n');
            }
            return pages;
        };
        for (int index = 0; index < managementReportCount; ++index) {
            try {
                ReportRequest request = report(index);
                const Template bound = boundReport(request);
                // The first data source reads every row before layout and the second reads rows as
                // layout asks for them. The page texts, each tagged with its band, must be
                // identical.
                DatabaseReportData readFirst(app.data);
                readFirst.openTemplate(bound);
                const Document expected = layoutReport(bound, readFirst, FontMeasurer(), options);
                DatabaseReportData whileRead(app.data);
                whileRead.openTemplateWhileReading(bound);
                const Document streamed = layoutReport(bound, whileRead, FontMeasurer(), options);
                QVERIFY(!expected.pages.isEmpty());
                QCOMPARE(pagesText(streamed), pagesText(expected));
            } catch (const std::exception& e) {
                // The report index is named in the failure, and the loop stops at the first report
                // that throws.
                QFAIL(qPrintable(QStringLiteral("report %1: %2").arg(index).arg(e.what())));
            }
        }
    }

    // A row the server cannot give fails the report with the server's words, whether it
    // fails as the query opens or while its rows are read.
    void serverErrorWhileReadingFailsTheReport()
    {
        Firm app;
        Template t(QStringLiteral("Tfrm_rep_Test"), QStringLiteral("Test"));
        t.mainDataset = QStringLiteral("qry_Rows");
        // The recursive query gives i from 1 to 1000, and N = 100 / (700 - i) fails at i = 700.
        // Rows before it can be read, so the error can arise while rows are read rather than only
        // as the query opens.
        t.addQuery(QStringLiteral("qry_Rows")).sql = {
            QStringLiteral("WITH RECURSIVE n AS (SELECT 1 AS i FROM RDB$DATABASE"),
            QStringLiteral("  UNION ALL SELECT i + 1 FROM n WHERE i < 1000)"),
            QStringLiteral("SELECT 100 / (700 - i) AS N FROM n")};
        // A detail band with a single field for N.
        t.addDetail(20).addField(QStringLiteral("qry_Rows.N"), {0, 0, 100, 16});
        QString failure;
        try {
            DatabaseReportData rows(app.data);
            rows.openTemplateWhileReading(t);
            // Layout pulls rows until the failing one, and the database error must reach the
            // caller.
            layoutReport(t, rows, FontMeasurer());
        } catch (const db::DatabaseError& e) {
            failure = e.message();
        }
        // The server's own words must survive as the exception's message.
        QVERIFY2(failure.contains(QStringLiteral("divide by zero")), qPrintable(failure));
        // The connection goes on serving the program.
        QCOMPARE(test::sql(app.data)
                     .scalar<int>(QStringLiteral("SELECT 1 FROM RDB$DATABASE"))
                     .value_or(0),
                 1);
    }

    // Money from the lines, never the stored totals (999): the invoice 2 x 100 less its
    // excess of 20 with 15% tax, the job card 1 x 50, the invoice without lines.
    void jobMoney_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QStringList>("firstRow");
        QTest::addColumn<QStringList>("summary");
        // 2 x 100 is 200, plus 30 tax is 230, less the excess of 20 is 210. The job card is 50
        // plus 7.50 tax, or 57.50, and the job without lines adds nothing: 210 + 57.50 = 267.50.
        QTest::newRow("all jobs")
            << 0 << QStringList{"D101", "Invoice", "2026/03/04 09:30:00", "Adams, Peter", "CL1", "",
                                "",     "R 210.00"}
            << QStringList{"3 Jobs", "267.50"};
        // The detail row shows 200 excluding tax, 230 including, the 20 excess and 30 tax. The
        // last column is 200 less the excess, 180.
        QTest::newRow("detail: profit after material cost")
            << 9 << QStringList{"",         "2026/03/04 09:30:00",
                                "R 200.00", "R 230.00",
                                "R 20.00",  "R 0.00",
                                "Sipho",    "R 0.00",
                                "R 30.00",  "R 180.00"}
            << QStringList{"3 Jobs", "R300.00", "R345.00", "R40.00", "R.00", "R10.00", "R250.00"};
        QTest::newRow("excess") << 10 << QStringList{"101",   "2026/03/04 09:30:00",
                                                     "Adams", "CL1",
                                                     "",      "",
                                                     "D101",  "R 200.00",
                                                     "20.00"}
                                << QStringList{"2 Jobs", "250.00", "20.00"};
        QTest::newRow("mine: call date and time received masked")
            << 12
            << QStringList{"2026/03/03",
                           "Thandi",
                           "",
                           "12 Oak Street Rondebosch Cape Town",
                           "Geyser",
                           "09:30:00",
                           "2026/03/04 12:30:00",
                           "D101",
                           "R 210.00"}
            << QStringList{"3 Jobs", "267.50"};
        // Ten o'clock to half past twelve is 2.50 hours; the total is 4.50 across the jobs.
        QTest::newRow("hours: start to finish")
            << 8
            << QStringList{"D101", "2026/03/04 09:30:00", "2026/03/04 10:00:00",
                           "2026/03/04 12:30:00", "2.50"}
            << QStringList{"3 Jobs", "4.50"};
        // Only delivered movements count, and a stock whose ins and outs match prints 0.00 rather
        // than vanishing.
        QTest::newRow("inventory: delivered only, 0 where movements cancel out")
            << 13 << QStringList{"ELB15", "Elbow 15mm", "7.00"} << QStringList{};
    }
    void jobMoney()
    {
        QFETCH(int, index);
        QFETCH(QStringList, firstRow);
        QFETCH(QStringList, summary);
        Firm app;
        const Document document = run(app, report(index));
        QCOMPARE(rowTexts(document, 0), firstRow);
        QCOMPARE(bandTexts(document, "Summary").mid(0, summary.size()), summary);
    }

    void lastRows()
    {
        Firm app;
        // The mine report's job without lines has no estimated amount.
        QCOMPARE(rowTexts(run(app, report(12)), 2).last(), QString());
        // The notes report prints the job's notes beside its row.
        const QStringList notes = texts(run(app, report(11)));
        QVERIFY(std::any_of(notes.begin(), notes.end(), [](const QString& text) {
            return text.contains("Replaced the valve");
        }));
        const Document stock = run(app, report(13));
        // One group per location; the same stock appears under both, at 0.00 in the first and 2.00
        // in the second.
        QCOMPARE(bandTexts(stock, "GroupHeader"), QStringList({"Store", "Van Dlamini"}));
        QCOMPARE(rowTexts(stock, 1), QStringList({"GEY150", "Geyser 150l", "0.00"}));
        QCOMPARE(rowTexts(stock, 2), QStringList({"GEY150", "Geyser 150l", "2.00"}));
    }

    // A suburb footer per suburb, then one city footer; the report total is the cities'.
    void groupsPerArea()
    {
        Firm app;
        const Document document = run(app, report(2));
        // Each city is followed by its suburbs. Footers come suburb by suburb, each pair being a
        // count and a total, then the city's: 57.50 + 210.00 = 267.50.
        QCOMPARE(bandTexts(document, "GroupHeader"),
                 QStringList({"Cape Town", "Hout Bay", "Rondebosch", "Durban", "Umhlanga"}));
        QCOMPARE(bandTexts(document, "GroupFooter"),
                 QStringList({"1 Jobs", "57.50", "1 Jobs", "210.00", "2 Jobs", "267.50", "1 Jobs",
                              ".00", "1 Jobs", ".00"}));
        // The report total adds the city totals: 267.50 + .00 = 267.50.
        QCOMPARE(bandTexts(document, "Summary"), QStringList({"3 Jobs", "267.50"}));
    }

    // Reports over the crew list a job once per employee on it.
    void perEmployee()
    {
        Firm app;
        const Document document = run(app, report(7));
        // The commission report groups by employee. The job with two crew members counts under
        // both, so the 3 jobs total 325.00 = 267.50 + 57.50.
        QCOMPARE(bandTexts(document, "GroupHeader"),
                 QStringList({"Dlamini, Sipho", "Smit, Johan"}));
        QCOMPARE(bandTexts(document, "GroupFooter"),
                 QStringList({"2 Jobs", "267.50", "5.00", "1 Jobs", "57.50", "5.00"}));
        QCOMPARE(bandTexts(document, "Summary"), QStringList({"3 Jobs", "325.00", "10.00"}));
        // Items per employee nests the job number under the employee, so the shared job heads a
        // group under each of them.
        const Document items = run(app, report(6));
        QCOMPARE(bandTexts(items, "GroupHeader"),
                 QStringList({"Dlamini, Sipho", "101", "102", "Smit, Johan", "102"}));
    }

    // The document numbers a choice of Show, document type, dates and filter lists.
    void choices_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("show");
        QTest::addColumn<QString>("docType");
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("end");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("jobs");
        const QStringList all{"D101", "D102", "D104"};
        const QDate none;
        QTest::newRow("all") << 0 << showAll << "%" << none << none << "" << all;
        QTest::newRow("finished") << 0 << 0 << "%" << none << none << "" << all;
        QTest::newRow("paid") << 0 << 1 << "%" << none << none << "" << QStringList{"D102"};
        QTest::newRow("cancelled") << 0 << 2 << "%" << none << none << "" << QStringList{};
        QTest::newRow("unfinished") << 0 << 4 << "%" << none << none << "" << QStringList{};
        QTest::newRow("unpaid") << 0 << 5 << "%" << none << none << ""
                                << QStringList{"D101", "D104"};
        // A job whose flag is null is neither 'Yes' nor 'No', so "not cancelled" lists none of
        // them.
        QTest::newRow("open: a null flag matches neither")
            << 0 << 6 << "%" << none << none << "" << QStringList{};
        QTest::newRow("complaint") << 0 << 7 << "%" << none << none << "" << QStringList{"D104"};
        QTest::newRow("invoices") << 0 << showAll << "Invoice" << none << none << ""
                                  << QStringList{"D101", "D104"};
        QTest::newRow("job cards")
            << 0 << showAll << "Job Card" << none << none << "" << QStringList{"D102"};
        QTest::newRow("unpaid invoices")
            << 0 << 5 << "Invoice" << none << none << "" << QStringList{"D101", "D104"};
        // The end date is taken at midnight, so a job later on that day is left out; the next
        // day's date takes it in.
        QTest::newRow("end date leaves out its day after midnight")
            << 0 << showAll << "%" << none << QDate(2026, 3, 10) << ""
            << QStringList{"D101", "D102"};
        QTest::newRow("end date the day after")
            << 0 << showAll << "%" << none << QDate(2026, 3, 11) << "" << all;
        QTest::newRow("start date")
            << 0 << showAll << "%" << QDate(2026, 3, 5) << none << "" << QStringList{"D104"};
        QTest::newRow("both dates") << 0 << showAll << "%" << QDate(2026, 3, 4) << QDate(2026, 3, 5)
                                    << "" << QStringList{"D101", "D102"};
        // The job list has no filter column, so any filter text leaves its rows unchanged.
        QTest::newRow("all jobs ignores the filter")
            << 0 << showAll << "%" << none << none << "zzz" << all;
        // The filter is wrapped in % on both sides and matched with LIKE against the city, so
        // "Cape" finds any city containing it.
        QTest::newRow("area filter")
            << 2 << showAll << "%" << none << none << "Cape" << QStringList{"D102", "D101"};
        // The quote stays part of the value, so no city matches and no condition is added to the
        // query.
        QTest::newRow("area filter with a quote")
            << 2 << showAll << "%" << none << none << "Cape' OR ''='" << QStringList{};
        QTest::newRow("area filter %")
            << 2 << showAll << "%" << none << none << "%" << QStringList{"D102", "D101", "D104"};
        // LIKE treats _ as any single character, so the typed filter is not escaped.
        QTest::newRow("area filter _ as a wildcard")
            << 2 << showAll << "%" << none << none << "Dur_an" << QStringList{"D104"};
        QTest::newRow("insurer filter with Show")
            << 3 << 5 << "%" << none << none << "Holl" << QStringList{"D101", "D104"};
    }
    void choices()
    {
        QFETCH(int, index);
        QFETCH(int, show);
        QFETCH(QString, docType);
        QFETCH(QDate, start);
        QFETCH(QDate, end);
        QFETCH(QString, filter);
        QFETCH(QStringList, jobs);
        Firm app;
        ReportRequest request = report(index);
        request.show = show;
        request.docType = docType;
        request.start = start;
        request.end = end;
        request.filter = filter;
        const Document document = run(app, request);
        QVERIFY(!document.pages.isEmpty());
        QStringList listed;
        for (int row = 0; row < detailRowCount(document); ++row)
            listed << rowTexts(document, row).value(0);
        QCOMPARE(listed, jobs);
        QCOMPARE(bandTexts(document, "Summary").value(0), QString::number(jobs.size()) + " Jobs");
    }

    // The Show condition's columns name the job's flags in every job query's joins.
    void showFitsEveryJobQuery()
    {
        Firm app;
        // Every report except the last, the stock report, is a job query. Each must accept the
        // complaint condition with an invoice type and a month, and give no more than the one
        // matching invoice.
        for (int index = 0; index < managementReportCount - 1; ++index) {
            ReportRequest request = report(index);
            request.show = 7; // Complaint: only the Durban invoice
            request.docType = "Invoice";
            request.start = QDate(2026, 3, 1);
            request.end = QDate(2026, 3, 31);
            const Document document = run(app, request);
            QVERIFY2(!document.pages.isEmpty(), qPrintable(QString::number(index)));
            QVERIFY2(detailRowCount(document) <= 1, qPrintable(QString::number(index)));
        }
    }

    // The typed filter is a parameter value, never SQL text; only Show changes the text.
    void filterStaysAParameter()
    {
        ReportRequest request = report(2);
        request.filter = "O'Brien%";
        request.show = 1;
        const Template bound = boundReport(request);
        const QueryDef& query = *bound.findQuery("qry_Job_Card");
        QVERIFY(!query.sqlText().contains("O'Brien"));
        // The filter gets % on both sides, and a % the user typed stays as it is. The document
        // type defaults to %, and an empty end date becomes endBound of an empty date.
        QCOMPARE(query.findParameter("FILTER")->value.toString(), QString("%O'Brien%%"));
        QCOMPARE(query.findParameter("DOC_TYPE")->value.toString(), QString("%"));
        QCOMPARE(query.findParameter("END_DATE")->value, QVariant(endBound({})));
        // The Show condition replaces the query's WHERE line and ends in AND, so the next five
        // lines of conditions follow it unchanged.
        const qsizetype where = query.sql.indexOf("WHERE Paid = 'Yes' AND ");
        QVERIFY(where > 0);
        QCOMPARE(query.sql.mid(where + 1, 5),
                 QStringList({"  TBL_JOB_CARD.DATE_TIME >= :START_DATE AND",
                              "  TBL_JOB_CARD.DATE_TIME <= :END_DATE AND",
                              "  TBL_CLIENT.CITY LIKE :FILTER AND",
                              "  TBL_JOB_CARD.DOC_TYPE LIKE :DOC_TYPE AND",
                              "  TBL_JOB_CARD.DOC_TYPE <> 'Quote'"}));
        QCOMPARE(query.sql.last(), QString("ORDER BY TBL_CLIENT.CITY, TBL_CLIENT.SUBURB"));
        // Dates at midnight, and an empty box as an open end.
        request.start = QDate(2026, 3, 4);
        const Template dated = boundReport(request);
        // A start date becomes midnight at the start of that day.
        QCOMPARE(dated.findQuery("qry_Job_Card")->findParameter("START_DATE")->value,
                 QVariant(QDateTime(QDate(2026, 3, 4), QTime(0, 0))));
    }

    // Summary keeps headings, counts and totals and drops the rows, except in the items
    // and stock reports.
    void summaryFlag_data()
    {
        // Summary drops the detail rows except in items per employee and the stock report.
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("rowsStay");
        QTest::newRow("area") << 2 << false;
        QTest::newRow("employee") << 5 << false;
        QTest::newRow("items per employee") << 6 << true;
        QTest::newRow("commission") << 7 << false;
        QTest::newRow("hours") << 8 << false;
        QTest::newRow("detail") << 9 << false;
        QTest::newRow("mine") << 12 << false;
        QTest::newRow("inventory") << 13 << true;
    }
    void summaryFlag()
    {
        QFETCH(int, index);
        QFETCH(bool, rowsStay);
        Firm app;
        // A full run sets the shared flag to "No", and a summary run then sets it to "Yes".
        const Document full = run(app, report(index));
        QCOMPARE(reportSummaryFlag(), QString("No"));
        ReportRequest request = report(index);
        request.summary = true;
        const Document summary = run(app, request);
        QCOMPARE(reportSummaryFlag(), QString("Yes"));
        QVERIFY(!bandTexts(full, "Detail").isEmpty());
        QCOMPARE(bandTexts(summary, "Detail").isEmpty(), !rowsStay);
        // Summary changes only the Detail band: group headers, footers and the summary are the
        // same as in the full run.
        for (const char* band : {"GroupHeader", "GroupFooter", "Summary"})
            QCOMPARE(bandTexts(summary, band), bandTexts(full, band));
    }

    void splice_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("spliced");
        // Show condition 1 from showConditions, ending in AND so the query's own conditions follow
        // it.
        const QString c = "WHERE Paid = 'Yes' AND ";
        QTest::newRow("lone WHERE")
            << QStringList{"SELECT A", "FROM T", "WHERE", "  B = 1", "ORDER BY A"}
            << QStringList{"SELECT A", "FROM T", c, "  B = 1", "ORDER BY A"};
        // The last line that is exactly WHERE is replaced, so a WHERE inside a sub-select on
        // another line is left alone.
        QTest::newRow("the last WHERE line, after a sub-select's")
            << QStringList{"SELECT", "  (SELECT X FROM U WHERE U.A = T.A) AS X", "FROM T", "WHERE",
                           "  B = 1"}
            << QStringList{"SELECT", "  (SELECT X FROM U WHERE U.A = T.A) AS X", "FROM T", c,
                           "  B = 1"};
        // Without a WHERE line the condition goes just before ORDER BY.
        QTest::newRow("no WHERE: before ORDER")
            << QStringList{"SELECT A", "FROM T", "ORDER BY A"}
            << QStringList{"SELECT A", "FROM T", c, "ORDER BY A"};
        // With neither WHERE nor ORDER the condition is appended, and empty lines are removed from
        // the result.
        QTest::newRow("neither: appended, empty lines dropped")
            << QStringList{"SELECT A", "", "FROM T", ""} << QStringList{"SELECT A", "FROM T", c};
        QTest::newRow("the first line is never looked at")
            << QStringList{"SELECT A WHERE", "FROM T"}
            << QStringList{"SELECT A WHERE", "FROM T", c};
    }
    void splice()
    {
        QFETCH(QStringList, lines);
        QFETCH(QStringList, spliced);
        QCOMPARE(spliceWhereCondition(lines, "WHERE Paid = 'Yes' AND "), spliced);
    }

    // Index 3 gives no condition, so that Show choice leaves the query's WHERE as it is.
    void showConditions()
    {
        const QStringList expected = {
            "WHERE Completed = 'Yes' AND ", "WHERE Paid = 'Yes' AND ",
            "WHERE Cancelled = 'Yes' AND ", "",
            "WHERE Completed = 'No' AND ",  "WHERE Paid = 'No' AND ",
            "WHERE Cancelled = 'No' AND ",  "WHERE Complaint = 'Yes' AND "};
        for (int i = 0; i < expected.size(); ++i)
            QCOMPARE(showCondition(i), expected[i]);
    }
};

KESTRIN_TEST_MAIN(TestManagementReports)
#include "tst_management_reports.moc"
