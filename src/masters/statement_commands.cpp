#include "statement_commands.h"

#include "platform/desktop_services.h"
#include "reports/documents/job_documents.h"
#include "reports/output/preview_window.h"
#include "reports/report_summary.h"
#include "shell/app_context.h"

namespace kestrin {

namespace {

template <typename Prepare> void preview(AppContext& context, QWidget* parent, Prepare prepare)
{
    reports::Document document;
    {
        BusyCursor busy(context.desktop);
        document = prepare(context.data);
    }
    reports::showPreview(document, context.messages, context.desktop, parent);
}

} // namespace

void showClientStatement(AppContext& context, QWidget* parent)
{
    preview(context, parent, [](DataAccess& data) {
        return reports::prepareClientStatement(data, reports::summaryOnly());
    });
}

void showInsurerStatement(AppContext& context, QWidget* parent)
{
    preview(context, parent, [](DataAccess& data) {
        return reports::prepareInsurerStatement(data, reports::summaryOnly());
    });
}

} // namespace kestrin
