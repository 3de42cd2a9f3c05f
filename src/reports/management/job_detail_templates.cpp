/*
 * Builds three job report templates: Job Detail, Excess and Notes. Each one describes its select
 * list and joins as a JobQuery and passes it to addJobQuery, which adds the shared WHERE clause
 * and its parameters. The returned query then goes to addJobMoney, whose calculated INVOICE_PRICE,
 * VAT and INVOICE_PRICE_INCL columns the detail rows and totals print. The bands follow in print
 * order: captions, detail row, report totals and page footer.
 */
#include "reports/management/management_parts.h"
#include "reports/management/management_queries.h"
#include "reports/management/management_templates.h"

namespace kestrin::reports {

using namespace Qt::StringLiterals;

Template detailTemplate()
{
    // Landscape, because the columns reach x 930 + 96 = 1026, past the 718 portrait width but
    // inside the 1046 landscape width.
    Template t = managementReport(u"Tfrm_rep_Detail"_s, u"Job Detail"_s, Orientation::Landscape);
    // Crew lines and their employees are inner joins, so a job gives one row per employee on it
    // and a job with no crew line is left out. The assistant is an outer join, so ASSISTANT_NAME
    // is null when the job has none.
    JobQuery query{jobListColumns(),
                   {u"FROM TBL_JOB_CARD"_s,
                    u"INNER JOIN TBL_CLIENT ON (TBL_JOB_CARD.CLIENT_ID = TBL_CLIENT.CLIENT_ID)"_s,
                    u"INNER JOIN TBL_INSURER ON (TBL_JOB_CARD.INSURER_ID = "
                    u"TBL_INSURER.INSURER_ID)"_s,
                    u"LEFT OUTER JOIN TBL_ASSISTANT ON (TBL_JOB_CARD.ASSISTANT_ID = "
                    u"TBL_ASSISTANT.ASSISTANT_ID)"_s,
                    u"INNER JOIN TBL_JOB_CARD_EMPLOYEE ON (TBL_JOB_CARD.JOB_CARD_ID = "
                    u"TBL_JOB_CARD_EMPLOYEE.JOB_CARD_ID)"_s,
                    u"INNER JOIN TBL_EMPLOYEE ON (TBL_JOB_CARD_EMPLOYEE.EMPLOYEE_ID = "
                    u"TBL_EMPLOYEE.EMPLOYEE_ID)"_s},
                   u"TBL_JOB_CARD.JOB_TYPE"_s,
                   u"TBL_JOB_CARD.JOB_CARD_ID"_s};
    // The commission of the employee the row is for, as the crew line holds it.
    query.columns << u"COALESCE(TBL_JOB_CARD_EMPLOYEE.COMMISSION, 0) AS EMPLOYEE_COMMISSION"_s
                  << u"TBL_ASSISTANT.NAME AS ASSISTANT_NAME"_s
                  << u"TBL_ASSISTANT.SURNAME AS ASSISTANT_SURNAME"_s;
    // addJobMoney runs on the query that addJobQuery returns. It adds the priced columns that the
    // money columns and the profit expression below read.
    addJobMoney(addJobQuery(t, query));
    // This is not a single field, so isFieldReference rejects it and the detail row prints it as
    // an expression. For example, price 1000, materials 300, labour 200, employee commission 50
    // and assistant commission 20 give 430.
    const QString profit =
        u"qry_Job_Card.INVOICE_PRICE - qry_Job_Card.MATERIALS - qry_Job_Card.LABOUR - "
        u"qry_Job_Card.EMPLOYEE_COMMISSION - qry_Job_Card.ASSISTANT_COMMISSION"_s;
    // Every money column is 96 wide and right-aligned. The x values step by 100, which leaves a
    // gap of 4 between columns.
    const auto money = [](const QString& caption, const QString& value, qreal x) {
        return Column{.caption = caption,
                      .value = value,
                      .x = x,
                      .width = 96,
                      .right = true,
                      .format = ValueFormat::Money};
    };
    const QList<Column> columns = {
        {.caption = u"Ref No"_s, .value = u"qry_Job_Card.REF_NO"_s, .x = 0, .width = 80},
        {.caption = u"Date"_s, .value = u"qry_Job_Card.DATE_TIME"_s, .x = 84, .width = 124},
        money(u"Total Excl"_s, u"qry_Job_Card.INVOICE_PRICE"_s, 212),
        money(u"Total Incl"_s, u"qry_Job_Card.INVOICE_PRICE_INCL"_s, 312),
        money(u"Mat Cost"_s, u"qry_Job_Card.MATERIALS"_s, 412),
        money(u"Labour Cost"_s, u"qry_Job_Card.LABOUR"_s, 512),
        {.caption = u"Employee"_s,
         .value = u"qry_Job_Card.EMPLOYEE_NAME"_s,
         .x = 616,
         .width = 110},
        money(u"Comm"_s, u"qry_Job_Card.EMPLOYEE_COMMISSION"_s, 730),
        money(u"Tax"_s, u"qry_Job_Card.VAT"_s, 830),
        money(u"Profit"_s, profit, 930),
    };
    // Every sum in this report uses this mask in place of the shared sumMask.
    const QString mask = u"R######################################.00"_s;
    // Wraps the value in SUM(...) at the same x and the same width of 96 as its column, so each
    // total sits under its column. sum(profit, 930) sums the whole profit expression.
    const auto sum = [&mask](const QString& value, qreal x) {
        return Total{u"SUM("_s + value + u")"_s, x, 96, mask};
    };
    addCaptions(t, columns);
    addDetailRow(t, columns);
    // Tax is the only money column without a total.
    addReportTotals(t, {sum(u"qry_Job_Card.INVOICE_PRICE"_s, 212),
                        sum(u"qry_Job_Card.INVOICE_PRICE_INCL"_s, 312),
                        sum(u"qry_Job_Card.MATERIALS"_s, 412), sum(u"qry_Job_Card.LABOUR"_s, 512),
                        sum(u"qry_Job_Card.EMPLOYEE_COMMISSION"_s, 730), sum(profit, 930)});
    addManagementFooter(t);
    return t;
}

Template excessTemplate()
{
    Template t = managementReport(u"Tfrm_rep_Excess"_s, u"Excess"_s);
    // The report opens showing the whole page.
    t.zoom = InitialZoom::WholePage;
    // The job's own employee joined inner: a job without one is left out.
    addJobMoney(addJobQuery(
        t, {jobListColumns(),
            {u"FROM TBL_JOB_CARD"_s,
             u"INNER JOIN TBL_CLIENT ON (TBL_JOB_CARD.CLIENT_ID = TBL_CLIENT.CLIENT_ID)"_s,
             u"INNER JOIN TBL_EMPLOYEE ON (TBL_JOB_CARD.EMPLOYEE_ID = TBL_EMPLOYEE.EMPLOYEE_ID)"_s,
             u"INNER JOIN TBL_INSURER ON (TBL_JOB_CARD.INSURER_ID = TBL_INSURER.INSURER_ID)"_s},
            u"TBL_JOB_CARD.JOB_TYPE"_s,
            u"TBL_JOB_CARD.JOB_CARD_ID"_s}));
    const QString mask = u"###,###,##0.00"_s;
    // Job and Invoice have a second caption line. addCaptions therefore builds a two-line header
    // and moves the one-line captions down to the lower line.
    const QList<Column> columns = {
        {.caption = u"Job"_s,
         .value = u"qry_Job_Card.Job_Card_ID"_s,
         .x = 0,
         .width = 44,
         .captionBelow = u"Card"_s},
        {.caption = u"Date"_s, .value = u"qry_Job_Card.DATE_TIME"_s, .x = 48, .width = 124},
        {.caption = u"Client"_s, .value = u"qry_Job_Card.CLIENT_SURNAME"_s, .x = 176, .width = 110},
        {.caption = u"Claim No"_s, .value = u"qry_Job_Card.CLAIM_NO"_s, .x = 290, .width = 70},
        {.caption = u"Ref No"_s, .value = u"qry_Job_Card.REF_NO"_s, .x = 364, .width = 60},
        {.caption = u"Policy No"_s, .value = u"qry_Job_Card.POLICY_NO"_s, .x = 426, .width = 66},
        {.caption = u"Invoice No"_s, .value = u"qry_Job_Card.Invoice_No"_s, .x = 494, .width = 72},
        {.caption = u"Invoice"_s,
         .value = u"qry_Job_Card.Invoice_Price"_s,
         .x = 568,
         .width = 72,
         .right = true,
         .captionBelow = u"Price"_s},
        {.caption = u"Excess"_s,
         .value = u"qry_Job_Card.EXCESS"_s,
         .x = 644,
         .width = 74,
         .right = true,
         .mask = mask},
    };
    addCaptions(t, columns);
    addDetailRow(t, columns);
    // The invoice total spans 490 to 640, so its right edge meets the Invoice column's (568 + 72).
    // The excess total ends at 718, the Excess column's right edge. Both totals use this report's
    // mask.
    addReportTotals(t, {{u"SUM(qry_Job_Card.Invoice_Price)"_s, 490, 150, mask},
                        {u"SUM(qry_Job_Card.Excess)"_s, 644, 74, mask}});
    addManagementFooter(t);
    return t;
}

Template notesTemplate()
{
    Template t = managementReport(u"Tfrm_rep_Notes"_s, u"Notes"_s);
    // NOTES is appended here because jobListColumns leaves the blob out.
    addJobMoney(addJobQuery(t, {jobListColumns() << u"TBL_JOB_CARD.NOTES"_s, jobListJoins(),
                                u"TBL_JOB_CARD.JOB_TYPE"_s, u"TBL_JOB_CARD.JOB_CARD_ID"_s}));
    const QList<Column> columns = {
        {.caption = u"Job"_s,
         .value = u"qry_Job_Card.Job_Card_ID"_s,
         .x = 0,
         .width = 44,
         .captionBelow = u"Card"_s},
        {.caption = u"Date"_s, .value = u"qry_Job_Card.DATE_TIME"_s, .x = 48, .width = 124},
        {.caption = u"Client"_s, .value = u"qry_Job_Card.CLIENT_SURNAME"_s, .x = 176, .width = 110},
        {.caption = u"Claim No"_s, .value = u"qry_Job_Card.CLAIM_NO"_s, .x = 290, .width = 70},
        {.caption = u"Ref No"_s, .value = u"qry_Job_Card.REF_NO"_s, .x = 364, .width = 64},
        {.caption = u"Policy No"_s, .value = u"qry_Job_Card.POLICY_NO"_s, .x = 432, .width = 64},
    };
    // The Notes caption is added only to the captions and has no value, because the notes print as
    // rich text rather than through addDetailRow.
    addCaptions(t, columns + QList<Column>{{.caption = u"Notes"_s, .x = 500, .width = 218}});
    Band& detail = addDetailRow(t, columns);
    // Placed from 500 to 718 so it ends at the portrait width, and marked to stretch.
    detail.addRichText(u"qry_Job_Card.NOTES"_s, {500, 1, 218, 16}).stretch();
    // An empty list still gives the summary its rule and its job count.
    addReportTotals(t, {});
    addManagementFooter(t);
    return t;
}

} // namespace kestrin::reports
