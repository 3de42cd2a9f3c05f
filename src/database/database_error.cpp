/*
 * Builds DatabaseError, keeping the message both as the runtime_error what() text and as a
 * QString.
 */
#include "database_error.h"

#include <algorithm>

namespace kestrin::db {

DatabaseError::DatabaseError(const QString& message, ErrorKind kind,
                             std::vector<std::intptr_t> codes, QString sqlState)
    : std::runtime_error(message.toStdString()), m_message(message), m_kind(kind),
      m_codes(std::move(codes)), m_sqlState(std::move(sqlState))
{
}

bool DatabaseError::hasCode(std::intptr_t code) const
{
    // Searches every code, not only the outermost one.
    return std::find(m_codes.begin(), m_codes.end(), code) != m_codes.end();
}

} // namespace kestrin::db
