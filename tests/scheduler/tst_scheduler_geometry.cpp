// The day view's geometry: time and y, x and column, pages of employees, snapping,
// dragging and lanes of overlapping events.

#include "scheduler/scheduler_geometry.h"
#include "scheduler/scheduler_model.h"
#include "support/test_main.h"

#include <QTest>

using namespace kestrin::scheduler;

// Declared so that QTest data columns can hold these vectors.
Q_DECLARE_METATYPE(std::vector<Span>)
Q_DECLARE_METATYPE(std::vector<Lane>)

class TestSchedulerGeometry : public QObject {
    Q_OBJECT
private slots:
    // At 48 pixels an hour a minute is 0.8 pixels: 570 minutes is 456, 15 is 12 and 1440 is 1152,
    // each added to the grid's top of 44.
    void timeAndY_data()
    {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<int>("y");
        // Grid from y 44, 48 pixels an hour.
        QTest::newRow("midnight") << 0 << 44;
        QTest::newRow("09:30") << 570 << 44 + 456;
        QTest::newRow("quarter") << 15 << 44 + 12;
        QTest::newRow("end of day") << 1440 << 44 + 1152;
    }
    void timeAndY()
    {
        QFETCH(int, minutes);
        QFETCH(int, y);
        const TimeScale scale{44, 48};
        // Both directions are checked, so each row is also a round trip from y back to the same
        // minute count.
        QCOMPARE(yForMinutes(minutes, scale), y);
        QCOMPARE(minutesForY(y, scale), minutes);
    }

    void yOutsideTheDayIsClamped()
    {
        const TimeScale scale{44, 48};
        // y 0 lies above the grid and gives midnight, and y 5000 lies below it and gives 1440.
        QCOMPARE(minutesForY(0, scale), 0);
        QCOMPARE(minutesForY(5000, scale), 1440);
        const QDate day(2026, 12, 14);
        // A moment on the previous day clamps to the top of the grid (44), and one on the next day
        // to its bottom (44 + 1152). 01:00 on the day itself is one hour, 48 pixels, down.
        QCOMPARE(yForMoment(QDateTime(day.addDays(-1), QTime(23, 0)), day, scale), 44);
        QCOMPARE(yForMoment(QDateTime(day.addDays(1), QTime(1, 0)), day, scale), 44 + 1152);
        QCOMPARE(yForMoment(QDateTime(day, QTime(1, 0)), day, scale), 44 + 48);
    }

    // Snapping goes to the nearest quarter hour. A remainder of 7 rounds down and 8 rounds up,
    // mirrored for negatives: -7 gives 0 and -8 gives -15.
    void snapping_data()
    {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<int>("expected");
        QTest::newRow("on the grid") << 30 << 30;
        QTest::newRow("7 down") << 37 << 30;
        QTest::newRow("8 up") << 38 << 45;
        QTest::newRow("negative down") << -7 << 0;
        QTest::newRow("negative up") << -8 << -15;
    }
    void snapping()
    {
        QFETCH(int, minutes);
        QFETCH(int, expected);
        QCOMPARE(snapped(minutes), expected);
    }

    // A body drag moves both ends and snaps the start, keeping the length: 570+62 is 632, snapped
    // to 630, and the 120-minute length gives 750. An edge drag snaps that edge: 690+44 is 734,
    // giving 735. An edge never crosses the other end and stops 15 minutes short: the finish
    // dragged by -300 holds at 585, and the start dragged by +300 holds at 675.
    void dragging_data()
    {
        QTest::addColumn<int>("part");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("finish");
        QTest::addColumn<int>("delta");
        QTest::addColumn<int>("newStart");
        QTest::addColumn<int>("newFinish");
        const int body = int(DragPart::Body), top = int(DragPart::TopEdge),
                  bottom = int(DragPart::BottomEdge);
        QTest::newRow("move keeps the length") << body << 570 << 690 << 62 << 630 << 750;
        QTest::newRow("move of an odd start lands on the grid")
            << body << 547 << 667 << 20 << 570 << 690;
        QTest::newRow("finish later") << bottom << 570 << 690 << 44 << 570 << 735;
        QTest::newRow("finish not above start") << bottom << 570 << 690 << -300 << 570 << 585;
        QTest::newRow("start earlier") << top << 570 << 690 << -30 << 540 << 690;
        QTest::newRow("start not below finish") << top << 570 << 690 << 300 << 675 << 690;
    }
    void dragging()
    {
        QFETCH(int, part);
        QFETCH(int, start);
        QFETCH(int, finish);
        QFETCH(int, delta);
        QFETCH(int, newStart);
        QFETCH(int, newFinish);
        // The expected value is wrapped in parentheses so the comma inside the braces is not taken
        // as a QCOMPARE argument separator.
        QCOMPARE(dragged({start, finish}, DragPart(part), delta), (Minutes{newStart, newFinish}));
    }

    // A 300-pixel strip in 3 columns makes each column 100 wide: 52 to 151 is column 0 and 152
    // starts column 1. x 352 and the ruler at 20 fall outside the strip and give -1.
    void columns_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("column");
        // Three columns over 52..352, 100 pixels each.
        QTest::newRow("ruler") << 20 << -1;
        QTest::newRow("first") << 52 << 0;
        QTest::newRow("first's last pixel") << 151 << 0;
        QTest::newRow("second") << 152 << 1;
        QTest::newRow("last") << 351 << 2;
        QTest::newRow("right of the strip") << 352 << -1;
    }
    void columns()
    {
        QFETCH(int, x);
        QFETCH(int, column);
        const ColumnStrip strip{52, 300, 3};
        QCOMPARE(columnAt(x, strip), column);
        // For a hit, the rectangle columnRect builds for that column must contain the same x at y
        // 5.
        if (column >= 0)
            QVERIFY(columnRect(column, strip, 0, 10).contains(x, 5));
    }

    // Pages hold ten resources each. Zero resources still count as one page with nothing on it. 23
    // give 3 pages, the third starting at 20 with 3. Page 7 is past the end and shows the last
    // page.
    void paging_data()
    {
        QTest::addColumn<int>("resources");
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("pages");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("count");
        QTest::newRow("none") << 0 << 0 << 1 << 0 << 0;
        QTest::newRow("ten on one page") << 10 << 0 << 1 << 0 << 10;
        QTest::newRow("eleven: second page holds one") << 11 << 1 << 2 << 10 << 1;
        QTest::newRow("23, third page") << 23 << 2 << 3 << 20 << 3;
        QTest::newRow("page past the end shows the last") << 23 << 7 << 3 << 20 << 3;
    }
    void paging()
    {
        QFETCH(int, resources);
        QFETCH(int, page);
        QFETCH(int, pages);
        QFETCH(int, first);
        QFETCH(int, count);
        QCOMPARE(pageCount(resources), pages);
        QCOMPARE(pageRange(page, resources), (IndexRange{first, count}));
        if (count > 0)
            QCOMPARE(pageOf(first), std::min(page, pages - 1));
    }

    // Each span's lane is its lane number and the number of lanes in its overlapping group. Spans
    // that only touch (600 ending, 600 starting) do not overlap. A span that starts as an earlier
    // one ends reuses that lane. Input order is kept in the result while lanes follow start times.
    void lanes_data()
    {
        QTest::addColumn<std::vector<Span>>("spans");
        QTest::addColumn<std::vector<Lane>>("lanes");
        QTest::newRow("apart") << std::vector<Span>{{540, 600}, {600, 660}}
                               << std::vector<Lane>{{0, 1}, {0, 1}};
        QTest::newRow("overlapping pair")
            << std::vector<Span>{{540, 660}, {600, 720}} << std::vector<Lane>{{0, 2}, {1, 2}};
        QTest::newRow("third reuses the first lane")
            << std::vector<Span>{{540, 600}, {550, 700}, {600, 650}}
            << std::vector<Lane>{{0, 2}, {1, 2}, {0, 2}};
        QTest::newRow("out of order") << std::vector<Span>{{600, 720}, {540, 660}, {800, 860}}
                                      << std::vector<Lane>{{1, 2}, {0, 2}, {0, 1}};
    }
    void lanes()
    {
        QFETCH(std::vector<Span>, spans);
        QFETCH(std::vector<Lane>, lanes);
        QCOMPARE(assignLanes(spans), lanes);
    }

    // Grouped by date, then by employee; the page of ten; unassigned events get a column.
    void modelColumns()
    {
        SchedulerModel model;
        QList<Resource> people;
        for (int id = 1; id <= 12; ++id)
            people << Resource{id, QStringLiteral("E%1").arg(id)};
        model.setResources(people);
        const QDate day(2026, 12, 14);
        model.setDays(day, 2);
        // 12 employees over 2 days with ten per page give 20 columns ordered by date first, so
        // index 10 is E1 on the second day.
        QCOMPARE(model.columns().size(), size_t(20));
        QCOMPARE(model.columns()[10].date, day.addDays(1));
        QCOMPARE(model.columns()[10].title, QStringLiteral("E1"));
        QCOMPARE(model.pageText(), QStringLiteral("Employees 1 - 10 of 12"));
        model.setPage(1);
        // Page 1 holds E11 and E12, which is 2 employees times 2 days, 4 columns.
        QCOMPARE(model.pageText(), QStringLiteral("Employees 11 - 12 of 12"));
        QCOMPARE(model.columns().size(), size_t(4));
        // The first event has std::nullopt where the others name a resource; the second belongs to
        // resource 12 and starts the evening before the day.
        model.setEvents({Event{{7, std::nullopt},
                               QDateTime(day, QTime(9, 0)),
                               QDateTime(day, QTime(11, 0)),
                               QStringLiteral("7 - Mr Adams, Geyser"),
                               {}},
                         Event{{8, 12},
                               QDateTime(day.addDays(-1), QTime(23, 0)),
                               QDateTime(day, QTime(1, 0)),
                               QStringLiteral("8"),
                               {}}});
        const std::vector<Column> columns = model.columns();
        // Once an event without a resource exists, each day gains an unassigned column after E11
        // and E12, giving 3 per day and 6 in all.
        QCOMPARE(columns.size(), size_t(6));
        QCOMPARE(columns[2].title, SchedulerModel::unassignedTitle());
        QVERIFY(!columns[2].resource);
        QCOMPARE(model.eventsIn(columns[2]), std::vector<int>{0});
        // An event running past midnight shows on the day it runs into.
        QCOMPARE(model.eventsIn(columns[1]), std::vector<int>{1});
        // Column 4 is E12 on the next day; the event ending at 01:00 on the first day does not
        // reach it.
        QCOMPARE(model.eventsIn(columns[4]), std::vector<int>{});
    }
};

KESTRIN_TEST_MAIN(TestSchedulerGeometry)
#include "tst_scheduler_geometry.moc"
