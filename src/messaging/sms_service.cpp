/*
 * Sends SMS as e-mail through an e-mail-to-SMS gateway. smsGatewayDomain reads the gateway domain
 * from the settings row, falling back to the workstation setting. sendSms refuses empty text
 * itself and runs the rest inside sendTelling. That step keeps only the digits, rereads the
 * gateway account, builds the digits@domain recipient and mails each 160-character part with the
 * account in the subject. m_partsSent counts the parts that went.
 */
#include "messaging/sms_service.h"

#include "data/data_access.h"
#include "data/workstation_settings.h"
#include "messaging/email_service.h"
#include "messaging/mail_texts.h"
#include "messaging/sms_text.h"
#include "platform/message_service.h"
#include "shell/app_context.h"
#include "shell/text_helpers.h"

#include <QSettings>

#include <memory>

namespace kestrin {

QString smsGatewayDomain(AppContext& context)
{
    const QString row =
        context.data.settingsValue(QStringLiteral("SMS_EMAIL")).toString().trimmed();
    // The settings row wins; the workstation's own setting is only the fallback.
    if (!row.isEmpty())
        return row;
    std::unique_ptr<QSettings> settings(newKestrinSettings());
    return settings->value(mail_keys::smsGatewayDomain).toString().trimmed();
}

SmsService::SmsService(AppContext& context, int connectTimeoutMs)
    : m_context(context), m_connectTimeoutMs(connectTimeoutMs)
{
}

bool SmsService::sendSms(const QString& cellNumber, const QString& message, bool showMessages)
{
    // Counters are reset first, so a refused or failed call never reports an earlier call's parts
    // or error.
    m_partsSent = 0;
    m_lastError.clear();
    // Checked before sendTelling, so an empty message gets its own warning rather than the
    // send-failure text.
    if (message.isEmpty()) {
        m_lastError = kEmptySmsText;
        if (showMessages)
            m_context.messages.warning(kEmptySmsText);
        return false;
    }
    EmailService mail(m_context, m_connectTimeoutMs);
    const MailMethod method = mail.method();
    // A MailError thrown inside the lambda ends the loop at once; parts already sent stay counted
    // in m_partsSent.
    return sendTelling(m_context.messages, MailKind::Sms, method, showMessages, m_lastError, [&] {
        const QString digits = digitsOnly(cellNumber);
        if (digits.isEmpty())
            throw MailError(QStringLiteral("There is no cell number to send to"));
        // The gateway account is read afresh: it may have been changed since the last SMS.
        m_context.data.rereadSettings();
        const QString user = m_context.data.settingsValue(QStringLiteral("USER_NAME")).toString();
        const QString password =
            m_context.data.settingsValue(QStringLiteral("USER_PASSWORD")).toString();
        const QString domain = smsGatewayDomain(m_context);
        if (domain.isEmpty())
            throw MailError(QStringLiteral("No SMS gateway is set up"));
        const QString recipient = smsRecipient(digits, domain);
        // A 330-character message goes as three mails of 160, 160 and 10 characters, each wrapped
        // at 45 columns.
        for (const QString& part : smsParts(message)) {
            mail.send(
                method,
                MailMessage{user, recipient, smsSubject(user, password), wrapSmsText(part), {}});
            ++m_partsSent;
        }
    });
}

} // namespace kestrin
