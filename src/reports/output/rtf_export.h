#pragma once

#include "reports/engine/document.h"

namespace kestrin::reports {

// The document's text rows as rich text: one paragraph per band line, its cells on tab
// stops at their x positions (right-aligned cells on right tab stops), a page break
// between pages, Arial at each cell's size and weight. Plain 7-bit text throughout, any
// other character as \uN.
QString documentRtf(const Document& document);
QString rtfEscaped(const QString& text);

// Throws OutputError when the file cannot be written and leaves nothing behind.
void writeRtf(const Document& document, const QString& path);

} // namespace kestrin::reports
