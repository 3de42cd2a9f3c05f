// Booking a job on the job card: leaving the booked time suggests a finish two hours
// later, and Save keeps the booked date and the reminder option bits.

#include "job_test_support.h"
#include "support/test_main.h"

#include "jobs/job_card_window.h"
#include "jobs/rules/job_record_rules.h"

#include <QAction>
#include <QApplication>
#include <QDateTimeEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

using namespace kestrin;
using namespace kestrin::test;

namespace {

// Finds a widget by object name. qFatal ends the whole run when the name is missing, so a renamed
// widget fails loudly instead of the test working through a null pointer.
template <typename T> T* child(QWidget& window, const char* name)
{
    T* found = window.findChild<T*>(QString::fromLatin1(name));
    if (!found)
        qFatal("no widget %s", name);
    return found;
}

// Job 1, stored with OPTIONS 2 (no reminder bit), its finish typed as 08:00.
void addJob(AppFixture& app)
{
    // Client, job type and job card are added and committed before the datasets are refreshed, so
    // the window's lists offer them.
    test::sql(app).execute(
        "INSERT INTO TBL_CLIENT (CLIENT_ID, NAME, SURNAME) VALUES (1, 'Ann', 'Adams')");
    test::sql(app).execute("EXECUTE PROCEDURE ADD_JOB_TYPE('Geyser')");
    test::sql(app).execute(
        "INSERT INTO TBL_JOB_CARD (JOB_CARD_ID, CLIENT_ID, INSURER_ID, JOB_TYPE, DOC_TYPE, "
        "INVOICE_NO, PAID, CANCELLED, COMPLETED, OPTIONS, ESTIMATED_TIME_FINISH) VALUES (1, "
        "1, 1, 'Geyser', 'Job Card', '1', 'No', 'No', 'No', 2, '2026-12-14 08:00')");
    // The generator is moved to 1, the highest job id inserted here.
    app.data.db_Kestrin.setGenerator(app.data.tr_Default, "GEN_JOB_CARD_ID", 1);
    app.data.commit();
    for (Dataset* dataset : {app.data.qry_Client, app.data.dt_Job_Type, app.data.qry_Job_Card})
        dataset->refresh();
}

} // namespace

class TestJobBooking : public QObject {
    Q_OBJECT
private slots:
    // Each row expects the booked time plus two hours. 23:00 rolls over to 01:00 the next day, and
    // an invalid booked time gives an invalid finish.
    void estimatedFinish_data()
    {
        QTest::addColumn<QDateTime>("booked");
        QTest::addColumn<QDateTime>("finish");
        const QDate day(2026, 12, 14);
        QTest::newRow("09:30") << QDateTime(day, QTime(9, 30)) << QDateTime(day, QTime(11, 30));
        QTest::newRow("23:00 ends the next day")
            << QDateTime(day, QTime(23, 0)) << QDateTime(day.addDays(1), QTime(1, 0));
        QTest::newRow("no booked time") << QDateTime() << QDateTime();
    }
    void estimatedFinish()
    {
        QFETCH(QDateTime, booked);
        QFETCH(QDateTime, finish);
        QCOMPARE(estimatedFinishFor(booked), finish);
    }

    // Through the window: the finish follows on leaving the field, replacing the typed one;
    // Save stores the booked date and OPTIONS by the reminder box.
    void bookingThroughTheJobCard_data()
    {
        // stored is BOOKED_TIME, ESTIMATED_TIME_FINISH, BOOKED_DATE and OPTIONS joined with '|'. A
        // reminder of 0 keeps the stored OPTIONS 2; an empty reminder or 15 changes it to 6.
        QTest::addColumn<QTime>("booked");
        QTest::addColumn<QString>("reminder");
        QTest::addColumn<QString>("stored");
        QTest::newRow("09:30, reminder 0 leaves OPTIONS")
            << QTime(9, 30) << "0"
            << "2026-12-14 09:30:00.0000|2026-12-14 11:30:00.0000|2026-12-14|2";
        QTest::newRow("23:00, empty reminder sets 6")
            << QTime(23, 0) << ""
            << "2026-12-14 23:00:00.0000|2026-12-15 01:00:00.0000|2026-12-14|6";
        QTest::newRow("reminder 15 sets 6")
            << QTime(23, 0) << "15"
            << "2026-12-14 23:00:00.0000|2026-12-15 01:00:00.0000|2026-12-14|6";
    }
    void bookingThroughTheJobCard()
    {
        QFETCH(QTime, booked);
        QFETCH(QString, reminder);
        QFETCH(QString, stored);
        AppFixture app;
        addJob(app);
        Tfrm_Job_Card w(app.context);
        w.resize(1280, 760);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QVERIFY(app.data.qry_Job_Card->locate("JOB_CARD_ID", 1));
        w.act_Edit->trigger();
        QCOMPARE(w.mode(), Tfrm_Job_Card::Mode::Edit);
        // The booking fields are looked up on the second tab, which is brought to the front first.
        w.tabs()->setCurrentIndex(1);

        auto* bookedEdit = child<QDateTimeEdit>(w, "BOOKED_TIME");
        auto* finishEdit = child<QDateTimeEdit>(w, "ESTIMATED_TIME_FINISH");
        auto* reminderBox = child<QSpinBox>(w, "REMINDER");
        // Focus goes into the field before the value is set, so moving the focus away afterwards
        // counts as leaving it.
        bookedEdit->setFocus();
        bookedEdit->setDateTime(QDateTime(QDate(2026, 12, 14), booked));
        // Leaving the field: the focus goes on to the reminder box.
        reminderBox->setFocus();
        QTRY_VERIFY(reminderBox->hasFocus());
        // 7200 seconds is two hours, and it replaces the 08:00 finish stored by addJob.
        QCOMPARE(finishEdit->dateTime(), QDateTime(QDate(2026, 12, 14), booked).addSecs(7200));
        // Cleared first, so the empty-reminder row saves with a blank box.
        reminderBox->clear();
        if (!reminder.isEmpty())
            QTest::keyClicks(reminderBox, reminder);
        QCOMPARE(reminderBox->text(), reminder);

        w.act_Save->trigger();
        QCOMPARE(app.messages.texts(), QStringList());
        QCOMPARE(w.mode(), Tfrm_Job_Card::Mode::Browse);
        // The comparison uses the text the database gives when timestamps and dates are joined
        // with ||.
        QCOMPARE(one(app, "SELECT BOOKED_TIME || '|' || ESTIMATED_TIME_FINISH || '|' || "
                          "BOOKED_DATE || '|' || OPTIONS FROM TBL_JOB_CARD WHERE JOB_CARD_ID = 1"),
                 stored);
    }

    // The suggestion is only for a job being edited.
    void browsingSuggestsNothing()
    {
        // No Edit is triggered, so the job stays in browse mode while editingFinished is emitted
        // by hand.
        AppFixture app;
        addJob(app);
        Tfrm_Job_Card w(app.context);
        w.show();
        QVERIFY(app.data.qry_Job_Card->locate("JOB_CARD_ID", 1));
        auto* bookedEdit = child<QDateTimeEdit>(w, "BOOKED_TIME");
        emit bookedEdit->editingFinished();
        QCOMPARE(app.data.dt_Job_Card->value("ESTIMATED_TIME_FINISH").toDateTime(),
                 QDateTime(QDate(2026, 12, 14), QTime(8, 0)));
    }
};

KESTRIN_TEST_MAIN(TestJobBooking)
#include "tst_job_booking.moc"
