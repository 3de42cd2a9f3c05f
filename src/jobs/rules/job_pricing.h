#pragma once

#include "common/decimal.h"

#include <QDateTime>
#include <QVariant>

#include <optional>

namespace kestrin {

// A job's money is never stored as a finished total: it is worked out from the lines,
// the job discount, the tax rate, the excess and the insurer's payment whenever the job
// is read or changed. An empty operand gives an empty result; nothing is rounded.
struct JobPricingInput {
    std::optional<Decimal> totalExcl;        // sum of the job's line totals, before discount
    std::optional<Decimal> discountPercent;  // DISCOUNT, whole percent
    std::optional<Decimal> taxPercent;       // TAX_PERCENTAGE of the settings row
    std::optional<Decimal> excess;           // EXCESS
    std::optional<Decimal> insurancePayment; // INSURANCE_PAYMENT
};

struct JobPricing {
    std::optional<Decimal> discounted; // total less the job discount
    std::optional<Decimal> tax;
    std::optional<Decimal> priceIncl;
    std::optional<Decimal> amountDue; // may be negative when the excess exceeds the price
};

JobPricing priceJob(const JobPricingInput& input);

// The job list's rule: a row whose values cannot be turned into numbers shows 0 for tax,
// price incl. and amount due; empty values count as 0 there.
JobPricing priceJobListRow(const QVariant& totalExcl, const QVariant& discount,
                           const QVariant& taxPercent, const QVariant& excess,
                           const QVariant& insurancePayment);

// Hours between start and finish, with a fraction; empty when either is missing.
std::optional<Decimal> timeTakenHours(const QDateTime& start, const QDateTime& finish);

// A line's total: (selling price - selling price * discount / 100) * quantity.
Decimal lineTotal(const Decimal& sellingPrice, const Decimal& discountPercent,
                  const Decimal& quantity);

// A field value as a decimal; nullopt for null, throws std::invalid_argument for text
// that is not a number.
std::optional<Decimal> decimalOf(const QVariant& value);

} // namespace kestrin
