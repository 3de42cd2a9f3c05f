// The column part of a list's layout, the same for every grid so that a layout
// stored by one build reads back in the next.
#include "column_layout.h"

#include <QHeaderView>
#include <QSettings>

namespace kestrin {

namespace {

const QString columnArray = QStringLiteral("Column");
const QString fieldKey = QStringLiteral("Field");
const QString widthKey = QStringLiteral("Width");
const QString visibleKey = QStringLiteral("Visible");

} // namespace

QString columnLayoutGroup(const QString& listName)
{
    // Both %1 take the list name, so "Orders" gives "Columns/Orders/Orders".
    return QStringLiteral("Columns/%1/%1").arg(listName);
}

void writeColumnLayout(QSettings& settings, const ColumnLayout& layout)
{
    settings.beginWriteArray(columnArray, int(layout.size()));
    for (int i = 0; i < layout.size(); ++i) {
        const ColumnSetting& column = layout[i];
        settings.setArrayIndex(i);
        settings.setValue(fieldKey, column.field);
        settings.setValue(widthKey, column.width);
        // An unknown visibility is written as true, so it reads back as visible rather than unset.
        settings.setValue(visibleKey, column.visible.value_or(true));
    }
    settings.endArray();
}

ColumnLayout readColumnLayout(QSettings& settings)
{
    ColumnLayout layout;
    // The count is the stored array size, 0 when nothing is stored.
    const int columns = settings.beginReadArray(columnArray);
    for (int i = 0; i < columns; ++i) {
        settings.setArrayIndex(i);
        ColumnSetting column{settings.value(fieldKey).toString()};
        // Missing keys leave width at 0 and visible empty, which applyColumnLayout treats as
        // "leave as it is".
        if (settings.contains(widthKey))
            column.width = settings.value(widthKey).toInt();
        if (settings.contains(visibleKey))
            column.visible = settings.value(visibleKey).toBool();
        layout.append(column);
    }
    settings.endArray();
    return layout;
}

QStringList fieldsInViewOrder(const QHeaderView& header, const QStringList& fieldNames)
{
    QStringList fields;
    for (int visual = 0; visual < header.count(); ++visual)
        fields << fieldNames.value(header.logicalIndex(visual));
    return fields;
}

} // namespace kestrin
