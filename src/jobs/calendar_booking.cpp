/*
 * Reads the calendar's events out of dt_Calendar and writes a user's change from the calendar back
 * to the job card. storeCalendarChange runs writeBooking and, when the employee changed,
 * moveCrewRow inside one commitUnit, so a refusal thrown by either leaves nothing stored. Each
 * write is an UPDATE ... RETURNING whose WHERE clause also tests what the calendar read, and a
 * null result becomes a CalendarChangeRefused. A lock conflict is also turned into a refusal; any
 * other database error passes through.
 */
#include "calendar_booking.h"

#include "job_crew.h"

#include "data/data_access.h"
#include "data/data_query.h"
#include "data/job_money.h"
#include "database/database_error.h"

namespace kestrin {

namespace {

// An invalid QDateTime becomes a null parameter, so the column is stored as NULL.
QVariant moment(const QDateTime& value)
{
    return value.isValid() ? QVariant(value) : QVariant();
}

// An UPDATE ... RETURNING gives null when no row matched.
bool updated(DataAccess& data, const QString& sql, const db::Params& params)
{
    return !queryIn(data).value(sql, params).isNull();
}

void writeBooking(DataAccess& data, const CalendarChange& change)
{
    // The old booked time and finish in the WHERE clause make the write conditional. IS NOT
    // DISTINCT FROM also matches when both sides are NULL, so an unbooked job read as unbooked
    // still matches. A completed or cancelled job matches no row.
    const QString booking = QStringLiteral(
        "UPDATE TBL_JOB_CARD SET\n"
        "  BOOKED_TIME = :BOOKED_TIME,\n"
        "  BOOKED_DATE = :BOOKED_DATE,\n"
        "  ESTIMATED_TIME_FINISH = :ESTIMATED_TIME_FINISH,\n"
        "  REMINDER_DATE = NULL,\n"
        "  EMPLOYEE_ID = :EMPLOYEE_ID\n"
        "WHERE JOB_CARD_ID = :JOB_CARD_ID\n"
        "  AND COMPLETED = 'No' AND CANCELLED = 'No'\n"
        "  AND BOOKED_TIME IS NOT DISTINCT FROM :OLD_BOOKED_TIME\n"
        "  AND ESTIMATED_TIME_FINISH IS NOT DISTINCT FROM :OLD_ESTIMATED_TIME_FINISH\n"
        "RETURNING JOB_CARD_ID");
    // BOOKED_DATE is taken from the start's date, so an invalid start clears both the booked time
    // and the booked date.
    const db::Params params{
        {QStringLiteral("BOOKED_TIME"), moment(change.start)},
        {QStringLiteral("BOOKED_DATE"),
         change.start.isValid() ? QVariant(change.start.date()) : QVariant()},
        {QStringLiteral("ESTIMATED_TIME_FINISH"), moment(change.finish)},
        {QStringLiteral("EMPLOYEE_ID"), change.toEmployee},
        {QStringLiteral("JOB_CARD_ID"), change.jobId},
        {QStringLiteral("OLD_BOOKED_TIME"), moment(change.oldStart)},
        {QStringLiteral("OLD_ESTIMATED_TIME_FINISH"), moment(change.oldFinish)}};
    if (!updated(data, booking, params))
        throw CalendarChangeRefused(calendarChangedElsewhereText);
}

QString employeeName(DataAccess& data, int employeeId)
{
    // TRIM removes the blank left when either part is missing. When no employee matches, the value
    // is null and the name is an empty string.
    return queryIn(data)
        .value(QStringLiteral("SELECT TRIM(COALESCE(NAME, '') || ' ' || "
                              "COALESCE(SURNAME, '')) FROM TBL_EMPLOYEE "
                              "WHERE EMPLOYEE_ID = :EMPLOYEE_ID"),
               {{QStringLiteral("EMPLOYEE_ID"), employeeId}})
        .toString();
}

void moveCrewRow(DataAccess& data, const CalendarChange& change)
{
    const db::Query query = queryIn(data);
    // Checked before the move, so a drop on an employee already on the crew is refused by name
    // instead of giving the job two rows for that employee.
    const int already =
        query
            .scalar<int>(QStringLiteral("SELECT COUNT(*) FROM TBL_JOB_CARD_EMPLOYEE\n"
                                        "WHERE JOB_CARD_ID = :JOB_CARD_ID AND EMPLOYEE_ID = "
                                        ":EMPLOYEE_ID"),
                         {{QStringLiteral("JOB_CARD_ID"), change.jobId},
                          {QStringLiteral("EMPLOYEE_ID"), change.toEmployee}})
            .value_or(0);
    if (already > 0)
        throw CalendarChangeRefused(
            calendarAlreadyAssignedText.arg(employeeName(data, change.toEmployee)));

    // ROWS 1 moves at most one crew row. When none is found for the old employee, the crew changed
    // after the calendar read it.
    if (!updated(data,
                 QStringLiteral("UPDATE TBL_JOB_CARD_EMPLOYEE SET EMPLOYEE_ID = :TO_EMPLOYEE\n"
                                "WHERE JOB_CARD_ID = :JOB_CARD_ID AND EMPLOYEE_ID = "
                                ":FROM_EMPLOYEE\n"
                                "ROWS 1\n"
                                "RETURNING JOB_CARD_EMPLOYEE_ID"),
                 {{QStringLiteral("TO_EMPLOYEE"), change.toEmployee},
                  {QStringLiteral("JOB_CARD_ID"), change.jobId},
                  {QStringLiteral("FROM_EMPLOYEE"), change.fromEmployee}}))
        throw CalendarChangeRefused(calendarChangedElsewhereText);

    // The moved row earns the new employee's rate, as every crew row does.
    const std::optional<db::Row> total =
        query.row(QStringLiteral("SELECT ") + jobLineSumSql() +
                      QStringLiteral(" FROM TBL_JOB_CARD WHERE JOB_CARD_ID = :JOB_CARD_ID"),
                  {{QStringLiteral("JOB_CARD_ID"), change.jobId}});
    // The job total is read after the move and is passed on only when the job row still exists.
    if (total)
        recomputeCrewCommission(data, change.jobId, total->value(0).value<Decimal>());
}

} // namespace

QList<CalendarEntry> calendarEntries(DataAccess& data)
{
    QList<CalendarEntry> entries;
    Dataset& calendar = *data.dt_Calendar;
    // An inactive dataset gives an empty list, without any of its fields being read.
    if (!calendar.isActive())
        return entries;
    // Field positions are looked up once, before the loop.
    const int job = calendar.field(QStringLiteral("JOB_CARD_ID")).index();
    const int employee = calendar.field(QStringLiteral("EMPLOYEE_ID")).index();
    const int start = calendar.field(QStringLiteral("BOOKED_TIME")).index();
    const int finish = calendar.field(QStringLiteral("ESTIMATED_TIME_FINISH")).index();
    const int caption = calendar.field(QStringLiteral("CAPTION")).index();
    const int location = calendar.field(QStringLiteral("FULL_ADDRESS")).index();
    const int reminder = calendar.field(QStringLiteral("REMINDER")).index();
    const int options = calendar.field(QStringLiteral("OPTIONS")).index();
    // The employee and the reminder stay QVariants, so a null stays distinct from 0.
    for (int row = 0; row < calendar.recordCount(); ++row)
        entries.append({calendar.rowValue(row, job).toLongLong(), calendar.rowValue(row, employee),
                        calendar.rowValue(row, start).toDateTime(),
                        calendar.rowValue(row, finish).toDateTime(),
                        calendar.rowValue(row, caption).toString(),
                        calendar.rowValue(row, location).toString(),
                        calendar.rowValue(row, reminder), calendar.rowValue(row, options).toInt()});
    return entries;
}

void storeCalendarChange(DataAccess& data, const CalendarChange& change)
{
    try {
        // A throw from either helper inside the unit means the booking is never stored without the
        // crew move.
        data.commitUnit([&] {
            writeBooking(data, change);
            // A change of time alone leaves the crew rows as they are.
            if (change.toEmployee != change.fromEmployee)
                moveCrewRow(data, change);
        });
    } catch (const db::DatabaseError& error) {
        // Only a lock conflict becomes a refusal with its own text; any other database error is
        // rethrown unchanged.
        if (error.kind() == db::ErrorKind::LockConflict)
            throw CalendarChangeRefused(calendarLockedText);
        throw;
    }
}

} // namespace kestrin
