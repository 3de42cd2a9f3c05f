/*
 * Parses the report program's command line into a ReportCommand or an error message. Options are
 * read in one pass, each one that takes a value consuming the next argument, and the first bare
 * argument names the database. Checks that need the whole line run after the loop: the report
 * number's range, the dates a job report needs, and the output suffix. Parsing stops at the first
 * problem, whose message is returned.
 */
#include "reports/report_command_line.h"

#include "reports/management/management_templates.h"

#include <QFileInfo>

namespace kestrin::reports {

using namespace Qt::StringLiterals;

namespace {

ParsedReportCommand refused(const QString& error)
{
    // A refusal carries no command, only the message.
    return {std::nullopt, error};
}

std::optional<QDate> isoDate(const QString& text)
{
    const QDate date = QDate::fromString(text, Qt::ISODate);
    // The length check lets only the full ten-character YYYY-MM-DD form through.
    if (!date.isValid() || text.size() != 10)
        return std::nullopt;
    return date;
}

} // namespace

ParsedReportCommand parseReportCommand(const QStringList& arguments)
{
    ReportCommand command;
    QStringList args = arguments;
    bool haveFrom = false;
    bool haveTo = false;
    QString report;
    while (!args.isEmpty()) {
        const QString arg = args.takeFirst();
        // Checking up front that a value follows lets each branch below call takeFirst without its
        // own check.
        const bool takesValue = arg == u"--report"_s || arg == u"--from"_s || arg == u"--to"_s ||
                                arg == u"--show"_s || arg == u"--doc-type"_s ||
                                arg == u"--filter"_s || arg == u"--out"_s;
        if (takesValue && args.isEmpty())
            return refused(arg + u" needs a value."_s);
        if (arg == u"--report"_s) {
            // A repeated option keeps its last value. The report number is checked only after the
            // loop.
            report = args.takeFirst();
        } else if (arg == u"--from"_s || arg == u"--to"_s) {
            const QString text = args.takeFirst();
            const std::optional<QDate> date = isoDate(text);
            if (!date)
                return refused(u"%1 wants a date as YYYY-MM-DD, not \"%2\"."_s.arg(arg, text));
            (arg == u"--from"_s ? command.request.start : command.request.end) = *date;
            (arg == u"--from"_s ? haveFrom : haveTo) = true;
        } else if (arg == u"--show"_s) {
            const QString text = args.takeFirst();
            // The request stores the choice's position in showChoices, not its text.
            const qsizetype show = showChoices().indexOf(text);
            if (show < 0)
                return refused(
                    u"--show is one of %1, not \"%2\"."_s.arg(showChoices().join(u", "_s), text));
            command.request.show = int(show);
        } else if (arg == u"--doc-type"_s) {
            const QString text = args.takeFirst();
            if (text == u"Invoice"_s || text == u"Job Card"_s)
                command.request.docType = text;
            else if (text == u"Both"_s)
                command.request.docType = u"%"_s;
            else
                return refused(
                    u"--doc-type is Invoice, \"Job Card\" or Both, not \"%1\"."_s.arg(text));
        } else if (arg == u"--filter"_s) {
            command.request.filter = args.takeFirst();
        } else if (arg == u"--summary"_s) {
            command.request.summary = true;
        } else if (arg == u"--out"_s) {
            command.out = args.takeFirst();
        } else if (!arg.startsWith(u'-') && command.database.isEmpty()) {
            command.database = arg;
        } else {
            return refused(u"Unknown argument \"%1\"."_s.arg(arg));
        }
    }
    if (command.database.isEmpty())
        return refused(u"Name the database."_s);
    bool number = false;
    // An empty or non-numeric --report leaves number false, and the range check below refuses it.
    command.request.report = report.toInt(&number);
    if (report.isEmpty() || !number || command.request.report < 0 ||
        command.request.report >= managementReportCount)
        return refused(
            u"--report wants a report number from 0 to %1."_s.arg(managementReportCount - 1));
    // Only reports marked as using the job controls need both dates, so the stock report runs
    // without them.
    const bool jobReport = reportChoices().at(command.request.report).usesJobControls;
    if (jobReport && (!haveFrom || !haveTo))
        return refused(u"This report needs --from and --to."_s);
    // Equal dates pass, so a one-day range is allowed.
    if (jobReport && command.request.start > command.request.end)
        return refused(u"--from comes after --to."_s);
    if (command.out.isEmpty())
        return refused(u"Name the file to write with --out."_s);
    // The suffix is compared in lower case, so "Report.PDF" still chooses PDF, and only the text
    // after the last dot counts.
    const QString suffix = QFileInfo(command.out).suffix().toLower();
    if (suffix == u"pdf"_s)
        command.format = ExportFormat::Pdf;
    else if (suffix == u"csv"_s)
        command.format = ExportFormat::Csv;
    else if (suffix == u"xlsx"_s)
        command.format = ExportFormat::Xlsx;
    else
        return refused(u"--out writes .pdf, .csv or .xlsx files."_s);
    return {command, {}};
}

} // namespace kestrin::reports
