#pragma once

// Small helpers for the data module tests: rows written and read with plain SQL in the
// data module's own transaction, and value comparison across the types rows come in.

#include "common/decimal.h"
#include "data/data_access.h"
#include "database/blob_value.h"
#include "dataset/field.h"
#include "support/sql.h"
#include "support/test_database.h"

#include <QStringList>
#include <QVariantMap>

#include <memory>

namespace kestrin::test {

inline QVariant money(const char* text)
{
    return QVariant::fromValue(Decimal::fromString(QString::fromLatin1(text)));
}

// Inserts a row with a key drawn from the table's generator; returns the key.
inline int insertRow(DataAccess& data, const QString& table, const QString& key,
                     const QString& generator, const QVariantMap& values = {})
{
    const int id = int(data.generatorValue(generator));
    QStringList columns{key};
    QStringList params{u':' + key};
    for (auto it = values.begin(); it != values.end(); ++it) {
        columns << it.key();
        params << u':' + it.key();
    }
    QVariantMap all = values;
    all.insert(key, id);
    test::sql(data).execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                .arg(table, columns.join(u", "), params.join(u", ")),
                            all);
    return id;
}

// The stored row as column -> value; empty when there is no such row.
inline QVariantMap readRow(DataAccess& data, const QString& table, const QString& key,
                           const QVariant& id)
{
    const std::optional<db::Row> found = sql(data).row(
        QStringLiteral("SELECT * FROM %1 WHERE %2 = :ID").arg(table, key), {{"ID", id}});
    QVariantMap row;
    if (found)
        for (int c = 0; c < found->size(); ++c)
            row.insert(found->columns().at(c), found->value(c));
    return row;
}

inline QByteArray bytesOf(const QVariant& value)
{
    if (value.userType() == qMetaTypeId<db::BlobValue>())
        return value.value<db::BlobValue>().load();
    if (value.typeId() == QMetaType::QByteArray)
        return value.toByteArray();
    return value.toString().toUtf8();
}

// Equal as stored values: BLOBs by their bytes, numbers by value, the rest by text.
inline bool sameValue(const QVariant& actual, const QVariant& expected)
{
    if (actual.isNull() || expected.isNull())
        return actual.isNull() == expected.isNull();
    if (actual.userType() == qMetaTypeId<db::BlobValue>() ||
        expected.userType() == qMetaTypeId<db::BlobValue>())
        return bytesOf(actual) == bytesOf(expected);
    if (actual.userType() == qMetaTypeId<Decimal>() ||
        expected.userType() == qMetaTypeId<Decimal>())
        return Decimal::fromString(variantToText(actual)) ==
               Decimal::fromString(variantToText(expected));
    return variantToText(actual) == variantToText(expected);
}

inline QString shown(const QVariant& value)
{
    return value.isNull() ? QStringLiteral("<null>") : variantToText(value);
}

// Opens the dataset after its masters, as the windows do.
inline void openWithMasters(Dataset* dataset)
{
    if (dataset->master())
        openWithMasters(dataset->master());
    dataset->open();
}

// A fresh database file with a connected data module on it.
struct Workspace {
    std::unique_ptr<TestDatabase> file = std::make_unique<TestDatabase>();
    std::unique_ptr<DataAccess> data = std::make_unique<DataAccess>();

    Workspace() { data->connectTo(file->params()); }
    // A second workstation on the same file.
    std::unique_ptr<DataAccess> otherWorkstation() const
    {
        auto other = std::make_unique<DataAccess>();
        other->connectTo(file->params());
        return other;
    }
};

} // namespace kestrin::test
