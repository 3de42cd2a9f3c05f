/*
 * Turns a laid-out Document into PDF through QPdfWriter. pageLayoutFor converts the page size from
 * 96-dpi pixels to points and picks the orientation. setUpPdfWriter applies that layout with the
 * resolution and metadata, and paintDocument draws each page scaled to the device. writePdf chains
 * these inside writeFileAtomically, whose callback returns paintDocument's success.
 */
#include "pdf_writer.h"

#include "output_file.h"
#include "page_painter.h"

#include <QPainter>
#include <QPdfWriter>

namespace kestrin::reports {

namespace {

constexpr qreal pagePixelsPerInch = 96.0;
constexpr int pdfResolution = 1200;

} // namespace

QPageLayout pageLayoutFor(const Document& document)
{
    QSizeF pixels = document.pageSize;
    if (pixels.isEmpty())
        return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF());
    // A page wider than tall is transposed, so QPageSize always gets portrait dimensions and the
    // orientation carries the turn; e.g. 1200×800 pixels becomes 800×1200, then ×0.75 gives
    // 600×900 points in Landscape.
    const bool landscape = pixels.width() > pixels.height();
    if (landscape)
        pixels.transpose();
    const QPageSize size(pixels * (72.0 / pagePixelsPerInch), QPageSize::Point, QString(),
                         QPageSize::FuzzyMatch);
    return QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF());
}

qreal pdfPageScale(const QPaintDevice& device)
{
    // A device reporting 1200 dpi gives 12.5, so each page pixel covers 12.5 device units.
    return device.logicalDpiX() / pagePixelsPerInch;
}

void setUpPdfWriter(QPdfWriter& writer, const Document& document)
{
    writer.setResolution(pdfResolution);
    writer.setPageLayout(pageLayoutFor(document));
    writer.setTitle(document.title);
    writer.setCreator(QStringLiteral("Kestrin"));
}

bool paintDocument(QPagedPaintDevice& device, const Document& document)
{
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    const qreal scale = pdfPageScale(device);
    for (qsizetype i = 0; i < document.pages.size(); ++i) {
        // The device starts on its first page, so a new page is requested only before the second
        // and later ones; a refusal stops painting with false.
        if (i > 0 && !device.newPage())
            return false;
        paintPage(painter, document.pages.at(i), scale);
    }
    return painter.end();
}

void writePdf(const Document& document, const QString& path)
{
    writeFileAtomically(path, [&](QIODevice& file) {
        QPdfWriter writer(&file);
        setUpPdfWriter(writer, document);
        return paintDocument(writer, document);
    });
}

} // namespace kestrin::reports
