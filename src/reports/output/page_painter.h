#pragma once

#include "reports/engine/document.h"

#include <QImage>

class QPainter;

namespace kestrin::reports {

// Paints one page's items on any painter (PDF writer, printer, image, SVG generator).
// `scale` maps the page's 96-dpi pixels to the device's; the painter is left as it was.
// Fonts keep their point sizes whatever the device's resolution.
void paintPage(QPainter& painter, const Page& page, qreal scale);

// A page drawn on white at `zoom` (1.0 = 96 dpi), for the preview.
QImage renderPage(const Document& document, int pageIndex, qreal zoom,
                  qreal devicePixelRatio = 1.0);

} // namespace kestrin::reports
