#pragma once

#include "reports/engine/document.h"
#include "reports/engine/template.h"

#include <QVariant>

namespace kestrin {
class DataAccess;
}

namespace kestrin::reports {

// Tfrm_rep_PO: the purchase order sent to the supplier. A fresh template per run; the
// purchase is named by its number through the queries' PURCHASE_ID parameter.
Template purchaseOrderTemplate();

// Reads the purchase, its supplier and its lines as the database holds them now and lays
// the order out, its pages counted into the footer. Database errors propagate.
Document preparePurchaseOrder(DataAccess& data, const QVariant& purchaseId);

} // namespace kestrin::reports
