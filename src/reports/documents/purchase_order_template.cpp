/*
 * Builds and prepares the purchase order. Two parameterised queries read the purchase header, with
 * its supplier and totals, and the purchase's lines. The template groups on PURCHASE_ID, prints
 * one detail row per line from qry_PO_Lines as the main dataset, and ends the group with the
 * totals and the purchase notes. The tax and tax-inclusive totals are not in the SQL; they are
 * worked out per header row from COST_PRICE_EXCL and the settings' TAX_PERCENTAGE.
 * preparePurchaseOrder takes a fresh template, sets PURCHASE_ID on both queries, loads the company
 * picture, opens the database rows and hands everything to the layout pass.
 */
#include "reports/documents/document_parts.h"
#include "reports/documents/document_queries.h"
#include "reports/documents/purchase_order.h"
#include "reports/engine/layout.h"
#include "reports/report_database_data.h"

#include "data/data_access.h"
#include "data/purchase_money.h"
#include "jobs/rules/job_pricing.h"

#include <stdexcept>

namespace kestrin::reports {

using namespace Qt::StringLiterals;

namespace {

// These query names are shared by the template, its bands and preparePurchaseOrder, which sets the
// parameter on both queries by name.
const QString header = u"qry_PO"_s;
const QString lines = u"qry_PO_Lines"_s;

// The purchase's totals at the firm's rate, from the header row.
PurchaseTotals rowTotals(const RowReader& row)
{
    // An invalid_argument thrown by purchaseTotals is caught, so one unreadable row yields default
    // totals rather than stopping the report. A missing tax percentage falls back to a default
    // Decimal instead.
    try {
        return purchaseTotals(decimalOf(row(u"COST_PRICE_EXCL"_s)),
                              decimalOf(row(u"TAX_PERCENTAGE"_s)).value_or(Decimal()));
    } catch (const std::invalid_argument&) {
        return {};
    }
}

QVariant money(const std::optional<Decimal>& value)
{
    // Amounts are rescaled to two decimal places, and an absent amount becomes a null QVariant.
    return value ? QVariant::fromValue(value->rescaled(2)) : QVariant();
}

void addPurchaseQueries(Template& t)
{
    // COST_PRICE_EXCL sums each line's discounted cost times its quantity, and a null discount
    // counts as none. For example, cost 100, discount 10 and quantity 3 give (100 - 10) * 3 = 270.
    // A purchase with no lines gets a null SQL sum. The supplier is outer-joined so a purchase
    // without one still yields its row, and the tax rate comes from the first settings row. TAX
    // and COST_PRICE_INCL are then computed from each fetched row through rowTotals.
    t.addQuery(header)
        .lines({u"SELECT"_s, u"  P.PURCHASE_ID, P.PURCHASE_DATE, P.NOTES, P.SUPPLIER_INVOICE_NO,"_s,
                u"  S.COMPANY, S.ADDRESS, S.SUBURB, S.CITY, S.POSTAL_CODE, S.VAT_REG,"_s,
                u"  CAST((SELECT SUM((M.COST_PRICE - M.COST_PRICE * COALESCE(M.ITEM_DISCOUNT, 0) / "
                u"100) * "
                u"M.QUANTITY)"_s,
                u"    FROM TBL_INV_TRANS M WHERE M.PURCHASE_ID = P.PURCHASE_ID) AS NUMERIC(18, 2))"
                u" AS COST_PRICE_EXCL,"_s,
                u"  (SELECT FIRST 1 T.TAX_PERCENTAGE FROM TBL_SETTINGS T) AS TAX_PERCENTAGE"_s,
                u"FROM TBL_PURCHASES P"_s,
                u"LEFT OUTER JOIN TBL_SUPPLIER S ON (P.SUPPLIER_ID = S.SUPPLIER_ID)"_s,
                u"WHERE P.PURCHASE_ID = :PURCHASE_ID"_s})
        .parameter(u"PURCHASE_ID"_s)
        .calculated(u"TAX"_s, [](const RowReader& row) { return money(rowTotals(row).tax); })
        .calculated(u"COST_PRICE_INCL"_s,
                    [](const RowReader& row) { return money(rowTotals(row).incl); });
    // The lines come back in INV_TRANS_ID order. The inventory join is outer, so a line without a
    // stock item still prints.
    t.addQuery(lines)
        .lines({u"SELECT"_s,
                u"  M.INV_TRANS_ID, I.STOCK_CODE, I.DESCRIPTION AS ITEM_DESCRIPTION,"_s,
                u"  M.QUANTITY, M.COST_PRICE"_s, u"FROM TBL_INV_TRANS M"_s,
                u"LEFT OUTER JOIN TBL_INVENTORY I ON (M.INVENTORY_ID = I.INVENTORY_ID)"_s,
                u"WHERE M.PURCHASE_ID = :PURCHASE_ID"_s, u"ORDER BY M.INV_TRANS_ID"_s})
        .parameter(u"PURCHASE_ID"_s);
}

void addTitleBand(Template& t)
{
    Band& title = t.addTitle(118);
    // The image is named so that setCompanyPicture in preparePurchaseOrder can find it and fill it
    // with the picture from settings.
    title.addImage({0, 0, 200, 105}).named(companyPictureItem);
    title.addField(u"qry_Settings.COMPANY"_s, {210, 0, 300, 26}).size(16);
    title.addSystem(SystemKind::ReportTitle, {464, 0, 254, 26})
        .size(16)
        .colour(headingBlue)
        .right();
    const QString rows[] = {
        u"qry_Settings.Address + ', ' + qry_Settings.Suburb + ', ' + qry_Settings.City"_s,
        u"'Tel: ' + qry_Settings.Telephone_Work"_s, u"'Fax: ' + qry_Settings.Fax"_s,
        u"'E-mail: ' + qry_Settings.Email"_s, u"'VAT Reg. No.: ' + qry_Settings.VAT_REG"_s};
    // Five contact rows step 13 from y 30 and end at 95, beside the 105-high picture. Each row
    // joins settings fields with +, which concatenates whenever either side is text.
    qreal y = 30;
    for (const QString& row : rows) {
        title.addExpression(row, {210, y, 400, 13}).size(8);
        y += 13;
    }
}

// Item, description, price and quantity, the last two to the right.
struct Column {
    qreal x;
    qreal width;
};
// The columns leave 4-pixel gaps: 0 + 120 ends at 120 with the next at 124, 124 + 394 ends at 518
// with the next at 522, 522 + 110 ends at 632 with the next at 636, and 636 + 82 ends at 718.
const Column columns[] = {{0, 120}, {124, 394}, {522, 110}, {636, 82}};

void addGroupHeader(Template& t)
{
    const QString po = header + u'.';
    Band& band = t.addGroupHeader(u"PO"_s, po + u"PURCHASE_ID"_s, 196);
    addHeading(band, u"PO No."_s, {0, 4, 80, 20});
    band.addField(po + u"PURCHASE_ID"_s, {84, 4, 120, 20}).plain().bold();
    band.addField(po + u"PURCHASE_DATE"_s, {518, 4, 200, 20}).withMask(u"YYYY/MM/DD"_s).right();

    band.addFrame({0, 30, 400, 124});
    addHeading(band, u"Supplier"_s, {6, 34, 200, 18});
    qreal y = 54;
    // Five supplier rows sit at y 54 to 118, 16 apart. y leaves the loop at 134, so the VAT row
    // goes at 136 and ends at 152, inside the frame's bottom at 154.
    for (const char* field : {"COMPANY", "ADDRESS", "SUBURB", "CITY", "POSTAL_CODE"}) {
        band.addField(po + QString::fromLatin1(field), {6, y, 388, 16});
        y += 16;
    }
    addCaptioned(band, u"VAT Number"_s, po + u"VAT_REG"_s, 6, 100, y + 2, 294);

    addHeading(band, u"Items"_s, {0, 160, 200, 18});
    const QString captions[] = {u"Item"_s, u"Description"_s, u"Price Excl"_s, u"Qty"_s};
    for (int i = 0; i < 4; ++i) {
        Item& caption =
            band.addLabel(captions[i], {columns[i].x, 178, columns[i].width, 16}).bold();
        // The price and quantity captions align right to match their right-aligned values in the
        // detail band.
        if (i >= 2)
            caption.right();
    }
    // The rule at 195 is the last pixel row of the 196-high band.
    band.addLine({0, 195, 718, 1});
}

void addDetailBand(Template& t)
{
    const QString line = lines + u'.';
    Band& detail = t.addDetail(18);
    // Fields sit 1 pixel down in the 18-high row and use the same column table as the captions,
    // which keeps the two aligned.
    detail.addField(line + u"STOCK_CODE"_s, {columns[0].x, 1, columns[0].width, 16});
    detail.addField(line + u"ITEM_DESCRIPTION"_s, {columns[1].x, 1, columns[1].width, 16})
        .stretch();
    detail.addField(line + u"COST_PRICE"_s, {columns[2].x, 1, columns[2].width, 16})
        .money()
        .right();
    detail.addField(line + u"QUANTITY"_s, {columns[3].x, 1, columns[3].width, 16}).plain().right();
}

void addTotalsAndNotes(Template& t)
{
    const QString po = header + u'.';
    Band& footer = t.addGroupFooter(u"PO"_s, 68);
    footer.addLine({440, 2, 278, 1});
    const std::pair<QString, QString> totals[] = {{u"Total Excl"_s, u"COST_PRICE_EXCL"_s},
                                                  {u"Tax"_s, u"TAX"_s},
                                                  {u"Total Incl"_s, u"COST_PRICE_INCL"_s}};
    // Three rows sit at 6, 26 and 46, each 18 high, so the last ends at 64 within the 68-high
    // footer. Only the tax-inclusive row is bold.
    qreal y = 6;
    for (const auto& [caption, field] : totals) {
        Item& label = footer.addLabel(caption, {400, y, 190, 18}).right();
        Item& value = footer.addField(po + field, {596, y, 122, 18}).money().right();
        if (field == u"COST_PRICE_INCL"_s) {
            label.bold();
            value.bold();
        }
        y += 20;
    }

    Band& summary = t.addSummary(44);
    addHeading(summary, u"Please Note"_s, {0, 4, 200, 18}, headingGrey);
    summary.addField(po + u"NOTES"_s, {0, 24, 718, 18}).stretch();
}

} // namespace

Template purchaseOrderTemplate()
{
    Template t(u"Tfrm_rep_PO"_s, u"Purchase Order"_s);
    t.title = u"Purchase Order"_s;
    // The detail band runs over qry_PO_Lines, so each purchase line prints one row, while the
    // header and total fields come from qry_PO.
    t.mainDataset = lines;
    t.zoom = InitialZoom::FitWidth;
    addSettingsQuery(t);
    addPurchaseQueries(t);
    addTitleBand(t);
    addGroupHeader(t);
    addDetailBand(t);
    addTotalsAndNotes(t);
    addPageOfTotalFooter(t, false);
    return t;
}

Document preparePurchaseOrder(DataAccess& data, const QVariant& purchaseId)
{
    Template report = purchaseOrderTemplate();
    // Both queries are found here because purchaseOrderTemplate added them through
    // addPurchaseQueries, and the result of findQuery is used on that basis.
    for (const QString& query : {header, lines})
        report.findQuery(query)->setParameter(u"PURCHASE_ID"_s, purchaseId);
    // The picture is read from settings at prepare time, so each run prints the one currently
    // stored.
    setCompanyPicture(
        report,
        companyPictureJpeg(reportValue(data.settingsValue(u"COMPANY_PICTURE"_s)).toByteArray()));
    // The rows are opened against the finished template, with its parameters and picture already
    // set, before prepareAndLayout lays it out with the measurer.
    DatabaseReportData rows(data);
    rows.openTemplate(report);
    const FontMeasurer measurer;
    return prepareAndLayout(report, rows, measurer);
}

} // namespace kestrin::reports
