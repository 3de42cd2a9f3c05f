#pragma once

#include <QString>
#include <QStringList>

namespace kestrin {

class DataAccess;
class Dataset;

// The edit fields of an item that a check can send the user back to.
enum class InventoryField { None, StockCode, Description, CostPrice, SellingPrice };

struct RecordCheck {
    InventoryField field = InventoryField::None;
    QString warning;
    bool passed() const { return field == InventoryField::None; }
};

// Stock code, description, cost price and selling price, in that order, each required.
RecordCheck checkInventoryItem(const Dataset& item);
// Stock code and description trimmed; capitals are left as typed (codes are case-coded).
void normaliseInventoryItem(Dataset& item);

// Empty when nothing moved the item; otherwise the information message that names the
// job card, purchase or adjustment of its first movement.
QString inventoryReferenceMessage(DataAccess& data, const QVariant& inventoryId);

// What the window shows when the server refuses to delete an item.
inline const QString inventoryDeleteRefused =
    QStringLiteral("This item has already been used to create invoices. You cannot delete it");

// The item list's movements narrowed to one item (":INVENTORY_ID"), from the shared
// movement list's own lines.
QStringList itemMovementsSql(const QStringList& movementsSql);

} // namespace kestrin
