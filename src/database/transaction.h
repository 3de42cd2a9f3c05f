#pragma once

#include <QString>

#include <memory>

namespace kestrin::db {

class Connection;

// The workstation's transaction: read committed with record versions, no wait, write.
// Commit is always explicit; destroying an active transaction rolls it back quietly.
class Transaction {
public:
    explicit Transaction(Connection& connection);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void start();
    bool isActive() const;
    void commit();
    void commitRetaining();
    void rollback();
    void rollbackRetaining();
    // Forgets a transaction whose connection is gone (the server rolled it back).
    void abandon() noexcept;

    // Named savepoints inside the running transaction (SAVEPOINT, ROLLBACK TO SAVEPOINT,
    // RELEASE SAVEPOINT). A commit, retaining or not, drops every savepoint. Names must
    // be plain identifiers.
    void savepoint(const QString& name);
    void rollbackToSavepoint(const QString& name);
    void releaseSavepoint(const QString& name);

    Connection& connection() const { return *m_connection; }

    struct Impl;
    Impl* impl() const { return m_impl.get(); }

private:
    // Starts the transaction first when it is not running yet.
    void ensureActive();
    void runSavepointStatement(const QString& pattern, const QString& name);
    Connection* m_connection;
    std::unique_ptr<Impl> m_impl;
};

} // namespace kestrin::db
