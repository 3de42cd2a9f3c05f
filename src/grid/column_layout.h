#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QHeaderView;
class QSettings;

namespace kestrin {

// One column of a list's layout as kept per user.
struct ColumnSetting {
    QString field;
    int width = 0;               // 0: none stored
    std::optional<bool> visible; // none stored: left as it is
};

// The columns in the order shown, hidden ones where they stand.
using ColumnLayout = QList<ColumnSetting>;

// Columns/<list name>/<list name>: the group a list's layout lives in.
QString columnLayoutGroup(const QString& listName);

// The array "Column" (Field, Width, Visible) in the settings' current group.
void writeColumnLayout(QSettings& settings, const ColumnLayout& layout);
ColumnLayout readColumnLayout(QSettings& settings);

// The field names (one per logical section) in the header's visual order.
QStringList fieldsInViewOrder(const QHeaderView& header, const QStringList& fieldNames);

// A grid's column layout through its public column functions (columnWidth,
// isColumnVisible), for the fields given in the order shown.
template <typename Grid>
ColumnLayout columnLayoutOf(const Grid& grid, const QStringList& fieldsInViewOrder)
{
    ColumnLayout layout;
    for (const QString& field : fieldsInViewOrder)
        layout.append({field, grid.columnWidth(field), grid.isColumnVisible(field)});
    return layout;
}

// Puts a stored layout back through the grid's moveColumn, setColumnVisible and
// setColumnWidth. Fields the grid no longer has are skipped; columns the layout
// does not name stay after the stored ones.
template <typename Grid>
void applyColumnLayout(Grid& grid, const ColumnLayout& layout,
                       const std::function<bool(const QString&)>& hasField)
{
    int visual = 0;
    for (const ColumnSetting& column : layout) {
        if (!hasField(column.field))
            continue;
        grid.moveColumn(column.field, visual++);
        if (column.visible)
            grid.setColumnVisible(column.field, *column.visible);
        if (column.width > 0)
            grid.setColumnWidth(column.field, column.width);
    }
}

} // namespace kestrin
