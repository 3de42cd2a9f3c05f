/*
 * Turns the job register's quick filters into SQL WHERE lines for the job list query. It derives a
 * job's status from four list values and maps that status to a row colour. It also caps how many
 * rows a query reads by rewriting its first line. jobStatus checks cancelled, then crew, then
 * completed, then paid, and the first that applies decides.
 */
#include "job_register.h"

#include "dataset/dataset.h"
#include "jobs/rules/job_record_rules.h"

#include <QPalette>

namespace kestrin {

namespace {

// The four flags of a job, each compared with the server's own (untrimmed) values.
QString statusCondition(const char* cancelled, bool withCrew, const char* completed,
                        const char* paid)
{
    // The crew test is a correlated subquery counting TBL_JOB_CARD_EMPLOYEE rows with the job's
    // JOB_CARD_ID, and %2 becomes "> 0" or "= 0". For example, ("No", true, "Yes", "No") gives
    // Cancelled = 'No', a count > 0, Completed = 'Yes' and PAID = 'No', which are the Completed
    // filter's rows.
    return QStringLiteral("WHERE (Cancelled = '%1' AND (SELECT COUNT(EMPLOYEE_ID) FROM "
                          "TBL_JOB_CARD_EMPLOYEE WHERE TBL_JOB_CARD.JOB_CARD_ID = "
                          "TBL_JOB_CARD_EMPLOYEE.JOB_CARD_ID) %2 AND Completed = '%3' AND "
                          "PAID = '%4')")
        .arg(QLatin1String(cancelled), withCrew ? QStringLiteral("> 0") : QStringLiteral("= 0"),
             QLatin1String(completed), QLatin1String(paid));
}

} // namespace

QString jobFilterCondition(JobListFilter filter)
{
    switch (filter) {
    case JobListFilter::Unallocated:
        return statusCondition("No", false, "No", "No");
    case JobListFilter::Allocated:
        return statusCondition("No", true, "No", "No");
    case JobListFilter::Completed:
        return statusCondition("No", true, "Yes", "No");
    case JobListFilter::Paid:
        return statusCondition("No", true, "Yes", "Yes");
    case JobListFilter::Cancelled:
        // Cancelled and Complaint test only their own flag, so a job can show under either of them
        // whatever its other flags or crew say.
        return QStringLiteral("WHERE (Cancelled = 'Yes')");
    case JobListFilter::Complaint:
        return QStringLiteral("WHERE (Complaint = 'Yes')");
    case JobListFilter::JobCard:
        return QStringLiteral("WHERE (DOC_TYPE = '%1')").arg(jobDocJobCard);
    case JobListFilter::Quote:
        return QStringLiteral("WHERE (DOC_TYPE = '%1')").arg(jobDocQuote);
    case JobListFilter::Invoice:
        return QStringLiteral("WHERE (DOC_TYPE = '%1')").arg(jobDocInvoice);
    // Firebird reads these words as dates when it compares them with one.
    case JobListFilter::Today:
        return QStringLiteral("WHERE (Booked_Date = 'TODAY')");
    case JobListFilter::Yesterday:
        return QStringLiteral("WHERE (Booked_Date = 'Yesterday')");
    case JobListFilter::Tomorrow:
        return QStringLiteral("WHERE (Booked_Date = 'Tomorrow')");
    }
    // Reached only for a value outside the enum, which gives an empty condition.
    return {};
}

JobStatus jobStatus(const QVariant& cancelled, const QVariant& employeeCount,
                    const QVariant& completed, const QVariant& paid)
{
    if (isYes(cancelled))
        return JobStatus::Cancelled;
    // A null count counts as no crew. rowColour passes null when the list lacks the EMPLOYEE_COUNT
    // field, so such rows read as Unallocated unless they are cancelled.
    if (employeeCount.isNull() || employeeCount.toLongLong() <= 0)
        return JobStatus::Unallocated;
    if (!isYes(completed))
        return JobStatus::Allocated;
    return isYes(paid) ? JobStatus::Paid : JobStatus::Completed;
}

QColor jobStatusColour(JobStatus status, const QPalette& palette)
{
    switch (status) {
    case JobStatus::Cancelled:
        return QColor(0x80, 0x80, 0x80);
    case JobStatus::Unallocated:
        return QColor(0xFF, 0x00, 0x00);
    case JobStatus::Allocated:
        return QColor(0x00, 0x00, 0xFF);
    case JobStatus::Completed:
        return QColor(0x00, 0x80, 0x00);
    case JobStatus::Paid:
        break;
    }
    // Paid breaks out of the switch to the palette's text colour, so paid rows follow the theme
    // instead of a fixed colour.
    return palette.color(QPalette::Text);
}

void setJobListRowLimit(Dataset& query, int rowLimit)
{
    // The query is closed before its SQL is changed, and is reopened only if it was open, so a
    // closed query stays closed.
    const bool wasOpen = query.isActive();
    query.close();
    QStringList& lines = query.sql();
    const QString first = QStringLiteral(" SELECT FIRST %1").arg(rowLimit);
    if (lines.isEmpty())
        lines << first;
    else
        lines[0] = first;
    if (wasOpen)
        query.open();
}

} // namespace kestrin
