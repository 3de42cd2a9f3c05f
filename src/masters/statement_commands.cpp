/*
 * Builds report documents from the application's data under a busy cursor, then previews them or
 * mails them as PDF. prepared wraps any preparation callable that takes DataAccess, and preview
 * hands the finished document to the preview window. The client and insurer statements are
 * prepared summary-only. The insurer e-mail takes its recipient address and the name for the
 * message from the current insurer record, and uses empty text when that dataset is closed or
 * empty.
 */
#include "statement_commands.h"

#include "data/data_access.h"
#include "dataset/dataset.h"
#include "messaging/pdf_email.h"
#include "platform/desktop_services.h"
#include "reports/documents/job_documents.h"
#include "reports/output/preview_window.h"
#include "reports/report_summary.h"
#include "shell/app_context.h"
#include "shell/outgoing_mail.h"

namespace kestrin {

namespace {

// The busy cursor lasts only until prepare returns, so it covers building the document, not the
// preview or the mail that follow.
template <typename Prepare> reports::Document prepared(AppContext& context, Prepare prepare)
{
    BusyCursor busy(context.desktop);
    return prepare(context.data);
}

template <typename Prepare> void preview(AppContext& context, QWidget* parent, Prepare prepare)
{
    reports::showPreview(prepared(context, prepare), context.messages, context.desktop, parent);
}

} // namespace

void showClientStatement(AppContext& context, QWidget* parent)
{
    preview(context, parent, [](DataAccess& data) {
        return reports::prepareClientStatement(data, reports::summaryOnly());
    });
}

namespace {

reports::Document insurerStatement(DataAccess& data)
{
    return reports::prepareInsurerStatement(data, reports::summaryOnly());
}

QString insurerText(DataAccess& data, const QString& field)
{
    const Dataset& insurer = *data.dt_Insurer;
    return insurer.isActive() && !insurer.isEmpty() ? insurer.field(field).asString() : QString();
}

} // namespace

void showInsurerStatement(AppContext& context, QWidget* parent)
{
    preview(context, parent, insurerStatement);
}

void emailInsurerStatement(AppContext& context)
{
    const reports::Document statement = prepared(context, insurerStatement);
    const OutgoingMessage message =
        insurerStatementMessage(insurerText(context.data, QStringLiteral("NAME")));
    emailDocumentAsPdf(context, statement, insurerText(context.data, QStringLiteral("EMAIL")),
                       message.subject, message.body);
}

} // namespace kestrin
