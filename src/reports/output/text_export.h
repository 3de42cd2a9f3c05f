#pragma once

#include "reports/engine/document.h"

namespace kestrin::reports {

// The document as plain text: each band line on a line of its own, cells at character
// columns that follow their x positions, pages separated by a form feed.
QString documentText(const Document& document);

// One record per band line, cells in x order, separated by "," and quoted where needed
// (a comma, a double quote or a line break), records ending in CR LF.
QString documentCsv(const Document& document);
QString csvField(const QString& text);

// Both write UTF-8; an unwritable file throws OutputError and leaves nothing behind.
void writeText(const Document& document, const QString& path);
void writeCsv(const Document& document, const QString& path);

} // namespace kestrin::reports
