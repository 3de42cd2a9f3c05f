#pragma once

#include "common/decimal.h"

#include <QVariant>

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
    // The sum of the lines as last read and the job it was read for: typing a money field
    // works the totals out again from it; a change to the lines reads it afresh.
    std::optional<std::optional<Decimal>> linesTotal;
    QVariant linesTotalJob;
};

} // namespace kestrin
