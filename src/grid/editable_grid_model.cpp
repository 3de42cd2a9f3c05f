/*
 * Presents the DatasetModel's rows in the grid's column order, followed by one new-row line when
 * the grid has one. Source rows keep their numbers, so reset, insert and remove signals are
 * forwarded one to one. dataChanged is widened to whole grid rows. Cells map to the source by
 * field name through sourceIndex. Flag columns turn "Yes"/"No" into check states. Lookup columns
 * show display text cached per key, and the cache is rebuilt lazily after the lookup dataset
 * reports a change. Editability combines the column's settings, the grid's enabled state, whether
 * the lookup dataset resolved, and the source's own flags.
 */
#include "editable_grid_model.h"

#include "new_entry_model.h"

#include "dataset/dataset.h"
#include "dataset/dataset_model.h"

namespace kestrin {

EditableGrid::RowsModel::RowsModel(EditableGrid* grid)
    : QAbstractTableModel(grid), m_grid(grid),
      m_newRowLook(std::make_unique<NewEntryRowModel>(grid->m_newRowText))
{
    DatasetModel* source = grid->m_source;
    connect(source, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
    connect(source, &QAbstractItemModel::modelReset, this, [this] { endResetModel(); });
    // The dataset's rows come first, so a row keeps its number here; the new-row line
    // after them moves along.
    connect(source, &QAbstractItemModel::rowsAboutToBeInserted, this,
            [this](const QModelIndex&, int first, int last) { beginInsertRows({}, first, last); });
    connect(source, &QAbstractItemModel::rowsInserted, this, [this] { endInsertRows(); });
    connect(source, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex&, int first, int last) { beginRemoveRows({}, first, last); });
    connect(source, &QAbstractItemModel::rowsRemoved, this, [this] { endRemoveRows(); });
    connect(source, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& topLeft, const QModelIndex& bottomRight) {
                // Source column numbers are not the grid's, so the change is widened to every grid
                // column of the affected rows.
                emit dataChanged(index(topLeft.row(), 0),
                                 index(bottomRight.row(), columnCount() - 1));
            });
    // Every column gets a Lookup entry, even one without a lookup, so m_lookups[c] stays valid for
    // any column index.
    for (int c = 0; c < grid->m_columns.size(); ++c) {
        const EditableColumn& column = grid->m_columns[c];
        Dataset* lookup = column.lookup && grid->m_lookupDatasets
                              ? grid->m_lookupDatasets(column.lookup->datasetName)
                              : nullptr;
        // Starts stale, so the first lookupText call builds the text map.
        m_lookups.append({lookup, {}, true});
        if (!lookup)
            continue;
        // A record renamed or added in its own window shows here at once.
        auto changed = [this, c] {
            m_lookups[c].stale = true;
            // Repaints the whole column; with no rows there is no valid range to signal.
            if (rowCount() > 0)
                emit dataChanged(index(0, c), index(rowCount() - 1, c));
        };
        connect(lookup, &Dataset::structureChanged, this, changed);
        connect(lookup, &Dataset::rowChanged, this, changed);
    }
}

EditableGrid::RowsModel::~RowsModel() = default;

int EditableGrid::RowsModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    // 5 source rows plus the new-row line give 6.
    return m_grid->m_source->rowCount() + (m_grid->newRowLine() >= 0 ? 1 : 0);
}

int EditableGrid::RowsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_grid->m_columns.size());
}

QVariant EditableGrid::RowsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    // Every cell of the new-row line shows the single cell of the NewEntryRowModel.
    if (m_grid->isNewRowLine(index.row()))
        return m_newRowLook->index(0, 0).data(role);
    const EditableColumn& column = m_grid->m_columns[index.column()];
    const QModelIndex at = sourceIndex(index);
    if (!at.isValid())
        return {};
    if (column.flag) {
        // Only the exact text "Yes" is ticked; an empty or any other value shows unticked.
        if (role == Qt::CheckStateRole)
            return at.data(Qt::EditRole).toString() == QLatin1String("Yes") ? Qt::Checked
                                                                             : Qt::Unchecked;
        // Text is withheld, so only the check box shows.
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return {};
    }
    if (column.lookup) {
        if (role == Qt::DisplayRole)
            return lookupText(index.column(), at.data(Qt::EditRole));
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignLeft | Qt::AlignVCenter);
    }
    return at.data(role);
}

QVariant EditableGrid::RowsModel::headerData(int section, Qt::Orientation orientation,
                                             int role) const
{
    // Only horizontal display captions are supplied here; everything else falls back to the base
    // class.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= columnCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    const EditableColumn& column = m_grid->m_columns[section];
    if (!column.caption.isEmpty())
        return column.caption;
    // Without a caption, the field's label is used, or the bare field name when the dataset has no
    // such field.
    const Field* field = m_grid->m_dataset->findField(column.fieldName);
    return field ? field->label() : column.fieldName;
}

Qt::ItemFlags EditableGrid::RowsModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    // The new-row line and a disabled grid stay selectable but are never editable.
    if (m_grid->isNewRowLine(index.row()) || !m_grid->isEnabled())
        return flags;
    const EditableColumn& column = m_grid->m_columns[index.column()];
    const QModelIndex at = sourceIndex(index);
    // A cell is editable only when it maps to a source cell, the column is not read-only, a lookup
    // column's dataset resolved, and the source cell is editable.
    const bool editable = at.isValid() && !column.readOnly &&
                          (!column.lookup || lookupDataset(index.column())) &&
                          (at.flags() & Qt::ItemIsEditable);
    // Flag columns get ItemIsUserCheckable instead of ItemIsEditable, so they toggle rather than
    // open a text editor.
    if (column.flag)
        return editable ? flags | Qt::ItemIsUserCheckable : flags;
    return editable ? flags | Qt::ItemIsEditable : flags;
}

bool EditableGrid::RowsModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (m_grid->m_columns[index.column()].flag) {
        // Flag columns accept only a check state, and only while checkable.
        if (role != Qt::CheckStateRole || !(flags(index) & Qt::ItemIsUserCheckable))
            return false;
        // Only Qt::Checked counts as ticked, so a partial check stores "No".
        const bool ticked = value.toInt() == Qt::Checked;
        return m_grid->m_source->setData(sourceIndex(index),
                                         ticked ? QStringLiteral("Yes") : QStringLiteral("No"),
                                         Qt::EditRole);
    }
    if (!(flags(index) & Qt::ItemIsEditable))
        return false;
    return m_grid->m_source->setData(sourceIndex(index), value, role);
}

void EditableGrid::RowsModel::newRowLineChanged()
{
    // A reset, because the line may appear or vanish as well as change its look.
    beginResetModel();
    m_newRowLook = std::make_unique<NewEntryRowModel>(m_grid->m_newRowText);
    endResetModel();
}

QModelIndex EditableGrid::RowsModel::sourceIndex(const QModelIndex& index) const
{
    DatasetModel* source = m_grid->m_source;
    // Maps by field name on every call. A field the source lacks gives an invalid index, which
    // data shows as empty and flags treats as not editable.
    const int column = source->columnOf(m_grid->m_columns[index.column()].fieldName);
    return column < 0 ? QModelIndex() : source->index(index.row(), column);
}

QString EditableGrid::RowsModel::lookupText(int column, const QVariant& key) const
{
    Lookup& lookup = m_lookups[column];
    if (key.isNull() || !lookup.dataset)
        return {};
    // Rebuilds the whole key-to-text map from every lookup record once per change signal rather
    // than on each paint.
    if (lookup.stale) {
        lookup.texts.clear();
        lookup.stale = false;
        const LookupView& view = *m_grid->m_columns[column].lookup;
        // With no display field set, the first listed column's field is shown.
        const QString shown = view.displayField.isEmpty() && !view.columns.isEmpty()
                                  ? view.columns.first().fieldName
                                  : view.displayField;
        const Field* keyField = lookup.dataset->findField(view.keyField);
        const Field* display = lookup.dataset->findField(shown);
        // A missing field or a closed dataset leaves the map empty, so every key shows empty text
        // until the next change signal.
        if (keyField && display && lookup.dataset->isActive())
            for (int row = 0; row < lookup.dataset->recordCount(); ++row)
                lookup.texts.insert(
                    variantToText(lookup.dataset->rowValue(row, keyField->index())),
                    display->formatValue(lookup.dataset->rowValue(row, display->index())));
    }
    // Both sides go through variantToText, so a key matches on its text form; an unknown key shows
    // empty text.
    return lookup.texts.value(variantToText(key));
}

} // namespace kestrin
