// The scheduler widget driven with the mouse and the keyboard: moving, resizing and
// dragging an event to another column ask for exactly that change; a click asks for
// nothing; arrows and Enter; paging and the date navigator.

#include "scheduler/date_navigator.h"
#include "scheduler/scheduler_day_view.h"
#include "scheduler/scheduler_widget.h"
#include "support/test_main.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QTest>
#include <QToolButton>

using namespace kestrin::scheduler;

namespace {

// The one day that all fixture events fall on and that the widget opens on; at() builds every
// expected time from it, so no test hard-codes a date.
const QDate day(2026, 12, 14);

// at(13) gives 13:00 on the fixture day, and at(9, 30, 1) would give 9:30 on the following day;
// minutes and day offset default to zero.
QDateTime at(int hour, int minute = 0, int days = 0)
{
    return QDateTime(day.addDays(days), QTime(hour, minute));
}

// Shared by every scheduler test: a shown and exposed widget holding three resources and three
// events, plus lists that record, in order, what the day view asks for through its signals.
struct Fixture {
    SchedulerWidget widget;
    // One entry per changeRequested emission; the drag tests expect exactly one entry after a drag
    // that moves or resizes something, and none after a click.
    QList<EventChange> changes;
    // Ids from openRequested, which a double click and the Enter key both emit.
    QList<qint64> opened;

    Fixture()
    {
        // A fixed size keeps column widths and event rectangles the same on every run, which the
        // pixel offsets in the drag rows depend on.
        widget.resize(1000, 800);
        // Ids 1 to 3 become the three columns in this order; the keyboard test relies on the third
        // column having no event.
        widget.model()->setResources({{1, QStringLiteral("Anna Bell")},
                                      {2, QStringLiteral("Ben Carr")},
                                      {3, QStringLiteral("Cindy Dube")}});
        // Event 10 runs from 9:30 to 11:30 for resource 1; job 11 appears twice, at 13:00 to 14:00
        // for resources 1 and 2. The key pairs the job id with the resource, as the column checks
        // in oneJobInTwoColumns show.
        widget.model()->setEvents(
            {Event{{10, 1},
                   at(9, 30),
                   at(11, 30),
                   QStringLiteral("10 - Mr Adams, Geyser"),
                   QStringLiteral("1 Main Rd, Rondebosch, Cape Town")},
             Event{{11, 1}, at(13), at(14), QStringLiteral("11 - Ms Brown, Leak"), {}},
             Event{{11, 2}, at(13), at(14), QStringLiteral("11 - Ms Brown, Leak"), {}}});
        widget.showDate(day);
        widget.show();
        // Until the window is exposed the viewport has no real geometry, so eventRect and
        // columnRect would not match what the mouse events hit.
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        // The signals are connected only after the model is filled, so anything emitted while the
        // fixture is built is not recorded.
        QObject::connect(view(), &SchedulerDayView::changeRequested,
                         [this](const EventChange& c) { changes << c; });
        QObject::connect(view(), &SchedulerDayView::openRequested,
                         [this](qint64 item) { opened << item; });
        // With 8:00 at the top, the events from 9:30 to 14:00 (about 290 pixels at 48 an hour) are
        // in view, and so is a drag one hour earlier to 8:30.
        view()->scrollToMinutes(8 * 60);
    }
    // Mouse events are sent to the viewport rather than the view, because a scroll area's contents
    // receive their input there.
    SchedulerDayView* view() const { return widget.dayView(); }
    QWidget* port() const { return view()->viewport(); }
    // Presses at a point of the event, moves by the offset in steps, releases.
    void drag(QPoint from, QPoint by)
    {
        // Pressing, moving and releasing at exact points lets each test turn pixel offsets into
        // expected minutes.
        QTest::mousePress(port(), Qt::LeftButton, {}, from);
        // With an offset of (0, 16) the moves land 4, 8, 12 and 16 pixels below the press: four
        // steps, like a real drag, not one jump.
        for (int step = 1; step <= 4; ++step)
            QTest::mouseMove(port(), from + by * step / 4);
        // The release happens at the full offset, so the final step and the release agree.
        QTest::mouseRelease(port(), Qt::LeftButton, {}, from + by);
    }
};

} // namespace

class TestSchedulerView : public QObject {
    Q_OBJECT
private slots:
    // Each row names the part of event 10 that is grabbed, the vertical offset in pixels, how many
    // columns to the right it goes, and the start, finish and resource expected in the single
    // change.
    void mouseAsksForTheChange_data()
    {
        QTest::addColumn<QString>("grip");
        QTest::addColumn<int>("dy");
        QTest::addColumn<int>("columns");
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("finish");
        QTest::addColumn<int>("resource");
        // 48 pixels an hour: 12 pixels a quarter.
        QTest::newRow("move two hours later") << "body" << 96 << 0 << at(11, 30) << at(13, 30) << 1;
        // 16 pixels is 20 minutes at 12 pixels a quarter; the change asks for 9:45, one quarter
        // later, not 9:50.
        QTest::newRow("move 20 minutes snaps to 15")
            << "body" << 16 << 0 << at(9, 45) << at(11, 45) << 1;
        // No vertical offset: the times stay and only the resource changes, from 1 to 2.
        QTest::newRow("drag to the next employee")
            << "body" << 0 << 1 << at(9, 30) << at(11, 30) << 2;
        // 48 pixels up is one hour earlier, and two columns right is resource 3; both change in
        // one drag.
        QTest::newRow("drag two columns and an hour earlier")
            << "body" << -48 << 2 << at(8, 30) << at(10, 30) << 3;
        // 24 pixels is half an hour: grabbing near the bottom moves the finish from 11:30 to 12:00
        // and leaves the start alone.
        QTest::newRow("resize changes only the finish")
            << "bottom" << 24 << 0 << at(9, 30) << at(12) << 1;
        // The same half hour upward from the top edge moves only the start, from 9:30 to 9:00.
        QTest::newRow("top edge changes only the start")
            << "top" << -24 << 0 << at(9) << at(11, 30) << 1;
    }
    void mouseAsksForTheChange()
    {
        QFETCH(QString, grip);
        QFETCH(int, dy);
        QFETCH(int, columns);
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, finish);
        QFETCH(int, resource);
        Fixture f;
        const EventKey key{10, 1};
        const QRect rect = f.view()->eventRect(key);
        QVERIFY(!rect.isEmpty());
        // The edge grips sit 2 pixels inside the rectangle so the press hits the event's top or
        // bottom band; "body" grips the centre.
        const QPoint from = grip == "top"      ? QPoint(rect.center().x(), rect.top() + 2)
                            : grip == "bottom" ? QPoint(rect.center().x(), rect.bottom() - 2)
                                               : rect.center();
        // The distance between the left edges of the first two columns is the column pitch, so any
        // gap between columns is included and a drag of N pitches lands in the same place N
        // columns over.
        const int columnWidth = f.view()->columnRect(1).left() - f.view()->columnRect(0).left();
        f.drag(from, QPoint(columns * columnWidth, dy));
        // Exactly one change per drag, however many mouse moves were sent during it.
        QCOMPARE(f.changes.size(), 1);
        const EventChange& change = f.changes.first();
        QCOMPARE(change.key, key);
        QCOMPARE(change.start, start);
        QCOMPARE(change.finish, finish);
        // The resource is optional in the change, yet every row expects it set, including drags
        // that stay in resource 1's column.
        QCOMPARE(change.resource, std::optional<int>(resource));
        // Dragging also leaves the dragged event selected.
        QCOMPARE(f.view()->selected(), std::optional<EventKey>(key));
    }

    // One event is clicked, nudged and double-clicked; only the double click produces a signal,
    // and it carries the job id.
    void clickSelectsAndAsksForNothing()
    {
        Fixture f;
        const QRect rect = f.view()->eventRect({11, 2});
        // {11, 2} sits in the second column, so this also checks that clicks there hit the right
        // event.
        QTest::mouseClick(f.port(), Qt::LeftButton, {}, rect.center());
        QVERIFY(f.changes.isEmpty());
        QCOMPARE(f.view()->selected(), (std::optional<EventKey>(EventKey{11, 2})));
        // A drag that ends where it began changes nothing either.
        f.drag(rect.center(), QPoint(0, 3));
        // 3 pixels is under 4 minutes at 12 pixels a quarter, too little to reach the next
        // quarter, so the drag asks for no change.
        QVERIFY(f.changes.isEmpty());
        QTest::mouseDClick(f.port(), Qt::LeftButton, {}, rect.center());
        // The id opened is 11, the job part of the key, not the resource.
        QCOMPARE(f.opened, QList<qint64>{11});
    }

    // One job with two employees: the same caption in two columns.
    void oneJobInTwoColumns()
    {
        Fixture f;
        const QRect first = f.view()->eventRect({11, 1});
        const QRect second = f.view()->eventRect({11, 2});
        QVERIFY(!first.isEmpty() && !second.isEmpty());
        // Equal tops show that both copies of the job sit in the same time slot.
        QCOMPARE(first.top(), second.top());
        // The column's centre y makes contains() test only whether the event's centre x falls
        // inside that column's span.
        QVERIFY(f.view()->columnRect(0).contains(first.center().x(),
                                                 f.view()->columnRect(0).center().y()));
        QVERIFY(f.view()->columnRect(1).contains(second.center().x(),
                                                 f.view()->columnRect(1).center().y()));
    }

    // Down walks one column's events in time order and stops at the last; Right moves to the event
    // in the next column and stops when that column is empty; Enter opens the selected job.
    void keyboardMovesTheSelectionAndEnterOpens()
    {
        Fixture f;
        // Key events reach the view only when it has focus.
        f.view()->setFocus();
        // Nothing is selected yet, so the first Down selects the earliest event, job 10.
        QTest::keyClick(f.view(), Qt::Key_Down);
        QCOMPARE(f.view()->selected(), (std::optional<EventKey>(EventKey{10, 1})));
        QTest::keyClick(f.view(), Qt::Key_Down);
        QCOMPARE(f.view()->selected(), (std::optional<EventKey>(EventKey{11, 1})));
        QTest::keyClick(f.view(), Qt::Key_Down); // stays on the last
        QCOMPARE(f.view()->selected(), (std::optional<EventKey>(EventKey{11, 1})));
        QTest::keyClick(f.view(), Qt::Key_Right);
        QCOMPARE(f.view()->selected(), (std::optional<EventKey>(EventKey{11, 2})));
        QTest::keyClick(f.view(), Qt::Key_Right); // the third column is empty
        QCOMPARE(f.view()->selected(), (std::optional<EventKey>(EventKey{11, 2})));
        // Left returns to {11, 1} in the first column, so Up then climbs to event 10 above it.
        QTest::keyClick(f.view(), Qt::Key_Left);
        QTest::keyClick(f.view(), Qt::Key_Up);
        QCOMPARE(f.view()->selected(), (std::optional<EventKey>(EventKey{10, 1})));
        QTest::keyClick(f.view(), Qt::Key_Return);
        QCOMPARE(f.opened, QList<qint64>{10});
        // Neither the arrow keys nor Enter ask for any change.
        QVERIFY(f.changes.isEmpty());
    }

    // 23 resources at ten a page give three pages: 1 to 10, 11 to 20, and 21 to 23.
    void pagesOfTenEmployees()
    {
        Fixture f;
        QList<Resource> people;
        for (int id = 1; id <= 23; ++id)
            people << Resource{id, QStringLiteral("Employee %1").arg(id)};
        // Only the resources are replaced; event 10 still belongs to resource 1, which is on the
        // first page.
        f.widget.model()->setResources(people);
        // The page controls are found by object name, so those names must not change.
        auto* label = f.widget.findChild<QLabel*>(QStringLiteral("lbl_Page"));
        auto* previous = f.widget.findChild<QToolButton*>(QStringLiteral("btn_Previous_Page"));
        auto* next = f.widget.findChild<QToolButton*>(QStringLiteral("btn_Next_Page"));
        QCOMPARE(label->text(), QStringLiteral("Employees 1 - 10 of 23"));
        // On the first page there is nothing before it, so Previous starts disabled.
        QVERIFY(!previous->isEnabled());
        // Two clicks go to the second and then the third, last, page.
        QTest::mouseClick(next, Qt::LeftButton);
        QTest::mouseClick(next, Qt::LeftButton);
        QCOMPARE(label->text(), QStringLiteral("Employees 21 - 23 of 23"));
        QVERIFY(!next->isEnabled());
        // Events of employees on other pages are not drawn.
        QVERIFY(f.view()->eventRect({10, 1}).isEmpty());
        // Previous goes back one page, to the second, not to the first.
        QTest::mouseClick(previous, Qt::LeftButton);
        QCOMPARE(label->text(), QStringLiteral("Employees 11 - 20 of 23"));
    }

    // The navigator shows four consecutive months starting with the shown day's month; picking a
    // date there moves the scheduler to it.
    void navigatorShowsFourMonthsAndPicksTheDay()
    {
        Fixture f;
        DateNavigator* navigator = f.widget.navigator();
        QCOMPARE(navigator->months().size(), size_t(4));
        // The first month is given as its first day, the month that holds the shown day.
        QCOMPARE(navigator->firstMonth(), QDate(2026, 12, 1));
        // The fourth month is three after the first and so falls past the year end: month 3 of the
        // following year.
        QCOMPARE(navigator->months()[3]->monthShown(), 3);
        QCOMPARE(navigator->months()[3]->yearShown(), 2027);
        // Emitting the second calendar's clicked signal picks that date; the model's first day
        // follows it.
        emit navigator->months()[1]->clicked(QDate(2027, 1, 5));
        QCOMPARE(f.widget.model()->firstDay(), QDate(2027, 1, 5));
        // Event 10 belongs to the old day, so no rectangle is drawn for it once the new day is
        // shown.
        QVERIFY(f.view()->eventRect({10, 1}).isEmpty());
        // The later-month button shifts the four months on by one, so the first month becomes the
        // one that was second.
        QTest::mouseClick(navigator->findChild<QToolButton*>(QStringLiteral("btn_Later_Month")),
                          Qt::LeftButton);
        QCOMPARE(navigator->firstMonth(), QDate(2027, 1, 1));
    }
};

// The GUI form of the test main, since these tests create and show widgets.
KESTRIN_TEST_MAIN(TestSchedulerView)
#include "tst_scheduler_view.moc"
