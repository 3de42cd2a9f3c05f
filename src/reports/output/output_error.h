#pragma once

#include <QString>

#include <stdexcept>

namespace kestrin::reports {

// A document could not be written, printed or exported; the text names the file and the
// reason ("Cannot write /tmp/x.pdf: No such file or directory").
class OutputError : public std::runtime_error {
public:
    explicit OutputError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }
    QString message() const { return m_message; }

private:
    QString m_message;
};

} // namespace kestrin::reports
