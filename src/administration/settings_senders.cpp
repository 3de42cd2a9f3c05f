/*
 * Adapts the e-mail and SMS services to the settings window's sender functions. Each lambda
 * captures the context by reference and builds a fresh service on every call, so the context must
 * outlive the returned senders.
 */
#include "settings_senders.h"

#include "messaging/email_service.h"
#include "messaging/sms_service.h"

namespace kestrin {

SettingsSenders messagingSenders(AppContext& context)
{
    SettingsSenders senders;
    senders.sendMail = [&context](const QString& from, const QString& to, const QString& subject,
                                  const QString& body) {
        EmailService(context).sendMail(from, to, subject, true, QString(), body);
    };
    senders.sendSms = [&context](const QString& cell, const QString& message) {
        SmsService(context).sendSms(cell, message, true);
    };
    return senders;
}

} // namespace kestrin
