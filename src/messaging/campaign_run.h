#pragma once

#include "campaign_rules.h"

#include <QStringList>

#include <functional>

namespace kestrin {

// What one recipient's send achieved: the messages that went out (an SMS may go as several
// parts, and parts sent before a failure stay sent) and whether it failed.
struct RecipientOutcome {
    int sent = 0;
    bool failed = false;
};

// Sends the campaign's message to one address. An exception counts as a failed send.
using SendToAddress = std::function<RecipientOutcome(const QString& address)>;
// Told before each send how many of the ticked clients are done; false stops the run.
using CampaignProgress = std::function<bool(int done, int total)>;

// Walks the ticked clients' addresses in order: an empty address is counted under
// no-address and not sent to; a failed send counts as an error, never as sent.
CampaignCounts runCampaign(const QStringList& addresses, const SendToAddress& send,
                           const CampaignProgress& progress = {});

} // namespace kestrin
