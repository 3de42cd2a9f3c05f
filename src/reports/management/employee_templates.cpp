/*
 * Builds three management templates that group job-card rows by employee: items issued, commission
 * earned and hours worked. Each one starts from managementReport, describes its query as a
 * JobQuery handed to addJobQuery, and has its items read the selected columns as qry_Job_Card
 * fields. Bands are then added through the shared helpers in print order: captions, the employee
 * group heading, any extra group header, the detail row, employee totals, report totals and the
 * footer. The template keeps bands in the order they are added, so these calls must stay in this
 * order.
 */
#include "reports/management/management_parts.h"
#include "reports/management/management_queries.h"
#include "reports/management/management_templates.h"

namespace kestrin::reports {

using namespace Qt::StringLiterals;

namespace {

// Joins surname and name as "Surname, Name"; each report passes it twice to addGroupHeading.
const QString employeeExpression =
    u"qry_Job_Card.EMPLOYEE_SURNAME + ', ' + qry_Job_Card.EMPLOYEE_NAME"_s;
// Prints the client's company when it is not empty, otherwise the client's "Surname, Name".
const QString clientExpression =
    u"IF(qry_Job_Card.CLIENT_COMPANY <> '',qry_Job_Card.CLIENT_COMPANY,"
    u"qry_Job_Card.CLIENT_SURNAME + ', ' + qry_Job_Card.CLIENT_NAME)"_s;

const QString crewJoin = u"INNER JOIN TBL_JOB_CARD_EMPLOYEE ON (TBL_JOB_CARD.JOB_CARD_ID = "
                         u"TBL_JOB_CARD_EMPLOYEE.JOB_CARD_ID)"_s;
const QString crewEmployeeJoin = u"INNER JOIN TBL_EMPLOYEE ON (TBL_JOB_CARD_EMPLOYEE.EMPLOYEE_ID "
                                 u"= TBL_EMPLOYEE.EMPLOYEE_ID)"_s;
// Joins job cards to their client, insurer and crew rows, then each crew row to its employee, so a
// job worked by two employees yields a row for each.
const QStringList crewJoins = {
    u"FROM TBL_JOB_CARD"_s,
    u"INNER JOIN TBL_CLIENT ON (TBL_JOB_CARD.CLIENT_ID = TBL_CLIENT.CLIENT_ID)"_s,
    u"INNER JOIN TBL_INSURER ON (TBL_JOB_CARD.INSURER_ID = TBL_INSURER.INSURER_ID)"_s, crewJoin,
    crewEmployeeJoin};

// The employee's rows stay together even where two employees share a surname.
const QString byEmployee = u"TBL_EMPLOYEE.SURNAME, TBL_EMPLOYEE.NAME"_s;

} // namespace

Template itemsPerEmployeeTemplate()
{
    Template t = managementReport(u"Tfrm_rep_Items_Per_Employee"_s, u"Items Per Employee"_s);
    // Ordering by surname and name, then job card and stock transaction, keeps each job's item
    // lines together within its employee. The Job group header below needs this, since a group
    // starts whenever its value changes.
    JobQuery query{jobListColumns(), crewJoins, u"TBL_EMPLOYEE.SURNAME"_s,
                   byEmployee + u", TBL_JOB_CARD.JOB_CARD_ID, TBL_INV_TRANS.INV_TRANS_ID"_s};
    // These columns are read back below as qry_Job_Card fields, such as qry_Job_Card.QUANTITY.
    query.columns << u"TBL_INVENTORY.DESCRIPTION"_s << u"TBL_INV_TRANS.COST_PRICE"_s
                  << u"TBL_INV_TRANS.SELLING_PRICE"_s << u"TBL_INVENTORY.STOCK_CODE"_s
                  << u"TBL_INV_TRANS.ITEM_DISCOUNT"_s << u"TBL_INV_TRANS.QUANTITY"_s;
    // Joining stock transactions gives one row per item line per crew member, so an item on a job
    // with two employees appears under both.
    query.from << u"INNER JOIN TBL_INV_TRANS ON (TBL_JOB_CARD.JOB_CARD_ID = "
                  u"TBL_INV_TRANS.JOB_CARD_ID)"_s
               << u"INNER JOIN TBL_INVENTORY ON (TBL_INV_TRANS.INVENTORY_ID = "
                  u"TBL_INVENTORY.INVENTORY_ID)"_s;
    addJobMoney(addJobQuery(t, query));
    const QList<Column> columns = {
        {.caption = u"Stock Code"_s, .value = u"qry_Job_Card.STOCK_CODE"_s, .x = 0, .width = 96},
        {.caption = u"Description"_s,
         .value = u"qry_Job_Card.DESCRIPTION"_s,
         .x = 100,
         .width = 290,
         .stretch = true},
        {.caption = u"Qty"_s,
         .value = u"qry_Job_Card.QUANTITY"_s,
         .x = 394,
         .width = 60,
         .right = true,
         .mask = u"########0.00"_s},
        {.caption = u"Cost Price Excl"_s,
         .value = u"qry_Job_Card.COST_PRICE"_s,
         .x = 458,
         .width = 124,
         .right = true},
        {.caption = u"Selling Price Excl"_s,
         .value = u"qry_Job_Card.SELLING_PRICE"_s,
         .x = 586,
         .width = 132,
         .right = true},
    };
    addCaptions(t, columns);
    addGroupHeading(t, u"Employee"_s, employeeExpression, employeeExpression, groupSkyBlue);
    // Added after the employee heading, so in print order each job heading falls inside its
    // employee's group.
    Band& job = t.addGroupHeader(u"Job"_s, u"qry_Job_Card.JOB_CARD_ID"_s, 20);
    job.addField(u"qry_Job_Card.JOB_CARD_ID"_s, {20, 2, 200, 16}).italic();
    addDetailRow(t, columns, true); // item lines print whatever the summary flag says
    addGroupTotals(t, u"Employee"_s, {}, groupSkyBlue);
    addReportTotals(t, {});
    addManagementFooter(t);
    return t;
}

Template commissionPerEmployeeTemplate()
{
    Template t =
        managementReport(u"Tfrm_rep_Commission_Per_Employee"_s, u"Commission Per Employee"_s);
    JobQuery query{jobListColumns(), crewJoins, u"TBL_EMPLOYEE.SURNAME"_s, byEmployee};
    // Each row carries the COMMISSION of that row's crew member, so the employee's commission sum
    // covers only their own rows.
    query.columns << u"TBL_JOB_CARD_EMPLOYEE.COMMISSION"_s;
    addJobMoney(addJobQuery(t, query));
    const QList<Column> columns = {
        {.caption = u"Doc No"_s, .value = u"qry_Job_Card.Invoice_No"_s, .x = 0, .width = 60},
        {.caption = u"Date"_s, .value = u"qry_Job_Card.DATE_TIME"_s, .x = 62, .width = 124},
        {.caption = u"Client"_s, .value = clientExpression, .x = 188, .width = 136},
        {.caption = u"Claim No"_s, .value = u"qry_Job_Card.CLAIM_NO"_s, .x = 326, .width = 64},
        {.caption = u"Ref No"_s, .value = u"qry_Job_Card.REF_NO"_s, .x = 392, .width = 64},
        {.caption = u"Policy No"_s, .value = u"qry_Job_Card.POLICY_NO"_s, .x = 458, .width = 64},
        {.caption = u"Invoice Price"_s,
         .value = u"qry_Job_Card.AMOUNT_DUE"_s,
         .x = 524,
         .width = 96,
         .right = true},
        {.caption = u"Commission"_s,
         .value = u"qry_Job_Card.COMMISSION"_s,
         .x = 622,
         .width = 96,
         .right = true},
    };
    const QString mask = u"########################0.00"_s;
    // Each total ends where its column ends: 470 + 150 = 620 = 524 + 96 under Invoice Price, and
    // 622 + 96 = 718 under Commission.
    const QList<Total> totals = {{u"SUM(qry_Job_Card.Amount_Due)"_s, 470, 150, mask},
                                 {u"Sum(qry_Job_Card.COMMISSION)"_s, 622, 96, mask}};
    addCaptions(t, columns);
    addGroupHeading(t, u"Employee"_s, employeeExpression, employeeExpression, groupSkyBlue);
    addDetailRow(t, columns);
    addGroupTotals(t, u"Employee"_s, totals, groupSkyBlue);
    addReportTotals(t, totals);
    addManagementFooter(t);
    return t;
}

Template hoursPerEmployeeTemplate()
{
    Template t = managementReport(u"Tfrm_rep_Hours_Per_Employee"_s, u"Hours Per Employee"_s);
    QStringList columns;
    // This query starts from TBL_EMPLOYEE without the client and insurer joins, and names the job
    // card columns it needs one by one.
    for (const char* column :
         {"JOB_CARD_ID", "JOB_TYPE", "DATE_TIME", "BOOKED_TIME", "BOOKED_DATE", "INVOICE_NO",
          "CLAIM_NO", "CANCELLED", "COMPLETED", "COMPLAINT", "USER_NAME", "TRAVEL_TIME",
          "POLICY_NO", "REF_NO", "DOC_TYPE", "PAID", "ESTIMATED_TIME_FINISH"})
        columns << u"TBL_JOB_CARD."_s + QLatin1String(column);
    // TIME_SPENT is the finish-minus-start difference multiplied by 24; it is the column printed
    // as Hours Spent and summed in the totals.
    columns << u"TBL_EMPLOYEE.NAME AS EMPLOYEE_NAME"_s
            << u"TBL_EMPLOYEE.SURNAME AS EMPLOYEE_SURNAME"_s
            << u"TBL_EMPLOYEE.CELL AS EMPLOYEE_CELL"_s << u"TBL_EMPLOYEE.EMP_TYPE"_s
            << u"TBL_EMPLOYEE.NORMAL_RATE"_s << u"TBL_EMPLOYEE.OVERTIME_RATE"_s
            << u"(TBL_JOB_CARD.TIME_FINISH - TBL_JOB_CARD.TIME_START) * 24 AS TIME_SPENT"_s
            // START is a reserved word: quoted, it keeps the name the items print.
            << u"CAST(TBL_JOB_CARD.TIME_START AS TIMESTAMP) AS \"START\""_s
            << u"CAST(TBL_JOB_CARD.TIME_FINISH AS TIMESTAMP) AS FINISH"_s;
    // Employees head the FROM chain and reach job cards through the crew table, so each row is one
    // employee's part in one job.
    addJobQuery(t, {columns,
                    {u"FROM TBL_EMPLOYEE"_s,
                     u"INNER JOIN TBL_JOB_CARD_EMPLOYEE ON (TBL_EMPLOYEE.EMPLOYEE_ID = "
                     u"TBL_JOB_CARD_EMPLOYEE.EMPLOYEE_ID)"_s,
                     u"INNER JOIN TBL_JOB_CARD ON (TBL_JOB_CARD_EMPLOYEE.JOB_CARD_ID = "
                     u"TBL_JOB_CARD.JOB_CARD_ID)"_s},
                    u"TBL_EMPLOYEE.SURNAME"_s,
                    byEmployee});
    const QString hours = u"######0.00"_s;
    const QList<Column> shown = {
        {.caption = u"Doc No"_s, .value = u"qry_Job_Card.Invoice_No"_s, .x = 0, .width = 80},
        {.caption = u"Date"_s, .value = u"qry_Job_Card.DATE_TIME"_s, .x = 84, .width = 130},
        {.caption = u"Time Start"_s, .value = u"qry_Job_Card.START"_s, .x = 218, .width = 130},
        {.caption = u"Time Finish"_s, .value = u"qry_Job_Card.FINISH"_s, .x = 352, .width = 130},
        {.caption = u"Hours Spent"_s,
         .value = u"qry_Job_Card.TIME_SPENT"_s,
         .x = 486,
         .width = 100,
         .right = true,
         .mask = hours},
    };
    // The total's right edge, 436 + 150 = 586, meets the Hours Spent column's, 486 + 100.
    const QList<Total> totals = {{u"SUM(qry_Job_Card.Time_Spent)"_s, 436, 150, hours}};
    addCaptions(t, shown);
    addGroupHeading(t, u"Employee"_s, employeeExpression, employeeExpression, groupSkyBlue);
    addDetailRow(t, shown);
    Band& footer = addGroupTotals(t, u"Employee"_s, totals, groupSkyBlue);
    // Raised to 44 so the rate row added at y = 24 with height 16 ends at 40, inside the band.
    footer.height = 44;
    footer.addLabel(u"Rate Per Hour"_s, {0, 24, 100, 16}).italic();
    footer.addField(u"qry_Job_Card.NORMAL_RATE"_s, {104, 24, 110, 16}).italic();
    footer.addLabel(u"Overtime Rate Per Hour"_s, {240, 24, 170, 16}).italic();
    footer.addField(u"qry_Job_Card.OVERTIME_RATE"_s, {414, 24, 110, 16}).italic();
    addReportTotals(t, totals);
    addManagementFooter(t);
    return t;
}

} // namespace kestrin::reports
