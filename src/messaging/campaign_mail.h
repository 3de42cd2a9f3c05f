#pragma once

#include "campaign_run.h"

#include <QString>

namespace kestrin {

struct AppContext;

// The connection check before a campaign: connects to the outgoing SMTP server of the
// settings (as the e-mail service would, with the campaign's timeout) and leaves again
// without sending. Needed whatever the mail method, as every campaign starts with it.
// Throws MailError when the server cannot be reached.
void checkOutgoingServer(AppContext& context);

// One campaign e-mail by the workstation's mail method; shows nothing.
RecipientOutcome sendCampaignMail(AppContext& context, const QString& to, const QString& subject,
                                  const QString& attachmentList, const QString& body);

// The campaign message as SMS to one number, handed to the SMS service once: it splits the
// message into parts of 160 characters and wraps each part itself. Every part that went
// out counts as sent, also those before a failed one.
RecipientOutcome sendCampaignSms(AppContext& context, const QString& digits,
                                 const QString& message);

// Shown when the connection check fails.
inline const QString kCampaignConnectionError = QStringLiteral(
    "Could not connect to the outgoing message server, this could be caused by a faulty "
    "internet connection or incorrect smtp settings");

} // namespace kestrin
