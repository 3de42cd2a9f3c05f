#pragma once

#include "reports/engine/template.h"

namespace kestrin::reports {

// What the job documents and statements share: colours, the company header, the page
// footers and the company picture.

inline const QColor headingBlue = QColor(0, 0, 255);
inline const QColor headingGrey = QColor(128, 128, 128);

inline const QString companyPictureItem = QStringLiteral("QRImage_Company_Picture");
inline const QString totalPagesItem = QStringLiteral("lbl_Total_Pages");

// The credit line at the left of the job documents' page footer.
inline const QString creditLine = QStringLiteral("Prepared with Kestrin job management");

// Picture box, company name, report title (and document number), and the settings'
// address lines in 8 point. Takes 112 pixels of the title band from its top.
void addCompanyHeader(Band& title, const QString& documentNumber = {});

// Footer with the credit line and "Page n of N" (N written by the prepare pass).
Band& addPageOfTotalFooter(Template& report, bool withCredit = true);
// Footer of a report that is not prepared: date and time, "Page No." and the number.
Band& addPageNumberFooter(Template& report);

// A caption and its value on one line: caption at x, value at valueX.
Item& addCaptioned(Band& band, const QString& caption, const QString& reference, qreal x,
                   qreal valueX, qreal y, qreal valueWidth, qreal height = 16);
Item& addCaptionedExpression(Band& band, const QString& caption, const QString& expression, qreal x,
                             qreal valueX, qreal y, qreal valueWidth, qreal height = 16);

// A bold coloured heading.
Item& addHeading(Band& band, const QString& text, const QRectF& rect,
                 const QColor& colour = headingBlue);

// The decodable JPEG inside a stored company picture (which may carry a header of the
// tool that saved it in front); empty when there is none or it cannot be decoded.
QByteArray companyPictureJpeg(const QByteArray& stored);
// Puts the picture into the template's picture box; an empty picture leaves it empty.
void setCompanyPicture(Template& report, const QByteArray& jpeg);

} // namespace kestrin::reports
