#pragma once

#include "reports/engine/document.h"

namespace kestrin::reports {

// All pages in one HTML page, one after another, each item at its place on its page;
// no links between pages. Pictures are embedded.
QString documentHtml(const Document& document);

// Throws OutputError when the file cannot be written and leaves nothing behind.
void writeHtml(const Document& document, const QString& path);

} // namespace kestrin::reports
