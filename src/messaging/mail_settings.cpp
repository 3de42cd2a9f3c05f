/*
 * Reads the mail configuration and builds the matching transport. The method comes from a name,
 * and the SMTP server from the settings row plus the password and CA file kept as workstation
 * settings. The sendmail path has a default.
 */
#include "messaging/mail_settings.h"

#include "data/data_access.h"
#include "data/workstation_settings.h"
#include "shell/app_context.h"

#include <QSettings>

#include <memory>

namespace kestrin {

MailMethod mailMethodOf(const QString& uses)
{
    // The match is case-sensitive, so "outlook" selects SMTP.
    return uses == QStringLiteral("Outlook") ? MailMethod::Outlook : MailMethod::Smtp;
}

SmtpServer smtpServerFromSettings(AppContext& context)
{
    // The settings row is read again, so HOST and USER_ID are taken as they stand when the message
    // is sent.
    context.data.rereadSettings();
    SmtpServer server =
        parseSmtpHost(context.data.settingsValue(QStringLiteral("HOST")).toString());
    server.user = context.data.settingsValue(QStringLiteral("USER_ID")).toString().trimmed();
    std::unique_ptr<QSettings> settings(newKestrinSettings());
    server.password = settings->value(mail_keys::smtpPassword).toString();
    server.extraCaFile = settings->value(mail_keys::smtpCaFile).toString();
    return server;
}

QString sendmailPath()
{
    std::unique_ptr<QSettings> settings(newKestrinSettings());
    const QString path = settings->value(mail_keys::sendmailPath).toString().trimmed();
    // A blank setting, or one made only of spaces, falls back to the default path.
    return path.isEmpty() ? kDefaultSendmailPath : path;
}

std::unique_ptr<MailTransport> makeTransport(AppContext& context, MailMethod method,
                                             int connectTimeoutMs)
{
    if (method == MailMethod::Outlook)
        return makeSendmailTransport(sendmailPath());
    // The settings are read on each call, so every transport uses the current server and login.
    return makeSmtpTransport(smtpServerFromSettings(context), connectTimeoutMs);
}

} // namespace kestrin
