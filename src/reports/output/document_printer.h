#pragma once

#include "reports/engine/document.h"

class QPrinter;
class QWidget;

namespace kestrin {
class DesktopServices;
}

namespace kestrin::reports {

// Sets a printer to the document's paper, margins left to the layout, fonts embedded.
void preparePrinter(QPrinter& printer, const Document& document);

// Prints on a printer already chosen, honouring its page range. Throws OutputError when
// the printer cannot be started.
void printDocument(const Document& document, QPrinter& printer);

// Asks for the printer, copies and pages with the print dialog, run through the desktop
// seam, then prints. False when the user cancels.
bool printDocument(const Document& document, DesktopServices& desktop, QWidget* parent = nullptr);

} // namespace kestrin::reports
