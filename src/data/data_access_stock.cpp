// Stock: items, locations, stock movements (adjustments, purchase lines and the job
// card's lines are all movements), purchases and returns.
#include "data_access.h"
#include "data_writes.h"
#include "stock_refresh.h"

#include "jobs/rules/job_pricing.h"

namespace kestrin {

using namespace Qt::StringLiterals;

namespace {

// The movement procedures' parameters, in order.
const char* const movementColumns =
    "INVENTORY_ID IN_OUT DESCRIPTION QUANTITY LOCATION_ID COST_PRICE PURCHASE_ID JOB_CARD_ID "
    "DATE_TIME USER_NAME SELLING_PRICE ITEM_DISCOUNT DELIVERED";
const char* const inventoryColumns =
    "STOCK_CODE DESCRIPTION COST_PRICE SELLING_PRICE QUANTITY_ON_HAND INVENTORY_TYPE";
const char* const purchaseColumns = "PURCHASE_DATE COST_PRICE_EXCL COST_PRICE_INCL NOTES "
                                    "SUPPLIER_INVOICE_NO JOB_CARD_ID DELIVERED SUPPLIER_ID";

// Stock on hand: delivered movements at locations that still exist, In minus Out.
const QString quantityOnHand = uR"(COALESCE((SELECT SUM(CASE M.IN_OUT
    WHEN 'In' THEN M.QUANTITY WHEN 'Out' THEN -M.QUANTITY ELSE 0 END)
  FROM TBL_INV_TRANS M
  INNER JOIN TBL_LOCATION L ON (M.LOCATION_ID = L.LOCATION_ID)
  WHERE M.INVENTORY_ID = TBL_INVENTORY.INVENTORY_ID AND M.DELIVERED = 'Yes'), 0) AS QOH)"_s;

// The cost of the newest movement, delivered or not; empty for an item never moved.
const QString lastCostPrice = uR"((SELECT FIRST 1 COALESCE(M.COST_PRICE, 0)
  FROM TBL_INV_TRANS M
  WHERE M.INVENTORY_ID = TBL_INVENTORY.INVENTORY_ID
  ORDER BY M.INV_TRANS_ID DESC) AS LAST_COST_PRICE)"_s;

const QString purchaseTotal =
    uR"(CAST((SELECT SUM((M.COST_PRICE - M.COST_PRICE * COALESCE(M.ITEM_DISCOUNT, 0) / 100) * M.QUANTITY)
  FROM TBL_INV_TRANS M
  WHERE M.PURCHASE_ID = TBL_PURCHASES.PURCHASE_ID) AS NUMERIC(18, 2)) AS COST_PRICE_EXCL)"_s;

// The tax on that total at the firm's rate, so the list can be searched by it too.
const QString purchaseTax =
    uR"(CAST((SELECT SUM((M.COST_PRICE - M.COST_PRICE * COALESCE(M.ITEM_DISCOUNT, 0) / 100) * M.QUANTITY)
  FROM TBL_INV_TRANS M
  WHERE M.PURCHASE_ID = TBL_PURCHASES.PURCHASE_ID)
  * (SELECT FIRST 1 S.TAX_PERCENTAGE FROM TBL_SETTINGS S) / 100 AS NUMERIC(18, 2)) AS TAX)"_s;

const QString purchaseDelivered = uR"(CASE WHEN EXISTS (SELECT 1 FROM TBL_INV_TRANS M
    WHERE M.PURCHASE_ID = TBL_PURCHASES.PURCHASE_ID
    AND (M.DELIVERED = 'No' OR M.DELIVERED IS NULL))
  THEN 'No' ELSE 'Yes' END AS REAL_DELIVERED)"_s;

// Reads an open list again at the same row, unless a record that follows it is being
// edited.
void rereadUnlessEdited(const DataAccess& data, Dataset* list)
{
    if (!list->isActive() || list->isEditing())
        return;
    for (const Dataset* dataset : data.datasets())
        if (dataset->master() == list && dataset->isEditing())
            return;
    list->refresh();
}

} // namespace

void refreshStockOnHandLists(DataAccess& data)
{
    for (Dataset* list : {data.qry_Inv_Adj, data.qry_Inv_Trans, data.qry_Inventory})
        rereadUnlessEdited(data, list);
}

void DataAccess::setUpStock()
{
    // Items
    QStringList itemColumns = names("INVENTORY_ID") + names(inventoryColumns) + names("IMAGE");
    itemColumns.removeAll(u"QUANTITY_ON_HAND"_s); // passed to the procedures, never stored
    const QStringList item =
        selectFrom(itemColumns + QStringList{quantityOnHand}, {u"TBL_INVENTORY"_s});
    dt_Inventory->setSql(item + QStringList{u"WHERE INVENTORY_ID = :INVENTORY_ID"_s});
    dt_Inventory->setMaster(qry_Inventory);
    setWrites(dt_Inventory, {.insertProcedure = u"ADD_INVENTORY"_s,
                             .modifyProcedure = u"UPDATE_INVENTORY"_s,
                             .params = names(inventoryColumns),
                             .table = u"TBL_INVENTORY"_s,
                             .key = u"INVENTORY_ID"_s,
                             .refreshFrom = item});
    dt_Inventory->setRefreshAfterPost(true);
    // Stock on hand sums every movement: read the items when a window first needs them.
    qry_Inventory->setFetchOnFirstUse(true);
    qry_Inventory->setSql(
        selectFrom(itemColumns + QStringList{quantityOnHand, lastCostPrice}, {u"TBL_INVENTORY"_s}) +
        QStringList{u"ORDER BY"_s, u"  STOCK_CODE"_s});

    // Locations, and the per-location table older tools still keep
    const QStringList locations =
        selectFrom(names("LOCATION_ID EMPLOYEE_ID LOCATION DEFAULT_LOCATION"), {u"TBL_LOCATION"_s});
    dt_Location->setSql(locations);
    setWrites(dt_Location,
              tableWrites<Writes>(u"TBL_LOCATION"_s, u"LOCATION_ID"_s,
                                  names("EMPLOYEE_ID LOCATION DEFAULT_LOCATION"), locations));
    dt_Location->setRefreshAfterPost(true);
    for (DatasetEvent event : {DatasetEvent::AfterPost, DatasetEvent::AfterDelete})
        dt_Location->addHook(event, [this](Dataset&) { refreshStockOnHandLists(*this); });
    // The item's movements name the supplier of their purchase.
    for (DatasetEvent event : {DatasetEvent::AfterPost, DatasetEvent::AfterDelete})
        dt_Supplier->addHook(event, [this](Dataset&) {
            for (Dataset* list : {qry_Inv_Trans, qry_Inventory})
                rereadUnlessEdited(*this, list);
        });

    const QStringList locInv = selectFrom(
        names("LOC_INV_ID LOCATION_ID INVENTORY_ID QUANTITY_ON_HAND"), {u"TBL_LOC_INV"_s});
    dt_Loc_Inv->setSql(locInv);
    setWrites(dt_Loc_Inv,
              tableWrites<Writes>(u"TBL_LOC_INV"_s, u"LOC_INV_ID"_s,
                                  names("LOCATION_ID INVENTORY_ID QUANTITY_ON_HAND"), locInv));
    dt_Loc_Inv->setRefreshAfterPost(true);

    // Movements. All of them write through the same two procedures.
    const auto movementWrites = [](const QStringList& refreshFrom, const QString& refreshKey) {
        Writes writes = tableWrites<Writes>(u"TBL_INV_TRANS"_s, u"INV_TRANS_ID"_s,
                                            names(movementColumns), refreshFrom);
        writes.refreshKey = refreshKey;
        return writes;
    };
    const QStringList movementTable =
        qualified(u"TBL_INV_TRANS"_s, names("INV_TRANS_ID") + names(movementColumns));

    // The table's original eleven columns; the three added later are not carried.
    const QStringList allMovements =
        selectFrom(names("INV_TRANS_ID") + names(movementColumns).first(10), {u"TBL_INV_TRANS"_s});
    dt_Inv_Trans->setSql(allMovements);
    setWrites(dt_Inv_Trans, movementWrites(allMovements, {}));
    dt_Inv_Trans->setRefreshAfterPost(true);
    // Every movement the firm ever made: read when a window first asks, not at login.
    // The item list stays read at login: windows count on its stock on hand being as it
    // stood then until a stock change reads it again.
    dt_Inv_Trans->setFetchOnFirstUse(true);
    qry_Inv_Trans->setFetchOnFirstUse(true);

    qry_Inv_Trans->setSql(
        selectFrom(
            movementTable +
                QStringList{u"TBL_LOCATION.LOCATION"_s, u"TBL_SUPPLIER.COMPANY AS SUPPLIER"_s,
                            u"CASE TBL_INV_TRANS.IN_OUT WHEN 'In' THEN TBL_INV_TRANS.QUANTITY"
                            u" WHEN 'Out' THEN -TBL_INV_TRANS.QUANTITY ELSE 0 END"
                            u" AS REAL_QUANTITY"_s},
            {u"TBL_INV_TRANS"_s,
             u"LEFT OUTER JOIN TBL_LOCATION ON (TBL_INV_TRANS.LOCATION_ID = "
             u"TBL_LOCATION.LOCATION_ID)"_s,
             u"LEFT OUTER JOIN TBL_PURCHASES ON (TBL_INV_TRANS.PURCHASE_ID = "
             u"TBL_PURCHASES.PURCHASE_ID)"_s,
             u"LEFT OUTER JOIN TBL_SUPPLIER ON (TBL_PURCHASES.SUPPLIER_ID = "
             u"TBL_SUPPLIER.SUPPLIER_ID)"_s}) +
        QStringList{u"WHERE TBL_INV_TRANS.DELIVERED = 'Yes'"_s, u"ORDER BY"_s,
                    u"  TBL_INV_TRANS.INVENTORY_ID"_s});

    // Adjustments: any movement that is neither a purchase line nor a job line, including
    // one saved without a description. The window rewrites this text line by line (row
    // limit in the first line, its filter after the WHERE line), so the WHERE stays one
    // line without brackets.
    qry_Inv_Adj->setSql(
        selectFrom(movementTable + QStringList{u"TBL_LOCATION.LOCATION"_s},
                   {u"TBL_INV_TRANS"_s, u"INNER JOIN TBL_LOCATION ON (TBL_INV_TRANS.LOCATION_ID = "
                                        u"TBL_LOCATION.LOCATION_ID)"_s}) +
        QStringList{u"WHERE TBL_INV_TRANS.DESCRIPTION IS DISTINCT FROM 'Purchase' "
                    u"AND TBL_INV_TRANS.DESCRIPTION IS DISTINCT FROM 'Sale'"_s,
                    u"ORDER BY"_s, u"  TBL_INV_TRANS.INV_TRANS_ID DESC"_s});
    const QStringList movement = selectFrom(movementTable, {u"TBL_INV_TRANS"_s});
    dt_Inv_Adj->setSql(movement + QStringList{u"WHERE INV_TRANS_ID = :INV_TRANS_ID"_s});
    dt_Inv_Adj->setMaster(qry_Inv_Adj);
    setWrites(dt_Inv_Adj, movementWrites(movement, {}));
    dt_Inv_Adj->setRefreshAfterPost(true);

    // The job card's lines
    const QStringList jobLines = selectFrom(
        movementTable + QStringList{u"TBL_INVENTORY.STOCK_CODE"_s,
                                    u"TBL_INVENTORY.DESCRIPTION AS ITEM_DESCRIPTION"_s},
        {u"TBL_INV_TRANS"_s, u"INNER JOIN TBL_INVENTORY ON (TBL_INV_TRANS.INVENTORY_ID = "
                             u"TBL_INVENTORY.INVENTORY_ID)"_s});
    dt_Job_Card_Inventory->setSql(jobLines +
                                  QStringList{u"WHERE TBL_INV_TRANS.JOB_CARD_ID = :JOB_CARD_ID"_s});
    dt_Job_Card_Inventory->setMaster(dt_Job_Card);
    setWrites(dt_Job_Card_Inventory, movementWrites(jobLines, u"TBL_INV_TRANS.INV_TRANS_ID"_s));
    dt_Job_Card_Inventory->setRefreshAfterPost(true);
    // Shown beside each line; the job's total adds up the same term.
    dt_Job_Card_Inventory->addCalculatedField(u"Line_Total"_s, db::ColumnType::Numeric, 2)
        .setLabel(u"Line Total"_s);
    dt_Job_Card_Inventory->addHook(DatasetEvent::CalcFields, [](Dataset& line) {
        QVariant total;
        try {
            const auto price = decimalOf(line.field(u"SELLING_PRICE"_s).value());
            const auto discount = decimalOf(line.field(u"ITEM_DISCOUNT"_s).value());
            const auto quantity = decimalOf(line.field(u"QUANTITY"_s).value());
            if (price && quantity)
                total = QVariant::fromValue(
                    lineTotal(*price, discount.value_or(Decimal()), *quantity));
        } catch (const std::invalid_argument&) {
            // A half-typed number shows no total until it reads as one.
        }
        line.field(u"Line_Total"_s).setValue(total);
    });

    // A purchase's lines. One whose item is gone still shows: it counts in the total.
    const QStringList purchaseLines = selectFrom(
        movementTable + QStringList{u"TBL_INVENTORY.DESCRIPTION AS ITEM_DESCRIPTION"_s,
                                    u"TBL_INVENTORY.STOCK_CODE"_s,
                                    u"TBL_INVENTORY.COST_PRICE AS OLD_COST_PRICE"_s},
        {u"TBL_INV_TRANS"_s, u"LEFT OUTER JOIN TBL_INVENTORY ON (TBL_INV_TRANS.INVENTORY_ID = "
                             u"TBL_INVENTORY.INVENTORY_ID)"_s});
    dt_Purchase_Inventory->setSql(purchaseLines +
                                  QStringList{u"WHERE TBL_INV_TRANS.PURCHASE_ID = :PURCHASE_ID"_s});
    dt_Purchase_Inventory->setMaster(dt_Purchases);
    setWrites(dt_Purchase_Inventory,
              movementWrites(purchaseLines, u"TBL_INV_TRANS.INV_TRANS_ID"_s));
    dt_Purchase_Inventory->setRefreshAfterPost(true);

    // Purchases. The total excluding tax is summed from the lines in place of the stored
    // column, so the header always shows (and stores) what its lines add up to; a line
    // without a discount counts at full price.
    QStringList headerColumns = names("PURCHASE_ID") + names(purchaseColumns);
    headerColumns.removeAll(u"COST_PRICE_EXCL"_s);
    headerColumns.removeAll(u"SUPPLIER_ID"_s);
    // Named, so a search by the supplier number is not taken for the supplier's own key.
    headerColumns = qualified(u"TBL_PURCHASES"_s, headerColumns) +
                    QStringList{u"TBL_PURCHASES.SUPPLIER_ID AS SUPPLIER_ID"_s, purchaseTotal,
                                purchaseDelivered};
    const QStringList header = selectFrom(headerColumns, {u"TBL_PURCHASES"_s});
    dt_Purchases->setSql(header + QStringList{u"WHERE PURCHASE_ID = :PURCHASE_ID"_s});
    dt_Purchases->setMaster(qry_Purchase);
    setWrites(dt_Purchases, {.insertProcedure = u"TBL_PURCHASES_I"_s,
                             .modifyProcedure = u"TBL_PURCHASES_U"_s,
                             .params = names(purchaseColumns),
                             .insertTakesKey = true,
                             .table = u"TBL_PURCHASES"_s,
                             .key = u"PURCHASE_ID"_s,
                             .refreshFrom = header});
    dt_Purchases->setDeleteSql(procedureCall(u"TBL_PURCHASES_D"_s, {u"OLD_PURCHASE_ID"_s}));
    dt_Purchases->setRefreshAfterPost(true);

    // The purchase list; like the adjustments, the window rewrites it line by line.
    QStringList purchases =
        selectFrom(headerColumns +
                       qualified(u"TBL_SUPPLIER"_s, names("COMPANY TELEPHONE EMAIL ADDRESS SUBURB "
                                                          "CITY FAX POSTAL_CODE PROVINCE VAT_REG")) +
                       QStringList{purchaseTax},
                   {u"TBL_PURCHASES"_s, u"INNER JOIN TBL_SUPPLIER ON (TBL_PURCHASES.SUPPLIER_ID = "
                                        u"TBL_SUPPLIER.SUPPLIER_ID)"_s});
    purchases[0] = u"SELECT FIRST 100"_s;
    qry_Purchase->setSql(purchases +
                         QStringList{u"ORDER BY"_s, u"  TBL_PURCHASES.PURCHASE_ID DESC"_s});

    qry_Purchase_Inventory_List->setSql(selectFrom(
        names("PURCHASE_INVENTORY_ID PURCHASE_ID INVENTORY_ID QUANTITY COST_OLD COST_NEW "
              "DELIVERED DESCRIPTION STOCK_CODE NEW_COST_INCL TOTAL_EXCL TOTAL_INCL"),
        {u"TBL_PURCHASE_INVENTORY"_s}));

    qry_Return->setSql(
        selectFrom(qualified(u"TBL_RETURN"_s,
                             names("RETURN_ID DATE_TIME INVENTORY_ID EMPLOYEE_ID REF QUANTITY")) +
                       qualified(u"TBL_EMPLOYEE"_s, names("NAME SURNAME CELL")) +
                       qualified(u"TBL_INVENTORY"_s,
                                 names("STOCK_CODE DESCRIPTION COST_PRICE SELLING_PRICE")),
                   {u"TBL_RETURN"_s,
                    u"LEFT OUTER JOIN TBL_EMPLOYEE ON (TBL_RETURN.EMPLOYEE_ID = "
                    u"TBL_EMPLOYEE.EMPLOYEE_ID)"_s,
                    u"LEFT OUTER JOIN TBL_INVENTORY ON (TBL_RETURN.INVENTORY_ID = "
                    u"TBL_INVENTORY.INVENTORY_ID)"_s}) +
        QStringList{u"ORDER BY"_s, u"  TBL_RETURN.RETURN_ID DESC"_s});
}

} // namespace kestrin
