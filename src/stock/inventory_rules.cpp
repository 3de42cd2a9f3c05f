/*
 * Holds the stock item rules: which fields are required, how text fields are tidied, what message
 * refuses a delete, and how the movement query is narrowed to one item. checkInventoryItem reports
 * the first blank required field. normaliseInventoryItem trims two text fields in place.
 * inventoryReferenceMessage reads the item's earliest movement from the database and names the
 * document it belongs to. itemMovementsSql adds an item filter to a copy of the movement query's
 * lines.
 */
#include "inventory_rules.h"

#include "data/data_access.h"
#include "data/data_query.h"
#include "dataset/dataset.h"
#include "shell/text_helpers.h"

namespace kestrin {

namespace {

bool blank(const Dataset& item, const QString& field)
{
    // A value that trimControl reduces to nothing counts as blank, not only a value that is
    // already empty.
    return trimControl(item.field(field).asString()).isEmpty();
}

} // namespace

RecordCheck checkInventoryItem(const Dataset& item)
{
    // The checks run in a fixed order and stop at the first blank field, so an item missing both
    // its stock code and its prices reports only the stock code. The final empty RecordCheck has
    // field None, which means the item passed.
    if (blank(item, QStringLiteral("STOCK_CODE")))
        return {InventoryField::StockCode, QStringLiteral("Please insert a stock code")};
    if (blank(item, QStringLiteral("DESCRIPTION")))
        return {InventoryField::Description, QStringLiteral("Please insert a description")};
    if (blank(item, QStringLiteral("COST_PRICE")))
        return {InventoryField::CostPrice, QStringLiteral("Please insert a cost price")};
    if (blank(item, QStringLiteral("SELLING_PRICE")))
        return {InventoryField::SellingPrice, QStringLiteral("Please insert a selling price")};
    return {};
}

void normaliseInventoryItem(Dataset& item)
{
    for (const QString name : {QStringLiteral("STOCK_CODE"), QStringLiteral("DESCRIPTION")}) {
        Field& field = item.field(name);
        const QString trimmed = trimControl(field.asString());
        // The field is written back only when trimming changed it, so an unchanged value is never
        // set again.
        if (trimmed != field.asString())
            field.setValue(trimmed);
    }
}

QString inventoryReferenceMessage(DataAccess& data, const QVariant& inventoryId)
{
    // The oldest movement is the one named, so the message does not depend on the
    // server's row order.
    const std::optional<db::Row> oldest =
        queryIn(data).row(QStringLiteral("SELECT JOB_CARD_ID, PURCHASE_ID, INV_TRANS_ID "
                                         "FROM TBL_INV_TRANS "
                                         "WHERE INVENTORY_ID = :INVENTORY_ID "
                                         "ORDER BY INV_TRANS_ID"),
                          {{QStringLiteral("INVENTORY_ID"), inventoryId}});
    // With no movement row the result is empty, which tells the caller that nothing references the
    // item.
    if (!oldest)
        return {};
    // Values are read by position in the SELECT list: 0 is the job card, 1 the purchase and 2 the
    // movement's own key.
    const QVariant jobCard = oldest->value(0);
    const QVariant purchase = oldest->value(1);
    const QVariant movement = oldest->value(2);
    // A job card wins over a purchase when a row carries both.
    if (!jobCard.isNull())
        return QStringLiteral("This inventory item is part of job card no. ") + jobCard.toString() +
               QStringLiteral(", please delete the job card first");
    if (!purchase.isNull())
        return QStringLiteral("This inventory item is part of purchase no. ") +
               purchase.toString() + QStringLiteral(", please delete the purchase first");
    // Neither: an adjustment, which the adjustment list shows by its movement number.
    return QStringLiteral("This inventory item is part of adjustment no. ") + movement.toString() +
           QStringLiteral(", please delete the adjustment first");
}

QStringList itemMovementsSql(const QStringList& movementsSql)
{
    const QString byItem = QStringLiteral("TBL_INV_TRANS.INVENTORY_ID = :INVENTORY_ID");
    QStringList lines = movementsSql;
    for (QString& line : lines)
        if (line.trimmed().startsWith(QLatin1String("WHERE "), Qt::CaseInsensitive)) {
            line += QStringLiteral(" AND ") + byItem;
            return lines;
        }
    // indexOf matches only a line that is exactly "ORDER BY". When there is no such line, the new
    // WHERE line is appended at the end.
    qsizetype orderBy = lines.indexOf(QStringLiteral("ORDER BY"));
    if (orderBy < 0)
        orderBy = lines.size();
    lines.insert(orderBy, QStringLiteral("WHERE ") + byItem);
    return lines;
}

} // namespace kestrin
