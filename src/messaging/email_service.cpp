/*
 * Sends e-mail by the workstation's mail method. sendMail reads the method once and clears the
 * last error. It then lets sendTelling run send, which turns a thrown error into a false result, a
 * lastError text and, if asked, a message to the user. send builds the transport from the current
 * settings and runs only the transport's send off the window's thread.
 */
#include "messaging/email_service.h"

#include "messaging/background_work.h"
#include "messaging/mail_texts.h"
#include "shell/app_context.h"

namespace kestrin {

EmailService::EmailService(AppContext& context, int connectTimeoutMs)
    : m_context(context), m_connectTimeoutMs(connectTimeoutMs)
{
}

MailMethod EmailService::method() const
{
    return mailMethodOf(m_context.login.mailMethod);
}

void EmailService::send(MailMethod method, const MailMessage& message)
{
    // Settings are read here, on the window's thread; only the transport runs aside.
    std::shared_ptr<MailTransport> transport = makeTransport(m_context, method, m_connectTimeoutMs);
    // The transport and the message are captured by value, so the background work holds its own
    // references to both while it runs.
    runWithoutFreezing([transport, message] { transport->send(message); });
}

bool EmailService::sendMail(const QString& from, const QString& to, const QString& subject,
                            bool showMessages, const QString& attachmentList, const QString& body)
{
    // The method is read once, so the sent or failed text names the same method that the transport
    // used.
    const MailMethod how = method();
    m_lastError.clear();
    return sendTelling(m_context.messages, MailKind::Email, how, showMessages, m_lastError, [&] {
        send(how, MailMessage{from, to, subject, body, splitAttachmentList(attachmentList)});
    });
}

} // namespace kestrin
