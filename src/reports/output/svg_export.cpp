/*
 * Paints every page into one SVG as tall as all pages stacked with svgPageGap between them. Each
 * page is moved down by its index times (page height + gap), filled white, and then drawn by
 * paintPage at scale 1.
 */
#include "svg_export.h"

#include "output_file.h"
#include "page_painter.h"

#include <QPainter>
#include <QSvgGenerator>

namespace kestrin::reports {

void writeSvg(const Document& document, const QString& path)
{
    // A zero page size is raised to 1×1 so the generator never gets an empty size.
    const QSize page = document.pageSize.toSize().expandedTo(QSize(1, 1));
    const int pages = qMax(1, int(document.pages.size()));
    // Three pages of 800×1100 give a height of 3 × 1100 + 2 × 16 = 3332. With no pages, the file
    // is one blank page's size.
    const QSize size(page.width(), pages * page.height() + (pages - 1) * svgPageGap);

    writeFileAtomically(path, [&](QIODevice& file) {
        QSvgGenerator svg;
        svg.setOutputDevice(&file);
        svg.setResolution(96); // one SVG unit per page pixel
        svg.setSize(size);
        svg.setViewBox(QRect(QPoint(), size));
        svg.setTitle(document.title);
        QPainter painter;
        if (!painter.begin(&svg))
            return false;
        for (int i = 0; i < document.pages.size(); ++i) {
            painter.save();
            painter.translate(0, i * (page.height() + svgPageGap));
            painter.fillRect(QRect(QPoint(), page), Qt::white);
            paintPage(painter, document.pages.at(i), 1.0);
            painter.restore();
        }
        // A false return, like a failed begin, makes writeFileAtomically discard the file.
        return painter.end();
    });
}

} // namespace kestrin::reports
