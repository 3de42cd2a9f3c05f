/*
 * Builds the SQL query definitions that the job documents and statements register on a template.
 * Each query has a fixed name, its parameter and the data-module dataset it is linked to. Column
 * lists are assembled as text lines by small helpers that qualify or prefix names, and every
 * select line except the last of its list ends with a comma. Money the templates print (tax, price
 * including tax, amount due) is not selected. It is added as calculated columns, worked out per
 * row from the line sum, discount, tax rate, excess and insurance payment through priceJobListRow.
 */
#include "reports/documents/document_queries.h"

#include "data/job_money.h"
#include "jobs/rules/job_pricing.h"

namespace kestrin::reports {

using namespace Qt::StringLiterals;

namespace {

// Selected in this order by addSettingsQuery; the templates reach the settings row through these
// names, such as COMPANY and the two terms columns.
const QStringList settingsColumns = {u"SETTINGS_ID"_s,
                                     u"COMPANY"_s,
                                     u"ADDRESS"_s,
                                     u"SUBURB"_s,
                                     u"CITY"_s,
                                     u"TELEPHONE_WORK"_s,
                                     u"FAX"_s,
                                     u"CELL"_s,
                                     u"EMAIL"_s,
                                     u"VAT_REG"_s,
                                     u"POSTAL_CODE"_s,
                                     u"PROVINCE"_s,
                                     u"NAME_OF_ACCOUNT"_s,
                                     u"HOST"_s,
                                     u"SERVER_TYPE"_s,
                                     u"USER_ID"_s,
                                     u"INVOICE_TERMS"_s,
                                     u"COMPANY_PICTURE"_s,
                                     u"SMS_EMAIL"_s,
                                     u"API_ID"_s,
                                     u"USER_NAME"_s,
                                     u"USER_PASSWORD"_s,
                                     u"REPLY"_s,
                                     u"QUOTE_TERMS"_s};

// Renames each column with a prefix so columns of different tables cannot clash: table TBL_CLIENT,
// prefix CLIENT_ and column NAME give the line "  TBL_CLIENT.NAME AS CLIENT_NAME,". Every line
// ends with a comma, so a further column must follow before FROM.
QStringList prefixed(const QString& table, const QString& prefix, const QStringList& columns)
{
    QStringList result;
    for (const QString& column : columns)
        result << QStringLiteral("  %1.%2 AS %3%2,").arg(table, column, prefix);
    return result;
}

// Keeps each column's own name as the result name, e.g. "  TBL_JOB_CARD.REF_NO,"; as in prefixed,
// every line carries a trailing comma.
QStringList qualified(const QString& table, const QStringList& columns)
{
    QStringList result;
    for (const QString& column : columns)
        result << QStringLiteral("  %1.%2,").arg(table, column);
    return result;
}

// Reads the tax rate from the first settings row by a subquery, so the rate is the same for every
// job row. It has no trailing comma, so it is placed as the last selected column in each query
// that uses it.
const QString taxRateColumn =
    u"  (SELECT FIRST 1 S.TAX_PERCENTAGE FROM TBL_SETTINGS S) AS TAX_PERCENTAGE"_s;

// A null amount stays null (an invalid QVariant) rather than becoming zero; a present amount is
// rescaled to two decimal places before the template prints it.
QVariant money(const std::optional<Decimal>& value)
{
    return value ? QVariant::fromValue(value->rescaled(2)) : QVariant();
}

// Prices a row the way the job list does, from five columns read by name. Any query given
// calculated money must select INVOICE_PRICE_EXCL, DISCOUNT, TAX_PERCENTAGE, EXCESS and
// INSURANCE_PAYMENT under exactly these names.
JobPricing priced(const RowReader& row)
{
    return priceJobListRow(row(u"INVOICE_PRICE_EXCL"_s), row(u"DISCOUNT"_s),
                           row(u"TAX_PERCENTAGE"_s), row(u"EXCESS"_s), row(u"INSURANCE_PAYMENT"_s));
}

// The job's money from its lines, under the names the templates print. A job whose
// line sum is null (no lines, where the query leaves it so) has no amounts.
void addJobMoney(QueryDef& query, bool totalExclAsInvoicePrice)
{
    // Checks the line sum first: when it is null, every amount below is null too, so a job without
    // lines prints blanks instead of zeros. Otherwise the row is priced afresh for each column,
    // and pick chooses the one member wanted.
    const auto unlessNoLines = [](const RowReader& row, auto pick) -> QVariant {
        if (!row(u"INVOICE_PRICE_EXCL"_s).isValid())
            return {};
        return money(pick(priced(row)));
    };
    // Only the job report asks for this: there, INVOICE_PRICE is the line sum before tax, copied
    // unchanged from INVOICE_PRICE_EXCL.
    if (totalExclAsInvoicePrice)
        query.calculated(u"INVOICE_PRICE"_s,
                         [](const RowReader& row) { return row(u"INVOICE_PRICE_EXCL"_s); });
    query.calculated(u"VAT"_s, [unlessNoLines](const RowReader& row) {
        return unlessNoLines(row, [](const JobPricing& p) { return p.tax; });
    });
    query.calculated(u"INVOICE_PRICE_INCL"_s, [unlessNoLines](const RowReader& row) {
        return unlessNoLines(row, [](const JobPricing& p) { return p.priceIncl; });
    });
    query.calculated(u"AMOUNT_DUE"_s, [unlessNoLines](const RowReader& row) {
        return unlessNoLines(row, [](const JobPricing& p) { return p.amountDue; });
    });
}

// Memo text as plain text that expressions can compare and join.
void addMemoText(QueryDef& query, const QString& name, const QString& memo)
{
    query.calculated(name, [memo](const RowReader& row) -> QVariant {
        const QVariant value = row(memo);
        // Memo columns may arrive as raw bytes, which are read as UTF-8; any other type goes
        // through QVariant's own string conversion, so a null value becomes an empty string.
        const QString text = value.typeId() == QMetaType::QByteArray
                                 ? QString::fromUtf8(value.toByteArray())
                                 : value.toString();
        // Cut to the first 250 characters, so even a long memo gives a bounded plain value.
        return text.left(250);
    });
}

} // namespace

QueryDef& addSettingsQuery(Template& report, bool qualifiedNames)
{
    // One line per column, qualified by the table when qualifiedNames is set ("
    // TBL_SETTINGS.COMPANY,") and bare otherwise ("  COMPANY,").
    QStringList lines{u"SELECT"_s};
    for (const QString& column : settingsColumns)
        lines << (qualifiedNames ? u"  TBL_SETTINGS."_s : u"  "_s) + column + u","_s;
    // The last column line loses its comma, so FROM follows a complete column list.
    lines.last().chop(1);
    lines << u"FROM TBL_SETTINGS"_s;
    return report.addQuery(u"qry_Settings"_s).lines(lines);
}

// A template titled Quote that fits the page width. It carries the unqualified settings query and
// the job report in the requested column shape; mainDataset is set as passed.
Template quoteDocument(const QString& name, const QString& caption, const QString& mainDataset,
                       JobReportColumns columns)
{
    Template t(name, caption);
    t.title = u"Quote"_s;
    t.mainDataset = mainDataset;
    t.zoom = InitialZoom::FitWidth;
    addSettingsQuery(t);
    addJobReportQuery(t, columns);
    return t;
}

QueryDef& addJobReportQuery(Template& report, JobReportColumns columns)
{
    // The outsurance shape adds the insurer's assessment columns and joins more strictly; the
    // quote shape adds policy and contact columns and the insurer's vendor number.
    const bool outsurance = columns == JobReportColumns::Outsurance;
    QStringList job = {u"JOB_CARD_ID"_s,    u"QUOTE_DATE"_s,        u"INVOICE_DATE"_s,
                       u"REF_NO"_s,         u"JOB_TYPE_NOTES"_s,    u"DISCOUNT"_s,
                       u"PAYMENT_AMOUNT"_s, u"INSURANCE_PAYMENT"_s, u"EXCESS"_s,
                       u"JOB_TYPE"_s,       u"PAYMENT_TYPE"_s,      u"CLAIM_NO"_s,
                       u"INVOICE_NO"_s,     u"BOOKED_DATE"_s,       u"DATE_TIME"_s};
    if (outsurance)
        job << u"ADVISOR"_s << u"ASSESSOR"_s << u"GEYSER_SIZE"_s << u"GEYSER_SERIAL"_s
            << u"GEYSER_TRAY_SIZE"_s << u"ACCESSORY1"_s << u"ACCESSORY2"_s << u"ACCESSORY3"_s
            << u"ACCESSORY4"_s << u"ACCESSORY5"_s << u"PERSON_PRESENT"_s;
    else
        job << u"POLICY_NO"_s << u"CONTACT_NAME"_s << u"CONTACT_TIME"_s;
    QStringList insurer = {u"COMPANY"_s,        u"FAX"_s,   u"EMAIL"_s, u"TELEPHONE"_s,
                           u"POSTAL_ADDRESS"_s, u"VAT_NO"_s};

    QStringList lines{u"SELECT"_s};
    // Job columns keep their names and times are cast to TIMESTAMP. Client, employee and insurer
    // columns are renamed with prefixes, so that, for example, the client's and the insurer's
    // COMPANY, FAX and EMAIL stay apart.
    lines << qualified(u"TBL_JOB_CARD"_s, job)
          // START is reserved: quoted, so the column keeps the name the items expect.
          << u"  CAST(TBL_JOB_CARD.BOOKED_TIME AS TIMESTAMP) AS BOOKED_TIME,"_s
          << u"  CAST(TBL_JOB_CARD.TIME_START AS TIMESTAMP) AS \"START\","_s
          << u"  CAST(TBL_JOB_CARD.TIME_FINISH AS TIMESTAMP) AS FINISH,"_s
          << prefixed(u"TBL_CLIENT"_s, u"CLIENT_"_s,
                      {u"ADDRESS"_s, u"SUBURB"_s, u"CITY"_s, u"TELEPHONE_HOME"_s,
                       u"TELEPHONE_WORK"_s, u"FAX"_s, u"CELL"_s, u"NAME"_s, u"SURNAME"_s,
                       u"COMPANY"_s, u"EMAIL"_s, u"PROVINCE"_s, u"VAT_REG"_s, u"POSTAL_ADDRESS"_s})
          << u"  TBL_EMPLOYEE.NAME AS EMPLOYEE_NAME,"_s
          << u"  TBL_EMPLOYEE.SURNAME AS EMPLOYEE_SURNAME,"_s
          << u"  TBL_EMPLOYEE.CELL AS EMPLOYEE_CELL,"_s << u"  TBL_EMPLOYEE.EMP_TYPE,"_s
          << prefixed(u"TBL_INSURER"_s, u"INSURER_"_s, insurer);
    if (!outsurance)
        lines << u"  TBL_INSURER.VENDOR_NO,"_s;
    // The line sum comes from jobLineSumSql, and the tax-rate subquery closes the column list,
    // supplying what addJobMoney needs.
    lines << u"  "_s + jobLineSumSql() + u","_s << taxRateColumn << u"FROM TBL_JOB_CARD"_s;
    // With inner joins, a job lacking a client or insurer yields no row for the outsurance
    // documents; the left joins of the quote shape keep the job and leave those columns null. The
    // employee join is outer in both shapes.
    if (outsurance)
        lines << u"INNER JOIN TBL_CLIENT ON (TBL_JOB_CARD.CLIENT_ID = TBL_CLIENT.CLIENT_ID)"_s
              << u"LEFT OUTER JOIN TBL_EMPLOYEE ON (TBL_JOB_CARD.EMPLOYEE_ID = "
                 u"TBL_EMPLOYEE.EMPLOYEE_ID)"_s
              << u"INNER JOIN TBL_INSURER ON (TBL_JOB_CARD.INSURER_ID = TBL_INSURER.INSURER_ID)"_s;
    else
        lines << u"LEFT JOIN TBL_CLIENT ON (TBL_JOB_CARD.CLIENT_ID = TBL_CLIENT.CLIENT_ID)"_s
              << u"LEFT JOIN TBL_EMPLOYEE ON (TBL_JOB_CARD.EMPLOYEE_ID = "
                 u"TBL_EMPLOYEE.EMPLOYEE_ID)"_s
              << u"LEFT JOIN TBL_INSURER ON (TBL_JOB_CARD.INSURER_ID = TBL_INSURER.INSURER_ID)"_s;
    lines << u"WHERE TBL_JOB_CARD.JOB_CARD_ID = :JOB_CARD_ID"_s;

    // Registered as qry_Job_Card_Report, the name bindDocumentDate uses when it rebinds the
    // document date.
    QueryDef& query = report.addQuery(u"qry_Job_Card_Report"_s)
                          .lines(lines)
                          .parameter(u"JOB_CARD_ID"_s)
                          .linkedTo(u"DataAccess.ds_Job_Card"_s);
    // Adds INVOICE_PRICE as well as the tax, inclusive price and amount due.
    addJobMoney(query, true);
    // The postal addresses get plain-text twins with a _STRING suffix that expressions can use.
    addMemoText(query, u"INSURER_POSTAL_ADDRESS_STRING"_s, u"INSURER_POSTAL_ADDRESS"_s);
    addMemoText(query, u"CLIENT_POSTAL_ADDRESS_STRING"_s, u"CLIENT_POSTAL_ADDRESS"_s);
    return query;
}

// Lines whose inventory item has no matching record drop out through the inner join. Rows are
// sorted by stock code, then by transaction id, so lines with equal codes keep their entry order.
// TOTAL_EXCL_VAT is cast to two decimals.
QueryDef& addJobLinesQuery(Template& report)
{
    // The job's lines are its stock movements; each reads as the older per-job line did,
    // its total being the line total less the line's discount.
    return report.addQuery(u"qry_Job_Card_Inventory"_s)
        .lines({u"SELECT"_s, u"  L.INV_TRANS_ID AS JOB_CARD_INVENTORY_ID,"_s, u"  L.JOB_CARD_ID,"_s,
                u"  L.INVENTORY_ID,"_s, u"  I.DESCRIPTION,"_s, u"  L.COST_PRICE,"_s,
                u"  L.SELLING_PRICE,"_s, u"  I.STOCK_CODE,"_s, u"  L.QUANTITY,"_s,
                u"  L.ITEM_DISCOUNT,"_s,
                u"  CAST("_s + jobLineTotalSql(u"L"_s) + u" AS NUMERIC(18,2)) AS TOTAL_EXCL_VAT"_s,
                u"FROM TBL_INV_TRANS L"_s,
                u"INNER JOIN TBL_INVENTORY I ON (L.INVENTORY_ID = I.INVENTORY_ID)"_s,
                u"WHERE L.JOB_CARD_ID = :JOB_CARD_ID"_s,
                u"ORDER BY I.STOCK_CODE, L.INV_TRANS_ID"_s})
        .parameter(u"JOB_CARD_ID"_s)
        .linkedTo(u"DataAccess.ds_Job_Card"_s);
}

// Only completed jobs not yet paid, matched by the text values 'Yes' and 'No', sorted by client
// and then by job id. Unlike the job report, the times are renamed with a CAST_ prefix.
QueryDef& addClientJobsQuery(Template& report)
{
    QueryDef& query =
        report.addQuery(u"qry_Job_Client"_s)
            .lines({u"SELECT"_s,
                    u"  TBL_CLIENT.CLIENT_ID,"_s,
                    u"  TBL_JOB_CARD.JOB_TYPE,"_s,
                    u"  TBL_JOB_CARD.REF_NO,"_s,
                    u"  TBL_JOB_CARD.PAYMENT_TYPE,"_s,
                    u"  CAST(TBL_JOB_CARD.DATE_TIME AS TIMESTAMP) AS CAST_DATE_TIME,"_s,
                    u"  CAST(TBL_JOB_CARD.BOOKED_TIME AS TIMESTAMP) AS CAST_BOOKED_TIME,"_s,
                    u"  TBL_JOB_CARD.INVOICE_NO,"_s,
                    u"  TBL_JOB_CARD.PAID,"_s,
                    u"  TBL_JOB_CARD.CANCELLED,"_s,
                    u"  TBL_JOB_CARD.COMPLETED,"_s,
                    u"  TBL_JOB_CARD.COMPLAINT,"_s,
                    u"  TBL_CLIENT.COMPANY,"_s,
                    u"  TBL_CLIENT.NAME,"_s,
                    u"  TBL_JOB_CARD.DISCOUNT,"_s,
                    u"  TBL_JOB_CARD.EXCESS,"_s,
                    u"  TBL_JOB_CARD.INSURANCE_PAYMENT,"_s,
                    u"  "_s + jobLineSumSql() + u","_s,
                    taxRateColumn,
                    u"FROM TBL_JOB_CARD"_s,
                    u"INNER JOIN TBL_CLIENT ON (TBL_JOB_CARD.CLIENT_ID = TBL_CLIENT.CLIENT_ID)"_s,
                    u"WHERE"_s,
                    u"  COMPLETED = 'Yes' AND"_s,
                    u"  PAID = 'No' AND"_s,
                    u"  TBL_JOB_CARD.CLIENT_ID = :CLIENT_ID"_s,
                    u"ORDER BY TBL_CLIENT.CLIENT_ID, TBL_JOB_CARD.JOB_CARD_ID"_s})
            .parameter(u"CLIENT_ID"_s)
            .linkedTo(u"DataAccess.ds_qry_Client"_s);
    // No INVOICE_PRICE here: the statement gets only the tax, inclusive price and amount due
    // columns.
    addJobMoney(query, false);
    return query;
}

QueryDef& addInsurerJobsQuery(Template& report)
{
    // One row per invoice: the job's own employee, not its crew, so a job with two
    // employees is neither listed nor summed twice.
    QStringList lines{u"SELECT"_s};
    // The line sum is written out here rather than taken from jobLineSumSql: each line's price
    // less its percentage discount, times its quantity. Price 100, discount 10 and quantity 2 give
    // (100 - 10) * 2 = 180. SUM over a job without lines is null, which addJobMoney turns into
    // blank amounts.
    lines << qualified(u"TBL_JOB_CARD"_s,
                       {u"JOB_CARD_ID"_s, u"INVOICE_NO"_s, u"CLAIM_NO"_s, u"BOOKED_DATE"_s,
                        u"CONTACT_NAME"_s, u"DISCOUNT"_s, u"INSURANCE_PAYMENT"_s, u"EXCESS"_s,
                        u"JOB_TYPE"_s, u"REF_NO"_s, u"DOC_TYPE"_s, u"PAID"_s})
          << prefixed(u"TBL_CLIENT"_s, u"CLIENT_"_s,
                      {u"NAME"_s, u"SURNAME"_s, u"COMPANY"_s, u"CELL"_s})
          << prefixed(u"TBL_EMPLOYEE"_s, u"EMPLOYEE_"_s, {u"NAME"_s, u"SURNAME"_s})
          << prefixed(u"TBL_INSURER"_s, u"INSURER_"_s, {u"COMPANY"_s, u"EMAIL"_s})
          << u"  (SELECT SUM((SELLING_PRICE - SELLING_PRICE * ITEM_DISCOUNT / 100) * QUANTITY) "
             u"FROM TBL_INV_TRANS WHERE TBL_JOB_CARD.JOB_CARD_ID = TBL_INV_TRANS.JOB_CARD_ID) "
             u"AS INVOICE_PRICE_EXCL,"_s
          << taxRateColumn << u"FROM TBL_JOB_CARD"_s
          << u"INNER JOIN TBL_CLIENT ON (TBL_JOB_CARD.CLIENT_ID = TBL_CLIENT.CLIENT_ID)"_s
          << u"INNER JOIN TBL_INSURER ON (TBL_JOB_CARD.INSURER_ID = TBL_INSURER.INSURER_ID)"_s
          << u"LEFT JOIN TBL_EMPLOYEE ON (TBL_JOB_CARD.EMPLOYEE_ID = TBL_EMPLOYEE.EMPLOYEE_ID)"_s
          << u"WHERE"_s << u"  DOC_TYPE = 'Invoice' AND"_s << u"  PAID = 'No' AND"_s
          << u"  TBL_INSURER.COMPANY = :COMPANY"_s << u"ORDER BY TBL_JOB_CARD.JOB_CARD_ID"_s;
    // Registered under qry_Job_Client, the same name addClientJobsQuery uses; the COMPANY
    // parameter is compared with the insurer's company name, not with an id.
    QueryDef& query = report.addQuery(u"qry_Job_Client"_s)
                          .lines(lines)
                          .parameter(u"COMPANY"_s)
                          .linkedTo(u"DataAccess.ds_Insurer"_s);
    addJobMoney(query, false);
    return query;
}

} // namespace kestrin::reports
