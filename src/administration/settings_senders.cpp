#include "settings_senders.h"

#include "platform/message_service.h"
#include "shell/app_context.h"

namespace kestrin {

namespace {

const QString notYetMessage =
    QStringLiteral("Sending e-mail and SMS messages is not available in this version of Kestrin");

} // namespace

// The e-mail and SMS services connect here.
SettingsSenders messagingSenders(AppContext& context)
{
    SettingsSenders senders;
    senders.sendMail = [&context](const QString&, const QString&, const QString&,
                                  const QString&) { context.messages.information(notYetMessage); };
    senders.sendSms = [&context](const QString&, const QString&) {
        context.messages.information(notYetMessage);
    };
    return senders;
}

} // namespace kestrin
