/*
 * Holds the building blocks every management report is made from. managementReport creates the
 * template over qry_Job_Card with an optional title band. Each add function appends one band and
 * returns it, so callers can add more items. Widths that reach the right edge come from the page
 * orientation, and group footers and the summary share one count-and-totals layout.
 */
#include "reports/management/management_parts.h"

#include "reports/report_summary.h"

#include <QRegularExpression>

namespace kestrin::reports {

using namespace Qt::StringLiterals;

namespace {

qreal pageWidth(const Template& report)
{
    return report.page.orientation == Orientation::Landscape ? landscapeWidth : portraitWidth;
}

// Puts the row count at the left, 200 wide, then each total right-aligned at its own place with
// its own mask. Everything is bold and in the given colour, and italic only when asked.
void addCountAndTotals(Band& band, const QList<Total>& totals, const QColor& colour, bool italic)
{
    band.addExpression(u"COUNT + ' Jobs'"_s, {0, 4, 200, 16}).bold().italic(italic).colour(colour);
    for (const Total& total : totals)
        band.addExpression(total.expression, {total.x, 4, total.width, 16})
            .bold()
            .italic(italic)
            .colour(colour)
            .right()
            .withMask(total.mask);
}

} // namespace

// True only for two runs of word characters joined by one dot. "qry_Job_Card.REF_NO" matches, but
// "SUM(qry_Job_Card.X)" or an expression with spaces does not. The static pattern is built once.
bool isFieldReference(const QString& value)
{
    static const QRegularExpression reference(u"^\\w+\\.\\w+$"_s);
    return reference.match(value).hasMatch();
}

Template managementReport(const QString& name, const QString& title, Orientation orientation,
                          bool withTitle)
{
    Template t(name, u"Report"_s);
    t.title = title;
    t.page.orientation = orientation;
    t.mainDataset = jobsDataset;
    if (withTitle) {
        Band& band = t.addTitle(40);
        band.addSystem(SystemKind::ReportTitle, {0, 4, pageWidth(t), 32}).size(20).centre();
    }
    return t;
}

Band& addCaptions(Template& report, const QList<Column>& columns)
{
    // Any column with a second caption line makes the header two lines, 36 high instead of 20.
    bool twoLines = false;
    for (const Column& column : columns)
        twoLines = twoLines || !column.captionBelow.isEmpty();
    Band& header = report.addColumnHeader(twoLines ? 36 : 20).withColour(captionSkyBlue);
    for (const Column& column : columns) {
        // In a two-line header, a one-line caption moves down to y 18, the row of the second
        // lines. Date therefore lines up with Card under Job.
        const qreal y = twoLines && column.captionBelow.isEmpty() ? 18 : 2;
        Item& caption = header.addLabel(column.caption, {column.x, y, column.width, 16}).bold();
        if (column.right)
            caption.right();
        if (!column.captionBelow.isEmpty()) {
            Item& below =
                header.addLabel(column.captionBelow, {column.x, 18, column.width, 16}).bold();
            if (column.right)
                below.right();
        }
    }
    return header;
}

Band& addDetailRow(Template& report, const QList<Column>& columns, bool alwaysPrints)
{
    Band& detail = report.addDetail(18);
    for (const Column& column : columns) {
        const QRectF rect{column.x, 1, column.width, 16};
        // Field references become field items; anything else becomes an expression item.
        Item& item = isFieldReference(column.value) ? detail.addField(column.value, rect)
                                                    : detail.addExpression(column.value, rect);
        if (column.right)
            item.right();
        if (!column.mask.isEmpty())
            item.withMask(column.mask);
        if (column.stretch)
            item.stretch();
        // Copied for every column, so Auto applies unless the column sets a format.
        item.format = column.format;
    }
    if (!alwaysPrints)
        collapseInSummary(detail);
    return detail;
}

Band& addGroupHeading(Template& report, const QString& group, const QString& groupBy,
                      const QString& heading, const QColor& colour, bool italic)
{
    Band& header = report.addGroupHeader(group, groupBy, 22);
    header.addExpression(heading, {0, 4, 500, 16}).bold().italic(italic).colour(colour);
    return header;
}

Band& addGroupTotals(Template& report, const QString& group, const QList<Total>& totals,
                     const QColor& colour)
{
    Band& footer = report.addGroupFooter(group, 24);
    addCountAndTotals(footer, totals, colour, true);
    return footer;
}

Band& addReportTotals(Template& report, const QList<Total>& totals)
{
    Band& summary = report.addSummary(28);
    // Draws a rule across the page at the top of the summary, then the totals in black without
    // italic.
    summary.addLine({0, 1, pageWidth(report), 1});
    addCountAndTotals(summary, totals, Qt::black, false);
    return summary;
}

Band& addManagementFooter(Template& report)
{
    const qreal width = pageWidth(report);
    Band& footer = report.addPageFooter(20);
    footer.addLine({0, 0, width, 1});
    footer.addSystem(SystemKind::DateTime, {0, 4, 200, 14}).size(8);
    // The page number box is 158 wide and ends at the right edge, for example from 560 to 718 in
    // portrait.
    footer.addSystem(SystemKind::PageNumber, {width - 158, 4, 158, 14}, u"Page No. "_s)
        .size(8)
        .right();
    return footer;
}

} // namespace kestrin::reports
