/*
 * Gives dataset tests a throwaway database with one connection and one transaction. It also builds
 * a city dataset with select, insert, modify, delete and refresh statements, and reads the stored
 * cities back.
 */
#pragma once

// A small fixture over the real schema: the city list and the client/geyser pair,
// set up the way the data module sets up its datasets.

#include "database/connection.h"
#include "database/query.h"
#include "database/transaction.h"
#include "dataset/dataset.h"
#include "support/test_database.h"

#include <memory>

namespace kestrin::test {

struct DatasetFixture {
    TestDatabase database;
    db::Connection connection = db::Connection::attach(database.params());
    db::Transaction transaction{connection};

    // The select is passed as three lines so that a test can insert a WHERE line at index 2, ahead
    // of ORDER BY. Inserts go through ADD_CITY, so CITY_ID is only known after a read. The refresh
    // statement re-reads the posted row, which keeps SHOUTED current. Modify and delete find the
    // row by :OLD_CITY_ID.
    std::unique_ptr<Dataset> cities()
    {
        auto d = std::make_unique<Dataset>("dt_City");
        d->setDatabase(&connection, &transaction);
        d->setSql(
            {"SELECT CITY_ID, CITY, UPPER(CITY) AS SHOUTED", "FROM TBL_CITY", "ORDER BY CITY"});
        d->setInsertSql("EXECUTE PROCEDURE ADD_CITY(:CITY)");
        d->setModifySql("EXECUTE PROCEDURE UPDATE_CITY(:CITY, :OLD_CITY_ID)");
        d->setDeleteSql("DELETE FROM TBL_CITY WHERE CITY_ID = :OLD_CITY_ID");
        d->setRefreshSql("SELECT CITY_ID, CITY, UPPER(CITY) AS SHOUTED FROM TBL_CITY "
                         "WHERE CITY_ID = :OLD_CITY_ID");
        d->setRefreshAfterPost(true);
        d->defineField("CITY").setLabel("City").setRequired(true);
        return d;
    }

    // Uses a separate Query on the same connection and transaction, so it reads what the datasets
    // posted within that transaction.
    QStringList cityNames()
    {
        QStringList names;
        for (const QVariant& city :
             db::Query(connection, transaction).column("SELECT CITY FROM TBL_CITY ORDER BY CITY"))
            names << city.toString();
        return names;
    }
};

inline db::Query sql(DatasetFixture& fx)
{
    return db::Query(fx.connection, fx.transaction);
}

} // namespace kestrin::test
