/*
 * Narrows the crew dataset to the span of job card keys in the loaded job list by setting its
 * FIRST_JOB_CARD_ID and LAST_JOB_CARD_ID parameters. Nothing happens if the job list is closed,
 * lacks the key column or holds no non-null keys.
 */
#include "job_list_crew.h"

#include "dataset/dataset.h"

#include <algorithm>
#include <limits>

namespace kestrin {

void limitCrewToListedJobs(const Dataset& jobs, Dataset& crew)
{
    const Field* key = jobs.isActive() ? jobs.findField(QStringLiteral("JOB_CARD_ID")) : nullptr;
    if (!key)
        return;
    // The bounds start at the opposite extremes, so keys 7, 12 and 9 give 7 to 12. With no keys,
    // first stays above last and the check below returns.
    qint64 first = std::numeric_limits<qint64>::max();
    qint64 last = std::numeric_limits<qint64>::min();
    for (int row = 0; row < jobs.recordCount(); ++row) {
        const QVariant id = jobs.rowValue(row, key->index());
        if (id.isNull())
            continue;
        first = std::min(first, id.toLongLong());
        last = std::max(last, id.toLongLong());
    }
    if (first > last)
        return;
    const QVariant from = first;
    const QVariant to = last;
    // If the span is unchanged, the crew is not read again.
    if (crew.param(QStringLiteral("FIRST_JOB_CARD_ID")) == from &&
        crew.param(QStringLiteral("LAST_JOB_CARD_ID")) == to)
        return;
    crew.setParam(QStringLiteral("FIRST_JOB_CARD_ID"), from);
    crew.setParam(QStringLiteral("LAST_JOB_CARD_ID"), to);
    // A crew in the middle of an edit keeps its rows, though its parameters already hold the new
    // span.
    if (crew.isActive() && !crew.isEditing())
        crew.refresh();
}

} // namespace kestrin
