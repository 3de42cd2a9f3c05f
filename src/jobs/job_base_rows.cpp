/*
 * Seeds the rows a new job depends on: a "Private" insurer, and one employee, one location and one
 * inventory item whenever their tables are empty. Each insert is followed by re-reading the open
 * datasets that show that table, so lists and pick lists offer the new row at once. The insurer is
 * looked up by its COMPANY value before and after its insert, because its key comes from the
 * database's generator rather than a fixed number.
 */
#include "jobs/job_base_rows.h"

#include "data/data_access.h"
#include "data/data_query.h"
#include "data/stock_refresh.h"

#include <initializer_list>

namespace kestrin {

namespace {

QVariant privateInsurerId(DataAccess& data)
{
    const std::optional<db::Row> insurer = queryIn(data).row(
        QStringLiteral(" SELECT * \n FROM TBL_INSURER \n WHERE COMPANY = 'Private'"));
    return insurer ? insurer->value(QStringLiteral("INSURER_ID")) : QVariant();
}

bool tableEmpty(DataAccess& data, const char* table)
{
    // FIRST 1 stops at the first row, so the check costs the same on a large table; no row
    // returned means the table is empty.
    return !queryIn(data).row(QStringLiteral("SELECT FIRST 1 1 FROM %1").arg(QLatin1String(table)));
}

// A list and its record show the new row once read again. A record someone is typing
// into is left alone (closing its list would close it too).
void reopenShown(std::initializer_list<Dataset*> datasets)
{
    // Checked over the whole list before any reopen, so either every open dataset in the list is
    // re-read or none is, and a list is never refreshed without its record.
    for (const Dataset* dataset : datasets)
        if (dataset->isEditing())
            return;
    for (Dataset* dataset : datasets) {
        // Datasets that are not open stay closed; only those already showing data are re-read.
        if (!dataset->isActive())
            continue;
        dataset->close();
        dataset->open();
    }
}

} // namespace

QVariant ensureJobBaseRows(DataAccess& data)
{
    QVariant insurerId = privateInsurerId(data);
    if (insurerId.isNull()) {
        queryIn(data).execute(
            QStringLiteral("INSERT INTO TBL_INSURER (INSURER_ID, NAME, SURNAME, COMPANY) "
                           "VALUES (NEXT VALUE FOR GEN_INSURER_ID, 'Private', 'Private', "
                           "'Private')"));
        // Read back after the insert because the new key was made by the generator on the server.
        insurerId = privateInsurerId(data);
        reopenShown({data.qry_Insurer, data.dt_Insurer});
    }
    if (tableEmpty(data, "TBL_EMPLOYEE")) {
        queryIn(data).execute(
            QStringLiteral("INSERT INTO TBL_EMPLOYEE (EMPLOYEE_ID, NAME, SURNAME) "
                           "VALUES (NEXT VALUE FOR GEN_EMPLOYEE_ID, 'Joe', 'Bloggs')"));
        reopenShown({data.qry_Employee, data.dt_Employee});
    }
    if (tableEmpty(data, "TBL_LOCATION")) {
        queryIn(data).execute(
            QStringLiteral("INSERT INTO TBL_LOCATION (LOCATION_ID, LOCATION, "
                           "DEFAULT_LOCATION) VALUES (NEXT VALUE FOR "
                           "TBL_LOCATION_LOCATION_ID_GEN, 'Primary Storeroom', 'Yes')"));
        reopenShown({data.dt_Location});
        // A new location also changes what the stock-on-hand lists show, so they are refreshed
        // along with dt_Location.
        refreshStockOnHandLists(data);
    }
    if (tableEmpty(data, "TBL_INVENTORY")) {
        // Stock on hand is summed from movements, so the item starts with none.
        queryIn(data).execute(
            QStringLiteral("INSERT INTO TBL_INVENTORY (INVENTORY_ID, STOCK_CODE, "
                           "DESCRIPTION, COST_PRICE, SELLING_PRICE, INVENTORY_TYPE) "
                           "VALUES (NEXT VALUE FOR GEN_INVENTORY_ID, 'SAM01', "
                           "'Sample material item', 100, 200, 'Material')"));
        reopenShown({data.qry_Inventory, data.dt_Inventory});
    }
    return insurerId;
}

} // namespace kestrin
