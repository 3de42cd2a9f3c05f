#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

namespace kestrin {

class DataAccess;

// The calendar's option bit that asks for a reminder.
constexpr int reminderOptionBit = 4;
// Minutes before the start when the job asks for a reminder without saying how early.
constexpr int defaultReminderMinutes = 10;

// When a job's reminder is due: its minutes before the booked time, or later when it was
// snoozed (REMINDER_DATE). Invalid without a booked time.
QDateTime reminderDue(const QDateTime& booked, const QVariant& minutesBefore,
                      const QDateTime& snoozedUntil);

struct DueReminder {
    qint64 jobId = 0;
    QString caption;
    QString location;
    QDateTime start;
    QDateTime due;
    friend bool operator==(const DueReminder&, const DueReminder&) = default;
};

// The reminders this workstation has dismissed, kept with its settings so that a
// dismissed reminder stays quiet after a restart. Kept by job and due time: a job booked
// again, or snoozed on another workstation, reminds again.
class ReminderDismissals {
public:
    bool isDismissed(qint64 jobId, const QDateTime& due) const;
    void dismiss(qint64 jobId, const QDateTime& due);
};

// The open jobs that ask for a reminder, booked no earlier than a day before now, whose
// reminder is due by now and not dismissed here; earliest start first.
QList<DueReminder> dueReminders(DataAccess& data, const QDateTime& now,
                                const ReminderDismissals& dismissals);

// Puts a job's reminder off until the given time for every workstation, committed at once
// on its own, leaving the shared transaction's work as it is.
void snoozeReminder(DataAccess& data, qint64 jobId, const QDateTime& until);

} // namespace kestrin
