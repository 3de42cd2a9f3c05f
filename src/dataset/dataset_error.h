#pragma once

#include <QString>

#include <stdexcept>

namespace kestrin {

// A refusal raised by a dataset itself (a required field left empty, a value that is
// not a number, a post outside edit mode). Server errors stay db::DatabaseError.
class DatasetError : public std::runtime_error {
public:
    explicit DatasetError(const QString& message, QString fieldName = {})
        : std::runtime_error(message.toStdString()), m_message(message),
          m_fieldName(std::move(fieldName))
    {
    }
    QString message() const { return m_message; }
    // The field the message is about, so a window can move the focus there.
    QString fieldName() const { return m_fieldName; }

private:
    QString m_message;
    QString m_fieldName;
};

// A post or command stopped after the user was already told why (a line check's own
// message): whoever catches it stops quietly, with the record still open for editing.
class SilentAbort : public std::exception {
public:
    const char* what() const noexcept override { return "aborted"; }
};

} // namespace kestrin
