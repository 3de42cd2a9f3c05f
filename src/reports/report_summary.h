#pragma once

#include <QString>

namespace kestrin::reports {

class Band;

// The report summary flag: "Yes" or "No" as the last report preview left it, empty until
// the first. It lives as long as the program and is read by the management reports and
// the statements while they print.
QString reportSummaryFlag();
void setReportSummaryFlag(const QString& flag);
bool summaryOnly(); // the flag is "Yes"

// The detail band's before-print handler: while the flag is "Yes" the band collapses, so
// headings and totals print without the rows.
void collapseInSummary(Band& detail);

} // namespace kestrin::reports
