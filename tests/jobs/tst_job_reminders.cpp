// Reminders under a clock the test sets: due at their minutes before the booked time,
// only for open jobs that ask for one; Snooze puts them off for every workstation,
// Dismiss keeps them quiet on this workstation after a restart.

#include "job_test_support.h"
#include "support/test_main.h"

#include "jobs/reminder_window.h"

#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

using namespace kestrin;
using namespace kestrin::test;

namespace {

// Every booking in addJobs falls on this date, so the times built with at() line up with the
// stored BOOKED_TIME values.
const QDate day(2026, 12, 14);

QDateTime at(int hour, int minute)
{
    return QDateTime(day, QTime(hour, minute));
}

// ReminderService reads its "now" from this clock. Each test assigns time and then calls check(),
// so the reminders change only at those calls.
struct TestClock : Clock {
    QDateTime time;
    QDateTime now() const override { return time; }
};

// Job 5 booked 09:30 with a reminder 15 minutes before; job 6 booked 10:00 asking for a
// reminder without minutes; job 7 without the reminder bit; job 8 completed.
void addJobs(AppFixture& app)
{
    test::sql(app).execute(
        "INSERT INTO TBL_CLIENT (CLIENT_ID, TITLE, SURNAME, ADDRESS, SUBURB, CITY) VALUES "
        "(1, 'Mr', 'Adams', '1 Main Rd', 'Rondebosch', 'Cape Town')");
    // Each string fills JOB_CARD_ID, JOB_TYPE, COMPLETED, REMINDER (minutes), OPTIONS and
    // BOOKED_TIME. Job 7 differs from job 5 only in OPTIONS, 2 instead of 6, and job 8 only in
    // COMPLETED.
    const char* const jobs[] = {
        "5, 'Geyser', 'No', 15, 6, '2026-12-14 09:30'",
        "6, 'Leak', 'No', NULL, 6, '2026-12-14 10:00'",
        "7, 'Drain', 'No', 15, 2, '2026-12-14 09:30'",
        "8, 'Tap', 'Yes', 15, 6, '2026-12-14 09:30'",
    };
    for (const char* job : jobs)
        test::sql(app).execute(
            QStringLiteral("INSERT INTO TBL_JOB_CARD (JOB_CARD_ID, JOB_TYPE, COMPLETED, "
                           "REMINDER, OPTIONS, BOOKED_TIME, CLIENT_ID, INSURER_ID, "
                           "CANCELLED) VALUES (%1, 1, 1, 'No')")
                .arg(QLatin1String(job)));
    // Committed, so the jobs survive the rollbackRetaining in snoozeAndDismiss; job 5 still shows
    // after it.
    app.data.commit();
}

// A hidden window counts as showing nothing. Each row becomes its cells joined by '|', the same
// form as job5 and job6.
QStringList shown(ReminderService& service)
{
    QStringList rows;
    if (!service.window()->isVisible())
        return rows;
    QTreeWidget* list = service.window()->lst_Reminders;
    for (int row = 0; row < list->topLevelItemCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < list->columnCount(); ++column)
            cells << list->topLevelItem(row)->text(column);
        rows << cells.join(u'|');
    }
    return rows;
}

// %1 is the due text, for example "In 15 minutes"; the other cells are the job label, the booked
// time and the client's address.
const QString job5 =
    QStringLiteral("5 - Mr Adams, Geyser|2026/12/14 09:30|%1|1 Main Rd, Rondebosch, Cape Town");
const QString job6 =
    QStringLiteral("6 - Mr Adams, Leak|2026/12/14 10:00|%1|1 Main Rd, Rondebosch, Cape Town");

} // namespace

class TestJobReminders : public QObject {
    Q_OBJECT
private slots:
    // Every row books at 09:30, and the due time is the later of the booking minus its minutes and
    // the snooze. 09:30 − 15 gives 09:15. No minutes falls back to 10, giving 09:20. A snooze at
    // 09:25 beats 09:15, while one at 08:00 is ignored.
    void dueTime_data()
    {
        QTest::addColumn<QVariant>("minutes");
        QTest::addColumn<QDateTime>("snoozed");
        QTest::addColumn<QDateTime>("due");
        QTest::newRow("15 minutes before") << QVariant(15) << QDateTime() << at(9, 15);
        QTest::newRow("no minutes: 10 before") << QVariant() << QDateTime() << at(9, 20);
        QTest::newRow("at the start") << QVariant(0) << QDateTime() << at(9, 30);
        QTest::newRow("snoozed past it") << QVariant(15) << at(9, 25) << at(9, 25);
        QTest::newRow("snooze of an earlier booking") << QVariant(15) << at(8, 0) << at(9, 15);
    }
    void dueTime()
    {
        QFETCH(QVariant, minutes);
        QFETCH(QDateTime, snoozed);
        QFETCH(QDateTime, due);
        QCOMPARE(reminderDue(at(9, 30), minutes, snoozed), due);
        // Without a booked time there is no due time, whatever the minutes or the snooze.
        QVERIFY(!reminderDue(QDateTime(), minutes, snoozed).isValid());
    }

    void firesAtItsTimeForOpenJobsThatAsk()
    {
        AppFixture app;
        addJobs(app);
        TestClock clock;
        ReminderService service(app.context, clock);
        // One minute before job 5's 09:15 due time nothing shows. Jobs 7 and 8 have the same
        // booking and minutes, yet they never appear.
        clock.time = at(9, 14);
        service.check();
        QCOMPARE(shown(service), QStringList());
        clock.time = at(9, 15);
        service.check();
        QCOMPARE(shown(service), QStringList{job5.arg("In 15 minutes")});
        // The window has this title and is not modal, so it does not block the rest of the
        // program.
        QCOMPARE(service.window()->windowTitle(), QStringLiteral("Reminders"));
        QVERIFY(!service.window()->isModal());
        // Past the booking the text counts up: 09:49 − 09:30 gives 19 minutes overdue.
        clock.time = at(9, 49);
        service.check();
        QCOMPARE(shown(service), QStringList{job5.arg("Overdue by 19 minutes")});
        // Job 6 becomes due at 10:00 − 10 = 09:50 and is listed after job 5.
        clock.time = at(9, 50);
        service.check();
        QCOMPARE(shown(service),
                 (QStringList{job5.arg("Overdue by 20 minutes"), job6.arg("In 10 minutes")}));
    }

    void snoozeAndDismiss()
    {
        AppFixture app;
        addJobs(app);
        TestClock clock;
        // The service is held by pointer so it can be replaced later to stand for a restart.
        auto service = std::make_unique<ReminderService>(app.context, clock);
        clock.time = at(9, 16);
        service->check();
        QCOMPARE(shown(*service).size(), 1);
        // A job card's line stored but not saved yet stays so.
        test::sql(app).execute(
            "INSERT INTO TBL_JOB_CARD_EMPLOYEE (JOB_CARD_EMPLOYEE_ID, JOB_CARD_ID, "
            "EMPLOYEE_ID) VALUES (9, 7, 1)");

        // Snoozed ten minutes: stored on the job, committed, quiet until then.
        service->window()->cbx_Snooze->setCurrentIndex(1);
        // Index 1 is the ten-minute choice, so snoozing at 09:16 stores 09:26 on job 5.
        QTest::mouseClick(service->window()->btn_Snooze, Qt::LeftButton);
        QCOMPARE(shown(*service), QStringList());
        // Dropping the default transaction's uncommitted work shows two things: the snooze was
        // committed, and the pending employee row was not committed along with it.
        app.data.tr_Default.rollbackRetaining();
        QCOMPARE(one(app, "SELECT REMINDER_DATE FROM TBL_JOB_CARD WHERE JOB_CARD_ID = 5"),
                 "2026/12/14 09:26:00");
        QCOMPARE(one(app, "SELECT COUNT(*) FROM TBL_JOB_CARD_EMPLOYEE"), "0");
        clock.time = at(9, 25);
        service->check();
        QCOMPARE(shown(*service), QStringList());
        clock.time = at(9, 26);
        service->check();
        // 09:30 − 09:26 leaves 4 minutes.
        QCOMPARE(shown(*service), QStringList{job5.arg("In 4 minutes")});

        // Dismissed: gone, and still gone after a restart of the program.
        QTest::mouseClick(service->window()->btn_Dismiss, Qt::LeftButton);
        QCOMPARE(shown(*service), QStringList());
        // A fresh service on the same data still keeps job 5 quiet at 09:29, although it is due by
        // then.
        service = std::make_unique<ReminderService>(app.context, clock);
        clock.time = at(9, 29);
        service->check();
        QCOMPARE(shown(*service), QStringList());
        // Job 6 comes at its own time; the selected one alone is dismissed.
        clock.time = at(9, 50);
        service->check();
        QCOMPARE(shown(*service), QStringList{job6.arg("In 10 minutes")});
        // Booked again, the job reminds again.
        test::sql(app).execute(
            "UPDATE TBL_JOB_CARD SET BOOKED_TIME = '2026-12-14 10:00', REMINDER_DATE = "
            "NULL WHERE JOB_CARD_ID = 5");
        // With REMINDER_DATE cleared and the booking moved to 10:00, job 5 is due at 09:50 and
        // shows again despite its earlier dismissal.
        service->check();
        QCOMPARE(shown(*service), (QStringList{job5.arg("In 10 minutes").replace("09:30", "10:00"),
                                               job6.arg("In 10 minutes")}));
        // Row 1 is job 6, because job 5 is listed first.
        service->window()->lst_Reminders->topLevelItem(1)->setSelected(true);
        QTest::mouseClick(service->window()->btn_Dismiss, Qt::LeftButton);
        QCOMPARE(shown(*service), QStringList{job5.arg("In 10 minutes").replace("09:30", "10:00")});
    }
};

KESTRIN_TEST_MAIN(TestJobReminders)
#include "tst_job_reminders.moc"
