#pragma once

#include <QColor>
#include <QString>
#include <QVariant>

class QPalette;

namespace kestrin {

class Dataset;

// The rules of the job register (the "Cases" list of the job card): its quick filters,
// the colour of each job and its row limit.

// The quick filters of the list. Each one replaces the previous one.
enum class JobListFilter {
    Unallocated,
    Allocated,
    Completed,
    Paid,
    Cancelled,
    Complaint,
    JobCard,
    Quote,
    Invoice,
    Today,
    Yesterday,
    Tomorrow
};

// The filter as a "WHERE (...)" line for the query filter helper.
QString jobFilterCondition(JobListFilter filter);

// Where a job stands, as its row's colour shows it.
enum class JobStatus {
    Cancelled,   // grey
    Unallocated, // red
    Allocated,   // blue
    Completed,   // green
    Paid         // the default text colour
};

// From the list's CANCELLED, EMPLOYEE_COUNT, COMPLETED and PAID values. A cancelled job
// stays cancelled whatever else it says; completed or paid only counts once a crew is on it.
JobStatus jobStatus(const QVariant& cancelled, const QVariant& employeeCount,
                    const QVariant& completed, const QVariant& paid);
// Paid jobs take the palette's text colour.
QColor jobStatusColour(JobStatus status, const QPalette& palette);

// " SELECT FIRST " + n as the query's first line; an open query is read again with it.
void setJobListRowLimit(Dataset& query, int rowLimit);

// Asked before more than 1000 rows are read.
inline const QString jobManyRecordsQuestion = QStringLiteral(
    "Displaying many records can take time depending on the speed of your system. Continue?");

} // namespace kestrin
