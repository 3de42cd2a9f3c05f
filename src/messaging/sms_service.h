#pragma once

#include "messaging/mail_settings.h"

#include <QString>

namespace kestrin {

struct AppContext;

// The SMS service: each SMS is an e-mail to the cell number at the gateway's e-mail
// domain, with the gateway account in the subject, sent by the workstation's mail method.
// A window makes one from its AppContext when it sends:
//     SmsService(context).sendSms(number, message, true);
class SmsService {
public:
    explicit SmsService(AppContext& context, int connectTimeoutMs = kSingleMessageTimeoutMs);

    // Sends the message as parts of 160 characters, each wrapped at 45 columns, and stops at
    // the first part that fails (those before it stay sent). Only the number's digits are
    // used. An empty message is refused, not reported as sent. With showMessages the
    // outcome is shown. True when every part went; the error is in lastError().
    bool sendSms(const QString& cellNumber, const QString& message, bool showMessages);

    int partsSent() const { return m_partsSent; }
    const QString& lastError() const { return m_lastError; }

private:
    AppContext& m_context;
    int m_connectTimeoutMs;
    int m_partsSent = 0;
    QString m_lastError;
};

// The gateway's e-mail domain: the settings row's SMS_EMAIL, else the workstation setting
// SMS/Gateway_Domain; empty when neither is set.
QString smsGatewayDomain(AppContext& context);

// Shown, and refused, for an SMS with no text.
inline const QString kEmptySmsText = QStringLiteral("Please insert a message");

} // namespace kestrin
