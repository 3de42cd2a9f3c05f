#pragma once

#include "reports/engine/document.h"

#include <QPageLayout>

class QPagedPaintDevice;
class QPaintDevice;
class QPdfWriter;

namespace kestrin::reports {

// The paper of a document: its page size (orientation from width and height), no margins,
// since the layout placed every item from the paper's corner.
QPageLayout pageLayoutFor(const Document& document);

// How far a page's 96-dpi pixels are scaled to the device's own.
qreal pdfPageScale(const QPaintDevice& device);

// The writer's resolution, paper, title and creator for the document.
void setUpPdfWriter(QPdfWriter& writer, const Document& document);

// Paints every page on a PDF writer or printer already set up; false when the device
// cannot be painted on.
bool paintDocument(QPagedPaintDevice& device, const Document& document);

// One PDF page per document page, fonts embedded. Throws OutputError "Cannot write
// <path>: <reason>" and leaves no file behind when the file cannot be written.
void writePdf(const Document& document, const QString& path);

} // namespace kestrin::reports
