#pragma once

#include <QString>

namespace kestrin {

struct AppContext;

namespace reports {
struct Document;
}

// E-mails a prepared document: asks where to save it as PDF ("Acrobat" filter), writes it
// there, then opens the e-mail window (openEmailWindow) with the PDF attached. False when
// the user cancels the file dialog: nothing is written or sent. Errors writing the file
// reach the caller.
bool emailDocumentAsPdf(AppContext& context, const reports::Document& document, const QString& to,
                        const QString& subject, const QString& body);

} // namespace kestrin
