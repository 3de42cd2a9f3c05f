/*
 * Runs single statements on db_Kestrin within tr_Default, binding each named parameter from the
 * SqlParams list. firstValue fetches only one row and reads its column 0; executeSql expects no
 * rows back.
 */
#include "job_queries.h"

#include "data/data_access.h"
#include "database/statement.h"

namespace kestrin {

namespace {

void bind(db::Statement& statement, SqlParams params)
{
    for (const auto& [name, value] : params)
        statement.setParam(QString::fromLatin1(name), value);
}

} // namespace

QVariant firstValue(DataAccess& data, const QString& sql, SqlParams params)
{
    db::Statement statement(data.db_Kestrin, data.tr_Default, sql);
    bind(statement, params);
    statement.open();
    return statement.fetch() ? statement.value(0) : QVariant();
}

void executeSql(DataAccess& data, const QString& sql, SqlParams params)
{
    db::Statement statement(data.db_Kestrin, data.tr_Default, sql);
    bind(statement, params);
    statement.execute();
}

} // namespace kestrin
