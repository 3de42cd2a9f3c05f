#include "purchase_order_print.h"

#include "reports/documents/purchase_order.h"
#include "reports/output/preview_window.h"
#include "shell/app_context.h"

namespace kestrin {

void showPurchaseOrder(AppContext& context, const QVariant& purchaseId, QWidget* parent)
{
    const reports::Document order = reports::preparePurchaseOrder(context.data, purchaseId);
    reports::showPreview(order, context.messages, context.desktop, parent);
}

} // namespace kestrin
