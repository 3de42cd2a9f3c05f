#pragma once

// The calendar as an iCalendar file (RFC 5545) for the crew's phones: one event per job
// and employee, with a stable identity so that a new export updates the events an
// earlier one made instead of adding them again.

#include "calendar_booking.h"

#include <QByteArray>
#include <QDate>

#include <optional>

namespace kestrin {

struct AppContext;

// Which events go into the file: one employee's, and those starting within the days.
struct CalendarSelection {
    std::optional<int> employee;
    QDate from; // invalid: no lower bound
    QDate to;   // invalid: no upper bound; inclusive
};
QList<CalendarEntry> selectedEntries(const QList<CalendarEntry>& entries,
                                     const CalendarSelection& selection);

// A text value with backslashes, semicolons, commas and line breaks escaped.
QString icsEscaped(const QString& text);
// A content line folded after 75 octets (never inside a UTF-8 character), with CRLFs.
QByteArray icsFolded(const QByteArray& line);
// "job-12-employee-3@kestrin"
QString icsUid(const CalendarEntry& entry);

// The whole file. Times are written in UTC; stamp is the moment of the export. Events
// without a booked time are left out; one without a later finish lasts two hours.
QByteArray calendarIcs(const QList<CalendarEntry>& entries, const QDateTime& stamp);

// Writes the file; throws std::runtime_error with the reason when it cannot.
void writeCalendarIcs(const QString& fileName, const QList<CalendarEntry>& entries,
                      const QDateTime& stamp = QDateTime::currentDateTimeUtc());

// File - "Export Calendar...": the calendar's events into a file the user picks.
void exportCalendar(AppContext& context);

} // namespace kestrin
