/*
 * Shows the print preview for the current job's document kind, after checking that a quote or an
 * invoice has at least one line. When the document kind is None, the function ends without any
 * message. Preparation runs in its own scope under a busy cursor, so the cursor is restored before
 * the preview appears.
 */
#include "job_print.h"

#include "data/data_access.h"
#include "dataset/dataset.h"
#include "platform/desktop_services.h"
#include "platform/message_service.h"
#include "reports/documents/job_documents.h"
#include "reports/output/preview_window.h"
#include "shell/app_context.h"

namespace kestrin {

using namespace Qt::StringLiterals;
using reports::JobDocument;

void printCurrentJob(AppContext& context, QWidget* parent)
{
    DataAccess& data = context.data;
    const JobDocument document = reports::currentJobDocument(data);
    if (document == JobDocument::None)
        return;
    const Dataset* lines = data.dt_Job_Card_Inventory;
    const bool noLines = !lines->isActive() || lines->isEmpty();
    if (document == JobDocument::Quote && noLines) {
        context.messages.information(u"Please enter at least 1 item before creating a quote"_s);
        return;
    }
    // Outsurance documents count as invoices here and get the invoice message.
    if ((document == JobDocument::TaxInvoice || document == JobDocument::Outsurance) && noLines) {
        context.messages.information(u"Please enter at least 1 item before creating an invoice"_s);
        return;
    }
    reports::Document prepared;
    {
        BusyCursor busy(context.desktop);
        prepared = reports::prepareJobDocument(data, document);
    }
    reports::showPreview(prepared, context.messages, context.desktop, parent);
}

} // namespace kestrin
