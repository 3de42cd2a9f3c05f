// The calendar window over a real database: jobs shown once per crew member, changes made
// with the mouse stored on the job by its number and committed at once, changes of other
// workstations winning, and the calendar reading what is booked now.

#include "job_test_support.h"
#include "jobs/calendar_window.h"
#include "jobs/job_card_window.h"
#include "jobs/job_windows_registration.h"
#include "shell/main_window.h"
#include "support/test_main.h"

#include "scheduler/scheduler_day_view.h"
#include "scheduler/scheduler_widget.h"

#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace kestrin;
using namespace kestrin::test;
using scheduler::EventKey;

namespace {

// The day every booking in addBookings falls on; the fixture opens the calendar on it and the
// tests build their expected times from it.
const QDate day(2026, 12, 14);

// Anna (11), Ben (12) and Cindy (13), then the creation script's 'Unallocated'; job 5 for Mr Adams
// booked 09:30 to 11:30 with Anna and Ben; job 6 booked 13:00 to 14:00 with Cindy.
void addBookings(AppFixture& app)
{
    // The statements run in this order so the employees and the client exist before the job cards
    // and crew rows that refer to them. Job 5 alone carries REMINDER 15 and OPTIONS 6, which
    // mouseChangesAreStoredAtOnce reads back to show that a drag leaves those columns alone.
    for (const char* sql :
         {"INSERT INTO TBL_EMPLOYEE (EMPLOYEE_ID, NAME, SURNAME, COMMISSION) VALUES (11, 'Anna', "
          "'Bell', 10)",
          "INSERT INTO TBL_EMPLOYEE (EMPLOYEE_ID, NAME, SURNAME, COMMISSION) VALUES (12, 'Ben', "
          "'Carr', 5)",
          "INSERT INTO TBL_EMPLOYEE (EMPLOYEE_ID, NAME, SURNAME, COMMISSION) VALUES (13, 'Cindy', "
          "'Dube', 20)",
          "INSERT INTO TBL_CLIENT (CLIENT_ID, TITLE, SURNAME, ADDRESS, SUBURB, CITY) VALUES "
          "(1, 'Mr', 'Adams', '1 Main Rd', 'Rondebosch', 'Cape Town')",
          "INSERT INTO TBL_JOB_CARD (JOB_CARD_ID, CLIENT_ID, INSURER_ID, JOB_TYPE, DOC_TYPE, "
          "INVOICE_NO, COMPLETED, CANCELLED, BOOKED_TIME, BOOKED_DATE, ESTIMATED_TIME_FINISH, "
          "REMINDER, OPTIONS) VALUES (5, 1, 1, 'Geyser', 'Job Card', '5', 'No', 'No', "
          "'2026-12-14 09:30', '2026-12-14', '2026-12-14 11:30', 15, 6)",
          "INSERT INTO TBL_JOB_CARD (JOB_CARD_ID, CLIENT_ID, INSURER_ID, JOB_TYPE, DOC_TYPE, "
          "INVOICE_NO, COMPLETED, CANCELLED, BOOKED_TIME, BOOKED_DATE, ESTIMATED_TIME_FINISH) "
          "VALUES (6, 1, 1, 'Leak', 'Job Card', '6', 'No', 'No', '2026-12-14 13:00', "
          "'2026-12-14', '2026-12-14 14:00')",
          "INSERT INTO TBL_JOB_CARD_EMPLOYEE (JOB_CARD_EMPLOYEE_ID, JOB_CARD_ID, EMPLOYEE_ID) "
          "VALUES (1, 5, 11)",
          "INSERT INTO TBL_JOB_CARD_EMPLOYEE (JOB_CARD_EMPLOYEE_ID, JOB_CARD_ID, EMPLOYEE_ID) "
          "VALUES (2, 5, 12)",
          "INSERT INTO TBL_JOB_CARD_EMPLOYEE (JOB_CARD_EMPLOYEE_ID, JOB_CARD_ID, EMPLOYEE_ID) "
          "VALUES (3, 6, 13)"})
        test::sql(app).execute(QString::fromLatin1(sql));
    // Committed, so a second connection and the window's own reads see the bookings, and so the
    // rollbackRetaining in CalendarFixture::committed cannot take them away again.
    app.data.commit();
}

// Another workstation on the same database.
struct OtherWorkstation {
    // A DataAccess of its own, with its own transactions, so its uncommitted changes stay hidden
    // from the fixture's connection and can hold locks against it.
    DataAccess data;
    // Connects with the fixture's parameters, so both connections reach the same database; the
    // destructor shuts the connection down when the test scope ends.
    explicit OtherWorkstation(const db::ConnectionParams& params) { data.connectTo(params); }
    ~OtherWorkstation() { data.shutdown(); }
};

// Opens the calendar on the seeded bookings and gives the tests pixel positions, mouse drags and
// committed values to check against. The bookings are added before the window is built, so its
// first reading already holds them.
struct CalendarFixture {
    AppFixture app;
    std::unique_ptr<Tfrm_Calendar> window;

    CalendarFixture()
    {
        addBookings(app);
        window = std::make_unique<Tfrm_Calendar>(app.context);
        // A fixed size keeps the column widths and pixel offsets the same on every run; the drags
        // are built from that geometry.
        window->resize(1100, 800);
        window->scheduler()->showDate(day);
        window->show();
        // Scrolls to 8 * 60 = 480 minutes, 08:00, ahead of the first booking at 09:30.
        view()->scrollToMinutes(8 * 60);
    }
    scheduler::SchedulerDayView* view() const { return window->scheduler()->dayView(); }
    // The event of one job in one employee's column; an empty rectangle means that pair is not
    // shown, and the tests rely on that.
    QRect rect(qint64 job, int employee) const
    {
        return view()->eventRect(EventKey{job, employee});
    }
    // The step from column 0 to column 1, so n times this value moves a drag n columns across. For
    // example, columns = 2 from Anna lands in Cindy's column.
    int columnWidth() const { return view()->columnRect(1).left() - view()->columnRect(0).left(); }
    // Presses, moves in four quarter steps and releases, all on the viewport. With by = (0, 96)
    // the moves go to +24, +48, +72 and +96, and the release is at +96.
    void drag(QPoint from, QPoint by)
    {
        QWidget* port = view()->viewport();
        QTest::mousePress(port, Qt::LeftButton, {}, from);
        for (int step = 1; step <= 4; ++step)
            QTest::mouseMove(port, from + by * step / 4);
        QTest::mouseRelease(port, Qt::LeftButton, {}, from + by);
    }
    // What is committed: whatever was not is taken back first.
    QString committed(const QString& sql)
    {
        app.data.tr_Default.rollbackRetaining();
        return one(app, sql);
    }
    // column is pasted into the SELECT list as it stands, so an expression that joins several
    // columns works as well.
    QString job5(const char* column)
    {
        return committed(QStringLiteral("SELECT %1 FROM TBL_JOB_CARD WHERE JOB_CARD_ID = 5")
                             .arg(QLatin1String(column)));
    }
    // Sorted crew ids joined with commas, such as "11,12". It has no rollback of its own; the
    // tests call it after job5, which has already taken back anything uncommitted.
    QString crew5()
    {
        return app
            .column("SELECT EMPLOYEE_ID FROM TBL_JOB_CARD_EMPLOYEE WHERE JOB_CARD_ID = 5 "
                    "ORDER BY EMPLOYEE_ID")
            .join(u',');
    }
};

} // namespace

class TestCalendarWindow : public QObject {
    Q_OBJECT
private slots:
    // Job 5 must appear once for Anna and once for Ben, side by side at the same height, and
    // Cindy's job 6 must sit further right.
    void showsEachCrewMemberInTheirColumn()
    {
        CalendarFixture f;
        QCOMPARE(f.window->windowTitle(), QStringLiteral("Calendar"));
        QCOMPARE(f.window->scheduler()->toolTip(),
                 QStringLiteral("Shows jobs scheduled by employee - any changes made here will "
                                "update the job card"));
        const QRect anna = f.rect(5, 11), ben = f.rect(5, 12), cindy = f.rect(6, 13);
        QVERIFY(!anna.isEmpty() && !ben.isEmpty() && !cindy.isEmpty());
        QCOMPARE(anna.top(), ben.top());
        QVERIFY(anna.left() < ben.left() && ben.left() < cindy.left());
        QStringList captions;
        // Picks out only job 5's events; the expected list of two identical texts shows there is
        // exactly one event per crew member, each with the same caption and address.
        for (const auto& event : f.window->scheduler()->model()->events())
            if (event.key.item == 5)
                captions << event.caption + u'|' + event.location;
        QCOMPARE(captions, QStringList(2, "5 - Mr Adams, Geyser|1 Main Rd, Rondebosch, Cape Town"));
        const auto columns = f.window->scheduler()->model()->columns();
        // Four columns: the three seeded employees plus the creation script's Unallocated.
        QCOMPARE(columns.size(), size_t(4));
        QCOMPARE(columns[0].title, QStringLiteral("Anna Bell"));
    }

    // dy is in pixels, at 48 per hour. 96 moves the booking 09:30 to 11:30 and its finish 11:30 to
    // 13:30. 24 on the bottom grip adds 30 minutes to the finish only, giving 12:00. Two columns
    // across moves Anna's crew row to Cindy, so the crew becomes "12,13".
    void mouseChangesAreStoredAtOnce_data()
    {
        QTest::addColumn<QString>("grip");
        QTest::addColumn<int>("dy");
        QTest::addColumn<int>("columns");
        QTest::addColumn<QString>("booked");
        QTest::addColumn<QString>("finish");
        QTest::addColumn<QString>("employee");
        QTest::addColumn<QString>("crew");
        QTest::newRow("moved two hours later") << "body" << 96 << 0 << "2026/12/14 11:30:00"
                                               << "2026/12/14 13:30:00"
                                               << "11"
                                               << "11,12";
        QTest::newRow("resize changes only the finish")
            << "bottom" << 24 << 0 << "2026/12/14 09:30:00"
            << "2026/12/14 12:00:00"
            << "11"
            << "11,12";
        QTest::newRow("dragged to Cindy moves Anna's crew row")
            << "body" << 0 << 2 << "2026/12/14 09:30:00"
            << "2026/12/14 11:30:00"
            << "13"
            << "12,13";
    }
    // Each drag starts on Anna's event of job 5. The checks then cover what is committed on the
    // job and its crew, and, after a reload, which column shows the event.
    void mouseChangesAreStoredAtOnce()
    {
        QFETCH(QString, grip);
        QFETCH(int, dy);
        QFETCH(int, columns);
        QFETCH(QString, booked);
        QFETCH(QString, finish);
        QFETCH(QString, employee);
        QFETCH(QString, crew);
        CalendarFixture f;
        const QRect anna = f.rect(5, 11);
        // Two pixels above the bottom edge lies inside the event near its lower border; every
        // other grip takes the centre, which moves the whole event.
        const QPoint from =
            grip == "bottom" ? QPoint(anna.center().x(), anna.bottom() - 2) : anna.center();
        f.drag(from, QPoint(columns * f.columnWidth(), dy));
        // An empty list means the drag was accepted without any message box.
        QCOMPARE(f.app.messages.texts(), QStringList());
        QCOMPARE(f.job5("BOOKED_TIME"), booked);
        QCOMPARE(f.job5("BOOKED_DATE"), QStringLiteral("2026/12/14"));
        QCOMPARE(f.job5("ESTIMATED_TIME_FINISH"), finish);
        // The inserts left the job's own EMPLOYEE_ID unset; after the drag it holds the employee
        // of the column the event ended in.
        QCOMPARE(f.job5("EMPLOYEE_ID"), employee);
        QCOMPARE(f.crew5(), crew);
        // What the job card keeps is left alone.
        QCOMPARE(f.job5("REMINDER || '/' || OPTIONS || '/' || DOC_TYPE"),
                 QStringLiteral("15/6/Job Card"));
        // Read again, the event is where it was put.
        f.window->reload();
        // After the reload the event must be in the target column. When it moved off Anna, her
        // column must no longer show job 5.
        const int to = employee.toInt();
        QVERIFY(!f.rect(5, to).isEmpty());
        if (to != 11)
            QVERIFY(f.rect(5, 11).isEmpty());
    }

    // The Labour line is worth 1 * 1000 with no discount. Cindy's rate in TBL_EMPLOYEE is 20, so
    // her crew row must earn 1000 * 20 / 100 = 200.00. The 100 stored before the drag is Anna's 10
    // percent of the same 1000.
    void movedCrewRowEarnsTheNewRate()
    {
        CalendarFixture f;
        test::sql(f.app).execute(
            "INSERT INTO TBL_INVENTORY (INVENTORY_ID, STOCK_CODE, DESCRIPTION) VALUES (1, "
            "'L1', 'Labour')");
        test::sql(f.app).execute(
            "INSERT INTO TBL_INV_TRANS (INV_TRANS_ID, INVENTORY_ID, JOB_CARD_ID, QUANTITY, "
            "SELLING_PRICE, ITEM_DISCOUNT) VALUES (1, 1, 5, 1, 1000, 0)");
        test::sql(f.app).execute(
            "UPDATE TBL_JOB_CARD_EMPLOYEE SET COMMISSION = 100 WHERE JOB_CARD_EMPLOYEE_ID = 1");
        // Committed before the drag, so the window works from these rows and the rollback in
        // committed() cannot remove them.
        f.app.data.commit();
        f.drag(f.rect(5, 11).center(), QPoint(2 * f.columnWidth(), 0));
        QCOMPARE(f.committed("SELECT EMPLOYEE_ID || ':' || COMMISSION FROM TBL_JOB_CARD_EMPLOYEE "
                             "WHERE JOB_CARD_EMPLOYEE_ID = 1"),
                 QStringLiteral("13:200.00"));
    }

    // One column right is Ben, who is already on job 5, and 48 px is one hour. The move is refused
    // as a whole: the time, the crew and Anna's event all stay as they were.
    void droppedOnSomeoneAlreadyOnTheJob()
    {
        CalendarFixture f;
        f.drag(f.rect(5, 11).center(), QPoint(f.columnWidth(), 48));
        QCOMPARE(f.app.messages.texts(), QStringList{"Ben Carr is already working on this job"});
        QCOMPARE(f.job5("BOOKED_TIME"), QStringLiteral("2026/12/14 09:30:00"));
        QCOMPARE(f.crew5(), QStringLiteral("11,12"));
        QVERIFY(!f.rect(5, 11).isEmpty());
    }

    // The other workstation's committed change wins; a change it holds uncommitted locks.
    void otherWorkstations_data()
    {
        // otherCommits chooses between a change that is already stored elsewhere and one still
        // held open. message is the box expected after the two-hour drag, empty for none; booked
        // and docType are what must be stored afterwards.
        QTest::addColumn<QString>("otherSql");
        QTest::addColumn<bool>("otherCommits");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("booked");
        QTest::addColumn<QString>("docType");
        QTest::newRow("booking changed elsewhere")
            << "UPDATE TBL_JOB_CARD SET BOOKED_TIME = '2026-12-14 15:00', ESTIMATED_TIME_FINISH "
               "= '2026-12-14 16:00' WHERE JOB_CARD_ID = 5"
            << true << calendarChangedElsewhereText << "2026/12/14 15:00:00"
            << "Job Card";
        QTest::newRow("completed elsewhere")
            << "UPDATE TBL_JOB_CARD SET COMPLETED = 'Yes' WHERE JOB_CARD_ID = 5" << true
            << calendarChangedElsewhereText << "2026/12/14 09:30:00"
            << "Job Card";
        // A change only to DOC_TYPE and INVOICE_NO does not block the drag: the booking moves to
        // 11:30 while the other workstation's Invoice stays stored.
        QTest::newRow("conversion elsewhere is kept")
            << "UPDATE TBL_JOB_CARD SET DOC_TYPE = 'Invoice', INVOICE_NO = 'INV7' WHERE "
               "JOB_CARD_ID = 5"
            << true << QString() << "2026/12/14 11:30:00"
            << "Invoice";
        QTest::newRow("being changed elsewhere")
            << "UPDATE TBL_JOB_CARD SET NOTES = 'x' WHERE JOB_CARD_ID = 5" << false
            << calendarLockedText << "2026/12/14 09:30:00"
            << "Job Card";
    }
    void otherWorkstations()
    {
        QFETCH(QString, otherSql);
        QFETCH(bool, otherCommits);
        QFETCH(QString, message);
        QFETCH(QString, booked);
        QFETCH(QString, docType);
        CalendarFixture f;
        // The second connection is created after the window has read the bookings, so its change
        // comes after the calendar's reading.
        OtherWorkstation other(f.app.database.params());
        // Runs in the other workstation's transaction, which stays open unless the row commits it.
        test::sql(other.data).execute(otherSql);
        if (otherCommits)
            other.data.commit();
        f.drag(f.rect(5, 11).center(), QPoint(0, 96));
        QCOMPARE(f.app.messages.texts(), message.isEmpty() ? QStringList() : QStringList{message});
        // The held change is taken back, so it is never stored; the checks that follow read only
        // what is committed.
        if (!otherCommits)
            other.data.tr_Default.rollbackRetaining();
        QCOMPARE(f.job5("BOOKED_TIME"), booked);
        QCOMPARE(f.job5("DOC_TYPE"), docType);
        // The event shows where the job is stored; a completed job is gone.
        const QTime at = QDateTime::fromString(booked, "yyyy/MM/dd HH:mm:ss").time();
        const QRect shown = f.rect(5, 11);
        // Completed elsewhere: the job must have left the calendar rather than been moved.
        if (otherSql.contains("COMPLETED"))
            QVERIFY(shown.isEmpty());
        else
            QCOMPARE(shown.top(),
                     f.view()->timeScale().top + (at.hour() * 60 + at.minute()) * 48 / 60);
    }

    // View Calendar embeds the window; Enter on an event opens the job card on its job.
    void openedFromTheMainWindowAndOpensTheJob()
    {
        // A fresh fixture without CalendarFixture, because here the main window builds and embeds
        // the calendar itself after the job windows are registered and an Admin login is applied.
        AppFixture app;
        addBookings(app);
        Tfrm_Main main(app.context);
        registerJobWindows(main);
        main.applyLogin(QStringLiteral("Admin"));
        main.show();
        main.action(QStringLiteral("act_Calendar"))->trigger();
        auto* calendar = qobject_cast<Tfrm_Calendar*>(main.embeddedWindow());
        QVERIFY(calendar);
        QCOMPARE(main.windowTitle(), QStringLiteral("Kestrin - Calendar"));
        calendar->scheduler()->showDate(day);
        scheduler::SchedulerDayView* view = calendar->scheduler()->dayView();
        // Selects Cindy's job 6 by its key and gives the view focus, so the Return key goes to
        // that event.
        view->select(EventKey{6, 13});
        view->setFocus();
        QTest::keyClick(view, Qt::Key_Return);
        // Polls while processing events, since the job card takes the calendar's place as the
        // embedded window.
        QTRY_VERIFY(qobject_cast<Tfrm_Job_Card*>(main.embeddedWindow()));
        auto* card = qobject_cast<Tfrm_Job_Card*>(main.embeddedWindow());
        // The job card's dataset is positioned on job 6, and its Pre Job tab is in front.
        QCOMPARE(app.data.dt_Job_Card->value("JOB_CARD_ID").toInt(), 6);
        QCOMPARE(card->tabs()->tabText(card->tabs()->currentIndex()), QStringLiteral("Pre Job"));
    }

    // A New on the job card closes the calendar's rows; a cancelled New opens them again.
    void cancelledNewReopensTheCalendar()
    {
        // Only a job card is opened here; the calendar dataset still belongs to the shared data,
        // so its state can be checked directly.
        AppFixture app;
        addBookings(app);
        Tfrm_Job_Card card(app.context);
        card.show();
        card.Act_New->trigger();
        QVERIFY(!app.data.dt_Calendar->isActive());
        card.act_Cancel->trigger();
        QVERIFY(app.data.dt_Calendar->isActive());
        // Three rows, one for each crew booking: job 5 with Anna, job 5 with Ben, job 6 with
        // Cindy.
        QCOMPARE(app.data.dt_Calendar->recordCount(), 3);
    }

    void showsWhatIsBookedNow()
    {
        CalendarFixture f;
        // Completing a job takes it out at the next reading.
        test::sql(f.app).execute("UPDATE TBL_JOB_CARD SET COMPLETED = 'Yes' WHERE JOB_CARD_ID = 6");
        f.app.data.commit();
        // Committing alone does not change the picture; the window still shows job 6 until it
        // reads again.
        QVERIFY(!f.rect(6, 13).isEmpty());
        f.window->hide();
        // Showing the window again makes it read again, and the completed job 6 drops out.
        f.window->show();
        QVERIFY(f.rect(6, 13).isEmpty());
        // A booking another workstation makes appears with the minute's reading.
        auto* timer = f.window->findChild<QTimer*>();
        QVERIFY(timer && timer->isActive());
        QCOMPARE(timer->interval(), Tfrm_Calendar::refreshMilliseconds);
        OtherWorkstation other(f.app.database.params());
        test::sql(other.data)
            .execute("UPDATE TBL_JOB_CARD SET COMPLETED = 'No' WHERE JOB_CARD_ID = 6");
        other.data.commit();
        // Shortened to 10 ms and restarted, so the next reading comes well within the QTRY timeout
        // rather than after the full interval.
        timer->setInterval(10);
        timer->start();
        QTRY_VERIFY(!f.rect(6, 13).isEmpty());
        f.window->hide();
        // Hiding the window stops the timer, so a hidden calendar does not keep reading.
        QVERIFY(!timer->isActive());
    }
};

KESTRIN_TEST_MAIN(TestCalendarWindow)
#include "tst_calendar_window.moc"
