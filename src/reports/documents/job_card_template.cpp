/*
 * Builds the job card template for one job. A title band holds the company picture box, company
 * name, report title and job number. A detail band holds framed client and insurer blocks at the
 * left and the job's particulars at the right. Crew and materials lists follow, then the notes and
 * a page-of-total footer. Job fields are read through DataAccess.qry_Job_Card, while the two lists
 * read their own datasets.
 */
#include "reports/documents/document_parts.h"
#include "reports/documents/document_templates.h"

namespace kestrin::reports {

using namespace Qt::StringLiterals;

Template jobCardTemplate()
{
    Template t(u"Tfrm_rep_Job_Card"_s, u"Job Card"_s);
    t.title = u"Job Card"_s;
    t.page.paper = Paper::A4Small;
    t.zoom = InitialZoom::FitWidth;
    const QString job = u"DataAccess.qry_Job_Card."_s;

    Band& title = t.addTitle(84);
    // Named so that setCompanyPicture can find the box and fill it when the document is prepared.
    title.addImage({0, 0, 113, 76}).named(companyPictureItem);
    title.addField(u"DataAccess.dt_Settings.COMPANY"_s, {120, 0, 330, 26})
        .size(16)
        .bold()
        .colour(headingGrey);
    title.addSystem(SystemKind::ReportTitle, {454, 0, 170, 26}).size(16).right();
    title.addField(job + u"Job_Card_ID"_s, {630, 0, 88, 26}).size(16).right().plain();

    // Client and insurer boxes at the left, the job's particulars at the right.
    Band& detail = t.addDetail(290);
    detail.addFrame({0, 0, 350, 174});
    addHeading(detail, u"Client"_s, {6, 4, 200, 18}, headingGrey);
    const std::pair<QString, QString> client[] = {{u"Name"_s, u"CLIENT_NAME"_s},
                                                  {u"Surname"_s, u"CLIENT_SURNAME"_s},
                                                  {u"Company"_s, u"CLIENT_COMPANY"_s},
                                                  {u"Address"_s, u"CLIENT_ADDRESS"_s},
                                                  {u"Suburb"_s, u"CLIENT_SUBURB"_s},
                                                  {u"City"_s, u"CLIENT_CITY"_s},
                                                  {u"Telephone H"_s, u"CLIENT_TELEPHONE_HOME"_s},
                                                  {u"Telephone W"_s, u"CLIENT_TELEPHONE_WORK"_s},
                                                  {u"Cell"_s, u"CLIENT_CELL"_s}};
    // Rows are 16 high from y 24: the ninth client row ends at 24 + 9 * 16 = 168, inside the
    // 174-high frame.
    qreal y = 24;
    for (const auto& [caption, field] : client) {
        addCaptioned(detail, caption, job + field, 6, 96, y, 248);
        y += 16;
    }
    detail.addFrame({0, 182, 350, 96});
    addHeading(detail, u"Insurer"_s, {6, 186, 200, 18}, headingGrey);
    const std::pair<QString, QString> insurer[] = {{u"Name"_s, u"INSURER_COMPANY"_s},
                                                   {u"Telephone"_s, u"INSURER_TELEPHONE"_s},
                                                   {u"Advisor"_s, u"ADVISOR"_s},
                                                   {u"Assessor"_s, u"ASSESSOR"_s}};
    // The insurer rows start below the second frame's heading: four rows end at 206 + 4 * 16 =
    // 270, inside the frame that ends at 182 + 96 = 278.
    y = 206;
    for (const auto& [caption, field] : insurer) {
        addCaptioned(detail, caption, job + field, 6, 96, y, 248);
        y += 16;
    }
    // The job's date and time heads the right column, level with the client heading at the left
    // and above the particulars.
    detail.addField(job + u"Date_Time"_s, {370, 4, 348, 16});
    const std::pair<QString, QString> particulars[] = {{u"Booked Time"_s, u"BOOKED_TIME"_s},
                                                       {u"Job Type"_s, u"Job_Type"_s},
                                                       {u"Payment Type"_s, u"Payment_Type"_s},
                                                       {u"Advert Type"_s, u"ADVERT"_s},
                                                       {u"Consultant"_s, u"User_Name"_s},
                                                       {u"Invoice No"_s, u"Invoice_No"_s},
                                                       {u"Claim No"_s, u"CLAIM_NO"_s},
                                                       {u"Policy No"_s, u"POLICY_NO"_s},
                                                       {u"Ref No"_s, u"REF_NO"_s},
                                                       {u"Excess"_s, u"EXCESS"_s},
                                                       {u"Coordinates"_s, u"COORDINATES"_s}};
    // Eleven particulars end at 24 + 11 * 16 = 200, below the client frame's bottom but well
    // within the 290-high band; captions sit at x 370 and values at 470.
    y = 24;
    for (const auto& [caption, field] : particulars) {
        addCaptioned(detail, caption, job + field, 370, 470, y, 248);
        y += 16;
    }

    // The two lists, each under a heading that prints even when the list is empty.
    Band& crewHeading = t.addSubDetail({}, 42);
    addHeading(crewHeading, u"Employee/Contactor"_s, {0, 4, 300, 18}, headingGrey);
    crewHeading.addLabel(u"Name"_s, {0, 22, 236, 16}).bold();
    crewHeading.addLabel(u"Surname"_s, {240, 22, 236, 16}).bold();
    crewHeading.addLabel(u"Cell"_s, {480, 22, 238, 16}).bold();
    crewHeading.addLine({0, 39, 718, 1});
    // The crew rows follow their heading, one 16-high row per record of the job's employee
    // dataset, in the same three columns as the heading's captions.
    Band& crew = t.addSubDetail(u"DataAccess.dt_Job_Card_Employee"_s, 16);
    crew.addField(u"DataAccess.dt_Job_Card_Employee.NAME"_s, {0, 0, 236, 16});
    crew.addField(u"DataAccess.dt_Job_Card_Employee.SURNAME"_s, {240, 0, 236, 16});
    crew.addField(u"DataAccess.dt_Job_Card_Employee.CELL"_s, {480, 0, 238, 16});

    Band& linesHeading = t.addSubDetail({}, 48);
    addHeading(linesHeading, u"Materials"_s, {0, 10, 300, 18}, headingGrey);
    linesHeading.addLabel(u"Stock Code"_s, {0, 28, 116, 16}).bold();
    linesHeading.addLabel(u"Description"_s, {120, 28, 510, 16}).bold();
    linesHeading.addLabel(u"Qty"_s, {640, 28, 78, 16}).bold().right();
    linesHeading.addLine({0, 45, 718, 1});
    // Materials print in 8 point on 14-high rows; the description stretches, so a long one can
    // make its row taller.
    Band& lines = t.addSubDetail(u"DataAccess.dt_Job_Card_Inventory"_s, 14);
    lines.addField(u"DataAccess.dt_Job_Card_Inventory.STOCK_CODE"_s, {0, 0, 116, 14}).size(8);
    lines.addField(u"DataAccess.dt_Job_Card_Inventory.ITEM_DESCRIPTION"_s, {120, 0, 510, 14})
        .size(8)
        .stretch();
    lines.addField(u"DataAccess.dt_Job_Card_Inventory.QUANTITY"_s, {640, 0, 78, 14})
        .size(8)
        .right()
        .plain();

    Band& summary = t.addSummary(48);
    summary.addLabel(u"Notes"_s, {0, 10, 200, 16}).bold();
    // The notes are rich text that stretches downward from y 28, below their caption.
    summary.addRichText(job + u"NOTES"_s, {0, 28, 718, 16}).stretch();

    // Its total page count is filled in because prepareJobCard lays this template out with the
    // page-counting pass.
    addPageOfTotalFooter(t);
    return t;
}

} // namespace kestrin::reports
