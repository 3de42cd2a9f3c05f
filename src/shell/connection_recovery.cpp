/*
 * Installs recovery objects on a stack held in one static slot: a constructor saves the previous
 * one and takes its place, and the destructor gives the place back. handleCurrentException must
 * run inside a catch block; it rethrows to inspect the exception and handles only lost
 * connections, by offering to reconnect.
 */
#include "connection_recovery.h"

#include "data/data_access.h"
#include "database/database_error.h"
#include "kestrin_application.h"
#include "platform/message_service.h"

namespace kestrin {

namespace {

ConnectionRecovery*& installed()
{
    // A function-local static gives one slot for the whole program.
    static ConnectionRecovery* recovery = nullptr;
    return recovery;
}

} // namespace

ConnectionRecovery::ConnectionRecovery(DataAccess& data) : m_data(data), m_previous(installed())
{
    installed() = this;
}

ConnectionRecovery::~ConnectionRecovery()
{
    // Restores only when this object is the one installed.
    if (installed() == this)
        installed() = m_previous;
}

bool ConnectionRecovery::handleCurrentException(MessageService& messages)
{
    ConnectionRecovery* recovery = installed();
    if (!recovery)
        return false;
    try {
        // A bare throw rethrows the exception being handled; with none active, std::terminate is
        // called.
        throw;
    } catch (const db::DatabaseError& error) {
        if (error.kind() != db::ErrorKind::ConnectionLost)
            return false;
        recovery->offerReconnect(messages, error.message());
        return true;
    } catch (...) {
        // Other errors are left to the caller, which gets false.
        return false;
    }
}

void ConnectionRecovery::offerReconnect(MessageService& messages, const QString& serverText)
{
    const QString lost = QStringLiteral("The connection to the database was lost: ") + serverText;
    // Without an in-place reconnect, the user is only told to restart.
    if (!m_data.canReconnectInPlace()) {
        messages.error(lost + QStringLiteral("\nThe record being edited had stored part of its "
                                             "changes, and the database did not keep them. "
                                             "Close Kestrin and start it again once the "
                                             "database server is back."));
        return;
    }
    // If the user declines, nothing is done and the error stays handled.
    if (!messages.ask(MessageKind::Error,
                      lost + QStringLiteral("\nWhat you typed is still on screen. Reconnect to "
                                            "the database now?")))
        return;
    try {
        m_data.reconnect();
    } catch (...) {
        // Called inside the catch, where the reconnect's failure is the current exception.
        messages.error(QStringLiteral("Kestrin could not reconnect to the database: ") +
                       currentExceptionText() +
                       QStringLiteral("\nWhat you typed is still on screen. Save again once the "
                                      "database server is back."));
        return;
    }
    messages.information(QStringLiteral(
        "Connected to the database again. What you typed is still on screen: save it again."));
}

} // namespace kestrin
