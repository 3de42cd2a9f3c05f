/*
 * Prints a document either through Qt's print dialog or on a printer already set up. The printer
 * is fitted to the document's page layout, the dialog offers a page range, and only the pages in
 * that range are painted. A printer that cannot be started raises an OutputError naming the
 * document and the target.
 */
#include "document_printer.h"

#include "output_error.h"
#include "pdf_writer.h"
#include "platform/desktop_services.h"

#include <QPrintDialog>
#include <QPrinter>

namespace kestrin::reports {

namespace {

Document pagesInRange(const Document& document, const QPrinter& printer)
{
    if (printer.printRange() != QPrinter::PageRange || printer.fromPage() <= 0)
        return document;
    // A toPage of 0 means up to the last page.
    const int last = printer.toPage() > 0 ? printer.toPage() : int(document.pages.size());
    Document part = document;
    part.pages.clear();
    // Page numbers are 1-based and clamped to the document: a range of 3 to 5 over a four-page
    // document copies pages 3 and 4. Title and page size stay those of the copied document.
    for (int number = printer.fromPage(); number <= last && number <= document.pages.size();
         ++number)
        part.pages << document.pages.at(number - 1);
    return part;
}

} // namespace

void preparePrinter(QPrinter& printer, const Document& document)
{
    printer.setFullPage(true);
    printer.setPageLayout(pageLayoutFor(document));
    printer.setDocName(document.title);
    printer.setCreator(QStringLiteral("Kestrin"));
    printer.setFontEmbeddingEnabled(true);
}

void printDocument(const Document& document, QPrinter& printer)
{
    if (!paintDocument(printer, pagesInRange(document, printer))) {
        // When printing to a file the message names the output file, otherwise the printer.
        const QString target =
            printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName();
        throw OutputError(
            QStringLiteral("Cannot print \"%1\" on %2: the printer could not be "
                           "started")
                .arg(document.title, target.isEmpty() ? QStringLiteral("the printer") : target));
    }
}

bool printDocument(const Document& document, DesktopServices& desktop, QWidget* parent)
{
    QPrinter printer(QPrinter::HighResolution);
    preparePrinter(printer, document);
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("Print"));
    // At least 1, so an empty document still gives the dialog a valid range of 1 to 1.
    dialog.setMinMax(1, qMax(1, int(document.pages.size())));
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    if (desktop.execDialog(dialog) != QDialog::Accepted)
        return false;
    BusyCursor busy(desktop);
    printDocument(document, printer);
    return true;
}

} // namespace kestrin::reports
