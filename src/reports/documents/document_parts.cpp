/*
 * Supplies the shared pieces of the firm's printed documents. These are a title header with the
 * company picture, name, report title, optional document number and six contact lines, and two
 * kinds of page footer. It also provides captioned fields and headings, plus the company picture,
 * which is checked as a JPEG and then put into the item named companyPictureItem.
 */
#include "reports/documents/document_parts.h"

#include "shell/picture_helpers.h"

#include <QImage>

namespace kestrin::reports {

using namespace Qt::StringLiterals;

void addCompanyHeader(Band& title, const QString& documentNumber)
{
    title.addImage({0, 0, 200, 105}).named(companyPictureItem);
    title.addField(u"qry_Settings.COMPANY"_s, {210, 0, 250, 26}).size(16);
    // With a document number, the title stops at 598 and the number takes 604 to 718; without one,
    // the title runs to 718.
    const qreal titleRight = documentNumber.isEmpty() ? 718 : 598;
    title.addSystem(SystemKind::ReportTitle, {464, 0, titleRight - 464, 26})
        .size(16)
        .colour(headingBlue)
        .right();
    if (!documentNumber.isEmpty())
        title.addField(documentNumber, {604, 0, 114, 26}).size(16).colour(headingBlue).right();
    const QString lines[] = {u"qry_Settings.Address"_s,
                             u"qry_Settings.Suburb + ', ' + qry_Settings.City"_s,
                             u"'Tel: ' + qry_Settings.Telephone_Work"_s,
                             u"'Fax: ' + qry_Settings.Fax"_s,
                             u"'E-mail: ' + qry_Settings.Email"_s,
                             u"'VAT Reg. No.: ' + qry_Settings.VAT_REG"_s};
    // The contact lines start below the 26-high company name, 13 apart, so the sixth starts at 95
    // (30 + 5 × 13) and ends at 108.
    qreal y = 30;
    for (const QString& line : lines) {
        title.addExpression(line, {210, y, 300, 13}).size(8);
        y += 13;
    }
}

Band& addPageOfTotalFooter(Template& report, bool withCredit)
{
    Band& footer = report.addPageFooter(20);
    footer.addLine({0, 0, 718, 1});
    if (withCredit)
        footer.addLabel(creditLine, {0, 4, 400, 14}).size(8);
    // The page expression ends at x 680, right-aligned against the item named totalPagesItem at
    // 682, which can be looked up by that name.
    footer.addExpression(u"'Page ' +  PAGENUMBER + ' of ' "_s, {520, 4, 160, 14}).size(8).right();
    footer.addLabel(u"Page"_s, {682, 4, 36, 14}).named(totalPagesItem).size(8);
    return footer;
}

Band& addPageNumberFooter(Template& report)
{
    Band& footer = report.addPageFooter(20);
    footer.addLine({0, 0, 718, 1});
    footer.addSystem(SystemKind::DateTime, {0, 4, 200, 14}).size(8);
    footer.addSystem(SystemKind::PageNumber, {560, 4, 158, 14}, u"Page No. "_s).size(8).right();
    return footer;
}

Item& addCaptioned(Band& band, const QString& caption, const QString& reference, qreal x,
                   qreal valueX, qreal y, qreal valueWidth, qreal height)
{
    // The caption fills from x up to 4 units short of the value: x 0 and valueX 100 give a caption
    // 96 wide.
    band.addLabel(caption, {x, y, valueX - x - 4, height});
    return band.addField(reference, {valueX, y, valueWidth, height});
}

Item& addCaptionedExpression(Band& band, const QString& caption, const QString& expression, qreal x,
                             qreal valueX, qreal y, qreal valueWidth, qreal height)
{
    band.addLabel(caption, {x, y, valueX - x - 4, height});
    return band.addExpression(expression, {valueX, y, valueWidth, height});
}

Item& addHeading(Band& band, const QString& text, const QRectF& rect, const QColor& colour)
{
    return band.addLabel(text, rect).bold().colour(colour);
}

QByteArray companyPictureJpeg(const QByteArray& stored)
{
    // A negative start means no JPEG was found; any bytes before the start are dropped.
    const qsizetype start = jpegStart(stored);
    if (start < 0)
        return {};
    const QByteArray jpeg = stored.mid(start);
    // A picture stored in another format, or damaged, leaves the box empty rather than
    // stopping every document of the firm.
    QImage probe;
    return probe.loadFromData(jpeg, "JPEG") ? jpeg : QByteArray();
}

void setCompanyPicture(Template& report, const QByteArray& jpeg)
{
    // Does nothing when the report has no item of that name, such as one built without
    // addCompanyHeader.
    if (Item* picture = report.findItem(companyPictureItem))
        picture->setPicture(jpeg);
}

} // namespace kestrin::reports
