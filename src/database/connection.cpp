/*
 * Wraps a Firebird attachment made through its object API. The connection parameters go into a DPB
 * built with XpbBuilder; attach or create hands it to the dispatcher, and the resulting
 * IAttachment lives in Connection's Impl. close, dropDatabase and forceClose end the attachment.
 * The destructor and move assignment use forceClose, so they never throw. executeImmediate runs
 * SQL in the caller's transaction, and the generator helpers build their SQL only from a name that
 * passes isPlainIdentifier.
 */
#include "connection.h"

#include "fb_internal.h"
#include "statement.h"

#include <QRegularExpression>

#include <ibase.h>

#include <atomic>

namespace kestrin::db {

using namespace detail;

QString ConnectionParams::databaseName() const
{
    // With a host, this is Firebird's host:path form: host " srv " and path /db/k.fdb give
    // srv:/db/k.fdb. An empty or blank host leaves the path on its own.
    return host.trimmed().isEmpty() ? path : host.trimmed() + u':' + path;
}

bool isPlainIdentifier(const QString& name)
{
    // A letter followed by letters, digits, _ or $, 63 characters at most; a name that matches is
    // put into SQL text unquoted.
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]{0,62}$"));
    return pattern.match(name).hasMatch();
}

namespace {

// Holds one Firebird parameter-block builder of the given kind; it cannot be copied, so dispose
// runs exactly once.
struct XpbBuilder {
    Firebird::IXpbBuilder* builder;
    explicit XpbBuilder(unsigned kind)
        : builder(call([&](auto* st) { return util()->getXpbBuilder(st, kind, nullptr, 0); }))
    {
    }
    ~XpbBuilder() { builder->dispose(); } // XPB builders are disposable, not counted
    XpbBuilder(const XpbBuilder&) = delete;
    XpbBuilder& operator=(const XpbBuilder&) = delete;
    void string(unsigned char tag, const QString& value)
    {
        // The UTF-8 bytes stay alive until the insert call returns.
        const QByteArray bytes = value.toUtf8();
        call([&](auto* st) { builder->insertString(st, tag, bytes.constData()); });
    }
    void integer(unsigned char tag, int value)
    {
        call([&](auto* st) { builder->insertInt(st, tag, value); });
    }
    unsigned length() { return call([&](auto* st) { return builder->getBufferLength(st); }); }
    const unsigned char* buffer() { return call([&](auto* st) { return builder->getBuffer(st); }); }
};

void fillIdentity(XpbBuilder& dpb, const ConnectionParams& params)
{
    // An empty user or password is left out of the block entirely.
    if (!params.user.isEmpty())
        dpb.string(isc_dpb_user_name, params.user);
    if (!params.password.isEmpty())
        dpb.string(isc_dpb_password, params.password);
    dpb.string(isc_dpb_lc_ctype, params.charset);
    // Dialect 3, the same dialect executeImmediate passes to execute.
    dpb.integer(isc_dpb_sql_dialect, 3);
}

} // namespace

Connection::Connection() = default;
Connection::Connection(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
Connection::~Connection()
{
    forceClose();
}
Connection::Connection(Connection&&) noexcept = default;
Connection& Connection::operator=(Connection&& other) noexcept
{
    if (this != &other) {
        forceClose();
        m_impl = std::move(other.m_impl);
    }
    return *this;
}

Connection::Impl::Impl()
{
    // Shared by all connections; each Impl takes the next number, starting at 1.
    static std::atomic<quint64> attachments{0};
    serial = ++attachments;
}

Connection Connection::attach(const ConnectionParams& params)
{
    XpbBuilder dpb(Firebird::IXpbBuilder::DPB);
    fillIdentity(dpb, params);
    const QByteArray name = params.databaseName().toUtf8();
    auto impl = std::make_unique<Impl>();
    impl->params = params;
    Ref<Firebird::IProvider> provider(master()->getDispatcher());
    // If attaching throws, impl is destroyed and no Connection is returned.
    impl->attachment.reset(call([&](auto* st) {
        return provider->attachDatabase(st, name.constData(), dpb.length(), dpb.buffer());
    }));
    return Connection(std::move(impl));
}

Connection Connection::create(const ConnectionParams& params, int pageSize)
{
    XpbBuilder dpb(Firebird::IXpbBuilder::DPB);
    fillIdentity(dpb, params);
    // Page size and the UTF8 default character set only matter when a database is created.
    dpb.integer(isc_dpb_page_size, pageSize);
    dpb.string(isc_dpb_set_db_charset, QStringLiteral("UTF8"));
    const QByteArray name = params.databaseName().toUtf8();
    auto impl = std::make_unique<Impl>();
    impl->params = params;
    Ref<Firebird::IProvider> provider(master()->getDispatcher());
    impl->attachment.reset(call([&](auto* st) {
        return provider->createDatabase(st, name.constData(), dpb.length(), dpb.buffer());
    }));
    return Connection(std::move(impl));
}

bool Connection::isOpen() const
{
    // Open needs both an Impl, which is absent after a move or default construction, and a live
    // attachment.
    return m_impl && m_impl->attachment;
}

const ConnectionParams& Connection::params() const
{
    static const ConnectionParams none;
    // A connection without an Impl reports empty default parameters.
    return m_impl ? m_impl->params : none;
}

void Connection::close()
{
    if (!isOpen())
        return;
    call([&](auto* st) { m_impl->attachment->detach(st); });
    m_impl->attachment.release(); // detach released the interface
}

void Connection::forceClose() noexcept
{
    try {
        // If detach throws, the pointer is reset, so the object ends up closed either way.
        close();
    } catch (...) {
        // The attachment is gone or unusable; dropping our reference is all that is left.
        if (m_impl)
            m_impl->attachment.reset();
    }
}

void Connection::dropDatabase()
{
    if (!isOpen())
        return;
    call([&](auto* st) { m_impl->attachment->dropDatabase(st); });
    // As in close, the pointer is let go without being released again.
    m_impl->attachment.release();
}

void Connection::executeImmediate(Transaction& transaction, const QString& sql)
{
    if (!isOpen())
        throw DatabaseError(QStringLiteral("The database is not connected"));
    const QByteArray text = sql.toUtf8();
    Firebird::ITransaction* handle = handleOf(transaction);
    call([&](auto* st) {
        // Dialect 3 and no input or output messages, so only statements without parameters or
        // results can run this way.
        return m_impl->attachment->execute(st, handle, 0, text.constData(), 3, nullptr, nullptr,
                                           nullptr, nullptr);
    });
}

qint64 Connection::generatorValue(Transaction& transaction, const QString& generator, qint64 step)
{
    if (!isPlainIdentifier(generator))
        throw DatabaseError(QStringLiteral("Invalid generator name: %1").arg(generator));
    // GEN_ID adds step and returns the new value; a step of 0 reads the current value without
    // changing it.
    Statement statement(*this, transaction,
                        QStringLiteral("SELECT GEN_ID(%1, %2) AS GEN FROM RDB$DATABASE")
                            .arg(generator)
                            .arg(step));
    statement.open();
    if (!statement.fetch())
        throw DatabaseError(QStringLiteral("The generator %1 returned no value").arg(generator));
    return statement.value(0).toLongLong();
}

void Connection::setGenerator(Transaction& transaction, const QString& generator, qint64 value)
{
    if (!isPlainIdentifier(generator))
        throw DatabaseError(QStringLiteral("Invalid generator name: %1").arg(generator));
    // The value is formatted as a number, so only the name needs checking before it goes into the
    // SQL.
    executeImmediate(transaction, QStringLiteral("SET GENERATOR %1 TO %2").arg(generator).arg(value));
}

namespace detail {
Firebird::IAttachment* attachmentOf(const Connection& connection)
{
    // Throws for a closed connection, so callers never get a null interface.
    if (!connection.isOpen())
        throw DatabaseError(QStringLiteral("The database is not connected"));
    return connection.impl()->attachment.get();
}
} // namespace detail

} // namespace kestrin::db

namespace kestrin::db {
QString firebirdRootDirectory()
{
    // The root directory of the Firebird installation that the client library is using.
    Firebird::IConfigManager* config = detail::master()->getConfigManager();
    return QString::fromUtf8(config->getRootDirectory());
}
} // namespace kestrin::db
