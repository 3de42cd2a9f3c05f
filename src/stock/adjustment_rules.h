#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace kestrin {

class Dataset;

// The edit fields of an adjustment that a check can send the user back to.
enum class AdjustmentField { None, Item, Quantity, Description };

struct AdjustmentCheck {
    AdjustmentField field = AdjustmentField::None;
    QString warning;
    bool passed() const { return field == AdjustmentField::None; }
};

// The item, the quantity, then the description, in that order. An empty description
// would hide the row from this list while it still moved stock, so it is required too.
AdjustmentCheck checkAdjustment(const Dataset& adjustment);
// The description trimmed, so " Stock Take" is listed and searched as "Stock Take".
void normaliseAdjustment(Dataset& adjustment);

// A new adjustment is recorded by the logged-in user; every post marks it delivered,
// since an adjustment is stock that has physically moved.
void startAdjustment(Dataset& adjustment, const QString& userName);
void markAdjustmentDelivered(Dataset& adjustment);

// The "Show" drop-down's row counts, the one shown first, and the most that is read
// without asking.
inline const QList<int> adjustmentRowCounts{10, 100, 1000, 2000, 3000, 5000, 10000, 100000};
constexpr int initialAdjustmentRowCount = 100;
constexpr int rowsWithoutQuestion = 1000;
bool rowCountNeedsQuestion(int rowCount);
// The chosen text as a row count; throws std::invalid_argument with a message for a
// text that is not a positive whole number.
int parseRowCount(const QString& text);
// The list statement with its first line replaced by " SELECT FIRST n".
QStringList limitedListLines(QStringList lines, int rowCount);

// The description of the item with this key in an item list, read by row so the list's
// current row stays put; empty when the list does not hold it.
QString itemDescription(const Dataset& items, const QVariant& inventoryId);

inline const QString manyRecordsQuestion = QStringLiteral(
    "Displaying many records can take time depending on the speed of your system. Continue?");
inline const QString adjustmentCreated = QStringLiteral("created inventory adjustment");
inline const QString adjustmentEdited = QStringLiteral("edited inventory adjustment");
inline const QString adjustmentDeleted = QStringLiteral("deleted inventory adjustment");

} // namespace kestrin
