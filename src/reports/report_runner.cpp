/*
 * Turns a ReportRequest into a bound report template and runs it. The request's report index picks
 * both the template and its ReportChoice. showCondition and spliceWhereCondition rewrite the jobs
 * query's SQL for the Show choice, and startBound and endBound give empty date boxes open bounds.
 * runReport lays out the bound template whole, while writeReportPdf hands each page to a PDF as
 * soon as it is laid out. Both set the process-wide summary flag first, because detail bands read
 * it while they print.
 */
#include "reports/report_runner.h"

#include "reports/engine/layout.h"
#include "reports/management/management_parts.h"
#include "reports/management/management_templates.h"
#include "reports/output/pdf_page_stream.h"
#include "reports/report_database_data.h"
#include "reports/report_summary.h"

#include <stdexcept>

namespace kestrin::reports {

using namespace Qt::StringLiterals;

namespace {

// Index of "Inventory Per Location" in reportChoices, the one entry whose usesJobControls is
// false.
constexpr int inventoryReport = 13;

// Wraps text in single quotes and doubles any quote inside, so O'Neil becomes 'O''Neil'.
QString sqlQuoted(const QString& value)
{
    QString text = value;
    return u"'"_s + text.replace(u"'"_s, u"''"_s) + u"'"_s;
}

} // namespace

const QList<ReportChoice>& reportChoices()
{
    // A request's report index picks an entry here and the template of the same number, so
    // inserting an entry would shift every later index, inventoryReport included.
    static const QList<ReportChoice> choices = {
        {u"All Jobs "_s, false, true,
         u"Displays jobs and invoices per criteria with no grouping"_s},
        {u"Advert"_s, true, true,
         u"Displays jobs and invoices per advert type. Enter an advert type in the filter box "
         u"or leave blank for all adverts"_s},
        {u"Area"_s, true, true,
         u"Displays jobs and invoices per area. Enter a city in the filter box or leave blank "
         u"for all cities"_s},
        {u"Insurer"_s, true, true,
         u"Displays jobs and invoices per insurer. Enter an insurer in the filter box or leave "
         u"blank for all insurers"_s},
        {u"Job Type"_s, true, true,
         u"Displays jobs and invoices per job type. Enter an job type in the filter box or "
         u"leave blank for all job types"_s},
        {u"Employee"_s, true, true,
         u"Displays jobs and invoices per employee. Enter an employee surname in the filter box "
         u"or leave blank for all employees. Please note that the total for this report may be "
         u"inflated as a job is shown for each employee assigned to that job. E.g. A job with 3 "
         u"employees will appear 3 times in the report if all 3 employees are shown and will be "
         u"added 3 times."_s},
        {u"Items Per Employee"_s, true, true,
         u"Displays items sold per employee. Enter an employee surname in the filter box or "
         u"leave blank for all employees. Please note that the total for this report may be "
         u"inflated as an item is shown for each employee assigned to that job. E.g. A job with "
         u"3 employees will appear 3 times in the report if all 3 employees are shown and will "
         u"be added 3 times."_s},
        {u"Commission Per Employee"_s, true, true,
         u"Displays commission per employee. Enter an employee surname in the filter box or "
         u"leave blank for all employees"_s},
        {u"Hours Per Employee"_s, true, true,
         u"Displays hours spent on the job per employee. Enter an employee surname in the "
         u"filter box or leave blank for all employees"_s},
        {u"Detail"_s, false, true,
         u"Displays greater detail for jobs and invoices per criteria with no grouping"_s},
        {u"Excess"_s, false, true,
         u"Displays excess for jobs and invoices per criteria with no grouping"_s},
        {u"Notes"_s, false, true,
         u"Displays notes for jobs and invoices per criteria with no grouping"_s},
        {u"Mine Report"_s, true, true,
         u"Displays jobs done for the mines (If the mines are set up as insurers) per criteria "
         u"grouped by the mine"_s},
        {u"Inventory Per Location"_s, true, false,
         u"Displays inventory on hand grouped by location"_s},
    };
    return choices;
}

const QStringList& showChoices()
{
    static const QStringList choices = {u"Finished"_s, u"Paid"_s,       u"Cancelled"_s,
                                        u"All"_s,      u"Unfinished"_s, u"Unpaid"_s,
                                        u"Open"_s,     u"Complaint"_s};
    return choices;
}

QString showCondition(int showIndex)
{
    struct Condition {
        const char* prefix;
        const char* value;
    };
    // Indexed like showChoices; the null entry at index 3 is "All", which adds no condition.
    static const Condition conditions[] = {
        {"WHERE Completed = ", "Yes"}, {"WHERE Paid = ", "Yes"},
        {"WHERE Cancelled = ", "Yes"}, {nullptr, nullptr},
        {"WHERE Completed = ", "No"},  {"WHERE Paid = ", "No"},
        {"WHERE Cancelled = ", "No"},  {"WHERE Complaint = ", "Yes"}};
    if (showIndex < 0 || showIndex >= int(std::size(conditions)) || !conditions[showIndex].prefix)
        return {};
    const Condition& c = conditions[showIndex];
    // Index 5 gives "WHERE Paid = 'No' AND ", so whatever condition follows the spliced line is
    // joined to it.
    return QLatin1String(c.prefix) + sqlQuoted(QLatin1String(c.value)) + u" AND "_s;
}

QStringList spliceWhereCondition(QStringList lines, const QString& condition)
{
    qsizetype whereLine = -1;
    qsizetype orderLine = -1;
    // Starts at 1, so the first line is never examined. An empty line is removed without advancing
    // i, so the line that moves into its place is checked next. Later matches overwrite earlier
    // ones, and a line holding both WHERE and ORDER counts as WHERE.
    for (qsizetype i = 1; i < lines.size();) {
        if (lines[i].contains(u"WHERE"_s)) {
            whereLine = i;
        } else if (lines[i].contains(u"ORDER"_s)) {
            orderLine = i;
        } else if (lines[i].isEmpty()) {
            lines.removeAt(i);
            continue;
        }
        ++i;
    }
    // With lines SELECT, WHERE x, ORDER BY y, the WHERE line is replaced; without it, the
    // condition goes just above ORDER BY.
    if (whereLine >= 0)
        lines[whereLine] = condition;
    else if (orderLine >= 0)
        lines.insert(orderLine, condition);
    else
        lines << condition;
    return lines;
}

QDateTime startBound(const QDate& start)
{
    // An empty start box gives 1900-01-01 00:00.
    return QDateTime(start.isValid() ? start : QDate(1900, 1, 1), QTime(0, 0));
}

QDateTime endBound(const QDate& end)
{
    // A set end date gives that day at 00:00; an empty one gives 9999-12-31 23:59:59.
    return end.isValid() ? QDateTime(end, QTime(0, 0))
                         : QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59));
}

Template boundReport(const ReportRequest& request, const std::function<void()>& spliceFailed)
{
    Template report = managementTemplate(request.report);
    QueryDef& query = *report.findQuery(jobsDataset);
    // When the choice's usesFilter is false, FILTER is "%%" whatever was typed; otherwise "Smith"
    // is sent as "%Smith%".
    const ReportChoice& choice = reportChoices().at(request.report);
    // Typed text only ever reaches the query as a parameter value.
    query.setParameter(u"FILTER"_s,
                       u"%"_s + (choice.usesFilter ? request.filter : QString()) + u"%"_s);
    // The inventory report keeps only the filter: it gets no Show splice and no date or document
    // type parameters.
    if (request.report == inventoryReport)
        return report;
    const QString condition = showCondition(request.show);
    if (!condition.isEmpty()) {
        try {
            query.sql = spliceWhereCondition(query.sql, condition);
        } catch (const std::exception&) {
            if (spliceFailed)
                spliceFailed();
        }
    }
    query.setParameter(u"START_DATE"_s, startBound(request.start));
    query.setParameter(u"END_DATE"_s, endBound(request.end));
    query.setParameter(u"DOC_TYPE"_s, request.docType);
    return report;
}

Document runReport(DataAccess& data, const ReportRequest& request,
                   const std::function<void()>& spliceFailed)
{
    // Set before the template is laid out, since collapseInSummary's band handlers read the flag
    // while detail bands print.
    setReportSummaryFlag(request.summary ? u"Yes"_s : u"No"_s);
    const Template report = boundReport(request, spliceFailed);
    DatabaseReportData rows(data);
    rows.openTemplate(report);
    return layoutReport(report, rows, FontMeasurer());
}

WrittenReport writeReportPdf(DataAccess& data, const ReportRequest& request, const QString& path)
{
    setReportSummaryFlag(request.summary ? u"Yes"_s : u"No"_s);
    // No spliceFailed callback is passed, so a failed splice goes unreported and the unspliced
    // query runs.
    const Template report = boundReport(request);
    // Three things at once: the rows read, the pages laid out, the PDF painted.
    DatabaseReportData rows(data);
    rows.openTemplateWhileReading(report);
    PdfPageStream pdf(path);
    LayoutOptions options;
    // pdf is captured by reference and outlives the layoutReport call below, which invokes this
    // for each finished page.
    options.pageDone = [&pdf](const Document& header, Page page) {
        pdf.add(header, std::move(page));
    };
    const Document header = layoutReport(report, rows, FontMeasurer(), options);
    // finish takes the header and gives the page count stored in WrittenReport.
    return {header.title, pdf.finish(header)};
}

} // namespace kestrin::reports
