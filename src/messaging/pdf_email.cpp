/*
 * Saves the document as PDF through the file dialog and then opens the e-mail window with that PDF
 * attached. An empty path means the user cancelled; nothing is opened in that case, and the
 * function returns false.
 */
#include "messaging/pdf_email.h"

#include "messaging/email_window_opener.h"
#include "reports/output/export_filters.h"
#include "shell/app_context.h"

namespace kestrin {

bool emailDocumentAsPdf(AppContext& context, const reports::Document& document, const QString& to,
                        const QString& subject, const QString& body)
{
    const QString pdf = reports::savePdfAs(document, context.desktop);
    if (pdf.isEmpty())
        return false;
    openEmailWindow(context, to, subject, body, pdf);
    return true;
}

} // namespace kestrin
