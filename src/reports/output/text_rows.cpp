/*
 * Rebuilds each page's texts into rows for the writers that have no page drawing. Only text and
 * rich-text draw items are kept, and they are sorted by their top. An item joins a line that has
 * the same band and data row and whose top is close enough, otherwise it starts a new line. Each
 * line's cells are then put in left-to-right order, and rich text is reduced to plain text as each
 * cell is made.
 */
#include "text_rows.h"

#include <QTextDocument>

#include <algorithm>

namespace kestrin::reports {

namespace {

// A line being gathered on one page. Its top and height are those of the first item that opened
// it, and later items never change them.
struct Line {
    QString band;
    int row = -1;
    qreal top = 0;
    qreal height = 0;
    QList<TextCell> cells;
};

bool sameLine(const Line& line, const DrawItem& item)
{
    // Items of one line share their top but for a pixel or two; the next line of the same
    // band starts below the middle of this one.
    return line.band == item.band && line.row == item.row &&
           item.rect.top() < line.top + qMax<qreal>(line.height / 2, 1.0);
}

TextCell cellOf(const DrawItem& item)
{
    const QString text = item.kind == DrawKind::RichText ? plainTextOf(item.text) : item.text;
    return {text, item.rect, item.font, item.alignment};
}

} // namespace

QString plainTextOf(const QString& html)
{
    QTextDocument document;
    document.setHtml(html);
    QString text = document.toPlainText();
    // Non-breaking spaces become ordinary blanks, so text output and number matching see plain
    // spaces.
    text.replace(QChar::Nbsp, QLatin1Char(' '));
    while (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text;
}

QList<TextRow> textRows(const Document& document)
{
    QList<TextRow> rows;
    for (int page = 0; page < document.pages.size(); ++page) {
        QList<const DrawItem*> items;
        for (const DrawItem& item : document.pages.at(page).items)
            if (item.kind == DrawKind::Text || item.kind == DrawKind::RichText)
                items << &item;
        // The stable sort keeps drawing order among items with equal tops, and that order then
        // decides their place in a line before the x sort.
        std::stable_sort(items.begin(), items.end(), [](const DrawItem* a, const DrawItem* b) {
            return a->rect.top() < b->rect.top();
        });

        QList<Line> lines;
        for (const DrawItem* item : items) {
            // Searches every line of the page so far, not just the newest one, so an item can
            // still join an earlier line of its band and row.
            auto line = std::find_if(lines.begin(), lines.end(),
                                     [item](const Line& l) { return sameLine(l, *item); });
            if (line == lines.end()) {
                lines.append({item->band, item->row, item->rect.top(), item->rect.height(), {}});
                line = lines.end() - 1;
            }
            line->cells << cellOf(*item);
        }
        for (Line& line : lines) {
            std::stable_sort(
                line.cells.begin(), line.cells.end(),
                [](const TextCell& a, const TextCell& b) { return a.rect.left() < b.rect.left(); });
            // Rows come out in the order their lines were opened, which is the order of their
            // first items' tops.
            rows.append({page, line.band, line.row, line.cells});
        }
    }
    return rows;
}

} // namespace kestrin::reports
