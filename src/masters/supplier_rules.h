#pragma once

#include "plumber_rules.h"

#include <QVariant>

namespace kestrin::people {

// Company, telephone, address, suburb and city, in that order.
std::optional<RecordProblem> checkSupplier(const Dataset& supplier);
// Company and address capitalised, e-mail lower-cased, telephone and fax as digits.
void normaliseSupplier(Dataset& supplier);
// A supplier that a purchase names stays: the purchase would lose its supplier.
std::optional<int> firstPurchaseOfSupplier(DataAccess& data, const QVariant& supplierId);
QString supplierInPurchaseMessage(int purchaseNo);

// The provinces typed for clients, offered by the supplier's province drop-down.
inline const QString supplierProvincesSql =
    QStringLiteral("SELECT DISTINCT(PROVINCE) FROM TBL_CLIENT ORDER BY PROVINCE");

} // namespace kestrin::people
