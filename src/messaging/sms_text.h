#pragma once

#include <QString>
#include <QStringList>

namespace kestrin {

// An SMS holds this many characters; a longer message goes as several.
constexpr int kSmsPartLength = 160;
// The gateway shows lines of this width.
constexpr int kSmsLineWidth = 45;

// Consecutive parts of at most 160 characters; none for an empty message.
QStringList smsParts(const QString& message);

// Word-wrapped to lines of at most `width` characters, joined by CR LF: a line breaks after
// its last blank, hyphen or tab (which stays at the line's end); text inside single or
// double quotes is never broken; a longer word stays whole; line breaks already in the text
// are kept and start a new line.
QString wrapSmsText(const QString& text, int width = kSmsLineWidth);

// "161 Characters, 2 Messages".
QString smsCounterText(const QString& message);

// The gateway's credentials: "#user,password#".
QString smsSubject(const QString& user, const QString& password);

// digits@domain; the domain may be given as an address ("sms@gateway" gives "gateway").
QString smsRecipient(const QString& digits, const QString& gatewayDomain);

} // namespace kestrin
