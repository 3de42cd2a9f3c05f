/*
 * Holds one process-wide summary flag in a function-local static, empty until set;
 * collapseInSummary makes a detail band skip printing while the flag is "Yes".
 */
#include "reports/report_summary.h"

#include "reports/engine/template.h"

namespace kestrin::reports {

namespace {

QString& flag()
{
    static QString value;
    return value;
}

} // namespace

QString reportSummaryFlag()
{
    return flag();
}

void setReportSummaryFlag(const QString& value)
{
    flag() = value;
}

bool summaryOnly()
{
    return flag() == QLatin1String("Yes");
}

void collapseInSummary(Band& detail)
{
    detail.onBeforePrint([](BandContext&) { return !summaryOnly(); });
}

} // namespace kestrin::reports
