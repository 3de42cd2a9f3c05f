/*
 * Finds the open jobs whose reminders are due, keeps this workstation's dismissals in its
 * settings, and postpones reminders on the job row. dueReminders reads the candidate jobs, works
 * out each due time with reminderDue, and keeps only those already due and not dismissed for that
 * exact due time. snoozeReminder writes REMINDER_DATE, which reminderDue reads on the next look;
 * the due time moves, so an earlier dismissal no longer matches.
 */
#include "job_reminders.h"

#include "data/data_access.h"
#include "data/data_query.h"
#include "data/workstation_settings.h"
#include "database/transaction.h"

#include <QSettings>

#include <memory>

namespace kestrin {

namespace {

// One value per job, so dismissing the same job again replaces the due time stored before.
QString dismissalKey(qint64 jobId)
{
    return QStringLiteral("Reminders/Dismissed/%1").arg(jobId);
}

} // namespace

QDateTime reminderDue(const QDateTime& booked, const QVariant& minutesBefore,
                      const QDateTime& snoozedUntil)
{
    // An invalid result tells dueReminders to skip the job.
    if (!booked.isValid())
        return {};
    // A null REMINDER falls back to defaultReminderMinutes; a value toInt cannot read gives 0,
    // making the reminder due at the booked time itself.
    const int minutes = minutesBefore.isNull() ? defaultReminderMinutes : minutesBefore.toInt();
    // Example: booked 14:00 with 10 minutes gives 13:50.
    const QDateTime due = booked.addSecs(-qint64(minutes) * 60);
    // A snooze counts only when it is later than the computed time: with 13:50 due, a snooze to
    // 13:55 gives 13:55, while one to 13:45 leaves 13:50.
    return snoozedUntil.isValid() && snoozedUntil > due ? snoozedUntil : due;
}

bool ReminderDismissals::isDismissed(qint64 jobId, const QDateTime& due) const
{
    const std::unique_ptr<QSettings> settings(newKestrinSettings());
    // Only the very due time that was dismissed matches, compared as ISO text.
    return settings->value(dismissalKey(jobId)).toString() == due.toString(Qt::ISODate);
}

void ReminderDismissals::dismiss(qint64 jobId, const QDateTime& due)
{
    const std::unique_ptr<QSettings> settings(newKestrinSettings());
    settings->setValue(dismissalKey(jobId), due.toString(Qt::ISODate));
}

QList<DueReminder> dueReminders(DataAccess& data, const QDateTime& now,
                                const ReminderDismissals& dismissals)
{
    // Only jobs not completed, not cancelled, with option bit 4 set (the value of
    // reminderOptionBit; a null OPTIONS counts as 0) and booked no earlier than a day ago. The
    // ORDER BY gives the earliest-start-first order the window lists.
    const db::Rows jobs = queryIn(data).rows(
        QStringLiteral(
            "SELECT J.JOB_CARD_ID,\n"
            "  J.JOB_CARD_ID || ' - ' || COALESCE(C.TITLE || ' ', '') || COALESCE(C.SURNAME, '') "
            "|| ', ' || COALESCE(J.JOB_TYPE, '') AS CAPTION,\n"
            "  C.ADDRESS || ', ' || C.SUBURB || ', ' || C.CITY AS FULL_ADDRESS,\n"
            "  J.BOOKED_TIME, J.REMINDER, J.REMINDER_DATE\n"
            "FROM TBL_JOB_CARD J\n"
            "LEFT JOIN TBL_CLIENT C ON (J.CLIENT_ID = C.CLIENT_ID)\n"
            "WHERE J.COMPLETED = 'No' AND J.CANCELLED = 'No'\n"
            "  AND BIN_AND(COALESCE(J.OPTIONS, 0), 4) = 4\n"
            "  AND J.BOOKED_TIME >= :SINCE\n"
            "ORDER BY J.BOOKED_TIME, J.JOB_CARD_ID"),
        {{QStringLiteral("SINCE"), now.addDays(-1)}});
    QList<DueReminder> due;
    for (const db::Row& job : jobs) {
        // Columns are read by position in SELECT order; due is filled below from the start and the
        // two reminder columns.
        DueReminder reminder{job.value(0).toLongLong(),
                             job.value(1).toString(),
                             job.value(2).toString(),
                             job.value(3).toDateTime(),
                             {}};
        reminder.due = reminderDue(reminder.start, job.value(4), job.value(5).toDateTime());
        // Settings are read only for reminders already due.
        if (reminder.due.isValid() && reminder.due <= now &&
            !dismissals.isDismissed(reminder.jobId, reminder.due))
            due.append(reminder);
    }
    return due;
}

void snoozeReminder(DataAccess& data, qint64 jobId, const QDateTime& until)
{
    // A transaction of its own: a reminder pops up over whatever the user is doing, and
    // committing the shared transaction here would make a job card's unsaved lines
    // permanent behind the user's back.
    db::Transaction own(data.db_Kestrin);
    own.start();
    // The new time is stored on the job row, so every workstation's next check computes the later
    // due time from it.
    db::Query(data.db_Kestrin, own)
        .execute(QStringLiteral("UPDATE TBL_JOB_CARD SET REMINDER_DATE = :UNTIL "
                                "WHERE JOB_CARD_ID = :JOB_CARD_ID"),
                 {{QStringLiteral("UNTIL"), until}, {QStringLiteral("JOB_CARD_ID"), jobId}});
    own.commit();
}

} // namespace kestrin
