#pragma once

#include "reports/output/export_filters.h"
#include "reports/report_runner.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace kestrin::reports {

// A management report asked for on the command line:
//   kestrin-report [host:]path --report INDEX --from YYYY-MM-DD --to YYYY-MM-DD
//       [--show Finished|Paid|...] [--doc-type Invoice|"Job Card"|Both] [--filter TEXT]
//       [--summary] --out FILE.pdf|.csv|.xlsx
// The dates are needed by the job reports (0 to 12); the stock report (13) takes none.
struct ReportCommand {
    QString database;
    ReportRequest request;
    QString out;
    ExportFormat format = ExportFormat::Pdf;
};

struct ParsedReportCommand {
    std::optional<ReportCommand> command;
    QString error; // what is wrong with the command line, when there is no command
};

ParsedReportCommand parseReportCommand(const QStringList& arguments);

inline const QString reportCommandUsage = QStringLiteral(
    "usage: kestrin-report [host:]path --report INDEX --from YYYY-MM-DD --to YYYY-MM-DD\n"
    "       [--show Finished|Paid|Cancelled|All|Unfinished|Unpaid|Open|Complaint]\n"
    "       [--doc-type Invoice|\"Job Card\"|Both] [--filter TEXT] [--summary]\n"
    "       --out FILE.pdf|FILE.csv|FILE.xlsx\n");

} // namespace kestrin::reports
