/*
 * Builds and writes an iCalendar file from calendar entries. exportCalendar asks for a file name,
 * reopens dt_Calendar, and reads its entries. It hands them to writeCalendarIcs, which builds the
 * text with calendarIcs and saves it through QSaveFile. Every line passes through add, so each is
 * folded by icsFolded and ends in CRLF, and text values are escaped by icsEscaped first.
 * selectedEntries narrows a list of entries by employee and by start day.
 */
#include "calendar_ics.h"

#include "job_reminders.h"
#include "rules/job_record_rules.h"

#include "data/data_access.h"
#include "platform/desktop_services.h"
#include "platform/message_service.h"
#include "shell/app_context.h"

#include <QFile>
#include <QSaveFile>

#include <stdexcept>

namespace kestrin {

namespace {

QString utc(const QDateTime& moment)
{
    // Example: a start of 09:00 in a zone two hours ahead of UTC is written with time 070000 and a
    // trailing Z.
    return moment.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
}

void add(QByteArray& file, const QString& line)
{
    file += icsFolded(line.toUtf8());
}

} // namespace

QList<CalendarEntry> selectedEntries(const QList<CalendarEntry>& entries,
                                     const CalendarSelection& selection)
{
    QList<CalendarEntry> result;
    for (const CalendarEntry& entry : entries) {
        // When an employee is chosen, an entry with no employee is left out.
        if (selection.employee &&
            (entry.employeeId.isNull() || entry.employeeId.toInt() != *selection.employee))
            continue;
        const QDate day = entry.start.date();
        // An entry without a valid start day passes only when neither bound is set.
        if ((selection.from.isValid() && (!day.isValid() || day < selection.from)) ||
            (selection.to.isValid() && (!day.isValid() || day > selection.to)))
            continue;
        result << entry;
    }
    return result;
}

QString icsEscaped(const QString& text)
{
    QString escaped;
    QString plain = text;
    // CRLF pairs are reduced first, so one Windows line break becomes one escaped \n, not two.
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    for (const QChar c : plain) {
        if (c == u'\\' || c == u';' || c == u',')
            escaped += u'\\' + QString(c);
        else if (c == u'\n' || c == u'\r')
            escaped += QStringLiteral("\\n");
        else
            escaped += c;
    }
    return escaped;
}

QByteArray icsFolded(const QByteArray& line)
{
    QByteArray folded;
    qsizetype start = 0;
    int limit = 75; // the first line; later ones lose an octet to the leading blank
    // Example: a 160-octet line gives 75 octets on the first line, 74 on the second and the last
    // 11 on the third, each continuation starting with a blank.
    while (line.size() - start > limit) {
        qsizetype end = start + limit;
        // Back off continuation bytes so a character stays whole.
        while (end > start && (uchar(line[end]) & 0xC0) == 0x80)
            --end;
        // Not UTF-8 at all (a run of continuation bytes): cut at the limit, or never end.
        if (end == start)
            end = start + limit;
        // A CRLF followed by a blank marks a continuation; a reader joins the lines by dropping
        // both.
        folded += line.mid(start, end - start) + "\r\n ";
        start = end;
        limit = 74;
    }
    folded += line.mid(start) + "\r\n";
    return folded;
}

QString icsUid(const CalendarEntry& entry)
{
    // Job and employee together make the identity. The same job booked for two employees gives two
    // events, and a repeated export gives the same UIDs again.
    return QStringLiteral("job-%1-employee-%2@kestrin")
        .arg(entry.jobId)
        .arg(entry.employeeId.isNull() ? QStringLiteral("none") : entry.employeeId.toString());
}

QByteArray calendarIcs(const QList<CalendarEntry>& entries, const QDateTime& stamp)
{
    QByteArray file;
    add(file, QStringLiteral("BEGIN:VCALENDAR"));
    add(file, QStringLiteral("VERSION:2.0"));
    add(file, QStringLiteral("PRODID:-//Kestrin//Job Calendar//EN"));
    add(file, QStringLiteral("CALSCALE:GREGORIAN"));
    for (const CalendarEntry& entry : entries) {
        if (!entry.start.isValid())
            continue;
        // A finish that is missing, or not after the start, is replaced by estimatedFinishFor the
        // start.
        const QDateTime finish = entry.finish.isValid() && entry.finish > entry.start
                                     ? entry.finish
                                     : estimatedFinishFor(entry.start);
        add(file, QStringLiteral("BEGIN:VEVENT"));
        add(file, QStringLiteral("UID:") + icsUid(entry));
        // Every event carries the same stamp.
        add(file, QStringLiteral("DTSTAMP:") + utc(stamp));
        add(file, QStringLiteral("DTSTART:") + utc(entry.start));
        add(file, QStringLiteral("DTEND:") + utc(finish));
        add(file, QStringLiteral("SUMMARY:") + icsEscaped(entry.caption));
        if (!entry.location.isEmpty())
            add(file, QStringLiteral("LOCATION:") + icsEscaped(entry.location));
        // The alarm is added only when the reminder bit is set, and a null reminder falls back to
        // defaultReminderMinutes. Example: 15 minutes gives TRIGGER:-PT15M, fifteen minutes before
        // DTSTART.
        if (entry.options & reminderOptionBit) {
            const int minutes =
                entry.reminder.isNull() ? defaultReminderMinutes : entry.reminder.toInt();
            add(file, QStringLiteral("BEGIN:VALARM"));
            add(file, QStringLiteral("ACTION:DISPLAY"));
            add(file, QStringLiteral("DESCRIPTION:") + icsEscaped(entry.caption));
            add(file, QStringLiteral("TRIGGER:-PT%1M").arg(minutes));
            add(file, QStringLiteral("END:VALARM"));
        }
        add(file, QStringLiteral("END:VEVENT"));
    }
    add(file, QStringLiteral("END:VCALENDAR"));
    return file;
}

void writeCalendarIcs(const QString& fileName, const QList<CalendarEntry>& entries,
                      const QDateTime& stamp)
{
    QSaveFile file(fileName);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves any earlier file whole.
    if (!file.open(QIODevice::WriteOnly) || file.write(calendarIcs(entries, stamp)) < 0 ||
        !file.commit())
        throw std::runtime_error(
            QStringLiteral("Cannot write %1: %2").arg(fileName, file.errorString()).toStdString());
}

void exportCalendar(AppContext& context)
{
    const QString fileName =
        context.desktop.saveFileName(QStringLiteral("Export Calendar"), {},
                                     QStringLiteral("iCalendar (*.ics)"), QStringLiteral("ics"));
    // An empty name ends the export with nothing written.
    if (fileName.isEmpty())
        return;
    Dataset& calendar = *context.data.dt_Calendar;
    // Reopened so the file holds the events as they are stored now, not as they were last read.
    calendar.close();
    calendar.open();
    const QList<CalendarEntry> entries = calendarEntries(context.data);
    writeCalendarIcs(fileName, entries);
    context.messages.information(QStringLiteral("%1 calendar entries were exported to %2")
                                     .arg(entries.size())
                                     .arg(fileName));
}

} // namespace kestrin
