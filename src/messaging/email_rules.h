#pragma once

#include <QString>

#include <optional>

namespace kestrin {

// What the e-mail window holds when the user sends.
struct EmailFields {
    QString to;
    QString subject;
    QString from;
    QString body;
};

enum class EmailField { To, Subject, From, Body };

struct EmailProblem {
    EmailField field; // where the focus goes
    QString message;
};

// The first empty field, in the order To, Subject, From, body, with its warning. From is
// required even for the workstation's mail system, which does not use it.
std::optional<EmailProblem> checkEmailFields(const EmailFields& fields);

// The prepared message's text: the body, a blank line, "Regards" and the user's name.
QString signedEmailBody(const QString& body, const QString& userName);

} // namespace kestrin
