#include "calendar_booking.h"

#include "job_crew.h"
#include "job_queries.h"

#include "data/data_access.h"
#include "data/job_money.h"
#include "database/database_error.h"
#include "database/statement.h"

namespace kestrin {

namespace {

QVariant moment(const QDateTime& value)
{
    return value.isValid() ? QVariant(value) : QVariant();
}

// An UPDATE ... RETURNING gives null when no row matched.
bool updated(db::Statement& statement)
{
    statement.execute();
    return !statement.value(0).isNull();
}

void writeBooking(DataAccess& data, const CalendarChange& change)
{
    db::Statement booking(
        data.db_Kestrin, data.tr_Default,
        QStringLiteral(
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
            "RETURNING JOB_CARD_ID"));
    booking.setParam(QStringLiteral("BOOKED_TIME"), moment(change.start));
    booking.setParam(QStringLiteral("BOOKED_DATE"),
                     change.start.isValid() ? QVariant(change.start.date()) : QVariant());
    booking.setParam(QStringLiteral("ESTIMATED_TIME_FINISH"), moment(change.finish));
    booking.setParam(QStringLiteral("EMPLOYEE_ID"), change.toEmployee);
    booking.setParam(QStringLiteral("JOB_CARD_ID"), change.jobId);
    booking.setParam(QStringLiteral("OLD_BOOKED_TIME"), moment(change.oldStart));
    booking.setParam(QStringLiteral("OLD_ESTIMATED_TIME_FINISH"), moment(change.oldFinish));
    if (!updated(booking))
        throw CalendarChangeRefused(calendarChangedElsewhereText);
}

QString employeeName(DataAccess& data, int employeeId)
{
    return firstValue(data,
                      QStringLiteral("SELECT TRIM(COALESCE(NAME, '') || ' ' || "
                                     "COALESCE(SURNAME, '')) FROM TBL_EMPLOYEE "
                                     "WHERE EMPLOYEE_ID = :EMPLOYEE_ID"),
                      {{"EMPLOYEE_ID", employeeId}})
        .toString();
}

void moveCrewRow(DataAccess& data, const CalendarChange& change)
{
    const int already =
        firstValue(
            data,
            QStringLiteral("SELECT COUNT(*) FROM TBL_JOB_CARD_EMPLOYEE\n"
                           "WHERE JOB_CARD_ID = :JOB_CARD_ID AND EMPLOYEE_ID = :EMPLOYEE_ID"),
            {{"JOB_CARD_ID", change.jobId}, {"EMPLOYEE_ID", change.toEmployee}})
            .toInt();
    if (already > 0)
        throw CalendarChangeRefused(
            calendarAlreadyAssignedText.arg(employeeName(data, change.toEmployee)));

    db::Statement crew(
        data.db_Kestrin, data.tr_Default,
        QStringLiteral("UPDATE TBL_JOB_CARD_EMPLOYEE SET EMPLOYEE_ID = :TO_EMPLOYEE\n"
                       "WHERE JOB_CARD_ID = :JOB_CARD_ID AND EMPLOYEE_ID = "
                       ":FROM_EMPLOYEE\n"
                       "ROWS 1\n"
                       "RETURNING JOB_CARD_EMPLOYEE_ID"));
    crew.setParam(QStringLiteral("TO_EMPLOYEE"), change.toEmployee);
    crew.setParam(QStringLiteral("JOB_CARD_ID"), change.jobId);
    crew.setParam(QStringLiteral("FROM_EMPLOYEE"), change.fromEmployee);
    if (!updated(crew))
        throw CalendarChangeRefused(calendarChangedElsewhereText);

    // The moved row earns the new employee's rate, as every crew row does.
    db::Statement total(data.db_Kestrin, data.tr_Default,
                        QStringLiteral("SELECT ") + jobLineSumSql() +
                            QStringLiteral(" FROM TBL_JOB_CARD WHERE JOB_CARD_ID = :JOB_CARD_ID"));
    total.setParam(QStringLiteral("JOB_CARD_ID"), change.jobId);
    total.open();
    if (total.fetch())
        recomputeCrewCommission(data, change.jobId, total.value(0).value<Decimal>());
}

} // namespace

QList<CalendarEntry> calendarEntries(DataAccess& data)
{
    QList<CalendarEntry> entries;
    Dataset& calendar = *data.dt_Calendar;
    if (!calendar.isActive())
        return entries;
    const int job = calendar.field(QStringLiteral("JOB_CARD_ID")).index();
    const int employee = calendar.field(QStringLiteral("EMPLOYEE_ID")).index();
    const int start = calendar.field(QStringLiteral("BOOKED_TIME")).index();
    const int finish = calendar.field(QStringLiteral("ESTIMATED_TIME_FINISH")).index();
    const int caption = calendar.field(QStringLiteral("CAPTION")).index();
    const int location = calendar.field(QStringLiteral("FULL_ADDRESS")).index();
    const int reminder = calendar.field(QStringLiteral("REMINDER")).index();
    const int options = calendar.field(QStringLiteral("OPTIONS")).index();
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
        data.commitUnit([&] {
            writeBooking(data, change);
            if (change.toEmployee != change.fromEmployee)
                moveCrewRow(data, change);
        });
    } catch (const db::DatabaseError& error) {
        if (error.kind() == db::ErrorKind::LockConflict)
            throw CalendarChangeRefused(calendarLockedText);
        throw;
    }
}

} // namespace kestrin
