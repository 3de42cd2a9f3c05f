/*
 * Builds RTF from the text rows that textRows extracts from a Document, and writes it as Latin-1
 * bytes. Positions are converted from 96-dpi page pixels to twips. The leftmost text across all
 * rows becomes the margin on all four sides, and every tab stop is measured from it. Each row
 * becomes one paragraph with its cells on tab stops, and \page is emitted as rows move on to later
 * pages.
 */
#include "rtf_export.h"

#include "output_file.h"
#include "text_rows.h"

#include <QIODevice>

namespace kestrin::reports {

namespace {

// 1440 / 96 = 15, so an inch of page pixels maps exactly to an inch of twips.
constexpr int twipsPerPixel = 15; // 1440 twips an inch, 96 pixels an inch

int twips(qreal pixels)
{
    // Negative results clamp to 0; e.g. 10.4 pixels gives 156 twips.
    return qMax(0, qRound(pixels * twipsPerPixel));
}

struct TabStop {
    int position = 0;
    QString kind; // "" left, "\\tqr" right, "\\tqc" centre
};

TabStop tabStopOf(const TextCell& cell, qreal leftMargin)
{
    // Right alignment is checked first. For example, a cell whose right edge is at 300 with a
    // margin of 40 gives (300 − 40) × 15 = 3900 twips on a \tqr stop.
    if (cell.alignment & Qt::AlignRight)
        return {twips(cell.rect.right() - leftMargin), QStringLiteral("\\tqr")};
    if (cell.alignment & Qt::AlignHCenter)
        return {twips(cell.rect.center().x() - leftMargin), QStringLiteral("\\tqc")};
    return {twips(cell.rect.left() - leftMargin), QString()};
}

QString cellRtf(const TextCell& cell)
{
    QString group = QStringLiteral("{");
    // A font with no positive point size (a pixel-sized one) falls back to 10 pt. \fs counts
    // half-points, so 10 pt writes \fs20.
    const qreal points = cell.font.pointSizeF() > 0 ? cell.font.pointSizeF() : 10.0;
    group += QStringLiteral("\\fs%1").arg(qRound(points * 2));
    if (cell.font.bold())
        group += QStringLiteral("\\b");
    if (cell.font.italic())
        group += QStringLiteral("\\i");
    return group + QLatin1Char(' ') + rtfEscaped(cell.text) + QLatin1Char('}');
}

// Stops must increase along the line; a cell that starts left of the one before it (an
// overlap in the drawing) follows it after a blank instead.
QString paragraphRtf(const TextRow& row, qreal leftMargin)
{
    QString stops;
    QString text;
    int lastStop = 0;
    for (const TextCell& cell : row.cells) {
        const TabStop stop = tabStopOf(cell, leftMargin);
        // A cell at the margin has position 0, which is not above lastStop, and text is still
        // empty, so it gets neither a tab nor a blank. If a cell's stop falls at 900 after one at
        // 1500, it adds no stop and follows after a space.
        if (stop.position > lastStop) {
            stops += stop.kind + QStringLiteral("\\tx%1").arg(stop.position);
            text += QStringLiteral("\\tab");
            lastStop = stop.position;
        } else if (!text.isEmpty()) {
            text += QStringLiteral(" ");
        }
        text += cellRtf(cell);
    }
    return QStringLiteral("\\pard\\plain\\f0") + stops + text + QStringLiteral("\\par\n");
}

qreal leftmostText(const QList<TextRow>& rows)
{
    // −1 marks "nothing seen yet"; with no cells at all the margin becomes 0.
    qreal left = -1;
    for (const TextRow& row : rows)
        for (const TextCell& cell : row.cells)
            if (left < 0 || cell.rect.left() < left)
                left = cell.rect.left();
    return qMax<qreal>(0, left);
}

} // namespace

QString rtfEscaped(const QString& text)
{
    QString escaped;
    escaped.reserve(text.size());
    for (QChar c : text) {
        const ushort code = c.unicode();
        if (c == QLatin1Char('\\') || c == QLatin1Char('{') || c == QLatin1Char('}')) {
            escaped += QLatin1Char('\\');
            escaped += c;
        } else if (c == QLatin1Char('\n')) {
            escaped += QStringLiteral("\\line ");
        } else if (c == QLatin1Char('\t')) {
            escaped += QStringLiteral("\\tab ");
        } else if (code == '\r') {
            continue;
        } else if (code < 0x20) {
            escaped += QLatin1Char(' ');
        } else if (code < 0x80) {
            escaped += c;
        } else {
            // RTF takes a signed 16-bit number; a character beyond the basic plane comes
            // as its two UTF-16 halves. "?" is what a reader without Unicode shows.
            escaped += QStringLiteral("\\u%1?").arg(qint16(code));
        }
    }
    return escaped;
}

QString documentRtf(const Document& document)
{
    const QList<TextRow> rows = textRows(document);
    const qreal leftMargin = leftmostText(rows);
    // An empty page size falls back to a fixed paper size, so the header always has dimensions.
    QSizeF paper = document.pageSize.isEmpty() ? QSizeF(794, 1123) : document.pageSize;
    const bool landscape = paper.width() > paper.height();

    QString rtf = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n"
                                 "{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}\n");
    if (!document.title.isEmpty())
        rtf += QStringLiteral("{\\info{\\title %1}}\n").arg(rtfEscaped(document.title));
    // %3 is used four times, so the leftmost text's offset becomes every margin.
    rtf += QStringLiteral("\\paperw%1\\paperh%2\\margl%3\\margr%3\\margt%3\\margb%3%4\n")
               .arg(twips(paper.width()))
               .arg(twips(paper.height()))
               .arg(twips(leftMargin))
               .arg(landscape ? QStringLiteral("\\landscape") : QString());
    int page = 0;
    for (const TextRow& row : rows) {
        // Page breaks catch up to the row's page; e.g. going from rows on page 0 to rows on page 2
        // emits two \page, so a page without text still takes its place.
        for (; page < row.page; ++page)
            rtf += QStringLiteral("\\page\n");
        rtf += paragraphRtf(row, leftMargin);
    }
    rtf += QStringLiteral("}\n");
    return rtf;
}

void writeRtf(const Document& document, const QString& path)
{
    // Everything outside 7-bit ASCII was escaped, so Latin-1 writes the text unchanged.
    const QByteArray bytes = documentRtf(document).toLatin1();
    // writeBytesAtomically writes the whole byte array or leaves no file.
    writeBytesAtomically(path, bytes);
}

} // namespace kestrin::reports
