// The steps that bring an older Kestrin database to the current structure, in order.
// Whoever changes the creation script adds a step here that makes the same change on an
// existing database, leaving alone what is already there, and raises the version the
// creation script writes into TBL_SCHEMA_VERSION.

#include "schema_upgrade.h"

#include "database/transaction.h"

namespace kestrin {

namespace {

void addSchemaVersionTable(db::Connection& connection, db::Transaction& transaction)
{
    if (!tableExists(connection, transaction, QStringLiteral("TBL_SCHEMA_VERSION")))
        connection.executeImmediate(transaction,
                                    QStringLiteral("CREATE TABLE TBL_SCHEMA_VERSION ("
                                                   "SCHEMA_VERSION INTEGER NOT NULL)"));
}

} // namespace

const std::vector<SchemaStep>& schemaSteps()
{
    static const std::vector<SchemaStep> steps{
        {2, QStringLiteral("Record the schema version in TBL_SCHEMA_VERSION"),
         &addSchemaVersionTable},
    };
    return steps;
}

} // namespace kestrin
