#pragma once

#include "reports/engine/document.h"

namespace kestrin::reports {

// The document's texts rebuilt as rows for the writers that have no page drawing (text,
// CSV, spreadsheet, rich text): one row per line of a band, which for a detail band is
// one line of one data row, its cells in x order.
struct TextCell {
    QString text; // rich text already turned into plain text
    QRectF rect;
    QFont font;
    Qt::Alignment alignment;
};

struct TextRow {
    int page = 0;
    QString band;
    int row = -1;
    QList<TextCell> cells;
};

QList<TextRow> textRows(const Document& document);

// Plain text of rich text (HTML) as it reads, without a trailing line break.
QString plainTextOf(const QString& html);

} // namespace kestrin::reports
