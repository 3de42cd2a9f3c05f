/*
 * Wraps one Firebird transaction on a Connection. Its handle is created lazily: start() and
 * detail::handleOf create it when absent, so code that asks for the handle begins the transaction
 * implicitly. Commit and rollback end it and drop the handle. The retaining variants keep the
 * handle and start it first if needed. Savepoints are plain SQL run through the connection, and an
 * active transaction is rolled back on destruction.
 */
#include "transaction.h"

#include "connection.h"
#include "database_error.h"
#include "fb_internal.h"

#include <ibase.h>

namespace kestrin::db {

using namespace detail;

Transaction::Transaction(Connection& connection)
    : m_connection(&connection), m_impl(std::make_unique<Impl>())
{
}

Transaction::~Transaction()
{
    // Only an active transaction is rolled back. Failure just drops the handle.
    if (!isActive())
        return;
    try {
        rollback();
    } catch (...) {
        m_impl->handle.reset(); // never let a destructor throw
    }
}

void Transaction::start()
{
    // Calling start() again while active keeps the current transaction.
    if (isActive())
        return;
    Firebird::IAttachment* attachment = attachmentOf(*m_connection);
    // read_committed + rec_version + nowait + write
    const unsigned char tpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed,
                                 isc_tpb_rec_version, isc_tpb_nowait};
    m_impl->handle.reset(
        call([&](auto* st) { return attachment->startTransaction(st, sizeof tpb, tpb); }));
}

bool Transaction::isActive() const
{
    return static_cast<bool>(m_impl->handle);
}

void Transaction::commit()
{
    if (!isActive())
        return;
    call([&](auto* st) { m_impl->handle->commit(st); });
    m_impl->handle.release(); // commit released the interface
}

void Transaction::commitRetaining()
{
    // Starts the transaction first if needed, so the handle always exists afterwards and stays
    // active.
    ensureActive();
    call([&](auto* st) { m_impl->handle->commitRetaining(st); });
}

void Transaction::rollback()
{
    if (!isActive())
        return;
    call([&](auto* st) { m_impl->handle->rollback(st); });
    // As with commit, a successful rollback has already let go of the interface.
    m_impl->handle.release();
}

// Used where errors cannot be reported: a failed rollback just drops the handle.
void Transaction::abandon() noexcept
{
    try {
        rollback();
    } catch (...) {
        m_impl->handle.reset();
    }
}

void Transaction::rollbackRetaining()
{
    ensureActive();
    call([&](auto* st) { m_impl->handle->rollbackRetaining(st); });
}

void Transaction::savepoint(const QString& name)
{
    runSavepointStatement(QStringLiteral("SAVEPOINT %1"), name);
}

void Transaction::rollbackToSavepoint(const QString& name)
{
    runSavepointStatement(QStringLiteral("ROLLBACK TO SAVEPOINT %1"), name);
}

void Transaction::releaseSavepoint(const QString& name)
{
    runSavepointStatement(QStringLiteral("RELEASE SAVEPOINT %1"), name);
}

void Transaction::runSavepointStatement(const QString& pattern, const QString& name)
{
    // The name is placed into the SQL text as written, so only names that isPlainIdentifier
    // accepts are formatted in.
    if (!isPlainIdentifier(name))
        throw DatabaseError(QStringLiteral("Invalid savepoint name: %1").arg(name));
    ensureActive();
    m_connection->executeImmediate(*this, pattern.arg(name));
}

void Transaction::ensureActive()
{
    if (!isActive())
        start();
}

namespace detail {
Firebird::ITransaction* handleOf(Transaction& transaction)
{
    // Any caller that needs the handle starts an inactive transaction here, which is how
    // statements begin transactions implicitly.
    if (!transaction.isActive())
        transaction.start();
    return transaction.impl()->handle.get();
}
} // namespace detail

} // namespace kestrin::db
