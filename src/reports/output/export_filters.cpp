/*
 * Lists the formats a document can be exported in and builds the save dialog's filter string from
 * them. It works out the format and final file name from what the dialog returned, then hands the
 * document to the matching writer. Saving as PDF straight from a dialog uses the PDF writer
 * without going through the filter choice.
 */
#include "export_filters.h"

#include "html_export.h"
#include "pdf_writer.h"
#include "platform/desktop_services.h"
#include "rtf_export.h"
#include "svg_export.h"
#include "text_export.h"
#include "xlsx_export.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace kestrin::reports {

namespace {

// The patterns inside a filter's brackets: "HTML document (*.html *.htm)" -> html, htm.
QStringList suffixesOf(const QString& filter)
{
    // Captures the suffix of each "*.xxx" pattern, lowercased so that "*.pdf *.PDF" gives pdf
    // twice and suffix matching ignores case.
    static const QRegularExpression pattern(QStringLiteral("\\*\\.(\\w+)"));
    QStringList suffixes;
    for (const auto& match : pattern.globalMatch(filter))
        suffixes << match.captured(1).toLower();
    return suffixes;
}

} // namespace

const QList<ExportFilter>& exportFilters()
{
    static const QList<ExportFilter> filters = {
        {ExportFormat::Pdf, QStringLiteral("Acrobat (*.pdf *.PDF)"), QStringLiteral("pdf")},
        {ExportFormat::Text, QStringLiteral("Text file (*.txt)"), QStringLiteral("txt")},
        {ExportFormat::Csv, QStringLiteral("Comma separated text (*.csv)"), QStringLiteral("csv")},
        {ExportFormat::Xlsx, QStringLiteral("Excel spreadsheet (*.xlsx)"), QStringLiteral("xlsx")},
        {ExportFormat::Html, QStringLiteral("HTML document (*.html *.htm)"),
         QStringLiteral("html")},
        {ExportFormat::Rtf, QStringLiteral("Rich text (*.rtf)"), QStringLiteral("rtf")},
        {ExportFormat::Svg, QStringLiteral("SVG drawing (*.svg)"), QStringLiteral("svg")},
    };
    return filters;
}

QString exportFilterList()
{
    QStringList filters;
    for (const ExportFilter& filter : exportFilters())
        filters << filter.filter;
    // Qt separates the filters of a file dialog with ";;".
    return filters.join(QStringLiteral(";;"));
}

ExportChoice chooseExport(const QString& selectedFilter, const QString& fileName)
{
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    const ExportFilter* chosen = nullptr;
    for (const ExportFilter& filter : exportFilters())
        if (filter.filter == selectedFilter)
            chosen = &filter;
    // When no filter text matches exactly, the first filter listing the file's suffix wins:
    // "report.HTM" gives Html and keeps its name.
    if (!chosen)
        for (const ExportFilter& filter : exportFilters())
            if (!chosen && !suffix.isEmpty() && suffixesOf(filter.filter).contains(suffix))
                chosen = &filter;
    if (!chosen)
        chosen = &exportFilters().first();
    ExportChoice choice{chosen->format, fileName};
    // Only a name with no suffix at all gets one: "report" with the rich text filter becomes
    // "report.rtf".
    if (suffix.isEmpty())
        choice.path += QLatin1Char('.') + chosen->suffix;
    return choice;
}

void exportDocument(const Document& document, ExportFormat format, const QString& path)
{
    switch (format) {
    case ExportFormat::Pdf:
        return writePdf(document, path);
    case ExportFormat::Text:
        return writeText(document, path);
    case ExportFormat::Csv:
        return writeCsv(document, path);
    case ExportFormat::Xlsx:
        return writeXlsx(document, path);
    case ExportFormat::Html:
        return writeHtml(document, path);
    case ExportFormat::Rtf:
        return writeRtf(document, path);
    case ExportFormat::Svg:
        return writeSvg(document, path);
    }
}

QString savePdfAs(const Document& document, DesktopServices& desktop, const QString& folder)
{
    const QString path = desktop.saveFileName(QStringLiteral("Save As"), folder, pdfSaveFilter,
                                              QStringLiteral("PDF"));
    // An empty name from the dialog means the user cancelled, so nothing is written.
    if (path.isEmpty())
        return {};
    writePdf(document, path);
    return path;
}

} // namespace kestrin::reports
