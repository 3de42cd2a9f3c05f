/*
 * Runs statements through Statement and copies results out as Row objects that share one
 * column-name list. Every Query method prepares a fresh Statement and binds Params by name before
 * executing it or opening a cursor. readRows is the common path for row, rows, column and value.
 * The detail helpers sort a QVariant into integer, Decimal or BLOB bytes for valueAs.
 */
#include "query.h"

#include "blob_value.h"
#include "statement.h"

#include <algorithm>

namespace kestrin::db {

namespace {

// Binds every parameter the statement names from the map, and refuses a value for a
// name the statement does not have or a parameter left without one: both are typos
// that would otherwise write nulls quietly.
void bind(Statement& statement, const Params& params)
{
    for (auto it = params.begin(); it != params.end(); ++it)
        statement.setParam(it.key(), it.value());
    // Equal counts end the check; otherwise each statement name is looked up case-insensitively
    // among the keys, so 'id' satisfies ID.
    if (params.size() == statement.parameterNames().size())
        return;
    for (const QString& name : statement.parameterNames()) {
        const bool given = std::any_of(params.keyBegin(), params.keyEnd(), [&](const QString& key) {
            return key.compare(name, Qt::CaseInsensitive) == 0;
        });
        if (!given)
            throw DatabaseError(QStringLiteral("No value for parameter %1").arg(name));
    }
}

QVariantList currentValues(const Statement& statement)
{
    QVariantList values;
    values.reserve(statement.columnCount());
    for (int c = 0; c < statement.columnCount(); ++c)
        values << statement.value(c);
    return values;
}

std::shared_ptr<const QStringList> columnNames(const Statement& statement)
{
    // Built once per statement and shared by every Row, so a thousand rows hold one name list.
    auto names = std::make_shared<QStringList>();
    for (int c = 0; c < statement.columnCount(); ++c)
        *names << statement.column(c).name;
    return names;
}

// Reads up to `limit` rows (all when negative) of a select, or the output row of an
// EXECUTE PROCEDURE.
Rows readRows(Connection& connection, Transaction& transaction, const QString& sql,
              const Params& params, int limit)
{
    Statement statement(connection, transaction, sql);
    bind(statement, params);
    const auto names = columnNames(statement);
    Rows rows;
    // Non-selects such as EXECUTE PROCEDURE run once; when they have output columns, those values
    // form the single row.
    if (!statement.isSelect()) {
        statement.execute();
        if (statement.columnCount() > 0)
            rows.emplace_back(names, currentValues(statement));
        return rows;
    }
    statement.open();
    // The limit is tested before fetch, so row() with a limit of 1 fetches one row and never reads
    // a second.
    while ((limit < 0 || int(rows.size()) < limit) && statement.fetch())
        rows.emplace_back(names, currentValues(statement));
    // Closed even when rows remain unread, as with a limit of one.
    statement.close();
    return rows;
}

} // namespace

Row::Row(std::shared_ptr<const QStringList> columns, QVariantList values)
    : m_columns(std::move(columns)), m_values(std::move(values))
{
}

const QStringList& Row::columns() const
{
    static const QStringList none;
    // A default-constructed Row has no name list, so an empty one is returned instead of
    // dereferencing null.
    return m_columns ? *m_columns : none;
}

QVariant Row::value(int column) const
{
    if (column < 0 || column >= m_values.size())
        throw DatabaseError(QStringLiteral("Column %1 out of range").arg(column));
    return m_values.at(column);
}

QVariant Row::value(const QString& column) const
{
    const QStringList& names = columns();
    // Comparison ignores case, and when two columns share a name the first wins.
    for (qsizetype i = 0; i < names.size(); ++i)
        if (names.at(i).compare(column, Qt::CaseInsensitive) == 0)
            return m_values.at(i);
    throw DatabaseError(QStringLiteral("Unknown column %1").arg(column));
}

Query::Query(Connection& connection, Transaction& transaction)
    : m_connection(&connection), m_transaction(&transaction)
{
}

void Query::execute(const QString& sql, const Params& params) const
{
    Statement statement(*m_connection, *m_transaction, sql);
    bind(statement, params);
    // Checked after binding, so a missing parameter is reported before this error.
    if (statement.isSelect())
        throw DatabaseError(QStringLiteral("A select has rows to read: %1").arg(sql));
    statement.execute();
}

std::optional<Row> Query::row(const QString& sql, const Params& params) const
{
    Rows found = readRows(*m_connection, *m_transaction, sql, params, 1);
    if (found.empty())
        return std::nullopt;
    return std::move(found.front());
}

Rows Query::rows(const QString& sql, const Params& params) const
{
    return readRows(*m_connection, *m_transaction, sql, params, -1);
}

QVariantList Query::column(const QString& sql, const Params& params) const
{
    QVariantList values;
    for (const Row& r : rows(sql, params))
        values << r.value(0);
    return values;
}

QVariant Query::value(const QString& sql, const Params& params) const
{
    const std::optional<Row> first = row(sql, params);
    // A null first value also gives a null QVariant; scalar treats it like no row.
    return first ? first->value(0) : QVariant();
}

namespace detail {

void throwNotConvertible(const QVariant& value, const char* typeName)
{
    throw DatabaseError(QStringLiteral("The value %1 (%2) is not a %3")
                            .arg(value.toString(), QString::fromLatin1(value.typeName()),
                                 QString::fromLatin1(typeName)));
}

std::optional<qint64> integerOf(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::LongLong:
        // Only these integer types are taken; a Double never counts as an integer here.
        return value.toLongLong();
    default:
        break;
    }
    if (value.userType() == qMetaTypeId<Decimal>()) {
        // An integer is taken only when the normalized Decimal has scale 0; its units are then the
        // integer.
        const Decimal d = value.value<Decimal>().normalized();
        if (d.scale() == 0)
            return d.units();
    }
    return std::nullopt;
}

std::optional<Decimal> decimalOf(const QVariant& value)
{
    if (value.userType() == qMetaTypeId<Decimal>())
        return value.value<Decimal>();
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::LongLong:
        // Integers convert through fromInt; a Double gives nullopt here.
        return Decimal::fromInt(value.toLongLong());
    default:
        return std::nullopt;
    }
}

std::optional<QByteArray> blobBytesOf(const QVariant& value)
{
    // Loading reads the whole BLOB content at this point.
    if (value.userType() == qMetaTypeId<BlobValue>())
        return value.value<BlobValue>().load();
    return std::nullopt;
}

} // namespace detail

} // namespace kestrin::db
