#include "purchase_order_print.h"

#include "platform/message_service.h"
#include "shell/app_context.h"

namespace kestrin {

void showPurchaseOrder(AppContext& context, const QVariant& purchaseId, QWidget* parent)
{
    Q_UNUSED(context);
    Q_UNUSED(purchaseId);
    Q_UNUSED(parent);
}

} // namespace kestrin
