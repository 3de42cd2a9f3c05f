/*
 * Words the outcome of an e-mail or SMS send, and runs a send so that its exception becomes a
 * return value. sendTelling is the shared path: it calls send, and on any std::exception it stores
 * the exception's text in lastError and, with showMessages, shows the failure. If send returns
 * normally, it shows the success text. Each text names Outlook when the method is Outlook.
 */
#include "messaging/mail_texts.h"

#include "platform/message_service.h"

#include <exception>

namespace kestrin {

namespace {

QString noun(MailKind kind)
{
    return kind == MailKind::Email ? QStringLiteral("message") : QStringLiteral("SMS");
}

} // namespace

QString mailSentText(MailKind kind, MailMethod method)
{
    return method == MailMethod::Outlook
               ? QStringLiteral("Your %1 was sent to Outlook successfully!").arg(noun(kind))
               : QStringLiteral("Your %1 was sent successfully!").arg(noun(kind));
}

QString mailFailureText(MailKind kind, MailMethod method, const QString& error)
{
    if (method == MailMethod::Outlook)
        return QStringLiteral("Your %1 was not sent successfully to Outlook! \nThe following "
                              "error occurred: ")
                   .arg(noun(kind)) +
               error + u'\n' + QStringLiteral("Please open Outlook and try again");
    // For an SMS sent by SMTP that failed with error E, the text is "Your SMS was not sent
    // successfully! \nThe following error occurred: E\n".
    return QStringLiteral("Your %1 was not sent successfully! \nThe following error occurred: ")
               .arg(noun(kind)) +
           error + u'\n';
}

void showMailSent(MessageService& messages, MailKind kind, MailMethod method)
{
    messages.information(mailSentText(kind, method));
}

void showMailFailure(MessageService& messages, MailKind kind, MailMethod method,
                     const QString& error)
{
    // An Outlook failure is shown as a warning and an SMTP failure as an error; both offer OK and
    // Help on the mail help topic.
    messages.show(method == MailMethod::Outlook ? MessageKind::Warning : MessageKind::Error,
                  mailFailureText(kind, method, error), MessageButtons::OkHelp, kMailHelpTopic);
}

bool sendTelling(MessageService& messages, MailKind kind, MailMethod method, bool showMessages,
                 QString& lastError, const std::function<void()>& send)
{
    try {
        send();
    } catch (const std::exception& error) {
        // lastError is written only on failure; a caller that wants it empty after a success, such
        // as sendMail, clears it beforehand.
        lastError = QString::fromStdString(error.what());
        if (showMessages)
            showMailFailure(messages, kind, method, lastError);
        return false;
    }
    if (showMessages)
        showMailSent(messages, kind, method);
    return true;
}

} // namespace kestrin
