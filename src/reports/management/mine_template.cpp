/*
 * Builds the landscape mine report from a job query joined to client and insurer, with extra
 * contact, insurer and invoice columns. It has a title band naming the contractor and the run
 * date, one detail row of nine captioned columns, a grand total of the estimated amounts and the
 * shared management footer.
 */
#include "reports/documents/document_queries.h"
#include "reports/management/management_parts.h"
#include "reports/management/management_queries.h"
#include "reports/management/management_templates.h"

#include "data/job_money.h"

namespace kestrin::reports {

using namespace Qt::StringLiterals;

Template minesTemplate()
{
    Template t =
        managementReport(u"Tfrm_rep_Mines"_s, u"Mine Report"_s, Orientation::Landscape, false);
    // The settings query supplies qry_Settings.COMPANY, which the title band shows beside
    // "Contractor".
    addSettingsQuery(t);
    QStringList columns = jobListColumns();
    // Without lines the total stays null, and so does the estimated amount. No employee
    // is joined.
    columns.removeAll(jobLineSumSql());
    // Removed by prefix, so every employee column the job list carries goes, whatever its alias.
    columns.removeIf([](const QString& column) { return column.startsWith(u"TBL_EMPLOYEE."_s); });
    // INVOICE_PRICE_EXCL adds each inventory line's discounted price times its quantity. A line
    // priced 200 at a 10% discount with quantity 3 gives (200 - 20) * 3 = 540. A job with no
    // inventory lines gets NULL.
    columns << u"TBL_JOB_CARD.CONTACT_NAME"_s << u"TBL_JOB_CARD.CONTACT_TIME"_s
            << u"TBL_INSURER.TELEPHONE AS INSURER_TELEPHONE"_s
            << u"TBL_INSURER.FAX AS INSURER_FAX"_s << u"TBL_INSURER.EMAIL AS INSURER_EMAIL"_s
            << u"(SELECT SUM((SELLING_PRICE - SELLING_PRICE * ITEM_DISCOUNT / 100) * QUANTITY) "
               u"FROM TBL_INV_TRANS WHERE TBL_JOB_CARD.JOB_CARD_ID = TBL_INV_TRANS.JOB_CARD_ID) "
               u"AS INVOICE_PRICE_EXCL"_s;
    addJobMoney(addJobQuery(
        t, {columns,
            {u"FROM TBL_JOB_CARD"_s,
             u"LEFT OUTER JOIN TBL_CLIENT ON (TBL_JOB_CARD.CLIENT_ID = TBL_CLIENT.CLIENT_ID)"_s,
             u"LEFT OUTER JOIN TBL_INSURER ON (TBL_JOB_CARD.INSURER_ID = "
             u"TBL_INSURER.INSURER_ID)"_s},
            u"TBL_INSURER.COMPANY"_s,
            u"TBL_JOB_CARD.JOB_CARD_ID"_s}));

    // Two rows 18 high, at y 4 and y 24, fit the 48-pixel band. Labels are 90 wide and the values
    // start at x 94.
    Band& title = t.addTitle(48);
    title.addLabel(u"Contractor"_s, {0, 4, 90, 18}).bold();
    title.addField(u"qry_Settings.COMPANY"_s, {94, 4, 400, 18}).bold();
    title.addLabel(u"Date"_s, {0, 24, 90, 18}).bold();
    title.addSystem(SystemKind::Date, {94, 24, 200, 18}).bold();

    // Each column starts 4 pixels after the previous one ends: the first is 80 wide at 0, so the
    // next starts at 84. The last column ends at 934 + 112 = 1046.
    const QList<Column> shown = {
        {.caption = u"Date of Call"_s,
         .value = u"qry_Job_Card.CONTACT_TIME"_s,
         .x = 0,
         .width = 80,
         .mask = u"YYYY/MM/DD"_s},
        {.caption = u"Call Centre"_s,
         .value = u"qry_Job_Card.CONTACT_NAME"_s,
         .x = 84,
         .width = 110,
         .captionBelow = u"Operator"_s},
        {.caption = u"Profix Order"_s, .value = u"qry_Job_Card.REF_NO"_s, .x = 198, .width = 84},
        {.caption = u"Address"_s,
         .value = u"qry_Job_Card.CLIENT_ADDRESS + ' ' + qry_Job_Card.CLIENT_SUBURB + ' ' + "
                  u"qry_Job_Card.CLIENT_CITY"_s,
         .x = 286,
         .width = 226},
        {.caption = u"Job Details"_s, .value = u"qry_Job_Card.JOB_TYPE"_s, .x = 516, .width = 110},
        {.caption = u"Time Received"_s,
         .value = u"qry_Job_Card.DATE_TIME"_s,
         .x = 630,
         .width = 96,
         .mask = u"hh:mm:ss"_s},
        {.caption = u"Done"_s, .value = u"qry_Job_Card.TIME_FINISH"_s, .x = 730, .width = 124},
        {.caption = u"Invoice No"_s, .value = u"qry_Job_Card.INVOICE_NO"_s, .x = 858, .width = 72},
        {.caption = u"Estimated"_s,
         .value = u"qry_Job_Card.Amount_Due"_s,
         .x = 934,
         .width = 112,
         .right = true,
         .captionBelow = u"Amount"_s},
    };
    addCaptions(t, shown);
    addDetailRow(t, shown);
    // The total's box is 200 wide from x 846, so it ends at 1046 like the Estimated column and the
    // sum sits under the right-aligned amounts.
    addReportTotals(t, {{u"SUM(qry_Job_Card.Amount_Due)"_s, 846, 200}});
    addManagementFooter(t);
    return t;
}

} // namespace kestrin::reports
