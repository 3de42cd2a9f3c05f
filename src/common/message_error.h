#pragma once

#include <QString>

#include <stdexcept>

namespace kestrin {

// An error whose text is shown to the user as it stands; what() has it in UTF-8.
class MessageError : public std::runtime_error {
public:
    explicit MessageError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }
    QString message() const { return m_message; }

private:
    QString m_message;
};

} // namespace kestrin
