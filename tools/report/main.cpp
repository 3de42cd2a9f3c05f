// kestrin-report: writes a management report as PDF, comma-separated text or a
// spreadsheet, for a scheduled job that mails the month's report.
//
//   kestrin-report [host:]path --report INDEX --from YYYY-MM-DD --to YYYY-MM-DD
//       [--show Finished|Paid|...] [--doc-type Invoice|"Job Card"|Both] [--filter TEXT]
//       [--summary] --out FILE.pdf|.csv|.xlsx
//
// The database account is the workstation's, as the program uses it. Exit code 0 when
// the file was written, 1 when it could not be (the reason on standard error), 2 for a
// wrong command line.

#include "data/data_access.h"
#include "data/workstation_settings.h"
#include "database/database_error.h"
#include "reports/output/export_filters.h"
#include "reports/output/output_error.h"
#include "reports/report_command_line.h"
#include "reports/report_runner.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QTextStream>

using namespace kestrin;
using namespace Qt::StringLiterals;

int main(int argc, char** argv)
{
    // A batch tool: no window system needed for fonts and files.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);

    const reports::ParsedReportCommand parsed = reports::parseReportCommand(app.arguments().mid(1));
    if (!parsed.command) {
        err << parsed.error << "\n" << reports::reportCommandUsage;
        return 2;
    }
    const reports::ReportCommand& command = *parsed.command;

    const db::ConnectionParams params = toolConnectionParams(command.database);
    DataAccess data;
    try {
        data.connectTo(params);
    } catch (const db::DatabaseError& e) {
        err << "Cannot open the database " << params.databaseName() << ": " << e.message() << "\n";
        return 1;
    }

    int result = 1;
    try {
        reports::WrittenReport written;
        if (command.format == reports::ExportFormat::Pdf) {
            written = reports::writeReportPdf(data, command.request, command.out);
        } else {
            const reports::Document document = reports::runReport(data, command.request);
            reports::exportDocument(document, command.format, command.out);
            written = {document.title, int(document.pages.size())};
        }
        out << "Wrote " << command.out << " (" << written.title << ", " << written.pages
            << (written.pages == 1 ? " page" : " pages") << ")\n";
        result = 0;
    } catch (const reports::OutputError& e) {
        err << e.message() << "\n";
    } catch (const db::DatabaseError& e) {
        err << "The database refused: " << e.message() << "\n";
    } catch (const std::exception& e) {
        err << e.what() << "\n";
    }
    data.shutdown();
    return result;
}
