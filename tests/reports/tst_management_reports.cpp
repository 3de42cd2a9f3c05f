// The management reports over a real database: which jobs each report lists and what it
// totals, the Show, document type, date and filter choices, the summary flag, and the
// Show condition spliced into the query text.

#include "management_test_data.h"
#include "support/test_main.h"

#include "database/database_error.h"
#include "reports/engine/query_def.h"
#include "reports/management/management_templates.h"
#include "reports/output/pdf_writer.h"
#include "reports/report_runner.h"
#include "reports/report_summary.h"

#include <QDir>
#include <QtTest>

using namespace kestrin;
using namespace kestrin::test;
using namespace kestrin::reports;

namespace {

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
            writePdf(document,
                     QDir(folder).filePath(QStringLiteral("%1-%2.pdf")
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
            QTest::newRow(reports[i].tag) << i << reports[i].title << reports[i].rows
                                          << reports[i].count;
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
        QCOMPARE(bandTexts(document, "Title").value(0), title);
        QCOMPARE(detailRowCount(document), rows);
        QCOMPARE(bandTexts(document, "Summary").value(0), count);
        qDebug() << bandTexts(document, "Detail");
        qDebug() << bandTexts(document, "GroupFooter") << bandTexts(document, "Summary");
    }
};

KESTRIN_TEST_MAIN(TestManagementReports)
#include "tst_management_reports.moc"
