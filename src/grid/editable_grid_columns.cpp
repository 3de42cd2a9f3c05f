// EditableGrid's columns by field name, and their layout kept per user the way
// DataGrid keeps its own.
#include "editable_grid.h"

#include "column_layout.h"
#include "editable_grid_model.h"
#include "editable_grid_view.h"

#include "dataset/dataset_model.h"

#include <QHeaderView>
#include <QScopedValueRollback>
#include <QSettings>

namespace kestrin {

// Matches names case-insensitively and returns the first match. An unknown name gives -1, which
// every caller below treats as no column.
int EditableGrid::logicalColumn(const QString& fieldName) const
{
    for (int c = 0; c < m_columns.size(); ++c)
        if (m_columns[c].fieldName.compare(fieldName, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

QStringList EditableGrid::viewOrder() const
{
    QStringList fields;
    for (const EditableColumn& column : m_columns)
        fields << column.fieldName;
    return fieldsInViewOrder(*m_view->horizontalHeader(), fields);
}

void EditableGrid::fitColumns()
{
    // The new-row line is left out: its text spans the row.
    QScopedValueRollback guard(m_layingOut, true);
    QHeaderView* header = m_view->horizontalHeader();
    // Counts the source's rows, so the new-row line is not measured.
    const int rows = m_source->rowCount();
    for (int c = 0; c < m_columns.size(); ++c) {
        // Widths the user or a layout set, and hidden columns, are left as they are.
        if (m_sizedColumns.contains(c) || header->isSectionHidden(c))
            continue;
        // Starts from the heading's size hint, so a column is never narrower than its caption;
        // each cell adds one pixel to its hint.
        int width = header->sectionSizeHint(c);
        for (int row = 0; row < rows; ++row)
            width = std::max(width, m_view->sizeHintForIndex(m_rows->index(row, c)).width() + 1);
        // Runs under m_layingOut, so this resize does not mark the column as sized.
        header->resizeSection(c, width);
    }
}

QStringList EditableGrid::columnOrder() const
{
    QStringList shown, hidden;
    for (const QString& field : viewOrder())
        (isColumnVisible(field) ? shown : hidden) << field;
    return shown + hidden;
}

bool EditableGrid::isColumnVisible(const QString& fieldName) const
{
    const int logical = logicalColumn(fieldName);
    return logical >= 0 && !m_view->horizontalHeader()->isSectionHidden(logical);
}

int EditableGrid::columnWidth(const QString& fieldName) const
{
    const int logical = logicalColumn(fieldName);
    if (logical < 0)
        return 0;
    const QHeaderView* header = m_view->horizontalHeader();
    if (header->isSectionHidden(logical))
        return m_hiddenWidths.value(m_columns[logical].fieldName, header->defaultSectionSize());
    return header->sectionSize(logical);
}

void EditableGrid::moveColumn(const QString& fieldName, int toVisualIndex)
{
    QHeaderView* header = m_view->horizontalHeader();
    const int logical = logicalColumn(fieldName);
    // Unknown fields and visual positions out of range are ignored.
    if (logical >= 0 && toVisualIndex >= 0 && toVisualIndex < header->count())
        header->moveSection(header->visualIndex(logical), toVisualIndex);
}

void EditableGrid::setColumnWidth(const QString& fieldName, int width)
{
    const int logical = logicalColumn(fieldName);
    // Non-positive widths are ignored.
    if (logical < 0 || width <= 0)
        return;
    QScopedValueRollback guard(m_layingOut, true);
    // Marks the column as sized so fitColumns never overrides it; a hidden column keeps the width
    // for when it is shown.
    m_sizedColumns.insert(logical);
    if (m_view->horizontalHeader()->isSectionHidden(logical))
        m_hiddenWidths.insert(m_columns[logical].fieldName, width);
    else
        m_view->horizontalHeader()->resizeSection(logical, width);
}

void EditableGrid::setColumnVisible(const QString& fieldName, bool visible)
{
    const int logical = logicalColumn(fieldName);
    QHeaderView* header = m_view->horizontalHeader();
    // Asking for the state the column is already in does nothing.
    if (logical < 0 || header->isSectionHidden(logical) == !visible)
        return;
    const QString field = m_columns[logical].fieldName;
    {
        QScopedValueRollback guard(m_layingOut, true);
        if (visible) {
            header->showSection(logical);
            if (m_hiddenWidths.contains(field))
                header->resizeSection(logical, m_hiddenWidths.take(field));
        } else {
            // Reads the width while the section is still shown, since columnWidth only returns the
            // live section size for a shown column.
            m_hiddenWidths.insert(field, columnWidth(field));
            header->hideSection(logical);
        }
    }
    // Showing or hiding can change the first shown column, which both the span and the cursor's
    // column depend on.
    placeNewRowLine();
    showCurrentRow();
}

// ---------------------------------------------------------------------------------------
// layout

void EditableGrid::setListName(const QString& listName)
{
    m_listName = listName;
}

void EditableGrid::storeLayout(QSettings& settings) const
{
    // Without a list name, no layout is kept.
    if (m_listName.isEmpty())
        return;
    const QString group = columnLayoutGroup(m_listName);
    // Clears the group first so fields that are no longer present do not linger.
    settings.remove(group);
    settings.beginGroup(group);
    writeColumnLayout(settings, columnLayoutOf(*this, viewOrder()));
    settings.endGroup();
}

void EditableGrid::restoreLayout(QSettings& settings)
{
    if (m_listName.isEmpty())
        return;
    settings.beginGroup(columnLayoutGroup(m_listName));
    applyColumnLayout(*this, readColumnLayout(settings),
                      [this](const QString& field) { return logicalColumn(field) >= 0; });
    settings.endGroup();
}

} // namespace kestrin
