/*
 * Presents a GridSortModel's rows as a tree for the grid. Ungrouped, the top level is the sorted
 * list; grouped, it holds one heading per distinct value of the group field, with the list rows
 * under their heading in sorted order. Each list row may also carry rows of a second dataset
 * linked by a shared field, shown after a heading line. Columns are the given field names, mapped
 * to source columns by name, and each index's internal id tells the three levels apart. Any change
 * of shape in the source or the detail dataset becomes one full reset through beginChange and
 * endChange, which remap the columns and rebuild every table.
 */
#include "grouping_model.h"

#include "cell_compare.h"
#include "grid_sort_model.h"

#include "dataset/dataset.h"
#include "dataset/dataset_model.h"

#include <QFont>
#include <QHash>

#include <algorithm>

namespace kestrin {

namespace {

// Internal id of top-level rows (headings, or every row when flat); a data row
// under group g carries g + 1; a detail row carries the sorted row of its list
// row with the top bit set.
constexpr quintptr topLevel = 0;
// The lower bits beside this bit hold the list row's sorted row.
constexpr quintptr detailBit = quintptr(1) << (sizeof(quintptr) * 8 - 1);

// Rows fall in one group when their values read the same; blank is a group of
// its own.
QString groupKey(const QVariant& value)
{
    // The prefixes keep NULL apart from any text: NULL gives "null", an empty string gives "=",
    // and the text null gives "=null".
    return value.isNull() ? QStringLiteral("null") : QStringLiteral("=") + variantToText(value);
}

} // namespace

GroupingModel::GroupingModel(GridSortModel* sorted, const QStringList& fieldNames, QObject* parent)
    : QAbstractProxyModel(parent), m_sorted(sorted), m_base(sorted->datasetModel()),
      m_fields(fieldNames)
{
    // Columns are mapped once the signals are connected, so the model has its columns before the
    // first change arrives.
    QAbstractProxyModel::setSourceModel(sorted);
    connectSource();
    mapColumns();
}

void GroupingModel::connectSource()
{
    // The dataset layer only ever resets or changes rows in place, and sorting
    // rearranges the whole list; a heading structure is cheap to rebuild, so
    // every change of shape is passed on as a reset.
    QAbstractItemModel* source = m_sorted;
    connect(source, &QAbstractItemModel::modelAboutToBeReset, this, &GroupingModel::beginChange);
    connect(source, &QAbstractItemModel::modelReset, this, &GroupingModel::endChange);
    connect(source, &QAbstractItemModel::layoutAboutToBeChanged, this, &GroupingModel::beginChange);
    connect(source, &QAbstractItemModel::layoutChanged, this, &GroupingModel::endChange);
    connect(source, &QAbstractItemModel::rowsAboutToBeInserted, this, &GroupingModel::beginChange);
    connect(source, &QAbstractItemModel::rowsInserted, this, &GroupingModel::endChange);
    connect(source, &QAbstractItemModel::rowsAboutToBeRemoved, this, &GroupingModel::beginChange);
    connect(source, &QAbstractItemModel::rowsRemoved, this, &GroupingModel::endChange);
    connect(source, &QAbstractItemModel::columnsAboutToBeInserted, this,
            &GroupingModel::beginChange);
    connect(source, &QAbstractItemModel::columnsInserted, this, &GroupingModel::endChange);
    connect(source, &QAbstractItemModel::columnsAboutToBeRemoved, this,
            &GroupingModel::beginChange);
    connect(source, &QAbstractItemModel::columnsRemoved, this, &GroupingModel::endChange);
    connect(source, &QAbstractItemModel::dataChanged, this, &GroupingModel::sourceDataChanged);
    // A header change keeps the structure, so it only remaps the columns and passes the change on
    // for all of them, with no reset.
    connect(source, &QAbstractItemModel::headerDataChanged, this, [this] {
        mapColumns();
        if (!m_fields.isEmpty())
            emit headerDataChanged(Qt::Horizontal, 0, int(m_fields.size()) - 1);
    });
}

void GroupingModel::beginChange()
{
    // The flag pairs the calls: a second begin before its end is ignored, so only one
    // beginResetModel reaches the views, and an end without a begin does nothing.
    if (m_changing)
        return;
    m_changing = true;
    beginResetModel();
}

void GroupingModel::endChange()
{
    if (!m_changing)
        return;
    // Columns are remapped and the tables rebuilt before endResetModel, so the views read the new
    // structure when the reset ends.
    mapColumns();
    rebuild();
    m_changing = false;
    endResetModel();
}

void GroupingModel::mapColumns()
{
    m_sourceColumns.clear();
    for (const QString& name : std::as_const(m_fields))
        m_sourceColumns.push_back(m_base->columnOf(name));
}

int GroupingModel::columnOf(const QString& fieldName) const
{
    // Case-insensitive and first match wins; -1 when the field is not a column.
    for (int c = 0; c < m_fields.size(); ++c)
        if (m_fields[c].compare(fieldName, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

void GroupingModel::setGroupField(const QString& fieldName)
{
    const int column = columnOf(fieldName);
    // The stored spelling is the one in m_fields; a name that is not a column gives the empty
    // field, which ungroups. The same field again causes no reset.
    const QString field = column < 0 ? QString() : m_fields[column];
    if (field == m_groupField)
        return;
    beginResetModel();
    m_groupField = field;
    rebuild();
    endResetModel();
}

int GroupingModel::datasetRowOfSorted(int sortedRow) const
{
    const QModelIndex sortedIndex = m_sorted->index(sortedRow, 0);
    // An invalid sorted index, such as an out-of-range row, leaves the number unchanged.
    return sortedIndex.isValid() ? m_sorted->mapToSource(sortedIndex).row() : sortedRow;
}

QVariant GroupingModel::valueOfSortedRow(int sortedRow, const QString& fieldName) const
{
    const Dataset* dataset = m_base->dataset();
    const Field* field = dataset->findField(fieldName);
    // A field the dataset does not know reads as null, so every row lands in one null group.
    if (!field)
        return {};
    return dataset->rowValue(datasetRowOfSorted(sortedRow), field->index());
}

void GroupingModel::rebuild()
{
    m_groups.clear();
    m_groupOf.clear();
    m_positionOf.clear();
    // Details are rebuilt even when the list is not grouped; the group tables were just cleared,
    // so ungrouped leaves them empty.
    rebuildDetails();
    if (!isGrouped())
        return;

    const int rows = m_sorted->rowCount();
    QHash<QString, int> groupByKey;
    for (int row = 0; row < rows; ++row) {
        const QVariant value = valueOfSortedRow(row, m_groupField);
        const QString key = groupKey(value);
        // Groups are numbered in the order their value first appears, and each group keeps its
        // rows in sorted order.
        auto it = groupByKey.find(key);
        if (it == groupByKey.end()) {
            it = groupByKey.insert(key, int(m_groups.size()));
            m_groups.push_back({value, {}});
        }
        m_groups[size_t(*it)].rows.push_back(row);
    }

    // Headings in value order; in the sort's direction when the list is sorted by
    // them.
    const bool descending = m_sorted->sortField().compare(m_groupField, Qt::CaseInsensitive) == 0 &&
                            m_sorted->order() == Qt::DescendingOrder;
    // The stable sort keeps first-appearance order among values compareCells calls equal whose
    // keys differ.
    std::stable_sort(m_groups.begin(), m_groups.end(),
                     [descending](const Group& a, const Group& b) {
                         const int order = compareCells(a.value, b.value);
                         return descending ? order > 0 : order < 0;
                     });

    // Both tables are indexed by sorted row: which group the row is in and where within it.
    // indexOfSortedRow reads them to place a row.
    m_groupOf.assign(size_t(rows), -1);
    m_positionOf.assign(size_t(rows), -1);
    for (size_t g = 0; g < m_groups.size(); ++g)
        for (size_t p = 0; p < m_groups[g].rows.size(); ++p) {
            m_groupOf[size_t(m_groups[g].rows[p])] = int(g);
            m_positionOf[size_t(m_groups[g].rows[p])] = int(p);
        }
}

// ---------------------------------------------------------------------------------------
// detail rows

void GroupingModel::setDetailRows(Dataset* detail, const QString& linkField,
                                  const QStringList& detailFields)
{
    beginResetModel();
    // Every connection to the previous detail dataset is dropped before the new one is wired.
    if (m_detail)
        disconnect(m_detail, nullptr, this, nullptr);
    m_detail = detail;
    m_linkField = linkField;
    m_detailFields = detailFields;
    if (detail) {
        // The detail list is read-only and small; any change of it simply rebuilds.
        connect(detail, &Dataset::structureAboutToChange, this, &GroupingModel::beginChange);
        connect(detail, &Dataset::structureChanged, this, &GroupingModel::endChange);
        // A row change while a change is already pending is skipped; the pending endChange
        // rebuilds anyway.
        connect(detail, &Dataset::rowChanged, this, [this] {
            if (m_changing)
                return;
            beginChange();
            endChange();
        });
    }
    rebuild();
    endResetModel();
}

void GroupingModel::setDetailColumns(std::vector<int> detailFieldOfColumn)
{
    // Entry n names the slot in detailFields shown in column n; an empty list means column n shows
    // field n.
    m_detailColumns = std::move(detailFieldOfColumn);
}

void GroupingModel::rebuildDetails()
{
    m_detailGroups.clear();
    m_detailsOf.clear();
    // No detail dataset, or an inactive one, gives no detail rows.
    if (!m_detail || !m_detail->isActive())
        return;
    const Dataset* list = m_base->dataset();
    const Field* detailLink = m_detail->findField(m_linkField);
    const Field* listLink = list->findField(m_linkField);
    // The link field is looked up by the same name in both datasets; missing from either, nothing
    // links.
    if (!detailLink || !listLink)
        return;

    QHash<QString, int> groupByKey;
    for (int row = 0; row < m_detail->recordCount(); ++row) {
        const QVariant value = m_detail->rowValue(row, detailLink->index());
        // A null link value never links a detail row to any list row.
        if (value.isNull())
            continue;
        auto it = groupByKey.find(groupKey(value));
        if (it == groupByKey.end()) {
            it = groupByKey.insert(groupKey(value), int(m_detailGroups.size()));
            m_detailGroups.emplace_back();
        }
        m_detailGroups[size_t(*it)].push_back(row);
    }

    const int rows = m_sorted->rowCount();
    m_detailsOf.assign(size_t(rows), -1);
    for (int row = 0; row < rows; ++row) {
        // For each sorted row: the index of the detail group sharing its link value, or -1.
        const QVariant value = list->rowValue(datasetRowOfSorted(row), listLink->index());
        if (!value.isNull())
            m_detailsOf[size_t(row)] = groupByKey.value(groupKey(value), -1);
    }
}

const std::vector<int>* GroupingModel::detailsOfSortedRow(int sortedRow) const
{
    // Out-of-range rows, -1 included, have no details.
    if (sortedRow < 0 || sortedRow >= int(m_detailsOf.size()))
        return nullptr;
    const int group = m_detailsOf[size_t(sortedRow)];
    return group < 0 ? nullptr : &m_detailGroups[size_t(group)];
}

bool GroupingModel::isDetailRow(const QModelIndex& index) const
{
    // Only indexes of this model with the top bit set are detail rows.
    return index.isValid() && index.model() == this && (index.internalId() & detailBit) != 0;
}

bool GroupingModel::isDetailHeading(const QModelIndex& index) const
{
    // Row 0 under a list row is its heading line.
    return isDetailRow(index) && index.row() == 0;
}

int GroupingModel::detailDatasetRow(const QModelIndex& index) const
{
    if (!isDetailRow(index) || index.row() == 0)
        return -1;
    const std::vector<int>* rows = detailsOfSortedRow(int(index.internalId() & ~detailBit));
    // Detail row n, from 1 on, is entry n - 1 of its list row's group; with three detail rows,
    // rows 1 to 3 map and any other row gives -1.
    return rows && index.row() <= int(rows->size()) ? (*rows)[size_t(index.row() - 1)] : -1;
}

int GroupingModel::detailFieldOfColumn(int column) const
{
    // Without a column map, column n shows detail field n while there is one.
    if (m_detailColumns.empty())
        return column < m_detailFields.size() ? column : -1;
    return column < int(m_detailColumns.size()) ? m_detailColumns[size_t(column)] : -1;
}

QVariant GroupingModel::detailData(const QModelIndex& index, int role) const
{
    const int slot = detailFieldOfColumn(index.column());
    // A column showing no detail field stays empty in every role.
    if (slot < 0 || slot >= m_detailFields.size() || !m_detail)
        return {};
    const Field* field = m_detail->findField(m_detailFields[slot]);
    if (isDetailHeading(index)) {
        // The heading line shows the detail field's label, or its name when the field is unknown,
        // in bold.
        if (role == Qt::DisplayRole)
            return field ? field->label() : m_detailFields[slot];
        if (role == Qt::FontRole) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return {};
    }
    const int row = detailDatasetRow(index);
    if (!field || row < 0)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        // Detail cells give only their formatted text and alignment; every other role is empty.
        return field->formatValue(m_detail->rowValue(row, field->index()));
    case Qt::TextAlignmentRole:
        return cellAlignment(*field);
    default:
        return {};
    }
}

void GroupingModel::setRowForeground(std::function<QVariant(int datasetRow)> colourOf)
{
    // The change is announced for the top-level rows across all columns, so views ask for the
    // foreground again.
    m_rowForeground = std::move(colourOf);
    const int rows = rowCount();
    if (rows > 0 && !m_fields.isEmpty())
        emit dataChanged(index(0, 0), index(rows - 1, int(m_fields.size()) - 1),
                         {Qt::ForegroundRole});
}

// ---------------------------------------------------------------------------------------

void GroupingModel::sourceDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight)
{
    // Nothing is passed on during a reset, or while there are no columns.
    if (m_changing || m_fields.isEmpty())
        return;
    // An edit that moves a row into another group changes the headings.
    if (isGrouped()) {
        for (int row = topLeft.row(); row <= bottomRight.row(); ++row) {
            // A changed row beyond the group table, or whose value no longer reads as its group's,
            // forces a full reset.
            const int group = row < int(m_groupOf.size()) ? m_groupOf[size_t(row)] : -1;
            if (group < 0 || groupKey(valueOfSortedRow(row, m_groupField)) !=
                                 groupKey(m_groups[size_t(group)].value)) {
                beginChange();
                endChange();
                return;
            }
        }
    }
    for (int row = topLeft.row(); row <= bottomRight.row(); ++row) {
        const QModelIndex first = indexOfSortedRow(row, 0);
        // Each changed row is announced across all of its columns with no roles named, so every
        // role counts as changed.
        emit dataChanged(first, first.siblingAtColumn(int(m_fields.size()) - 1));
    }
}

bool GroupingModel::isGroupRow(const QModelIndex& index) const
{
    // Top-level rows are headings only when grouped; ungrouped they are list rows.
    return index.isValid() && isGrouped() && index.internalId() == topLevel;
}

int GroupingModel::sortedRow(const QModelIndex& index) const
{
    if (!index.isValid() || index.model() != this || isDetailRow(index))
        return -1;
    if (!isGrouped())
        return index.row();
    if (index.internalId() == topLevel)
        return -1;
    // The id minus one is the group, and the row is the position within it.
    const Group& group = m_groups[size_t(index.internalId() - 1)];
    return group.rows[size_t(index.row())];
}

QModelIndex GroupingModel::indexOfSortedRow(int sortedRow, int column) const
{
    if (sortedRow < 0 || sortedRow >= m_sorted->rowCount() || column < 0 || column >= columnCount())
        return {};
    if (!isGrouped())
        return createIndex(sortedRow, column, topLevel);
    const int group = m_groupOf[size_t(sortedRow)];
    // Grouped, the row is the position within its group and the id is the group plus one.
    return createIndex(m_positionOf[size_t(sortedRow)], column, quintptr(group) + 1);
}

QModelIndex GroupingModel::index(int row, int column, const QModelIndex& parent) const
{
    // Bounds come from rowCount(parent), so only rows that exist get an index.
    if (row < 0 || column < 0 || row >= rowCount(parent) || column >= columnCount(parent))
        return {};
    if (!parent.isValid())
        return createIndex(row, column, topLevel);
    if (isGroupRow(parent))
        return createIndex(row, column, quintptr(parent.row()) + 1);
    // Under a list row, children are detail rows whose id carries that list row's sorted row.
    return createIndex(row, column, detailBit | quintptr(sortedRow(parent)));
}

QModelIndex GroupingModel::parent(const QModelIndex& child) const
{
    if (!child.isValid() || child.internalId() == topLevel)
        return {};
    // A detail row's parent is its list row, at column 0.
    if (isDetailRow(child))
        return indexOfSortedRow(int(child.internalId() & ~detailBit), 0);
    // A grouped list row's parent is the heading at row id - 1.
    return createIndex(int(child.internalId() - 1), 0, topLevel);
}

int GroupingModel::rowCount(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return isGrouped() ? int(m_groups.size()) : m_sorted->rowCount();
    // Only column 0 of this model's own indexes can have children.
    if (parent.column() != 0 || parent.model() != this)
        return 0;
    if (isGroupRow(parent))
        return int(m_groups[size_t(parent.row())].rows.size());
    // A list row: its detail rows after their heading line.
    const std::vector<int>* details = detailsOfSortedRow(sortedRow(parent));
    // One more than the detail rows, for the heading line; none without details.
    return details ? int(details->size()) + 1 : 0;
}

int GroupingModel::columnCount(const QModelIndex& parent) const
{
    Q_UNUSED(parent)
    return int(m_fields.size());
}

bool GroupingModel::hasChildren(const QModelIndex& parent) const
{
    return rowCount(parent) > 0 && columnCount(parent) > 0;
}

QString GroupingModel::groupHeading(const Group& group) const
{
    const Field* field = m_base->dataset()->findField(m_groupField);
    const QString label = field ? field->label() : m_groupField;
    QString value = field ? field->formatValue(group.value) : variantToText(group.value);
    if (value.isEmpty())
        value = tr("(blank)");
    // For example City: Cape Town (12); a value that formats as empty shows as (blank).
    return QStringLiteral("%1: %2 (%3)").arg(label, value).arg(group.rows.size());
}

QVariant GroupingModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    if (isDetailRow(index))
        return detailData(index, role);
    if (isGroupRow(index)) {
        if (index.column() != 0)
            return {};
        if (role == Qt::DisplayRole)
            return groupHeading(m_groups[size_t(index.row())]);
        if (role == Qt::FontRole) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return {};
    }
    if (role == Qt::ForegroundRole && m_rowForeground) {
        // The callback gets the dataset row; an invalid colour falls back to the source's own
        // foreground.
        const QVariant colour = m_rowForeground(datasetRowOfSorted(sortedRow(index)));
        if (colour.isValid())
            return colour;
    }
    const int column = m_sourceColumns[size_t(index.column())];
    // A field missing from the dataset maps to -1 and shows empty.
    if (column < 0)
        return {};
    return m_sorted->index(sortedRow(index), column).data(role);
}

QVariant GroupingModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only horizontal DisplayRole headers are given; the label, or the name when the field is
    // unknown.
    if (orientation != Qt::Horizontal || section < 0 || section >= m_fields.size())
        return {};
    if (role != Qt::DisplayRole)
        return {};
    const Field* field = m_base->dataset()->findField(m_fields[section]);
    return field ? field->label() : m_fields[section];
}

Qt::ItemFlags GroupingModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Headings are not records: they are never the selected row.
    if (isGroupRow(index))
        return Qt::ItemIsEnabled;
    // Detail rows belong to their list row: they never become the current record.
    if (isDetailRow(index))
        return Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
    // With detail rows possible, list rows may have children, so they do not promise to have none.
    if (hasDetailRows())
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

QModelIndex GroupingModel::mapToSource(const QModelIndex& proxyIndex) const
{
    // Headings and detail rows map to no source index.
    const int row = sortedRow(proxyIndex);
    if (row < 0)
        return {};
    const int column = m_sourceColumns[size_t(proxyIndex.column())];
    return column < 0 ? QModelIndex() : m_sorted->index(row, column);
}

QModelIndex GroupingModel::mapFromSource(const QModelIndex& sourceIndex) const
{
    if (!sourceIndex.isValid())
        return {};
    const auto it = std::find(m_sourceColumns.begin(), m_sourceColumns.end(), sourceIndex.column());
    // A source column that is not shown maps to column 0 of its row.
    const int column = it == m_sourceColumns.end() ? 0 : int(it - m_sourceColumns.begin());
    return indexOfSortedRow(sourceIndex.row(), column);
}

void GroupingModel::sort(int column, Qt::SortOrder order)
{
    // A column outside the fields, -1 included, sorts by the empty field, which gives the
    // dataset's own order back.
    const QString field = column >= 0 && column < m_fields.size() ? m_fields[column] : QString();
    m_sorted->sortByField(field, order);
}

} // namespace kestrin
