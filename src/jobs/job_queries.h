#pragma once

#include <QString>
#include <QVariant>

#include <initializer_list>
#include <utility>

namespace kestrin {

class DataAccess;

// Named parameters of a statement: {"JOB_CARD_ID", id}, ...
using SqlParams = std::initializer_list<std::pair<const char*, QVariant>>;

// The first column of the statement's first row in the shared transaction; null when no
// row comes back.
QVariant firstValue(DataAccess& data, const QString& sql, SqlParams params = {});
// A statement that returns no rows, in the shared transaction.
void executeSql(DataAccess& data, const QString& sql, SqlParams params = {});

} // namespace kestrin
