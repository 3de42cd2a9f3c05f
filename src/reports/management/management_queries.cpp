/*
 * Builds the SQL and the calculated money shared by the job reports. addJobQuery assembles a
 * select list and joins into one statement with a fixed WHERE clause and its four parameters.
 * jobListColumns and jobListJoins supply the usual list and joins. addJobMoney registers
 * calculated columns that price each row from columns the select list must read.
 */
#include "reports/management/management_queries.h"

#include "reports/management/management_parts.h"

#include "data/job_money.h"
#include "jobs/rules/job_pricing.h"

namespace kestrin::reports {

using namespace Qt::StringLiterals;

namespace {

// Rounds to two places. An absent amount becomes an invalid QVariant, which the calculated column
// returns as is.
QVariant money(const std::optional<Decimal>& value)
{
    return value ? QVariant::fromValue(value->rescaled(2)) : QVariant();
}

using Pick = std::optional<Decimal> JobPricing::*;

// Registers one calculated column that prices the row with priceJobListRow and returns the member
// that pick selects, so each registered column prices the row again. A row with no valid
// INVOICE_PRICE_EXCL returns an invalid value without being priced.
void addPriced(QueryDef& query, const QString& name, Pick pick)
{
    query.calculated(name, [pick](const RowReader& row) -> QVariant {
        const QVariant total = row(u"INVOICE_PRICE_EXCL"_s);
        if (!total.isValid())
            return {};
        const JobPricing priced =
            priceJobListRow(total, row(u"DISCOUNT"_s), row(u"TAX_PERCENTAGE"_s), row(u"EXCESS"_s),
                            row(u"INSURANCE_PAYMENT"_s));
        return money(priced.*pick);
    });
}

} // namespace

QueryDef& addJobQuery(Template& report, const JobQuery& query)
{
    QStringList lines{u"SELECT"_s};
    // Commas go between items only: columns A, B, C give "  A,", "  B,", "  C".
    for (qsizetype i = 0; i < query.columns.size(); ++i)
        lines << u"  "_s + query.columns[i] + (i + 1 < query.columns.size() ? u","_s : u""_s);
    lines << query.from;
    // Dates match inclusively at both ends and quotes are always excluded. The filter column is
    // inserted as given, so it must name a table that the joins bring in.
    lines << u"WHERE"_s << u"  TBL_JOB_CARD.DATE_TIME >= :START_DATE AND"_s
          << u"  TBL_JOB_CARD.DATE_TIME <= :END_DATE AND"_s
          << u"  "_s + query.filterColumn + u" LIKE :FILTER AND"_s
          << u"  TBL_JOB_CARD.DOC_TYPE LIKE :DOC_TYPE AND"_s
          << u"  TBL_JOB_CARD.DOC_TYPE <> 'Quote'"_s;
    lines << u"ORDER BY "_s + query.orderBy;
    return report.addQuery(jobsDataset)
        .lines(lines)
        .parameter(u"START_DATE"_s)
        .parameter(u"END_DATE"_s)
        .parameter(u"FILTER"_s)
        .parameter(u"DOC_TYPE"_s);
}

// Returns select items without commas for addJobQuery to join. Callers may append more, as the
// notes and detail reports do.
QStringList jobListColumns()
{
    QStringList columns;
    for (const char* column :
         {"JOB_CARD_ID",  "CLIENT_ID",  "EMPLOYEE_ID", "INSURER_ID",        "JOB_TYPE",
          "PAYMENT_TYPE", "DATE_TIME",  "BOOKED_TIME", "BOOKED_DATE",       "TIME_START",
          "TIME_FINISH",  "INVOICE_NO", "CLAIM_NO",    "DISCOUNT",          "PAID",
          "CANCELLED",    "COMPLETED",  "PRINTED",     "COMPLAINT",         "USER_NAME",
          "TRAVEL_TIME",  "CHEQUE_NO",  "EXCESS",      "INSURANCE_PAYMENT", "PAYMENT_AMOUNT",
          "POLICY_NO",    "REF_NO"})
        columns << u"TBL_JOB_CARD."_s + QLatin1String(column);
    for (const char* column : {"ADDRESS", "SUBURB", "CITY", "TELEPHONE_HOME", "TELEPHONE_WORK",
                               "FAX", "CELL", "NAME", "SURNAME", "COMPANY", "EMAIL", "PROVINCE"})
        columns << QStringLiteral("TBL_CLIENT.%1 AS CLIENT_%1").arg(QLatin1String(column));
    columns << u"TBL_EMPLOYEE.NAME AS EMPLOYEE_NAME"_s
            << u"TBL_EMPLOYEE.SURNAME AS EMPLOYEE_SURNAME"_s
            << u"TBL_EMPLOYEE.CELL AS EMPLOYEE_CELL"_s << u"TBL_EMPLOYEE.EMP_TYPE"_s
            << u"TBL_JOB_CARD.ADVERT"_s << u"TBL_INSURER.COMPANY AS INSURER_COMPANY"_s;
    for (const char* column : {"DOC_TYPE", "QUOTED_PRICE", "ATTACHMENT1", "ATTACHMENT2",
                               "ATTACHMENT3", "REMINDER", "REMINDER_DATE",
                               "EVENT_TYPE", "OPTIONS", "ESTIMATED_TIME_FINISH", "PRINTED_INVOICE",
                               "EXCESS_PAID", "QUOTE_DATE", "INVOICE_DATE", "ASSISTANT_ID"})
        columns << u"TBL_JOB_CARD."_s + QLatin1String(column);
    // The assistant's commission is only ever entered, so it is read as stored.
    columns << u"COALESCE(TBL_JOB_CARD.ASSISTANT_COMMISSION, 0) AS ASSISTANT_COMMISSION"_s
            << jobCostSumSql(u"Material"_s, u"MATERIALS"_s)
            << jobCostSumSql(u"Labour"_s, u"LABOUR"_s) << jobCostSumSql(u"Callout"_s, u"CALLOUT"_s)
            << jobLineSumSql()
            << u"(SELECT FIRST 1 S.TAX_PERCENTAGE FROM TBL_SETTINGS S) AS TAX_PERCENTAGE"_s;
    return columns;
}

QStringList jobListJoins()
{
    return {
        u"FROM TBL_JOB_CARD"_s,
        u"INNER JOIN TBL_CLIENT ON (TBL_JOB_CARD.CLIENT_ID = TBL_CLIENT.CLIENT_ID)"_s,
        u"LEFT OUTER JOIN TBL_EMPLOYEE ON (TBL_JOB_CARD.EMPLOYEE_ID = TBL_EMPLOYEE.EMPLOYEE_ID)"_s,
        u"INNER JOIN TBL_INSURER ON (TBL_JOB_CARD.INSURER_ID = TBL_INSURER.INSURER_ID)"_s};
}

// VAT and TAX hold the same tax amount under two names, so a template can print either.
void addJobMoney(QueryDef& query)
{
    addPriced(query, u"INVOICE_PRICE"_s, &JobPricing::discounted);
    addPriced(query, u"VAT"_s, &JobPricing::tax);
    addPriced(query, u"TAX"_s, &JobPricing::tax);
    addPriced(query, u"INVOICE_PRICE_INCL"_s, &JobPricing::priceIncl);
    addPriced(query, u"AMOUNT_DUE"_s, &JobPricing::amountDue);
}

} // namespace kestrin::reports
