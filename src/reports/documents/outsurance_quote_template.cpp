/*
 * Builds the Outsurance quote template. quoteDocument supplies the base from
 * qry_Job_Card_Inventory with the Outsurance column set, addJobLinesQuery adds the line query, and
 * the function then stacks the bands in print order. The title carries the company header keyed on
 * the invoice number, an invoice-to frame and a four-column strip of dates and numbers. A group
 * header on JOB_CARD_ID captions the items, and one detail row prints per inventory line. The
 * group footer holds the totals and the OUTsurance claim, installation and accessory sections, and
 * a summary label and the page-of-total footer close the layout.
 */
#include "reports/documents/billing_party.h"
#include "reports/documents/document_parts.h"
#include "reports/documents/document_queries.h"
#include "reports/documents/document_templates.h"

namespace kestrin::reports {

using namespace Qt::StringLiterals;

Template outsuranceQuoteTemplate()
{
    Template t = quoteDocument(u"Tfrm_rep_Outsurance_Quote"_s, u"Outsurance Quote"_s,
                               u"qry_Job_Card_Inventory"_s, JobReportColumns::Outsurance);
    addJobLinesQuery(t);
    // Every job field below is read through this dataset prefix, so a renamed query needs changing
    // only here.
    const QString job = u"qry_Job_Card_Report."_s;

    Band& title = t.addTitle(268);
    addCompanyHeader(title, job + u"INVOICE_NO"_s);
    title.addFrame({0, 118, 420, 98});
    addHeading(title, u"Invoice To"_s, {6, 122, 200, 16});
    // The caption sits at x 6 and the value starts at x 100 and runs 314 wide to 414, inside the
    // 420-wide frame drawn above.
    addCaptionedExpression(title, u"Client"_s, billToName, 6, 100, 142, 314);
    // The address is 34 pixels high and wraps, running from 160 to 194. The VAT row therefore
    // starts at 196 and ends at 212, still inside the frame's span of 118 to 216.
    addCaptionedExpression(title, u"Address"_s, billToAddress, 6, 100, 160, 314, 34).wrap();
    addCaptionedExpression(title, u"VAT Number"_s, billToTaxNumber, 6, 100, 196, 314);
    const QString captions[] = {u"Date Invoiced"_s, u"Job Card No."_s, u"Invoice No."_s,
                                u"Claim No."_s};
    // Captions step 180 across, at x 0, 180, 360 and 540, and each is 176 wide to leave a 4-pixel
    // gap. The fields on row 244 reuse those x positions.
    for (int i = 0; i < 4; ++i)
        title.addLabel(captions[i], {i * 180.0, 226, 176, 16}).bold();
    title.addField(job + u"QUOTE_DATE"_s, {0, 244, 176, 16})
        .named(documentDateItem)
        .withMask(u"YYYY/MM/DD"_s);
    title.addField(job + u"JOB_CARD_ID"_s, {180, 244, 176, 16}).plain();
    title.addField(job + u"INVOICE_NO"_s, {360, 244, 176, 16});
    // The last field is 178 wide so it ends at 718, the right edge that the full-width items on
    // these documents use.
    title.addField(job + u"CLAIM_NO"_s, {540, 244, 178, 16});

    Band& header = t.addGroupHeader(u"Job"_s, job + u"JOB_CARD_ID"_s, 44);
    addHeading(header, u"Items"_s, {0, 6, 200, 16});
    addItemCaptions(
        header, 24,
        {u"Item"_s, u"Description"_s, u"Qty"_s, u"Discount"_s, u"Price Excl"_s, u"Total Excl"_s});
    Band& detail = t.addDetail(18);
    addItemColumns(detail, u"qry_Job_Card_Inventory."_s,
                   {u"STOCK_CODE"_s, u"DESCRIPTION"_s, u"QUANTITY"_s, u"ITEM_DISCOUNT"_s,
                    u"SELLING_PRICE"_s, u"TOTAL_EXCL_VAT"_s});

    // The footer is 500 high to hold the totals and the claim, installation, accessory and comment
    // sections, all placed at fixed y positions below.
    Band& footer = t.addGroupFooter(u"Job"_s, 500);
    addTotals(footer, 4,
              {{u"Total Excl"_s, job + u"INVOICE_PRICE"_s},
               {u"Tax"_s, job + u"VAT"_s},
               {u"Discount"_s, job + u"DISCOUNT"_s},
               {u"Total Incl"_s, job + u"INVOICE_PRICE_INCL"_s},
               {u"Insurance Payment"_s, job + u"INSURANCE_PAYMENT"_s},
               {u"Excess"_s, job + u"EXCESS"_s},
               {u"Amount Due"_s, job + u"AMOUNT_DUE"_s},
               {u"Payment Amount"_s, job + u"PAYMENT_AMOUNT"_s}},
              16);

    addHeading(footer, u"OUTsurance Details"_s, {0, 150, 300, 16});
    addCaptionedExpression(footer, u"Facility Holder"_s, clientName, 0, 120, 170, 236);
    addCaptioned(footer, u"Facility No. (OT)"_s, job + u"REF_NO"_s, 0, 120, 186, 236);
    addCaptionedExpression(footer, u"Physical Address"_s, clientStreetAddress, 0, 120, 202, 236, 32)
        .wrap();
    addCaptioned(footer, u"Date Assessed"_s, job + u"BOOKED_DATE"_s, 0, 120, 236, 236);
    addCaptioned(footer, u"Advisor"_s, job + u"ADVISOR"_s, 0, 120, 252, 236);
    const std::pair<QString, QString> right[] = {{u"Claim No."_s, u"CLAIM_NO"_s},
                                                 {u"Contact No."_s, u"CLIENT_CELL"_s},
                                                 {u"Person Present"_s, u"PERSON_PRESENT"_s},
                                                 {u"Assessor"_s, u"ASSESSOR"_s},
                                                 {u"Plumber's Name"_s, u"EMPLOYEE_NAME"_s}};
    qreal y = 170;
    // Rows step 16 from 170, so the five right-hand entries sit at 170 to 234, beside the left
    // column's rows at 170 to 252.
    for (const auto& [caption, field] : right) {
        addCaptioned(footer, caption, job + field, 364, 480, y, 238);
        y += 16;
    }

    addHeading(footer, u"Supply Network Installed Items"_s, {0, 278, 400, 16});
    addCaptioned(footer, u"Geyser Size"_s, job + u"GEYSER_SIZE"_s, 0, 140, 296, 300);
    addCaptioned(footer, u"Geyser Serial"_s, job + u"GEYSER_SERIAL"_s, 0, 140, 312, 300);
    addCaptioned(footer, u"Geyser Tray Size"_s, job + u"GEYSER_TRAY_SIZE"_s, 0, 140, 328, 300);

    addHeading(footer, u"Accessories Installed"_s, {0, 352, 400, 16});
    footer.addLabel(u"Quantity Used"_s, {560, 352, 158, 16}).bold().right();
    const std::pair<QString, QString> accessories[] = {
        {u"Multi KH3.224 400kpa (CXM)"_s, u"ACCESSORY1"_s},
        {u"Multi KH3.214 400kpa (CXC)"_s, u"ACCESSORY2"_s},
        {u"Mono KH3.112 200kpa (CXC)"_s, u"ACCESSORY3"_s},
        {u"M/Flo \"1\" PA3.132 400kpa"_s, u"ACCESSORY4"_s},
        {u"Vacuum Breakers KH4.200 (sets of 2)"_s, u"ACCESSORY5"_s}};
    // Accessory rows run from 370 in 16-pixel steps to 434. The last one ends at 450, ahead of the
    // Comments heading at 458.
    y = 370;
    for (const auto& [caption, field] : accessories) {
        footer.addLabel(caption, {0, y, 500, 16});
        // Quantities align right under the right-aligned Quantity Used caption, which shares their
        // x of 560 and their width of 158.
        footer.addField(job + field, {560, y, 158, 16}).right().plain();
        y += 16;
    }
    addHeading(footer, u"Comments"_s, {0, 458, 300, 16});
    // The notes field starts at 476 and is set to stretch; it is the last item in the 500-high
    // footer.
    footer.addField(job + u"JOB_TYPE_NOTES"_s, {0, 476, 718, 16}).stretch();

    Band& summary = t.addSummary(30);
    summary.addLabel(u"Supply Network Invoice Number to OUTsurance:"_s, {0, 10, 718, 16}).bold();

    addPageOfTotalFooter(t);
    return t;
}

} // namespace kestrin::reports
