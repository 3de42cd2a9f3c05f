/*
 * Builds reports::Document values directly, without data or templates, for tests of the output
 * back ends. text and shape make single DrawItems, and footer starts each Page with a rule and a
 * page number. invoice and numberedPages then assemble whole Documents from these on an A4 page
 * size. Coordinates keep a 38-unit margin: a rule from x 38 with width 718 ends 38 short of the
 * 794 page width.
 */
#pragma once

// Documents made by hand as the layout pass would hand them to the back ends.

#include "reports/engine/document.h"

#include <QBuffer>
#include <QImage>

namespace kestrin::test {

using namespace kestrin::reports;

// 794 by 1123 matches A4 at 96 dots per inch: 210 mm / 25.4 × 96 ≈ 794 and 297 mm / 25.4 × 96 ≈
// 1123.
inline constexpr QSizeF a4(794, 1123);

// Row -1 marks items outside the detail rows. The font is always Liberation Sans at the given
// point size, 10 unless set.
inline DrawItem text(const QString& band, int row, QRectF rect, const QString& content,
                     Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop, bool bold = false,
                     qreal points = 10)
{
    DrawItem item;
    item.kind = DrawKind::Text;
    item.rect = rect;
    item.text = content;
    item.font = QFont(QStringLiteral("Liberation Sans"));
    item.font.setPointSizeF(points);
    item.font.setBold(bold);
    item.alignment = alignment;
    item.band = band;
    item.row = row;
    return item;
}

// The band defaults to Title, so callers reset it for shapes in other bands, as invoice does for
// the caption fill.
inline DrawItem shape(DrawKind kind, QRectF rect, const QColor& colour = Qt::black)
{
    DrawItem item;
    item.kind = kind;
    item.rect = rect;
    item.colour = colour;
    item.band = QStringLiteral("Title");
    return item;
}

// A plain PNG, 80 by 42 and filled red, with no header in front, unlike storedJpeg.
inline QByteArray pngBytes()
{
    QImage image(80, 42, QImage::Format_RGB32);
    image.fill(QColor(200, 40, 40));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Takes the same rectangle as the frame that invoice draws at 38,38, and carries the name of the
// company picture item so it can be found by name.
inline DrawItem picture(const QByteArray& bytes)
{
    DrawItem item = shape(DrawKind::Image, QRectF(38, 38, 200, 105));
    item.image = bytes;
    item.name = QStringLiteral("QRImage_Company_Picture");
    return item;
}

inline const Qt::Alignment right = Qt::AlignRight | Qt::AlignTop;

// Each page starts with its footer: a rule at y 1080, and the page text right-aligned from x 556
// to 756, below every body item.
inline Page footer(const QString& pageText)
{
    Page page;
    page.items << shape(DrawKind::Line, QRectF(38, 1080, 718, 0))
               << text(QStringLiteral("PageFooter"), -1, QRectF(556, 1085, 200, 18), pageText,
                       right);
    return page;
}

// Two pages of an invoice as the layout would hand them over: a company header with a
// picture, column captions on a coloured band, detail rows (given out of x order), a
// summary with rich text, and page footers.
inline Document invoice(const QByteArray& pictureBytes = pngBytes())
{
    Document document;
    document.title = QStringLiteral("Tax Invoice");
    document.pageSize = a4;

    // The first page holds the header, the captions and detail rows 0 and 1.
    Page first = footer(QStringLiteral("Page 1 of 2"));
    const QString header = QStringLiteral("ColumnHeader");
    const QString detail = QStringLiteral("Detail");
    // The caption fill has the same top, y 200, as the captions and spans the full 718 width.
    DrawItem band = shape(DrawKind::Fill, QRectF(38, 200, 718, 20), QColor(135, 206, 250));
    band.band = header;
    // The document title is drawn blue at 16 points, right-aligned opposite the company name.
    DrawItem title = text(QStringLiteral("Title"), -1, QRectF(556, 38, 200, 28),
                          QStringLiteral("Tax Invoice"), right, false, 16);
    title.colour = Qt::blue;
    // Row 0 is given Total first, then Item, Description and Qty, so anything that orders cells
    // must sort by x. The cell texts hold a comma and double quotes, braces and a backslash, a
    // leading zero in 007 and a bare .50, and the company name holds an ampersand.
    first.items << band << picture(pictureBytes) << shape(DrawKind::Frame, QRectF(38, 38, 200, 105))
                << text(QStringLiteral("Title"), -1, QRectF(250, 38, 300, 28),
                        QStringLiteral("Kestrin Plumbing & Sons"), Qt::AlignLeft, false, 16)
                << title
                << text(header, -1, QRectF(38, 200, 100, 20), QStringLiteral("Item"), Qt::AlignLeft,
                        true)
                << text(header, -1, QRectF(140, 200, 360, 20), QStringLiteral("Description"),
                        Qt::AlignLeft, true)
                << text(header, -1, QRectF(500, 200, 60, 20), QStringLiteral("Qty"), right, true)
                << text(header, -1, QRectF(640, 200, 116, 20), QStringLiteral("Total"), right, true)
                << text(detail, 0, QRectF(640, 222, 116, 20), QStringLiteral("1,234.50"), right)
                << text(detail, 0, QRectF(38, 222, 100, 20), QStringLiteral("GEY100"))
                << text(detail, 0, QRectF(140, 222, 360, 20),
                        QStringLiteral("Geyser 150 l, \"Kwikot\""))
                << text(detail, 0, QRectF(500, 222, 60, 20), QStringLiteral("2"), right)
                << text(detail, 1, QRectF(38, 242, 100, 20), QStringLiteral("007"))
                << text(detail, 1, QRectF(140, 242, 360, 20),
                        QStringLiteral("Copper pipe {15 mm} \\ straight"))
                << text(detail, 1, QRectF(500, 242, 60, 20), QStringLiteral("12"), right)
                << text(detail, 1, QRectF(640, 242, 116, 20), QStringLiteral(".50"), right);

    // Page 2 repeats no captions and continues at row 2, whose description takes two items at y
    // 222 and 242. The summary, including a rich-text terms block, follows.
    Page second = footer(QStringLiteral("Page 2 of 2"));
    DrawItem terms;
    terms.kind = DrawKind::RichText;
    terms.rect = QRectF(38, 340, 718, 40);
    // Here the ampersand is an HTML entity inside markup, beside the plain & in the company name
    // on page 1.
    terms.text = QStringLiteral("<p>Terms: <b>30 days</b> &amp; no returns</p>");
    terms.font = QFont(QStringLiteral("Liberation Sans"), 10);
    terms.band = QStringLiteral("Summary");
    second.items << text(detail, 2, QRectF(38, 222, 100, 20), QStringLiteral("TAP"))
                 << text(detail, 2, QRectF(140, 222, 360, 20),
                         QString::fromUtf8("Café façade – €5"))
                 << text(detail, 2, QRectF(140, 242, 360, 20), QStringLiteral("second line"))
                 << text(detail, 2, QRectF(500, 222, 60, 20), QStringLiteral("1"), right)
                 << text(detail, 2, QRectF(640, 222, 116, 20), QStringLiteral("5.00"), right)
                 << text(QStringLiteral("Summary"), -1, QRectF(400, 300, 200, 20),
                         QStringLiteral("Amount Due"), Qt::AlignLeft, true)
                 << text(QStringLiteral("Summary"), -1, QRectF(640, 300, 116, 20),
                         QStringLiteral("R1,500.00"), right, true)
                 << terms;
    document.pages << first << second;
    return document;
}

// The pages hold only footers, from Page 1 of N up to Page N of N. A count of 0 gives a document
// with no pages.
inline Document numberedPages(int count, InitialZoom zoom = InitialZoom::FitWidth)
{
    Document document;
    document.title = QStringLiteral("Statement");
    document.pageSize = a4;
    document.zoom = zoom;
    for (int i = 1; i <= count; ++i)
        document.pages << footer(QStringLiteral("Page %1 of %2").arg(i).arg(count));
    return document;
}

} // namespace kestrin::test
