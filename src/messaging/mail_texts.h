#pragma once

#include "messaging/mail_settings.h"

#include <QString>

#include <functional>

namespace kestrin {

class MessageService;

enum class MailKind { Email, Sms };

// Help topic of the mail set-up, offered with every send failure.
constexpr int kMailHelpTopic = 56;

// "Your message was sent successfully!" and its kin, for the kind and the method.
QString mailSentText(MailKind kind, MailMethod method);
QString mailFailureText(MailKind kind, MailMethod method, const QString& error);

void showMailSent(MessageService& messages, MailKind kind, MailMethod method);
// An error box for SMTP, a warning for the workstation's mail system, both with Help.
void showMailFailure(MessageService& messages, MailKind kind, MailMethod method,
                     const QString& error);

// Runs send, keeping the text of its failure in lastError; when asked, tells the user how it
// went. True when sent.
bool sendTelling(MessageService& messages, MailKind kind, MailMethod method, bool showMessages,
                 QString& lastError, const std::function<void()>& send);

} // namespace kestrin
