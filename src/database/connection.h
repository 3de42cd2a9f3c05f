#pragma once

#include <QString>

#include <memory>

namespace kestrin::db {

struct ConnectionParams {
    // Empty host: the embedded engine opens the file directly. Otherwise "host:path"
    // (the host may carry a port, "server/3051") is opened through that server.
    QString host;
    QString path;
    QString user;
    QString password;
    QString charset = QStringLiteral("UTF8");

    QString databaseName() const;
};

class Transaction;

// One attachment to a database. Detaches when destroyed; errors there are swallowed
// because nothing useful can be done with them.
class Connection {
public:
    Connection();
    ~Connection();
    Connection(Connection&&) noexcept;
    Connection& operator=(Connection&&) noexcept;

    // Throws DatabaseError with the server's text when the database cannot be reached.
    static Connection attach(const ConnectionParams& params);
    // Creates a new empty database (dialect 3, default character set UTF8).
    static Connection create(const ConnectionParams& params, int pageSize = 16384);

    bool isOpen() const;
    const ConnectionParams& params() const;
    void close();
    // Closes without raising if anything goes wrong (or nothing is open).
    void forceClose() noexcept;
    // Drops the attached database file; the connection is closed afterwards.
    void dropDatabase();

    // Runs a statement without parameters or results (DDL, SET GENERATOR...).
    void executeImmediate(Transaction& transaction, const QString& sql);

    // SELECT GEN_ID(<name>, <step>) AS GEN FROM RDB$DATABASE
    qint64 generatorValue(Transaction& transaction, const QString& generator, qint64 step);
    // SET GENERATOR <name> TO <value>
    void setGenerator(Transaction& transaction, const QString& generator, qint64 value);

    struct Impl;
    Impl* impl() const { return m_impl.get(); }

private:
    explicit Connection(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
};

// True when the text is a plain SQL identifier that may be spliced into a statement.
bool isPlainIdentifier(const QString& name);

} // namespace kestrin::db

namespace kestrin::db {
// The Firebird installation the client library runs from (plugins, messages, intl).
QString firebirdRootDirectory();
} // namespace kestrin::db
