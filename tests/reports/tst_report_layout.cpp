// The layout pass: band order, groups and their totals, page breaks, stretching, the summary
// flag, page n of N and composites, read from the placed items.

#include "reports/engine/expression.h"
#include "reports/engine/layout.h"
#include "reports/engine/rich_text.h"
#include "support/test_main.h"

#include <QTest>

#include <algorithm>
#include <stdexcept>
#include <thread>

using namespace kestrin;
using namespace kestrin::reports;

namespace {

// Builds list-style report templates and in-memory job data, runs them through the layout engine
// and checks the pages by reading back the placed draw items. The helpers at the top turn a
// compact "city/suburb/name/amount" string into dataset rows, assemble a template with optional
// groups, and flatten a laid-out page into reader-order text lines. Each test slot builds fresh
// data and a fresh template, lays them out with the fixed 6-by-16 measurer and compares lines,
// item counts or rectangles against the page setup's content rectangle. Exceptions thrown by the
// engine are turned into test failures by each slot's catch.
const FixedMeasurer measurer(6, 16); // 10 characters on a 60-pixel line, 16 pixels a line

// Wraps a decimal string as a QVariant holding a Decimal; detail fields formatted from these
// values appear in the expected output as "R 1.50".
QVariant money(const QString& text)
{
    return QVariant::fromValue(Decimal::fromString(text));
}

const QStringList jobFields{"CITY", "SUBURB", "NAME", "AMOUNT"};

// "Durban/Berea/Ann/1.50; ..." as rows of qry_Job (CITY, SUBURB, NAME, AMOUNT).
QList<MemoryReportData::Row> jobRows(const QString& rows)
{
    QList<MemoryReportData::Row> data;
    // Empty segments from a trailing or doubled ';' are skipped, and each row is trimmed before
    // splitting on '/'. Every row must have four parts, since f[0] to f[3] are read without a size
    // check.
    for (const QString& row : rows.split(u';', Qt::SkipEmptyParts)) {
        const QStringList f = row.trimmed().split(u'/');
        data.append({f[0], f[1], f[2], money(f[3])});
    }
    return data;
}

MemoryReportData jobs(const QString& rows)
{
    // The data lives under dataset name qry_Job with the four fields in jobFields order.
    MemoryReportData result;
    result.addDataset(QStringLiteral("qry_Job"), jobFields, jobRows(rows));
    return result;
}

QString numberedJobs(int count)
{
    // Every row shares one city, suburb and amount of 1.00, so a run of n rows totals "n Jobs |
    // n.00" and never starts a new group.
    QStringList rows;
    for (int i = 1; i <= count; ++i)
        rows.append(QStringLiteral("Durban/Berea/Row %1/1.00").arg(i));
    return rows.join(u';');
}

void addTotals(Band& band)
{
    // The COUNT expression yields text such as "3 Jobs", which the expected output shows unchanged
    // by the mask. The SUM under "#####.00" prints 4.00 as "4.00" and 0.50 as ".50", with no
    // leading zero.
    band.addExpression(QStringLiteral("COUNT + ' Jobs'"), {0, 0, 100, 16}).withMask("#####.00");
    band.addExpression(QStringLiteral("SUM(qry_Job.AMOUNT)"), {300, 0, 100, 16})
        .withMask("#####.00")
        .right();
}

// A management-style list: title, column header, up to two group levels, detail, summary and
// a "Page n of N" footer. The summary flag collapses the detail band.
Template listReport(int groupLevels = 0, bool summaryFlag = false)
{
    // Bands are added in print order. Group footers are added inner first (suburb, then city), and
    // the nested-groups expectation relies on that order.
    Template t(QStringLiteral("Tfrm_rep_Test"), QStringLiteral("Report"));
    t.title = QStringLiteral("Job List");
    t.mainDataset = QStringLiteral("qry_Job");
    t.addTitle(40).addSystem(SystemKind::ReportTitle, {0, 0, 300, 24}).size(20);
    Band& header = t.addColumnHeader(20).withColour(QColor(135, 206, 250));
    header.addLabel(QStringLiteral("Name"), {0, 0, 100, 16}).bold();
    header.addLabel(QStringLiteral("Amount"), {300, 0, 100, 16}).bold();
    // Levels are cumulative: 2 adds both the city and the suburb header, with the city header
    // outermost.
    if (groupLevels >= 1)
        t.addGroupHeader("city", "qry_Job.CITY", 20).addField("qry_Job.CITY", {0, 0, 200, 16});
    if (groupLevels >= 2)
        t.addGroupHeader("suburb", "qry_Job.SUBURB", 20)
            .addField("qry_Job.SUBURB", {20, 0, 200, 16});
    Band& detail = t.addDetail(20);
    detail.addField(QStringLiteral("qry_Job.NAME"), {0, 0, 100, 16});
    detail.addField(QStringLiteral("qry_Job.AMOUNT"), {300, 0, 100, 16}).right();
    if (summaryFlag)
        detail.onBeforePrint([](BandContext& band) {
            band.height = 0;
            return true;
        });
    if (groupLevels >= 2)
        addTotals(t.addGroupFooter(QStringLiteral("suburb"), 20));
    if (groupLevels >= 1)
        addTotals(t.addGroupFooter(QStringLiteral("city"), 20));
    addTotals(t.addSummary(20));
    Band& footer = t.addPageFooter(20);
    // Right-aligned in a 60-pixel box that ends at x 660, exactly where the label starts. lines()
    // therefore joins the two without a separator, giving "Page 1 of 1".
    footer.addExpression(QStringLiteral("'Page ' +  PAGENUMBER + ' of '"), {600, 0, 60, 16})
        .right();
    // The caption "Page" is only a placeholder. Every expected footer shows the page total in its
    // place after prepareAndLayout, and the tests find the label through this name.
    footer.addLabel(QStringLiteral("Page"), {660, 0, 30, 16}).named("lbl_Total_Pages");
    return t;
}

QList<DrawItem> texts(const Page& page)
{
    QList<DrawItem> items;
    // Items that are not text, such as fills and images, are dropped, and so is empty text. This
    // keeps blank fields from producing empty entries in lines().
    for (const DrawItem& item : page.items)
        if ((item.kind == DrawKind::Text || item.kind == DrawKind::RichText) &&
            !item.text.isEmpty())
            items.append(item);
    // Tops are rounded to tenths of a pixel, so items on one printed row compare equal and are
    // ordered left to right. stable_sort keeps page order for items at the same spot.
    std::stable_sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
        const qreal ya = qRound(a.rect.top() * 10), yb = qRound(b.rect.top() * 10);
        return ya != yb ? ya < yb : a.rect.left() < b.rect.left();
    });
    return items;
}

// The page as a reader sees it: one line per printed row of text, items apart joined by
// " | ", items that touch joined directly ("Page 1 of " and "2").
QStringList lines(const Page& page)
{
    QStringList result;
    // top starts off the page at -1 so the first text item opens a line instead of appending to a
    // missing one.
    qreal top = -1;
    qreal right = 0;
    for (const DrawItem& item : texts(page)) {
        // A top within 0.05 of the previous item's top counts as the same printed row.
        if (qAbs(item.rect.top() - top) > 0.05) {
            result.append(item.text);
        } else {
            result.last() +=
                (qAbs(item.rect.left() - right) < 0.5 ? QString() : QStringLiteral(" | ")) +
                item.text;
        }
        top = item.rect.top();
        right = item.rect.right();
    }
    return result;
}

QList<DrawItem> itemsOfBand(const Page& page, const QString& band, DrawKind kind = DrawKind::Text)
{
    QList<DrawItem> found;
    // Unlike texts(), this keeps the page's own item order and matches the band name and kind
    // exactly. The kind defaults to Text.
    for (const DrawItem& item : page.items)
        if (item.band == band && item.kind == kind)
            found.append(item);
    return found;
}

// Every position check measures from the default page setup's content rectangle, so the assertions
// follow whatever margins that setup uses.
const QRectF content = PageSetup().contentRect();

} // namespace

class TestReportLayout : public QObject {
    Q_OBJECT
private slots:
    void bandsGroupsAndTotals_data()
    {
        QTest::addColumn<QString>("rows");
        QTest::addColumn<int>("groupLevels");
        QTest::addColumn<bool>("summaryFlag");
        QTest::addColumn<QString>("expected");
        // Ann, Bob and Cy share Durban, but Cy moves to Glenwood, and Di changes city while
        // keeping the suburb Berea. A city break must therefore close the suburb group too.
        const QString four = QStringLiteral("Durban/Berea/Ann/1.50; Durban/Berea/Bob/2.00;"
                                            "Durban/Glenwood/Cy/0.50; Cape Town/Berea/Di/10.00");
        // With no rows, the title, header, summary and footer still print, and the empty sum
        // formats as ".00" under the mask.
        QTest::newRow("empty data keeps the fixed bands")
            << "" << 1 << false << "Job List\nName | Amount\n0 Jobs | .00\nPage 1 of 1";
        QTest::newRow("no groups")
            << four << 0 << false
            << "Job List\nName | Amount\nAnn | R 1.50\nBob | R 2.00\nCy | R 0.50\nDi | R 10.00\n"
               "4 Jobs | 14.00\nPage 1 of 1";
        // The city totals restart per group (3 Jobs | 4.00, then 1 Jobs | 10.00), while the
        // summary keeps the running 4 Jobs | 14.00.
        QTest::newRow("group footers reset, summary never")
            << four << 1 << false
            << "Job List\nName | Amount\nDurban\nAnn | R 1.50\nBob | R 2.00\nCy | R 0.50\n"
               "3 Jobs | 4.00\nCape Town\nDi | R 10.00\n1 Jobs | 10.00\n4 Jobs | 14.00\n"
               "Page 1 of 1";
        QTest::newRow("nested groups: headers outer first, footers inner first")
            << four << 2 << false
            << "Job List\nName | Amount\nDurban\nBerea\nAnn | R 1.50\nBob | R 2.00\n"
               "2 Jobs | 3.50\nGlenwood\nCy | R 0.50\n1 Jobs | .50\n3 Jobs | 4.00\n"
               "Cape Town\nBerea\nDi | R 10.00\n1 Jobs | 10.00\n1 Jobs | 10.00\n"
               "4 Jobs | 14.00\nPage 1 of 1";
        QTest::newRow("summary flag collapses details, same totals")
            << four << 2 << true
            << "Job List\nName | Amount\nDurban\nBerea\n2 Jobs | 3.50\nGlenwood\n1 Jobs | .50\n"
               "3 Jobs | 4.00\nCape Town\nBerea\n1 Jobs | 10.00\n1 Jobs | 10.00\n"
               "4 Jobs | 14.00\nPage 1 of 1";
    }
    // Each case must fit on a single page. The footer's top is checked against the content bottom,
    // so it stays anchored there even when the body is short.
    void bandsGroupsAndTotals()
    {
        QFETCH(QString, rows);
        QFETCH(int, groupLevels);
        QFETCH(bool, summaryFlag);
        QFETCH(QString, expected);
        try {
            MemoryReportData data = jobs(rows);
            Template report = listReport(groupLevels, summaryFlag);
            const Document document = prepareAndLayout(report, data, measurer);
            QCOMPARE(document.pages.size(), 1);
            QCOMPARE(lines(document.pages[0]).join(u'\n'), expected);
            // the page footer sits at the foot of the page whatever the body holds
            const QList<DrawItem> footer = itemsOfBand(document.pages[0], "PageFooter");
            // Two footer items: the page-number expression and the total-pages label.
            QCOMPARE(footer.size(), 2);
            QCOMPARE(footer[0].rect.top(), content.bottom() - 20);
        } catch (const std::exception& error) {
            QFAIL(error.what());
        }
    }

    void pagesBreakWithHeaderOnEachAndSummaryOnce_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<QList<int>>("detailsPerPage");
        // page 1 holds 48 rows below the title, later pages 50
        QTest::newRow("one page") << 10 << QList<int>{10};
        // 48 rows fill page 1 exactly, so the 20-pixel summary does not fit and gets a page of its
        // own with only the column header.
        QTest::newRow("summary alone on the next page") << 48 << QList<int>{48, 0};
        QTest::newRow("two pages") << 60 << QList<int>{48, 12};
        QTest::newRow("three pages") << 110 << QList<int>{48, 50, 12};
    }
    void pagesBreakWithHeaderOnEachAndSummaryOnce()
    {
        QFETCH(int, rows);
        QFETCH(QList<int>, detailsPerPage);
        try {
            MemoryReportData data = jobs(numberedJobs(rows));
            Template report = listReport();
            const Document document = prepareAndLayout(report, data, measurer);
            const int pages = int(detailsPerPage.size());
            QCOMPARE(document.pages.size(), pages);
            int printed = 0;
            for (int p = 0; p < pages; ++p) {
                const QStringList text = lines(document.pages[p]);
                const QString where = QStringLiteral("page %1: ").arg(p + 1) + text.join(u'\n');
                // Page 1 starts with the title; every later page starts with the repeated column
                // header.
                QVERIFY2(text.first() == (p == 0 ? "Job List" : "Name | Amount"),
                         qPrintable(where));
                QCOMPARE(text.count(QStringLiteral("Name | Amount")), 1);
                QCOMPARE(text.last(), QStringLiteral("Page %1 of %2").arg(p + 1).arg(pages));
                // Each row places two text items, name and amount, so the item count is twice the
                // rows on that page.
                QCOMPARE(itemsOfBand(document.pages[p], "Detail").size(), 2 * detailsPerPage[p]);
                const QString summary = QStringLiteral("%1 Jobs | %1.00").arg(rows);
                QCOMPARE(text.count(summary), p == pages - 1 ? 1 : 0);
                // When the last page holds rows, the summary must be the line straight after the
                // final row, not merely somewhere on that page.
                if (p == pages - 1 && detailsPerPage[p] > 0)
                    QCOMPARE(text.indexOf(summary),
                             text.indexOf(QStringLiteral("Row %1 | R 1.00").arg(rows)) + 1);
                // nothing of the body runs into the footer
                for (const DrawItem& item : document.pages[p].items)
                    if (item.band != u"PageFooter")
                        QVERIFY2(item.rect.bottom() <= content.bottom() - 20 + 0.01,
                                 qPrintable(where));
                printed += detailsPerPage[p];
            }
            QCOMPARE(printed, rows);
        } catch (const std::exception& error) {
            QFAIL(error.what());
        }
    }

    void stretchingTextPushesItsBandAndWhatFollows_data()
    {
        QTest::addColumn<QString>("description");
        QTest::addColumn<int>("textHeight");
        QTest::addColumn<qreal>("bandHeight");
        // The field is 60 pixels wide at top 2, so the measurer fits 10 characters a line at 16
        // pixels each. The band grows to 2 + the text height only when that exceeds 20; "short"
        // stays at 16, so the band keeps 20.
        QTest::newRow("fits: band keeps its height") << "short" << 16 << 20.0;
        // "two words here" is 14 characters and wraps as "two words" and "here": 2 lines give 32,
        // and the band becomes 2 + 32 = 34.
        QTest::newRow("two lines") << "two words here" << 32 << 34.0;
        QTest::newRow("three lines") << "aaaa bbbb cccc dddd eeee" << 48 << 50.0;
        // The 25-character word is broken at 10, 10 and 5 characters, giving 3 lines of 48 pixels,
        // just as the wrapped words above.
        QTest::newRow("a word longer than the line") << "abcdefghijklmnopqrstuvwxy" << 48 << 50.0;
        QTest::newRow("line breaks in the text") << "one\ntwo\nthree\nfour" << 64 << 66.0;
    }
    void stretchingTextPushesItsBandAndWhatFollows()
    {
        QFETCH(QString, description);
        QFETCH(int, textHeight);
        QFETCH(qreal, bandHeight);
        try {
            MemoryReportData data;
            // Two identical rows: the second detail's top, minus the first's, measures how far the
            // stretched band pushed what follows.
            data.addDataset("qry_Line", {"DESCRIPTION"}, {{description}, {description}});
            Template report(QStringLiteral("Tfrm_rep_Lines"), QStringLiteral("Lines"));
            report.mainDataset = QStringLiteral("qry_Line");
            Band& detail = report.addDetail(20).withColour(Qt::lightGray);
            detail.addField("qry_Line.DESCRIPTION", {0, 2, 60, 16}).stretch();
            report.addSummary(20).addLabel(QStringLiteral("End"), {0, 0, 60, 16});
            const Document document = layoutReport(report, data, measurer);
            QCOMPARE(document.pages.size(), 1);
            const QList<DrawItem> details = itemsOfBand(document.pages[0], "Detail");
            QCOMPARE(details.size(), 2);
            QCOMPARE(details[0].rect.height(), qreal(textHeight));
            QCOMPARE(details[1].rect.top() - details[0].rect.top(), bandHeight);
            const QList<DrawItem> fills = itemsOfBand(document.pages[0], "Detail", DrawKind::Fill);
            QCOMPARE(fills.size(), 2);
            // The band colour fill covers the full content width at the band's stretched height,
            // not the designed 20.
            QCOMPARE(fills[0].rect,
                     QRectF(content.left(), content.top(), content.width(), bandHeight));
            const DrawItem end = itemsOfBand(document.pages[0], "Summary").value(0);
            // With no title or header, the summary starts after two stretched detail bands.
            QCOMPARE(end.rect.top(), content.top() + 2 * bandHeight);
        } catch (const std::exception& error) {
            QFAIL(error.what());
        }
    }

    void alignToBottomBandSitsAboveThePageFooter_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("summaryPage");
        QTest::newRow("short list") << 3 << 1;
        // 48 rows fill page 1 (see the page-break cases), so the bottom-aligned summary moves to
        // page 2.
        QTest::newRow("no room left on the first page") << 48 << 2;
    }
    void alignToBottomBandSitsAboveThePageFooter()
    {
        QFETCH(int, rows);
        QFETCH(int, summaryPage);
        try {
            MemoryReportData data = jobs(numberedJobs(rows));
            Template report = listReport();
            // Only the summary band is switched to bottom alignment, after the template is built.
            for (Band& band : report.bands)
                if (band.kind == BandKind::Summary)
                    band.atBottom();
            const Document document = prepareAndLayout(report, data, measurer);
            QCOMPARE(document.pages.size(), summaryPage);
            const QList<DrawItem> summary = itemsOfBand(document.pages.last(), "Summary");
            QCOMPARE(summary.size(), 2);
            // The 20-pixel summary band sits directly on the 20-pixel page footer, so its top is
            // content bottom minus 40.
            QCOMPARE(summary[0].rect.top(), content.bottom() - 20 - 20);
            QCOMPARE(summary[0].text, QStringLiteral("%1 Jobs").arg(rows));
        } catch (const std::exception& error) {
            QFAIL(error.what());
        }
    }

    // Names are remembered as first spelled; another spelling, a dataset given again or a
    // detail whose master moves must still read the right rows.
    void rowsAreFoundHoweverTheNamesAreSpelled()
    {
        MemoryReportData data;
        data.addDataset("qry_Job", {"JOB_ID", "JOB"}, {{1, "J1"}, {2, "J2"}});
        data.addDataset("qry_Line", {"JOB_ID", "DESCRIPTION"}, {{2, "Tap"}, {2, "Pipe"}});
        data.linkDataset("qry_Line", "qry_Job", "JOB_ID", "JOB_ID");
        QString spelled = QStringLiteral("qry_Job");
        // Dataset and field lookups ignore case: all three dataset spellings and both field
        // spellings read the first row's JOB.
        for (const QString& dataset :
             {spelled, QStringLiteral("QRY_JOB"), QStringLiteral("Qry_job")})
            for (const QString& field : {QStringLiteral("JOB"), QStringLiteral("job")})
                QCOMPARE(data.value(dataset, field).toString(), QStringLiteral("J1"));
        spelled[0] = u'Q'; // the same buffer changed in place is another name
        QCOMPARE(data.value(spelled, "JOB").toString(), QStringLiteral("J1"));
        // An unknown field or dataset reads as a null value rather than throwing.
        QVERIFY(data.value("qry_Job", "NOTHING").isNull());
        QVERIFY(data.value("qry_Nothing", "JOB").isNull());
        // qry_Line is linked to qry_Job on JOB_ID. With the master on JOB_ID 1, no line rows
        // match, so the count is 0.
        QCOMPARE(data.rowCount("qry_Line"), 0);
        // Moving the master to JOB_ID 2 makes both linked lines visible, and the count goes back
        // to 0 after first().
        data.next("qry_Job");
        QCOMPARE(data.rowCount("QRY_LINE"), 2);
        QCOMPARE(data.value("qry_line", "description").toString(), QStringLiteral("Tap"));
        data.first("qry_Job");
        QCOMPARE(data.rowCount("qry_Line"), 0);
        // Adding the dataset again under another spelling replaces the rows read through the first
        // spelling.
        data.addDataset("QRY_JOB", {"JOB_ID", "JOB"}, {{7, "J7"}});
        QCOMPARE(data.value("qry_Job", "JOB").toString(), QStringLiteral("J7"));
        QCOMPARE(data.rowCount("qry_Job"), 1);
    }

    // Rows fed from another thread while the layout reads them give the same pages as rows
    // all read first; a read that fails part-way fails the layout with its own error.
    void rowsStillArrivingLayOutAsRowsReadFirst_data()
    {
        QTest::addColumn<QString>("rows");
        QTest::addColumn<bool>("fails");
        const QString grouped = "Durban/Berea/Ann/1.50;Durban/Berea/Bob/2.00;Durban/Umbilo/Cy/1.00;"
                                "Umhlanga/Centre/Di/4.25";
        QTest::newRow("no rows") << QString() << false;
        QTest::newRow("one row") << "Durban/Berea/Ann/1.50" << false;
        QTest::newRow("groups") << grouped << false;
        QStringList many;
        for (int i = 1; i <= 300; ++i)
            many << QStringLiteral("City %1/Suburb %2/Row %3/1.00").arg(i / 40).arg(i / 7).arg(i);
        QTest::newRow("many pages of groups") << many.join(u';') << false;
        QTest::newRow("the read fails part-way") << many.join(u';') << true;
    }
    void rowsStillArrivingLayOutAsRowsReadFirst()
    {
        QFETCH(QString, rows);
        QFETCH(bool, fails);
        const QList<MemoryReportData::Row> all = jobRows(rows);
        MemoryReportData arriving;
        // The arrival handle is shared with the feeder thread, which adds rows while layoutReport
        // reads them.
        std::shared_ptr<RowArrival> arrival = arriving.addArrivingDataset("qry_Job", jobFields);
        // all is captured by reference and stays alive until the join below. The arrival is
        // captured by value so the thread holds its own reference.
        std::thread feeder([&all, arrival, fails] {
            for (qsizetype at = 0; at < all.size(); at += 7) {
                // Chunks start at multiples of 7, so the first start at or above 100 is 105.
                // Fifteen chunks (105 rows) arrive before finish() passes the error.
                if (fails && at >= 100) {
                    arrival->finish(
                        std::make_exception_ptr(std::runtime_error("connection lost on row 100")));
                    return;
                }
                arrival->add(all.mid(at, 7));
                std::this_thread::yield();
            }
            arrival->finish();
        });
        QString failure;
        Document streamed;
        try {
            streamed = layoutReport(listReport(2), arriving, measurer);
        } catch (const std::exception& error) {
            failure = QString::fromUtf8(error.what());
        }
        // The join runs whether or not layout threw, so the thread ends before all and the thread
        // object go out of scope.
        feeder.join();
        if (fails) {
            // The layout must rethrow the feeder's own exception message, not a generic one.
            QCOMPARE(failure, QStringLiteral("connection lost on row 100"));
            return;
        }
        QCOMPARE(failure, QString());
        MemoryReportData readFirst = jobs(rows);
        // The same template laid out from rows loaded up front is the reference for every page's
        // text.
        const Document expected = layoutReport(listReport(2), readFirst, measurer);
        QCOMPARE(streamed.pages.size(), expected.pages.size());
        for (qsizetype page = 0; page < expected.pages.size(); ++page)
            QCOMPARE(lines(streamed.pages[page]), lines(expected.pages[page]));
        // After the feed finishes, the dataset holds every row that was sent.
        QCOMPARE(arriving.rowCount("qry_Job"), int(all.size()));
    }

    void subDetailsPrintTheirRowsForEachMasterRow_data()
    {
        QTest::addColumn<bool>("withMainDataset");
        QTest::addColumn<QString>("expected");
        // J1 has Tap and Pipe even though Valve lies between them in the data, because the link
        // selects rows by JOB_ID. J2 has no lines but still prints its "Lines:" label.
        QTest::newRow("per main row")
            << true
            << "J1\nLines:\nTap | 2.00\nPipe | 1.00\nJ2\nLines:\nJ3\nLines:\nValve | 1.50\n3 Jobs";
        QTest::newRow("no main dataset: the detail prints once")
            << false << "J1\nLines:\nTap | 2.00\nPipe | 1.00\n1 Jobs";
    }
    void subDetailsPrintTheirRowsForEachMasterRow()
    {
        QFETCH(bool, withMainDataset);
        QFETCH(QString, expected);
        try {
            MemoryReportData data;
            data.addDataset("qry_Job", {"JOB_ID", "JOB"}, {{1, "J1"}, {2, "J2"}, {3, "J3"}});
            // QUANTITY is formatted plain, so the expected output shows "2.00" rather than "R
            // 2.00".
            data.addDataset("qry_Line", {"JOB_ID", "DESCRIPTION", "QUANTITY"},
                            {{1, "Tap", money("2.00")},
                             {3, "Valve", money("1.50")},
                             {1, "Pipe", money("1.00")}});
            data.linkDataset("qry_Line", "qry_Job", "JOB_ID", "JOB_ID");
            Template report(QStringLiteral("Tfrm_rep_Job_Card"), QStringLiteral("Job Card"));
            if (withMainDataset)
                report.mainDataset = QStringLiteral("qry_Job");
            report.addDetail(20).addField("qry_Job.JOB", {0, 0, 100, 16});
            // A sub-detail with no dataset prints once per master row; it carries the "Lines:"
            // label.
            report.addSubDetail({}, 20).addLabel("Lines:", {0, 0, 100, 16});
            Band& lines = report.addSubDetail("qry_Line", 20);
            lines.addField("qry_Line.DESCRIPTION", {20, 0, 100, 16});
            lines.addField("qry_Line.QUANTITY", {200, 0, 60, 16}).plain();
            report.addSummary(20).addExpression("COUNT + ' Jobs'", {0, 0, 100, 16});
            const Document document = layoutReport(report, data, measurer);
            QCOMPARE(document.pages.size(), 1);
            // The global lines() is named explicitly because the local Band& lines hides it.
            QCOMPARE(::lines(document.pages[0]).join(u'\n'), expected);
        } catch (const std::exception& error) {
            QFAIL(error.what());
        }
    }

    void callersChangeItemsBeforeRunning()
    {
        try {
            MemoryReportData data;
            data.addDataset("qry_Job_Card_Report", {"QUOTE_DATE", "DATE_TIME"},
                            {{QVariant(), QDateTime(QDate(2026, 5, 4), QTime(10, 0))}});
            Template report(QStringLiteral("Tfrm_rep_Quote"), QStringLiteral("Quote"));
            Band& title = report.addTitle(120);
            title.addImage({0, 0, 200, 105}).named("QRImage_Company_Picture");
            title.addLabel("Quote", {220, 0, 200, 24}).named("lbl_Title");
            title.addField("qry_Job_Card_Report.QUOTE_DATE", {220, 30, 200, 16})
                .named("QRDBText_Date")
                .withMask("YYYY/MM/DD");
            // an empty picture box draws nothing, the unbound date prints blank
            Document document = layoutReport(report, data, measurer);
            // Before any change, the image box has no picture and emits no image item, and the
            // null date adds no text line.
            QCOMPARE(itemsOfBand(document.pages[0], "Title", DrawKind::Image).size(), 0);
            QCOMPARE(lines(document.pages[0]), QStringList{"Quote"});

            // Item lookup ignores case: the lowercase name finds QRImage_Company_Picture.
            report.item("qrimage_company_picture").setPicture(QByteArray("\xFF\xD8 jpeg"));
            report.item("lbl_Title").setCaption("Tax Invoice");
            report.item("QRDBText_Date").bindField("qry_Job_Card_Report.DATE_TIME");
            document = layoutReport(report, data, measurer);
            const QList<DrawItem> images = itemsOfBand(document.pages[0], "Title", DrawKind::Image);
            QCOMPARE(images.size(), 1);
            QCOMPARE(images[0].image, QByteArray("\xFF\xD8 jpeg"));
            // The picture is placed at the content's top-left with its designed 200 by 105 size.
            QCOMPARE(images[0].rect, QRectF(content.topLeft(), QSizeF(200, 105)));
            // The rebound date prints through the field's YYYY/MM/DD mask.
            QCOMPARE(lines(document.pages[0]), (QStringList{"Tax Invoice", "2026/05/04"}));
            QCOMPARE(texts(document.pages[0]).first().font.family(),
                     QStringLiteral("Liberation Sans"));
            // Looking up a name no item carries throws std::out_of_range.
            QVERIFY_THROWS_EXCEPTION(std::out_of_range, report.item("lbl_Missing"));
        } catch (const std::exception& error) {
            QFAIL(error.what());
        }
    }

    void aBadExpressionNamesItsItem()
    {
        MemoryReportData data;
        Template report(QStringLiteral("Tfrm_rep_Test"), QStringLiteral("Report"));
        // The expression lacks its closing parenthesis, so layout must fail with an
        // ExpressionError.
        report.addSummary(20)
            .addExpression("SUM(qry_Job.AMOUNT", {0, 0, 60, 16})
            .named("qre_Total");
        try {
            layoutReport(report, data, measurer);
            QFAIL("laid out");
        } catch (const ExpressionError& error) {
            const QString message = QString::fromUtf8(error.what());
            // The message must carry both the template name with the item name and the parser's
            // own complaint.
            QVERIFY2(message.contains("Tfrm_rep_Test, item qre_Total") &&
                         message.contains("')' expected"),
                     qPrintable(message));
        }
    }

    void richTextItemsDrawHtml_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QString>("html");
        QTest::newRow("rtf with tables, formatting and escapes")
            << QByteArray("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil Arial;}}{\\colortbl "
                          ";\\red0\\green0\\blue0;}\\viewkind4\\uc1\\pard\\lang7177\\f0\\fs20 "
                          "Payment within \\b 30 days\\b0 .\\par\r\nR\\'e9sum\\'e9 \\u8364?5 "
                          "\\{net\\}\\line a < b\\par\r\n}")
            << "<p>Payment within <b>30 days</b>.</p><p>Résumé €5 {net}<br>a &lt; b</p>";
        QTest::newRow("ignorable destination")
            << QByteArray("{\\rtf1{\\*\\generator Riched20;}\\i Note\\i0\\par}")
            << "<p><i>Note</i></p>";
        QTest::newRow("plain text keeps its lines")
            << QByteArray("Line 1\r\nLine 2 & more") << "Line 1<br>Line 2 &amp; more";
        QTest::newRow("html passes through")
            << QByteArray("<p>Hello <b>there</b></p>") << "<p>Hello <b>there</b></p>";
        QTest::newRow("empty") << QByteArray() << "";
    }
    void richTextItemsDrawHtml()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QString, html);
        // The conversion is checked on its own first, then through a laid-out rich text item,
        // which must draw the same HTML.
        QCOMPARE(richTextToHtml(stored), html);
        try {
            MemoryReportData data;
            data.addDataset("qry_Settings", {"QUOTE_TERMS"}, {{stored}});
            Template report(QStringLiteral("Tfrm_rep_Quote"), QStringLiteral("Quote"));
            report.addSummary(20)
                .addRichText("qry_Settings.QUOTE_TERMS", {0, 0, 600, 16})
                .stretch();
            const Document document = layoutReport(report, data, measurer);
            const QList<DrawItem> terms =
                itemsOfBand(document.pages[0], "Summary", DrawKind::RichText);
            QCOMPARE(terms.size(), 1);
            QCOMPARE(terms[0].text, html);
        } catch (const std::exception& error) {
            QFAIL(error.what());
        }
    }

    void installedFontsMeasureAt96Dpi()
    {
        // These checks use real installed fonts, so they test ranges instead of exact pixels.
        const FontMeasurer fonts;
        QFont arial(resolveFontFamily("Arial"));
        arial.setPointSizeF(10);
        const qreal line = fonts.textHeight("Amount", arial, 400, false);
        // 10 points at 96 dpi are 13.3 pixels; a line is a little more
        QVERIFY2(line > 13 && line < 20, qPrintable(QString::number(line)));
        const QString longText = QString("word ").repeated(40);
        // Forty "word " repeats are 200 characters; wrapped into 100 pixels they must need more
        // than 5 lines. Unwrapped, they stay exactly one line high.
        QVERIFY(fonts.textHeight(longText, arial, 100, true) > 5 * line);
        QCOMPARE(fonts.textHeight(longText, arial, 100, false), line);
        const qreal paragraphs = fonts.htmlHeight("<p>one</p><p>two</p><p>three</p>", arial, 400);
        // Three paragraphs must measure taller than 2.5 single lines.
        QVERIFY2(paragraphs > 2.5 * line, qPrintable(QString::number(paragraphs)));
    }

    void compositeConcatenatesItsMembers()
    {
        try {
            // 60 rows lay out as 2 pages (48 then 12), and the empty assessment as 1, giving 3
            // pages in the composite.
            MemoryReportData invoiceData = jobs(numberedJobs(60));
            Template invoice = listReport();
            MemoryReportData reportData = jobs({});
            Template assessment = listReport();
            assessment.title = QStringLiteral("Assessment");
            const Document composite =
                concatenate({prepareAndLayout(invoice, invoiceData, measurer),
                             prepareAndLayout(assessment, reportData, measurer)});
            QCOMPARE(composite.pages.size(), 3);
            // The composite takes its title from the first member.
            QCOMPARE(composite.title, QStringLiteral("Job List"));
            // Page numbers and totals stay per member: the invoice ends "Page 2 of 2", while the
            // assessment on composite page 3 reads "Page 1 of 1".
            QCOMPARE(lines(composite.pages[1]).last(), QStringLiteral("Page 2 of 2"));
            QCOMPARE(lines(composite.pages[2]).first(), QStringLiteral("Assessment"));
            QCOMPARE(lines(composite.pages[2]).last(), QStringLiteral("Page 1 of 1"));
        } catch (const std::exception& error) {
            QFAIL(error.what());
        }
    }
};

KESTRIN_TEST_MAIN(TestReportLayout)
#include "tst_report_layout.moc"
