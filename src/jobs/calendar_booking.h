#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

#include <stdexcept>

namespace kestrin {

class DataAccess;

// One event of the calendar as dt_Calendar lists it: a job once per assigned employee.
struct CalendarEntry {
    qint64 jobId = 0;
    QVariant employeeId;
    QDateTime start;  // BOOKED_TIME
    QDateTime finish; // ESTIMATED_TIME_FINISH
    QString caption;
    QString location;
    QVariant reminder; // minutes before the start
    int options = 0;   // the calendar's option bits; 4 asks for a reminder
};

// The events dt_Calendar holds now, in its order.
QList<CalendarEntry> calendarEntries(DataAccess& data);

// A change the user made in the calendar: the event as it was read, and where it went.
struct CalendarChange {
    qint64 jobId = 0;
    int fromEmployee = 0;
    int toEmployee = 0;
    QDateTime oldStart;
    QDateTime oldFinish;
    QDateTime start;
    QDateTime finish;
};

// Texts of the refusals.
inline const QString calendarChangedElsewhereText =
    QStringLiteral("This job was changed, completed or cancelled on another workstation since the "
                   "calendar was read.  The calendar now shows the job as it is stored");
inline const QString calendarLockedText = QStringLiteral(
    "This job is being changed on another workstation.  Please try again once that change "
    "has been saved");
inline const QString calendarAlreadyAssignedText =
    QStringLiteral("%1 is already working on this job");

class CalendarChangeRefused : public std::runtime_error {
public:
    explicit CalendarChangeRefused(const QString& text)
        : std::runtime_error(text.toStdString()), m_text(text)
    {
    }
    QString text() const { return m_text; }

private:
    QString m_text;
};

// Stores a calendar change on the job and commits it at once, as one unit: the booking
// columns (booked time and date, estimated finish; a snoozed reminder starts afresh) and
// the recorded employee, written by the job's number alone, so nothing else the
// calendar's row holds can undo another workstation's change of the job. A drop in
// another employee's column moves that crew row to the employee. Refused, with nothing
// stored, when another workstation has changed the booking, completed or cancelled the
// job, or moved the crew row since the calendar read it, when it is changing the job
// now, or when the employee dropped on already works on the job.
void storeCalendarChange(DataAccess& data, const CalendarChange& change);

} // namespace kestrin
