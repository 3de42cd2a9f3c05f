/*
 * Builds the client statement and the insurer statement from one shared band layout. Each template
 * adds its own queries and fills a StatementColumns value with the grouping field, the group
 * caption, five captions and five fields. addStatementBands turns that value into a title with the
 * print date, a captioned column header, a group per party, one row per job and a group footer
 * with the job count and the sum of AMOUNT_DUE. With summaryOnly set, the detail rows are
 * suppressed and only the group lines print.
 */
#include "reports/documents/document_parts.h"
#include "reports/documents/document_queries.h"
#include "reports/documents/document_templates.h"
#include "reports/engine/report_data.h"

namespace kestrin::reports {

using namespace Qt::StringLiterals;

namespace {

// The statements share their frame: header with the date printed, five column captions,
// a group per client or insurer, its count and total in bold italic.
struct StatementColumns {
    QString groupBy;
    QString groupName;
    // Exactly five entries are read, by index 0 to 4, so captions and fields must each hold at
    // least five.
    QStringList captions;
    QStringList fields;
    QString totalMask; // empty: the total prints as money
};

// The columns leave 4-pixel gaps and the fifth ends at 718: 0 + 126 runs to 130, 130 + 126 to 260,
// 260 + 156 to 420, 420 + 156 to 580, and 580 + 138 = 718.
const qreal columnX[] = {0, 130, 260, 420, 580};
const qreal columnWidth[] = {126, 126, 156, 156, 138};

void addStatementBands(Template& t, const StatementColumns& columns, bool summaryOnly)
{
    Band& title = t.addTitle(136);
    addCompanyHeader(title);
    title.addSystem(SystemKind::DateTime, {0, 116, 250, 16});

    Band& header = t.addColumnHeader(22);
    for (int i = 0; i < 5; ++i) {
        Item& caption =
            header.addLabel(columns.captions[i], {columnX[i], 2, columnWidth[i], 16}).bold();
        // Only the amount caption aligns right, over its right-aligned values.
        if (i == 4)
            caption.right();
    }
    header.addLine({0, 20, 718, 1});

    Band& group = t.addGroupHeader(u"Party"_s, columns.groupBy, 22);
    group.addField(columns.groupName, {0, 4, 400, 16}).bold().italic();

    Band& detail = t.addDetail(16);
    for (int i = 0; i < 5; ++i) {
        Item& value = detail.addField(columns.fields[i], {columnX[i], 0, columnWidth[i], 16});
        // The fifth column is the amount, right-aligned and formatted as money like the group
        // total under it.
        if (i == 4)
            value.right().money();
    }
    // A summary-only run prints the totals without the rows.
    detail.onBeforePrint([summaryOnly](BandContext&) { return !summaryOnly; });

    Band& footer = t.addGroupFooter(u"Party"_s, 24);
    footer.addLine({0, 2, 718, 1});
    // COUNT without brackets is the group's counter. Adding the text ' Jobs' to it makes +
    // concatenate rather than add.
    footer.addExpression(u"COUNT + ' Jobs'"_s, {0, 5, 200, 16}).bold().italic();
    Item& total = footer.addExpression(u"SUM(qry_Job_Client.AMOUNT_DUE)"_s, {518, 5, 200, 16})
                      .bold()
                      .italic()
                      .right();
    // An empty mask keeps money formatting, and the insurer statement supplies a mask of its own.
    if (columns.totalMask.isEmpty())
        total.money();
    else
        total.withMask(columns.totalMask);
}

} // namespace

Template statementTemplate(bool summaryOnly)
{
    Template t(u"Tfrm_rep_Statement"_s, u"Report"_s);
    t.title = u"Statement"_s;
    t.mainDataset = u"qry_Job_Client"_s;
    t.zoom = InitialZoom::WholePage;
    addSettingsQuery(t);
    addClientJobsQuery(t);
    const QString jobs = u"qry_Job_Client."_s;
    addStatementBands(
        t,
        {.groupBy = jobs + u"CLIENT_ID"_s,
         .groupName = jobs + u"COMPANY"_s,
         .captions = {u"Invoice No"_s, u"Order No"_s, u"Date"_s, u"Manager"_s, u"Amount"_s},
         .fields = {jobs + u"INVOICE_NO"_s, jobs + u"REF_NO"_s, jobs + u"CAST_BOOKED_TIME"_s,
                    jobs + u"NAME"_s, jobs + u"AMOUNT_DUE"_s}},
        summaryOnly);
    addPageNumberFooter(t);
    return t;
}

Template insurerStatementTemplate(bool summaryOnly)
{
    Template t(u"Tfrm_rep_Insurer_Statement"_s, u"Report"_s);
    t.title = u"Statement"_s;
    t.mainDataset = u"qry_Job_Client"_s;
    t.zoom = InitialZoom::WholePage;
    addSettingsQuery(t, true);
    addInsurerJobsQuery(t);
    const QString jobs = u"qry_Job_Client."_s;
    addStatementBands(
        t,
        {.groupBy = jobs + u"INSURER_COMPANY"_s,
         .groupName = jobs + u"INSURER_COMPANY"_s,
         .captions = {u"Invoice No"_s, u"Claim No"_s, u"Date"_s, u"Contact"_s, u"Amount"_s},
         .fields = {jobs + u"INVOICE_NO"_s, jobs + u"CLAIM_NO"_s, jobs + u"BOOKED_DATE"_s,
                    jobs + u"CONTACT_NAME"_s, jobs + u"AMOUNT_DUE"_s},
         .totalMask = u"######################.00"_s},
        summaryOnly);
    // The footer returned here gets a small date-and-time stamp at its left edge.
    Band& footer = addPageOfTotalFooter(t, false);
    footer.addSystem(SystemKind::DateTime, {0, 4, 250, 14}).size(8);
    return t;
}

} // namespace kestrin::reports
