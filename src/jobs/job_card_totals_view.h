#pragma once

#include "common/decimal.h"

#include <optional>

class QLineEdit;

namespace kestrin {

// The job's computed money on the "Items" tab; never stored, shown as worked out.
struct JobCardTotalsView {
    QLineEdit* totalExcl = nullptr;
    QLineEdit* tax = nullptr;
    QLineEdit* priceIncl = nullptr;
    QLineEdit* amountDue = nullptr;
    QLineEdit* timeTaken = nullptr;
    // What "Paid" copies into the payment amount.
    std::optional<Decimal> amountDueValue;
};

} // namespace kestrin
