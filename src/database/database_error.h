#pragma once

#include <QString>

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace kestrin::db {

// The server conditions the program reacts to; every other error keeps only its text.
// ConnectionLost: the server or the network went away; the attachment is dead.
enum class ErrorKind { Other, LockConflict, UniqueKey, ForeignKey, Conversion, ConnectionLost };

// A failed call into the database. Carries the server's own message text, so the
// window that started the command can show exactly what the server said.
class DatabaseError : public std::runtime_error {
public:
    DatabaseError(const QString& message, ErrorKind kind = ErrorKind::Other,
                  std::vector<std::intptr_t> codes = {}, QString sqlState = {});

    QString message() const { return m_message; }
    ErrorKind kind() const { return m_kind; }
    // The isc_arg_gds codes of the status vector, outermost first.
    const std::vector<std::intptr_t>& codes() const { return m_codes; }
    QString sqlState() const { return m_sqlState; }
    bool hasCode(std::intptr_t code) const;

private:
    QString m_message;
    ErrorKind m_kind;
    std::vector<std::intptr_t> m_codes;
    QString m_sqlState;
};

} // namespace kestrin::db
