#pragma once

#include "reports/engine/document.h"
#include "reports/engine/template.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace kestrin {
class DataAccess;
}

namespace kestrin::reports {

// One entry of the report list: its caption, which controls it uses, and what it does.
struct ReportChoice {
    QString caption;
    bool usesFilter = true;
    bool usesJobControls = true; // the dates, Show and Document Type
    QString description;
};
const QList<ReportChoice>& reportChoices();

// The Show choices by index and the Document Type values.
const QStringList& showChoices(); // "Finished", "Paid", ... "Complaint"
inline constexpr int showAll = 3;
// The condition that goes in place of a job query's WHERE line ("WHERE Paid = 'No' AND "),
// empty for "All".
QString showCondition(int showIndex);

// Puts the condition in place of the last line holding WHERE (the first line is never
// looked at), else before the ORDER line, else at the end; empty lines are dropped on the way.
QStringList spliceWhereCondition(QStringList lines, const QString& condition);

// What the user asked for. An empty date leaves that end of the range open.
struct ReportRequest {
    int report = -1;
    QDate start;
    QDate end;
    QString filter;
    int show = showAll;
    QString docType = QStringLiteral("%"); // "Invoice", "Job Card" or "%"
    bool summary = false;
};

// The bounds the date parameters take: the day at midnight, or for an empty box a date
// before or after any job.
QDateTime startBound(const QDate& start);
QDateTime endBound(const QDate& end);

// A fresh template of the report with the Show condition spliced and its parameters set.
// A splice that fails calls spliceFailed and the report goes on with the query as it is.
Template boundReport(const ReportRequest& request, const std::function<void()>& spliceFailed = {});

// Sets the report summary flag, then reads and lays out the report. Database errors
// propagate as db::DatabaseError with the server's text.
Document runReport(DataAccess& data, const ReportRequest& request,
                   const std::function<void()>& spliceFailed = {});

// Reads and lays out the report and writes it as PDF while the layout goes on, without
// holding the whole document: what the command-line tool does for a month's report.
// Errors as runReport's, and the PDF writer's OutputError; no file is left on failure.
struct WrittenReport {
    QString title;
    int pages = 0;
};
WrittenReport writeReportPdf(DataAccess& data, const ReportRequest& request, const QString& path);

} // namespace kestrin::reports
