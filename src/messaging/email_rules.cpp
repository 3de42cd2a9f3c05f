/*
 * Checks the e-mail window's fields before a send, and signs the body of a prepared message.
 */
#include "messaging/email_rules.h"

namespace kestrin {

std::optional<EmailProblem> checkEmailFields(const EmailFields& fields)
{
    // The checks run in window order and stop at the first empty field. Text made only of blanks
    // counts as filled, because isEmpty does not trim.
    if (fields.to.isEmpty())
        return EmailProblem{EmailField::To, QStringLiteral("Please insert a recipient")};
    if (fields.subject.isEmpty())
        return EmailProblem{EmailField::Subject, QStringLiteral("Please insert a subject")};
    if (fields.from.isEmpty())
        return EmailProblem{EmailField::From, QStringLiteral("Please insert a sender")};
    if (fields.body.isEmpty())
        return EmailProblem{EmailField::Body, QStringLiteral("Please insert a message")};
    return std::nullopt;
}

QString signedEmailBody(const QString& body, const QString& userName)
{
    // For body "Hi" and user name "U", the result is "Hi\n\nRegards\nU".
    return body + QStringLiteral("\n\nRegards\n") + userName;
}

} // namespace kestrin
