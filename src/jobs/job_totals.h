#pragma once

#include "common/decimal.h"

#include <QVariant>

#include <optional>

namespace kestrin {

class DataAccess;
class Dataset;

// The job record's computed money. Held in memory for the window and never stored:
// the table's own total columns are left as they are.
struct JobRecordTotals {
    // "Total Excl": the sum of the line totals before the job discount; empty without lines.
    std::optional<Decimal> totalExcl;
    // Empty when an operand is empty; nothing is rounded.
    std::optional<Decimal> tax, priceIncl, amountDue;
    // Hours with a fraction, finish less start.
    std::optional<Decimal> timeTaken;
};

// The job's total excl. VAT from every one of its lines, delivered or not; empty when the
// job has no lines.
std::optional<Decimal> jobTotalExcl(DataAccess& data, const QVariant& jobCardId);

// The totals of the job record's current values, pending edits included, with the tax
// rate of the settings row read afresh.
JobRecordTotals computeJobRecordTotals(DataAccess& data, const Dataset& job);
// The same from a sum of the lines already read with jobTotalExcl.
JobRecordTotals computeJobRecordTotals(DataAccess& data, const Dataset& job,
                                       const std::optional<Decimal>& totalExcl);

// The "Paid" box: ticked pays the amount due (nothing due known: empty), unticked pays 0.
// The job must be editing.
void applyPaidFlag(Dataset& job, bool paid, const std::optional<Decimal>& amountDue);

} // namespace kestrin
