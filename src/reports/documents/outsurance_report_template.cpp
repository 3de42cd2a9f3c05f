/*
 * Builds the Outsurance assessment report template on the same quoteDocument base and line query
 * as the Outsurance quote, but laid out as a claim assessment. The title centres the report
 * heading, sets five claim facts in a strip of caption-over-value columns and lists the client's
 * details. A group header on JOB_CARD_ID captions four item columns, and each inventory line
 * prints its description, quantity, rate and total. The group footer gives the totals, two
 * tick-box decisions and the job notes, then the summary carries a signature line before the
 * page-of-total footer.
 */
#include "reports/documents/billing_party.h"
#include "reports/documents/document_parts.h"
#include "reports/documents/document_queries.h"
#include "reports/documents/document_templates.h"

namespace kestrin::reports {

using namespace Qt::StringLiterals;

Template outsuranceReportTemplate()
{
    Template t = quoteDocument(u"Tfrm_rep_Outsurance_Report"_s, u"Outsurance Report"_s,
                               u"qry_Job_Card_Inventory"_s, JobReportColumns::Outsurance);
    addJobLinesQuery(t);
    const QString job = u"qry_Job_Card_Report."_s;

    Band& title = t.addTitle(196);
    title.addLabel(u"SERVICE PROVIDER ASSESSMENT REPORT"_s, {0, 0, 718, 24})
        .size(14)
        .bold()
        .centre();
    addHeading(title, u"OUTSURANCE / MOMENTUM STI CLAIM DETAIL"_s, {0, 26, 718, 18}).centre();
    // Each pair is a caption and a full field reference. The service provider is read from
    // qry_Settings rather than the job row, so it prints the firm's own company name.
    const std::pair<QString, QString> claim[] = {{u"Facility No. (OT)"_s, job + u"REF_NO"_s},
                                                 {u"Claim No."_s, job + u"CLAIM_NO"_s},
                                                 {u"Date Assessed"_s, job + u"BOOKED_DATE"_s},
                                                 {u"Service Provider"_s, u"qry_Settings.COMPANY"_s},
                                                 {u"Advisor"_s, job + u"ADVISOR"_s}};
    qreal x = 0;
    // Columns step 144 from x 0, at 0, 144, 288, 432 and 576, and each is 140 wide, so the fifth
    // ends at 716. Captions sit on row 56 and values on row 74.
    for (const auto& [caption, reference] : claim) {
        title.addLabel(caption, {x, 56, 140, 16}).bold();
        title.addField(reference, {x, 74, 140, 16});
        x += 144;
    }
    addHeading(title, u"Client Details"_s, {0, 102, 300, 16});
    addCaptionedExpression(title, u"Facility Holder"_s, clientName, 0, 130, 122, 588);
    addCaptioned(title, u"Contact No."_s, job + u"CLIENT_CELL"_s, 0, 130, 138, 588);
    addCaptioned(title, u"Person Present"_s, job + u"PERSON_PRESENT"_s, 0, 130, 154, 588);
    // Where the damage is: the client's street address, whoever pays.
    addCaptionedExpression(title, u"Physical Address"_s, clientStreetAddress, 0, 130, 170, 588)
        .stretch();

    Band& header = t.addGroupHeader(u"Job"_s, job + u"JOB_CARD_ID"_s, 44);
    addHeading(header, u"Claim Details"_s, {0, 6, 200, 16});
    header.addLabel(u"Damaged Items"_s, {0, 24, 466, 16}).bold();
    header.addLabel(u"Qty"_s, {474, 24, 60, 16}).bold().right();
    header.addLabel(u"Rate"_s, {538, 24, 90, 16}).bold().right();
    header.addLabel(u"Total"_s, {632, 24, 86, 16}).bold().right();
    // The rule at 41 falls just under the captions, which run from 24 to 40, and inside the
    // 44-high band.
    header.addLine({0, 41, 718, 1});

    Band& detail = t.addDetail(18);
    // Only the description stretches. The numeric columns stay right-aligned under their
    // right-aligned captions, with rate and total formatted as money.
    detail.addField(u"qry_Job_Card_Inventory.DESCRIPTION"_s, {0, 0, 466, 16}).stretch();
    detail.addField(u"qry_Job_Card_Inventory.QUANTITY"_s, {474, 0, 60, 16}).right().plain();
    detail.addField(u"qry_Job_Card_Inventory.SELLING_PRICE"_s, {538, 0, 90, 16}).right().money();
    detail.addField(u"qry_Job_Card_Inventory.TOTAL_EXCL_VAT"_s, {632, 0, 86, 16}).right().money();

    Band& footer = t.addGroupFooter(u"Job"_s, 252);
    addTotals(footer, 4,
              {{u"Total Excl VAT"_s, job + u"INVOICE_PRICE"_s},
               {u"VAT"_s, job + u"VAT"_s},
               {u"Total Incl VAT"_s, job + u"INVOICE_PRICE_INCL"_s},
               {u"Excess"_s, job + u"EXCESS"_s},
               {u"Total Authorised"_s, job + u"AMOUNT_DUE"_s}},
              16);
    addHeading(footer, u"This report will be forwarded to OUTsurance / Momentum STI for decision"_s,
               {0, 110, 718, 16});
    // Draws one question followed by two 12-pixel boxes, each with its option text. Each box is
    // placed 2 pixels below the row top so it centres on the 16-high label, and no field fills the
    // boxes.
    const auto choices = [&footer](const QString& question, qreal y, const QString& first,
                                   const QString& second) {
        footer.addLabel(question, {0, y, 170, 16}).bold();
        footer.addFrame({180, y + 2, 12, 12});
        footer.addLabel(first, {198, y, 180, 16});
        footer.addFrame({390, y + 2, 12, 12});
        footer.addLabel(second, {408, y, 180, 16});
    };
    // The two questions sit at 136 and 158, 22 apart, between the heading at 110 and the Comments
    // heading at 186.
    choices(u"Claim Decision"_s, 136, u"Settle"_s, u"Reject"_s);
    choices(u"Cause of Damages"_s, 158, u"GTW (Non Wear & Tear)"_s, u"EXG (Wear & Tear)"_s);
    addHeading(footer, u"Comments"_s, {0, 186, 300, 16});
    footer.addField(job + u"JOB_TYPE_NOTES"_s, {0, 206, 718, 16}).stretch();

    // The signature goes after the comments, however long they run.
    Band& summary = t.addSummary(62);
    summary.addLabel(u"___________________________________"_s, {0, 24, 300, 16});
    summary.addLabel(u"Signature - Service Provider"_s, {0, 42, 300, 16});

    addPageOfTotalFooter(t);
    return t;
}

} // namespace kestrin::reports
