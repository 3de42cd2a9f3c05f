#pragma once

#include "common/decimal.h"

#include <optional>

namespace kestrin {

// A purchase's money: the lines add up to the total excluding tax; the tax and the total
// including it follow at the firm's tax rate. An empty total gives empty results.
struct PurchaseTotals {
    std::optional<Decimal> excl;
    std::optional<Decimal> tax;
    std::optional<Decimal> incl;
};
PurchaseTotals purchaseTotals(const std::optional<Decimal>& excl, const Decimal& taxPercent);

// One line: (cost - cost * discount / 100) * quantity, as the database sums it.
Decimal purchaseLineTotal(const Decimal& cost, const Decimal& discountPercent,
                          const Decimal& quantity);

} // namespace kestrin
