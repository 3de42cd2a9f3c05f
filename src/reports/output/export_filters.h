#pragma once

#include "reports/engine/document.h"

#include <QStringList>

namespace kestrin {
class DesktopServices;
}

namespace kestrin::reports {

enum class ExportFormat { Pdf, Text, Csv, Xlsx, Html, Rtf, Svg };

// A save dialog filter in Qt's form ("Rich text (*.rtf)") and the format it writes.
struct ExportFilter {
    ExportFormat format;
    QString filter;
    QString suffix; // added to a file name typed without one
};

// The formats a previewed document can be saved in, in the order the dialog lists them.
const QList<ExportFilter>& exportFilters();
QString exportFilterList(); // the filters joined for the save dialog

// The format to write and the file to write it to: the chosen filter decides; without one
// (a desktop that cannot tell), the file's suffix; PDF when neither does. A name typed
// without a suffix gets the format's.
struct ExportChoice {
    ExportFormat format = ExportFormat::Pdf;
    QString path;
};
ExportChoice chooseExport(const QString& selectedFilter, const QString& fileName);

// Writes the document in the format; throws OutputError "Cannot write <path>: <reason>"
// and leaves nothing behind when the file cannot be written.
void exportDocument(const Document& document, ExportFormat format, const QString& path);

// Save as PDF without the preview: asks for the file with the "Acrobat" filter, then
// writes it. Returns the file written, empty when the user cancels.
inline const QString pdfSaveFilter = QStringLiteral("Acrobat (*.PDF)");
QString savePdfAs(const Document& document, DesktopServices& desktop, const QString& folder = {});

} // namespace kestrin::reports
