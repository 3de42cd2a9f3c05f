#pragma once

// Plain SQL for tests through the program's own query helper, in the data module's
// connection and transaction, so tests see what the windows see. Nothing is committed
// here: the test commits when its case needs the rows to outlive a rollback.

#include "data/data_query.h"
#include "database/query.h"

namespace kestrin::test {

inline db::Query sql(DataAccess& data)
{
    return queryIn(data);
}

} // namespace kestrin::test
