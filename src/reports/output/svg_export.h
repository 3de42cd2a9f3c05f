#pragma once

#include "reports/engine/document.h"

namespace kestrin::reports {

// The vector drawing that stands in for a Windows metafile: one SVG file holding every
// page, stacked top to bottom with a small gap, so the chosen file is the only one written.
void writeSvg(const Document& document, const QString& path);

// The gap between stacked pages, in page pixels.
constexpr int svgPageGap = 16;

} // namespace kestrin::reports
