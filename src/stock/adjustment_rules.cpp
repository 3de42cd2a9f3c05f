/*
 * Checks and prepares inventory adjustment records held in a Dataset, and handles the list's
 * row-count choice and item lookups. The checks stop at the first missing field, and the row-count
 * helpers turn a chosen count into a limited list statement.
 */
#include "adjustment_rules.h"

#include "dataset/dataset.h"
#include "dataset_widgets/field_binding.h"
#include "shell/text_helpers.h"

#include <stdexcept>

namespace kestrin {

namespace {

bool blank(const Dataset& adjustment, const QString& field)
{
    // Blank after trimming codes 0 to 32, so a quantity of "  " counts as missing.
    return trimControl(adjustment.field(field).asString()).isEmpty();
}

} // namespace

AdjustmentCheck checkAdjustment(const Dataset& adjustment)
{
    // The item is tested for a null key, not for text.
    if (adjustment.field(QStringLiteral("INVENTORY_ID")).value().isNull())
        return {AdjustmentField::Item, QStringLiteral("Please insert an item")};
    if (blank(adjustment, QStringLiteral("QUANTITY")))
        return {AdjustmentField::Quantity, QStringLiteral("Please insert a quantity")};
    if (blank(adjustment, QStringLiteral("DESCRIPTION")))
        return {AdjustmentField::Description, QStringLiteral("Please insert a description")};
    return {};
}

void normaliseAdjustment(Dataset& adjustment)
{
    Field& description = adjustment.field(QStringLiteral("DESCRIPTION"));
    const QString trimmed = trimControl(description.asString());
    // The field is written only when trimming changed it, so an already trimmed description is
    // left untouched.
    if (trimmed != description.asString())
        description.setValue(trimmed);
}

void startAdjustment(Dataset& adjustment, const QString& userName)
{
    adjustment.field(QStringLiteral("USER_NAME")).setValue(userName);
}

void markAdjustmentDelivered(Dataset& adjustment)
{
    Field& delivered = adjustment.field(QStringLiteral("DELIVERED"));
    if (delivered.asString() != yesText)
        delivered.setValue(yesText);
}

bool rowCountNeedsQuestion(int rowCount)
{
    // Strictly greater: 1000 is read without asking, while 2000 asks.
    return rowCount > rowsWithoutQuestion;
}

int parseRowCount(const QString& text)
{
    bool ok = false;
    // Surrounding spaces are allowed, so " 100 " gives 100; "0", "-5" and "abc" throw, with the
    // text quoted as it was given.
    const int count = text.trimmed().toInt(&ok);
    if (!ok || count <= 0)
        throw std::invalid_argument(
            QStringLiteral("'%1' is not a valid integer value").arg(text).toStdString());
    return count;
}

QStringList limitedListLines(QStringList lines, int rowCount)
{
    // A count of 100 gives " SELECT FIRST 100"; an empty statement becomes that one line.
    const QString first = QStringLiteral(" SELECT FIRST %1").arg(rowCount);
    if (lines.isEmpty())
        lines << first;
    else
        lines[0] = first;
    return lines;
}

QString itemDescription(const Dataset& items, const QVariant& inventoryId)
{
    const Field* key = items.findField(QStringLiteral("INVENTORY_ID"));
    const Field* description = items.findField(QStringLiteral("DESCRIPTION"));
    if (inventoryId.isNull() || !key || !description || !items.isActive())
        return {};
    const qlonglong wanted = inventoryId.toLongLong();
    // A scan by row index compares the keys as 64-bit integers and returns the first match.
    for (int row = 0; row < items.recordCount(); ++row)
        if (items.rowValue(row, key->index()).toLongLong() == wanted)
            return items.rowValue(row, description->index()).toString();
    return {};
}

} // namespace kestrin
