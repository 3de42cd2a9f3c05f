/*
 * Turns a laid-out document into one standalone HTML file. Each page becomes a white block of the
 * document's page size, and each drawn item becomes an absolutely placed element at its rectangle
 * in page pixels. Text gets inline CSS for font, colour and alignment, rich text keeps its own
 * markup, and pictures are inlined as base64 data URIs. The result is written as UTF-8, as the
 * meta tag declares, all or nothing.
 */
#include "html_export.h"

#include "output_file.h"

#include <QBuffer>
#include <QIODevice>
#include <QImage>
#include <QRegularExpression>

namespace kestrin::reports {

namespace {

QString number(qreal value)
{
    // Formats with two decimals, then cuts trailing zeros and a bare point: 12.50 gives "12.5",
    // 3.00 gives "3", and 100.00 stays "100".
    return QString::number(value, 'f', 2).remove(QRegularExpression(QStringLiteral("\\.?0+$")));
}

QString cssColour(const QColor& colour)
{
    return colour.name(QColor::HexRgb);
}

QString box(const QRectF& rect)
{
    return QStringLiteral("left:%1px;top:%2px;width:%3px;height:%4px;")
        .arg(number(rect.left()), number(rect.top()), number(rect.width()), number(rect.height()));
}

QString fontFamilies(const QFont& font)
{
    const QString family = font.family();
    // Arial and Liberation Sans map to one list, so either is used where installed. Any other
    // family is quoted with its own apostrophes removed, so the quoted name stays closed.
    if (family.compare(QLatin1String("Liberation Sans"), Qt::CaseInsensitive) == 0 ||
        family.compare(QLatin1String("Arial"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Arial,'Liberation Sans',sans-serif");
    return QLatin1Char('\'') + QString(family).remove(QLatin1Char('\'')) +
           QStringLiteral("',sans-serif");
}

QString fontStyle(const QFont& font)
{
    QString css = QStringLiteral("font-family:%1;").arg(fontFamilies(font));
    // A point size wins over a pixel size. A font with neither gets no font-size and follows the
    // browser's default.
    if (font.pointSizeF() > 0)
        css += QStringLiteral("font-size:%1pt;").arg(number(font.pointSizeF()));
    else if (font.pixelSize() > 0)
        css += QStringLiteral("font-size:%1px;").arg(font.pixelSize());
    if (font.bold())
        css += QStringLiteral("font-weight:bold;");
    if (font.italic())
        css += QStringLiteral("font-style:italic;");
    if (font.underline())
        css += QStringLiteral("text-decoration:underline;");
    return css;
}

QString alignmentStyle(Qt::Alignment alignment)
{
    QString css;
    // Right alignment beats centre when both bits are set. Vertical centring and bottom alignment
    // use a flex column, since a plain div has no vertical text alignment.
    if (alignment & Qt::AlignRight)
        css += QStringLiteral("text-align:right;");
    else if (alignment & Qt::AlignHCenter)
        css += QStringLiteral("text-align:center;");
    if (alignment & Qt::AlignVCenter)
        css += QStringLiteral("display:flex;flex-direction:column;justify-content:center;");
    else if (alignment & Qt::AlignBottom)
        css += QStringLiteral("display:flex;flex-direction:column;justify-content:flex-end;");
    return css;
}

QString textHtml(const QString& text)
{
    // The text is escaped first, so the inserted <br> tags are the only markup.
    return text.toHtmlEscaped().replace(QLatin1Char('\n'), QLatin1String("<br>"));
}

QString richTextBody(const QString& html)
{
    static const QRegularExpression body(QStringLiteral("<body[^>]*>(.*)</body>"),
                                         QRegularExpression::DotMatchesEverythingOption |
                                             QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = body.match(html);
    // The greedy match keeps everything between the first <body> tag and the last </body>. A
    // fragment without a body tag is used whole.
    return match.hasMatch() ? match.captured(1) : html;
}

// JPEG pictures go in as they are; anything else decodable as PNG, which every browser
// shows. An undecodable picture leaves its box empty.
QString imageSource(const QByteArray& bytes)
{
    // Bytes FF D8 start every JPEG file.
    if (bytes.startsWith("\xFF\xD8"))
        return QStringLiteral("data:image/jpeg;base64,") + QString::fromLatin1(bytes.toBase64());
    const QImage image = QImage::fromData(bytes);
    if (image.isNull())
        return {};
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
}

QString itemHtml(const DrawItem& item)
{
    const QString place = box(item.rect);
    switch (item.kind) {
    case DrawKind::Fill:
        return QStringLiteral("<div style=\"%1background:%2\"></div>")
            .arg(place, cssColour(item.colour));
    case DrawKind::Frame:
        return QStringLiteral("<div style=\"%1box-sizing:border-box;border:1px solid %2\"></div>")
            .arg(place, cssColour(item.colour));
    case DrawKind::Line:
        // Only the top edge is drawn, matching a line item that runs along the top of its
        // rectangle.
        return QStringLiteral("<div style=\"%1border-top:1px solid %2\"></div>")
            .arg(place, cssColour(item.colour));
    case DrawKind::Image: {
        const QString source = imageSource(item.image);
        // An empty string makes documentHtml leave the picture out.
        if (source.isEmpty())
            return {};
        return QStringLiteral("<img style=\"%1object-fit:contain\" src=\"%2\" alt=\"\">")
            .arg(place, source);
    }
    case DrawKind::RichText:
        return QStringLiteral("<div style=\"%1%2\">%3</div>")
            .arg(place, fontStyle(item.font), richTextBody(item.text));
    case DrawKind::Text:
        // With pre the text keeps its own lines; pre-wrap also breaks it at the box width.
        return QStringLiteral("<div style=\"%1%2color:%3;%4white-space:%5\">%6</div>")
            .arg(place, fontStyle(item.font), cssColour(item.colour),
                 alignmentStyle(item.alignment),
                 item.wordWrap ? QStringLiteral("pre-wrap") : QStringLiteral("pre"),
                 textHtml(item.text));
    }
    // Reached only for a kind not listed above; documentHtml drops empty results.
    return {};
}

} // namespace

QString documentHtml(const Document& document)
{
    // Every child of a page is placed absolutely, so the left and top values from box() count from
    // the page's corner.
    QString html =
        QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n"
                       "<title>%1</title>\n<style>\n"
                       "body{background:#808080;margin:0;padding:8px}\n"
                       ".page{position:relative;overflow:hidden;background:#fff;"
                       "margin:0 auto 8px auto}\n"
                       ".page>*{position:absolute;margin:0;overflow:visible}\n"
                       "a{font-family:Arial,'Liberation Sans',sans-serif;font-size:12pt}\n"
                       "</style>\n</head>\n<body>\n")
            .arg(document.title.toHtmlEscaped());
    // Every page gets the same size, the document's page size.
    const QString pageStyle =
        QStringLiteral("width:%1px;height:%2px")
            .arg(number(document.pageSize.width()), number(document.pageSize.height()));
    for (const Page& page : document.pages) {
        html += QStringLiteral("<div class=\"page\" style=\"%1\">\n").arg(pageStyle);
        for (const DrawItem& item : page.items) {
            const QString itemText = itemHtml(item);
            if (!itemText.isEmpty())
                html += itemText + QLatin1Char('\n');
        }
        html += QStringLiteral("</div>\n");
    }
    html += QStringLiteral("</body>\n</html>\n");
    return html;
}

void writeHtml(const Document& document, const QString& path)
{
    const QByteArray bytes = documentHtml(document).toUtf8();
    writeBytesAtomically(path, bytes);
}

} // namespace kestrin::reports
