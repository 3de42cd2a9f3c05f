#pragma once

#include "common/decimal.h"

#include <QVariant>

namespace kestrin {

class DataAccess;

// Sets every crew member's commission on a job to their rate (percent) times the job's
// total excl. VAT, before the job discount, divided by 100. Run whenever a line of the job
// is stored; deleting a line or changing the crew leaves the amounts as they are. A member
// without a rate gets an empty commission. The crew dataset is read again when open.
void recomputeCrewCommission(DataAccess& data, const QVariant& jobCardId,
                             const Decimal& totalExclVat);

} // namespace kestrin
