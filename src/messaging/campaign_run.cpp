/*
 * Runs a campaign over a list of addresses, with the sending and the progress reporting supplied
 * by the caller. It tallies what was sent, the failures and the empty addresses.
 */
#include "campaign_run.h"

#include <exception>

namespace kestrin {

CampaignCounts runCampaign(const QStringList& addresses, const SendToAddress& send,
                           const CampaignProgress& progress)
{
    CampaignCounts counts;
    const int total = int(addresses.size());
    for (int i = 0; i < total; ++i) {
        // Progress is asked before each address, so a cancel stops before that address is tried
        // and leaves the counts as they stood.
        if (progress && !progress(i, total)) {
            counts.cancelled = true;
            break;
        }
        const QString& address = addresses[i];
        if (address.isEmpty()) {
            ++counts.noAddress;
            continue;
        }
        RecipientOutcome outcome;
        try {
            outcome = send(address);
        } catch (const std::exception&) {
            // One recipient's failure is counted; the campaign goes on to the next.
            outcome.failed = true;
        }
        counts.sent += outcome.sent;
        if (outcome.failed)
            ++counts.errors;
    }
    // A last call with done equal to total lets the display reach its end; a cancelled run skips
    // it.
    if (progress && !counts.cancelled)
        progress(total, total);
    return counts;
}

} // namespace kestrin
