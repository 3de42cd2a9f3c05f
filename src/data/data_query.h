#pragma once

#include "data/data_access.h"
#include "database/query.h"

namespace kestrin {

// Plain statements in the workstation's connection and transaction.
inline db::Query queryIn(DataAccess& data)
{
    return db::Query(data.db_Kestrin, data.tr_Default);
}

} // namespace kestrin
