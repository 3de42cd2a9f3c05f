/*
 * Purchase money in Decimal: discounted line totals, and the tax and the inclusive total from the
 * exclusive total.
 */
#include "purchase_money.h"

namespace kestrin {

namespace {

const Decimal hundred = Decimal::fromInt(100);

} // namespace

Decimal purchaseLineTotal(const Decimal& cost, const Decimal& discountPercent,
                          const Decimal& quantity)
{
    const Decimal discount = (cost * discountPercent).dividedBy(hundred, 6);
    return (cost - discount) * quantity;
}

PurchaseTotals purchaseTotals(const std::optional<Decimal>& excl, const Decimal& taxPercent)
{
    if (!excl)
        return {};
    // Tax is kept to two decimals: 100.00 at 15% gives 15.00 and a total of 115.00.
    const Decimal tax = (*excl * taxPercent).dividedBy(hundred, 2);
    return {excl, tax, *excl + tax};
}

} // namespace kestrin
