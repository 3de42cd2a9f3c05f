#pragma once

// Shorthands for the data module's write descriptions (DataAccess::Writes), used while it
// sets up its datasets.

#include <QString>
#include <QStringList>

namespace kestrin {

template <typename Writes>
Writes procedureWrites(const QString& insertProcedure, const QString& modifyProcedure,
                       const QString& table, const QString& key, const QStringList& params,
                       const QStringList& refreshFrom)
{
    return {.insertProcedure = insertProcedure,
            .modifyProcedure = modifyProcedure,
            .params = params,
            .table = table,
            .key = key,
            .refreshFrom = refreshFrom};
}

// Through the procedures named after the table, <TABLE>_I and <TABLE>_U.
template <typename Writes>
Writes tableWrites(const QString& table, const QString& key, const QStringList& params,
                   const QStringList& refreshFrom)
{
    return procedureWrites<Writes>(table + QStringLiteral("_I"), table + QStringLiteral("_U"),
                                   table, key, params, refreshFrom);
}

// For a record read joined with other tables whose insert procedure takes the key first.
template <typename Writes> Writes keyFirstJoined(Writes writes)
{
    writes.insertTakesKey = true;
    writes.refreshKey = writes.table + u'.' + writes.key;
    return writes;
}

} // namespace kestrin
