#pragma once

#include "messaging/mail_message.h"

#include <vmime/vmime.hpp>

namespace kestrin {

// Makes sure vmime has its platform handler; called before any vmime use.
void initMailLibrary();

// The MIME message: plain-text body in UTF-8, then the attachments in order. withSender
// false leaves the From header out. Throws MailError (a missing attachment file, a bad
// address).
vmime::shared_ptr<vmime::message> buildMimeMessage(const MailMessage& message, bool withSender);

// The recipients of the To text ("a@x, b@y").
vmime::addressList parseRecipients(const QString& to);

// The text a vmime error is reported with, its causes appended.
QString vmimeErrorText(const vmime::exception& error);

} // namespace kestrin
