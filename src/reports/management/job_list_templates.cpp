/*
 * Builds the job list family, whose reports share one set of columns and one amount-due total.
 * jobList assembles each report from a JobQuery and a list of Grouping levels. Group headers are
 * added in list order before the detail row, and group footers in reverse order after it, followed
 * by the report totals and the page footer. Each public template chooses only its filter column,
 * order and groups.
 */
#include "reports/management/management_parts.h"
#include "reports/management/management_queries.h"
#include "reports/management/management_templates.h"

namespace kestrin::reports {

using namespace Qt::StringLiterals;

namespace {

// The job list family: the same columns and totals, grouped by up to two levels.
struct Grouping {
    // Names the group, so its header and footer are tied to the same group.
    QString name;
    QString groupBy; // also the heading
    QColor colour;
};

// Prints the client's company when it is not empty, otherwise "surname, name".
const QString clientExpression =
    u"IF(qry_Job_Card.CLIENT_COMPANY <> '',qry_Job_Card.CLIENT_COMPANY,"
    u"qry_Job_Card.CLIENT_SURNAME + ', ' + qry_Job_Card.CLIENT_NAME)"_s;
const QString employeeExpression =
    u"qry_Job_Card.EMPLOYEE_SURNAME + ', ' + qry_Job_Card.EMPLOYEE_NAME"_s;

// Client is an expression, so the detail row adds it as an expression item. The Invoice Price
// column prints AMOUNT_DUE, one of the columns that addJobMoney calculates.
const QList<Column> jobColumns = {
    {.caption = u"Doc No"_s, .value = u"qry_Job_Card.Invoice_No"_s, .x = 0, .width = 64},
    {.caption = u"Doc Type"_s, .value = u"qry_Job_Card.DOC_TYPE"_s, .x = 66, .width = 64},
    {.caption = u"Date"_s, .value = u"qry_Job_Card.DATE_TIME"_s, .x = 132, .width = 124},
    {.caption = u"Client"_s, .value = clientExpression, .x = 258, .width = 150},
    {.caption = u"Claim No"_s, .value = u"qry_Job_Card.CLAIM_NO"_s, .x = 410, .width = 70},
    {.caption = u"Ref No"_s, .value = u"qry_Job_Card.REF_NO"_s, .x = 482, .width = 70},
    {.caption = u"Policy No"_s, .value = u"qry_Job_Card.POLICY_NO"_s, .x = 554, .width = 70},
    {.caption = u"Invoice"_s,
     .value = u"qry_Job_Card.AMOUNT_DUE"_s,
     .x = 626,
     .width = 92,
     .right = true,
     .captionBelow = u"Price"_s},
};

// Spans 518 to 718, so its right edge meets the Invoice column's (626 + 92). It uses the default
// sumMask.
const QList<Total> amountDueTotal = {{u"SUM(qry_Job_Card.Amount_Due)"_s, 518, 200}};

Template jobList(const QString& name, const QString& title, const JobQuery& query,
                 const QList<Grouping>& groups)
{
    Template t = managementReport(name, title);
    addJobMoney(addJobQuery(t, query));
    addCaptions(t, jobColumns);
    for (const Grouping& group : groups)
        addGroupHeading(t, group.name, group.groupBy, group.groupBy, group.colour);
    addDetailRow(t, jobColumns);
    // Footers are added innermost first, so the inner group closes before the outer one. Jobs Per
    // Area, for example, adds headers City then Suburb, and footers Suburb then City.
    for (auto group = groups.crbegin(); group != groups.crend(); ++group)
        addGroupTotals(t, group->name, amountDueTotal, group->colour);
    addReportTotals(t, amountDueTotal);
    addManagementFooter(t);
    return t;
}

// filterColumn is what the FILTER parameter matches. orderBy must sort by the group keys so each
// group's rows arrive together, as "CITY, SUBURB" does for the area grouping.
JobQuery jobListQuery(const QString& filterColumn, const QString& orderBy)
{
    return {jobListColumns(), jobListJoins(), filterColumn, orderBy};
}

} // namespace

Template jobsTemplate()
{
    // Ungrouped: with an empty grouping list, only the report totals are printed.
    return jobList(u"Tfrm_rep_Jobs"_s, u"Job List"_s,
                   jobListQuery(u"TBL_JOB_CARD.JOB_TYPE"_s, u"TBL_JOB_CARD.JOB_CARD_ID"_s), {});
}

Template jobsPerAdvertTemplate()
{
    return jobList(u"Tfrm_rep_Jobs_Per_Advert"_s, u"Jobs Per Advert"_s,
                   jobListQuery(u"TBL_JOB_CARD.ADVERT"_s, u"TBL_JOB_CARD.ADVERT"_s),
                   {{u"Advert"_s, u"qry_Job_Card.ADVERT"_s, groupSkyBlue}});
}

Template jobsPerAreaTemplate()
{
    return jobList(u"Tfrm_rep_Jobs_Per_Area"_s, u"Jobs Per Area"_s,
                   jobListQuery(u"TBL_CLIENT.CITY"_s, u"TBL_CLIENT.CITY, TBL_CLIENT.SUBURB"_s),
                   {{u"City"_s, u"qry_Job_Card.CLIENT_CITY"_s, groupGrey},
                    {u"Suburb"_s, u"qry_Job_Card.CLIENT_SUBURB"_s, groupSkyBlue}});
}

Template jobsPerInsurerTemplate()
{
    return jobList(u"Tfrm_rep_Jobs_Per_Insurer"_s, u"Jobs Per Insurer"_s,
                   jobListQuery(u"TBL_INSURER.COMPANY"_s, u"TBL_INSURER.COMPANY"_s),
                   {{u"Insurer"_s, u"qry_Job_Card.INSURER_COMPANY"_s, groupSkyBlue}});
}

Template jobsPerJobTypeTemplate()
{
    return jobList(u"Tfrm_rep_Jobs_Per_Job_Type"_s, u"Jobs Per Job Type"_s,
                   jobListQuery(u"TBL_JOB_CARD.JOB_TYPE"_s, u"TBL_JOB_CARD.JOB_TYPE"_s),
                   {{u"Job_Type"_s, u"qry_Job_Card.JOB_TYPE"_s, groupSkyBlue}});
}

Template jobsPerEmployeeTemplate()
{
    // One row per employee on the job, from the job's crew lines.
    JobQuery query =
        jobListQuery(u"TBL_EMPLOYEE.SURNAME"_s, u"TBL_EMPLOYEE.SURNAME, TBL_EMPLOYEE.NAME"_s);
    query.columns << u"TBL_EMPLOYEE.COMMISSION AS EMPLOYEE_COMMISSION_RATE"_s
                  << u"TBL_JOB_CARD_EMPLOYEE.COMMISSION AS EMPLOYEE_COMMISSION"_s
                  << u"TBL_EMPLOYEE.NORMAL_RATE"_s << u"TBL_EMPLOYEE.OVERTIME_RATE"_s;
    // These joins replace jobListJoins. Crew lines and their employees are inner joins, so each
    // job yields one row per crew employee, and EMPLOYEE_NAME and EMPLOYEE_SURNAME name that crew
    // employee. Client and insurer become outer joins, so a job missing either is still listed.
    query.from = {
        u"FROM TBL_JOB_CARD"_s,
        u"LEFT OUTER JOIN TBL_CLIENT ON (TBL_JOB_CARD.CLIENT_ID = TBL_CLIENT.CLIENT_ID)"_s,
        u"LEFT OUTER JOIN TBL_INSURER ON (TBL_JOB_CARD.INSURER_ID = TBL_INSURER.INSURER_ID)"_s,
        u"INNER JOIN TBL_JOB_CARD_EMPLOYEE ON (TBL_JOB_CARD.JOB_CARD_ID = "
        u"TBL_JOB_CARD_EMPLOYEE.JOB_CARD_ID)"_s,
        u"INNER JOIN TBL_EMPLOYEE ON (TBL_JOB_CARD_EMPLOYEE.EMPLOYEE_ID = "
        u"TBL_EMPLOYEE.EMPLOYEE_ID)"_s};
    // Groups by employeeExpression, "surname, name", which matches the surname-then-name order of
    // the query.
    return jobList(u"Tfrm_rep_Jobs_Per_Employee"_s, u"Jobs Per Employee"_s, query,
                   {{u"Employee"_s, employeeExpression, groupSkyBlue}});
}

} // namespace kestrin::reports
