/*
 * Builds the general quote template on the quoteDocument base, with item lines from
 * DataAccess.dt_Job_Card_Inventory and the Quote column set. The title band holds the company
 * header, the invoice number and quote date, side-by-side bill-to and work-site frames, two
 * columns of job details and the job notes. A group header on JOB_CARD_ID captions the items and
 * the detail band prints one row per line. The group footer shows totals from
 * DataAccess.qry_Job_Card with the quote terms beneath. The page's default font is raised to 12
 * points only while the title band is built.
 */
#include "reports/documents/billing_party.h"
#include "reports/documents/document_parts.h"
#include "reports/documents/document_queries.h"
#include "reports/documents/document_templates.h"

namespace kestrin::reports {

using namespace Qt::StringLiterals;

Template quoteTemplate()
{
    Template t = quoteDocument(u"Tfrm_rep_Quote"_s, u"Quote"_s,
                               u"DataAccess.dt_Job_Card_Inventory"_s, JobReportColumns::Quote);
    const QString job = u"qry_Job_Card_Report."_s;

    t.page.defaultFont.pointSize = 12; // the title band's body text
    Band& title = t.addTitle(460);
    addCompanyHeader(title, job + u"INVOICE_NO"_s);
    title.addField(job + u"INVOICE_NO"_s, {0, 118, 300, 20});
    // The quote date is named documentDateItem, aligned right against the page edge and masked as
    // year/month/day.
    title.addField(job + u"QUOTE_DATE"_s, {418, 118, 300, 20})
        .named(documentDateItem)
        .right()
        .withMask(u"YYYY/MM/DD"_s);

    // The two frames are each 354 wide with a 10-pixel gap between them, spanning 0 to 354 and 364
    // to 718.
    title.addFrame({0, 144, 354, 152});
    addHeading(title, u"Client"_s, {6, 148, 200, 20});
    addCaptionedExpression(title, u"Client"_s, billToName, 6, 92, 170, 256, 20);
    // The bill-to address is 76 pixels high and wraps from 192 to 268, which leaves the tax number
    // at 270, inside the frame's bottom at 296.
    addCaptionedExpression(title, u"Address"_s, billToAddress, 6, 92, 192, 256, 76).wrap();
    addCaptionedExpression(title, u"Tax No."_s, billToTaxNumber, 6, 92, 270, 256, 20);

    title.addFrame({364, 144, 354, 152});
    addHeading(title, u"Work Undertaken At"_s, {370, 148, 300, 20});
    addCaptionedExpression(title, u"Client"_s, clientName, 370, 466, 170, 246, 20);
    addCaptioned(title, u"Address"_s, job + u"CLIENT_ADDRESS"_s, 370, 466, 190, 246, 20);
    // Suburb and city sit uncaptioned in the value column at x 466, continuing the captioned
    // address above them.
    title.addField(job + u"CLIENT_SUBURB"_s, {466, 210, 246, 20});
    title.addField(job + u"CLIENT_CITY"_s, {466, 230, 246, 20});
    addCaptioned(title, u"Telephone"_s, job + u"CLIENT_TELEPHONE_WORK"_s, 370, 466, 250, 246, 20);
    addCaptioned(title, u"Cell"_s, job + u"CLIENT_CELL"_s, 370, 466, 272, 246, 20);

    const std::pair<QString, QString> left[] = {{u"Job Type"_s, u"JOB_TYPE"_s},
                                                {u"Ref/Order No"_s, u"REF_NO"_s},
                                                {u"Policy No"_s, u"POLICY_NO"_s},
                                                {u"Time Start"_s, u"START"_s},
                                                {u"Time Finish"_s, u"FINISH"_s}};
    // Both detail columns start at 306 and step 20. The left column's five rows end at 406, before
    // the Job Notes caption at 412.
    qreal y = 306;
    for (const auto& [caption, field] : left) {
        addCaptioned(title, caption, job + field, 0, 130, y, 224, 20);
        y += 20;
    }
    const std::pair<QString, QString> right[] = {{u"Call Centre Operator"_s, u"CONTACT_NAME"_s},
                                                 {u"Time Contacted"_s, u"CONTACT_TIME"_s},
                                                 {u"Vendor No"_s, u"VENDOR_NO"_s},
                                                 {u"Claim No"_s, u"CLAIM_NO"_s}};
    y = 306;
    for (const auto& [caption, field] : right) {
        addCaptioned(title, caption, job + field, 364, 540, y, 178, 20);
        y += 20;
    }
    title.addLabel(u"Job Notes"_s, {0, 412, 200, 20}).bold();
    title.addField(job + u"JOB_TYPE_NOTES"_s, {0, 434, 718, 20}).stretch();
    // The size goes back to 10 points after the last title item, so the header, detail and footer
    // bands use the smaller size.
    t.page.defaultFont.pointSize = 10;

    Band& header = t.addGroupHeader(u"Job"_s, job + u"JOB_CARD_ID"_s, 46);
    addHeading(header, u"Items"_s, {0, 6, 200, 18});
    addItemCaptions(
        header, 26,
        {u"Item"_s, u"Description"_s, u"Qty"_s, u"Disc %"_s, u"Price Excl"_s, u"Total"_s});

    Band& detail = t.addDetail(18);
    addItemColumns(detail, u"DataAccess.dt_Job_Card_Inventory."_s,
                   {u"STOCK_CODE"_s, u"ITEM_DESCRIPTION"_s, u"QUANTITY"_s, u"ITEM_DISCOUNT"_s,
                    u"SELLING_PRICE"_s, u"Line_Total"_s});

    // The totals come from the job list's row, which works them out from the lines.
    Band& footer = t.addGroupFooter(u"Job"_s, 222);
    const QString listed = u"DataAccess.qry_Job_Card."_s;
    addTotals(footer, 6,
              {{u"Total Excl Tax"_s, listed + u"INVOICE_PRICE_EXCL"_s},
               {u"Tax"_s, listed + u"TAX"_s},
               {u"Discount %"_s, listed + u"DISCOUNT"_s},
               {u"Total Incl"_s, listed + u"INVOICE_PRICE_INCL"_s},
               {u"Insurance Payment"_s, listed + u"INSURANCE_PAYMENT"_s},
               {u"Excess"_s, listed + u"EXCESS"_s},
               {u"Amount Due"_s, listed + u"AMOUNT_DUE"_s},
               {u"Payment Amount"_s, listed + u"PAYMENT_AMOUNT"_s}});
    addHeading(footer, u"Please Note:"_s, {0, 178, 200, 18}, headingGrey);
    // The terms are rich text from settings; the item is named termsItem and set to stretch under
    // its heading.
    footer.addRichText(u"qry_Settings.QUOTE_TERMS"_s, {0, 198, 718, 18}).named(termsItem).stretch();

    addPageOfTotalFooter(t);
    return t;
}

} // namespace kestrin::reports
