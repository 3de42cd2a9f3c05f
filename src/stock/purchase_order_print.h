#pragma once

#include <QVariant>

class QWidget;

namespace kestrin {

struct AppContext;

// The purchase order of a stored purchase in the preview window.
void showPurchaseOrder(AppContext& context, const QVariant& purchaseId, QWidget* parent);

} // namespace kestrin
