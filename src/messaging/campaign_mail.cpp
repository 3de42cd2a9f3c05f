#include "campaign_mail.h"

#include "messaging/background_work.h"
#include "messaging/email_service.h"
#include "messaging/mail_settings.h"
#include "messaging/mime_message.h"
#include "messaging/sms_service.h"

#include "data/data_access.h"
#include "shell/app_context.h"

#include <QElapsedTimer>

namespace kestrin {

namespace {

// Gives up a wait for the server after the campaign's timeout.
class CheckTimeout : public vmime::net::timeoutHandler {
public:
    CheckTimeout() { m_timer.start(); }
    bool isTimeOut() override { return m_timer.elapsed() > kCampaignTimeoutMs; }
    void resetTimeOut() override { m_timer.restart(); }
    bool handleTimeOut() override { return false; }

private:
    QElapsedTimer m_timer;
};

class CheckTimeoutFactory : public vmime::net::timeoutHandlerFactory {
public:
    vmime::shared_ptr<vmime::net::timeoutHandler> create() override
    {
        return vmime::make_shared<CheckTimeout>();
    }
};

// Connects (the server's greeting and EHLO) and says goodbye. No TLS and no login: those
// belong to each message's own connection, where a refusal counts as that send's error.
void connectAndLeave(const SmtpServer& server)
{
    initMailLibrary();
    vmime::shared_ptr<vmime::net::transport> transport;
    try {
        auto session = vmime::net::session::create();
        transport = session->getTransport(
            vmime::utility::url("smtp", server.host.trimmed().toStdString(), server.port));
        transport->setTimeoutHandlerFactory(vmime::make_shared<CheckTimeoutFactory>());
        transport->connect();
        transport->disconnect();
    } catch (const vmime::exception& error) {
        try {
            if (transport && transport->isConnected())
                transport->disconnect();
        } catch (const vmime::exception&) {
            // The connect already failed; that is the error to report.
        }
        throw MailError(vmimeErrorText(error));
    }
}

} // namespace

void checkOutgoingServer(AppContext& context)
{
    const SmtpServer server = smtpServerFromSettings(context);
    if (server.host.trimmed().isEmpty())
        throw MailError(QStringLiteral("No outgoing mail server is set up"));
    runWithoutFreezing([server] { connectAndLeave(server); });
}

RecipientOutcome sendCampaignMail(AppContext& context, const QString& to, const QString& subject,
                                  const QString& attachmentList, const QString& body)
{
    EmailService mail(context, kCampaignTimeoutMs);
    const QString from = context.data.settingsValue(QStringLiteral("EMAIL")).toString();
    const bool sent = mail.sendMail(from, to, subject, false, attachmentList, body);
    return {sent ? 1 : 0, !sent};
}

RecipientOutcome sendCampaignSms(AppContext& context, const QString& digits, const QString& message)
{
    SmsService sms(context, kCampaignTimeoutMs);
    const bool sent = sms.sendSms(digits, message, false);
    return {sms.partsSent(), !sent};
}

} // namespace kestrin
