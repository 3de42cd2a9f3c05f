#pragma once

#include <QVariant>

class QWidget;

namespace kestrin {

struct AppContext;

// The purchase order of a stored purchase in the preview window.
void showPurchaseOrder(AppContext& context, const QVariant& purchaseId, QWidget* parent);

// E-mail and Fax: asks where to save the order as PDF, writes it and opens the e-mail
// window addressed to the supplier's e-mail address, or by fax to the supplier's fax number
// at the fax gateway. Nothing is written or sent when the user cancels the file dialog.
enum class PurchaseOrderSendBy { Email, Fax };
void sendPurchaseOrder(AppContext& context, const QVariant& purchaseId, const QVariant& supplierId,
                       PurchaseOrderSendBy by);

} // namespace kestrin
