#pragma once

#include "database_error.h"

#include "common/decimal.h"

#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <concepts>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

namespace kestrin::db {

class Connection;
class Transaction;

// Values for a statement's ":NAME" parameters, by name (case-insensitive). Every
// parameter of the statement needs a value (QVariant() for null), and every name given
// must be one of the statement's.
using Params = QVariantMap;

// A value read from the database as the type a caller asks for. Integers convert only
// when they fit; a Decimal only to an integer when it has no fraction; BLOBs are loaded.
// Anything else that does not fit throws DatabaseError.
template <typename T> T valueAs(const QVariant& value);

// One row of a result, copied out of the cursor: columns by index or by name.
class Row {
public:
    Row() = default;
    Row(std::shared_ptr<const QStringList> columns, QVariantList values);

    int size() const { return int(m_values.size()); }
    const QStringList& columns() const;
    // Throws DatabaseError for an index out of range or a name no column has.
    QVariant value(int column) const;
    QVariant value(const QString& column) const;
    QVariant operator[](int column) const { return value(column); }
    QVariant operator[](const QString& column) const { return value(column); }

    // The column as T; std::nullopt when it is null.
    template <typename T, typename Column> std::optional<T> get(const Column& column) const
    {
        const QVariant v = value(column);
        if (v.isNull())
            return std::nullopt;
        return valueAs<T>(v);
    }

private:
    std::shared_ptr<const QStringList> m_columns;
    QVariantList m_values;
};

using Rows = std::vector<Row>;

// Runs statements in one connection and transaction. Server errors arrive as
// DatabaseError with the server's text and kind(); nothing is committed here.
class Query {
public:
    Query(Connection& connection, Transaction& transaction);

    // An INSERT, UPDATE, DELETE or EXECUTE PROCEDURE without results.
    void execute(const QString& sql, const Params& params = {}) const;
    // The first row, or std::nullopt when there is none. For selects and for
    // EXECUTE PROCEDURE with outputs.
    std::optional<Row> row(const QString& sql, const Params& params = {}) const;
    Rows rows(const QString& sql, const Params& params = {}) const;
    // The first column of every row.
    QVariantList column(const QString& sql, const Params& params = {}) const;
    // The first column of the first row; an invalid QVariant when there is no row or
    // the value is null.
    QVariant value(const QString& sql, const Params& params = {}) const;
    // The same as T: std::nullopt for no row and for null alike.
    template <typename T>
    std::optional<T> scalar(const QString& sql, const Params& params = {}) const
    {
        const QVariant v = value(sql, params);
        if (v.isNull())
            return std::nullopt;
        return valueAs<T>(v);
    }

    Connection& connection() const { return *m_connection; }
    Transaction& transaction() const { return *m_transaction; }

private:
    Connection* m_connection;
    Transaction* m_transaction;
};

inline void execute(Connection& connection, Transaction& transaction, const QString& sql,
                    const Params& params = {})
{
    Query(connection, transaction).execute(sql, params);
}

inline Rows rows(Connection& connection, Transaction& transaction, const QString& sql,
                 const Params& params = {})
{
    return Query(connection, transaction).rows(sql, params);
}

template <typename T>
std::optional<T> scalar(Connection& connection, Transaction& transaction, const QString& sql,
                        const Params& params = {})
{
    return Query(connection, transaction).scalar<T>(sql, params);
}

namespace detail {
[[noreturn]] void throwNotConvertible(const QVariant& value, const char* typeName);
std::optional<qint64> integerOf(const QVariant& value);
std::optional<Decimal> decimalOf(const QVariant& value);
std::optional<QByteArray> blobBytesOf(const QVariant& value);
} // namespace detail

template <typename T> T valueAs(const QVariant& value)
{
    if constexpr (std::same_as<T, QVariant>) {
        return value;
    } else if constexpr (std::same_as<T, bool>) {
        if (value.typeId() == QMetaType::Bool)
            return value.toBool();
        if (const auto n = detail::integerOf(value))
            return *n != 0;
        detail::throwNotConvertible(value, "bool");
    } else if constexpr (std::integral<T>) {
        if (const auto n = detail::integerOf(value))
            if (*n >= std::numeric_limits<T>::min() && *n <= std::numeric_limits<T>::max())
                return T(*n);
        detail::throwNotConvertible(value, "integer");
    } else if constexpr (std::same_as<T, Decimal>) {
        if (const auto d = detail::decimalOf(value))
            return *d;
        detail::throwNotConvertible(value, "Decimal");
    } else if constexpr (std::same_as<T, double>) {
        if (const auto d = detail::decimalOf(value))
            return d->toDouble();
        if (value.typeId() == QMetaType::Double)
            return value.toDouble();
        detail::throwNotConvertible(value, "double");
    } else if constexpr (std::same_as<T, QByteArray>) {
        if (const auto bytes = detail::blobBytesOf(value))
            return *bytes;
        return value.toByteArray();
    } else if constexpr (std::same_as<T, QString>) {
        if (const auto bytes = detail::blobBytesOf(value))
            return QString::fromUtf8(*bytes);
        if (value.userType() == qMetaTypeId<Decimal>())
            return value.value<Decimal>().toString();
        return value.toString();
    } else {
        if (value.metaType() == QMetaType::fromType<T>())
            return value.value<T>();
        detail::throwNotConvertible(value, QMetaType::fromType<T>().name());
    }
}

} // namespace kestrin::db
