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
// under group g carries g + 1.
constexpr quintptr topLevel = 0;

// Rows fall in one group when their values read the same; blank is a group of
// its own.
QString groupKey(const QVariant& value)
{
    return value.isNull() ? QStringLiteral("null") : QStringLiteral("=") + variantToText(value);
}

} // namespace

GroupingModel::GroupingModel(GridSortModel* sorted, const QStringList& fieldNames, QObject* parent)
    : QAbstractProxyModel(parent), m_sorted(sorted), m_base(sorted->datasetModel()),
      m_fields(fieldNames)
{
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
    connect(source, &QAbstractItemModel::headerDataChanged, this, [this] {
        mapColumns();
        if (!m_fields.isEmpty())
            emit headerDataChanged(Qt::Horizontal, 0, int(m_fields.size()) - 1);
    });
}

void GroupingModel::beginChange()
{
    if (m_changing)
        return;
    m_changing = true;
    beginResetModel();
}

void GroupingModel::endChange()
{
    if (!m_changing)
        return;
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
    for (int c = 0; c < m_fields.size(); ++c)
        if (m_fields[c].compare(fieldName, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

void GroupingModel::setGroupField(const QString& fieldName)
{
    const int column = columnOf(fieldName);
    const QString field = column < 0 ? QString() : m_fields[column];
    if (field == m_groupField)
        return;
    beginResetModel();
    m_groupField = field;
    rebuild();
    endResetModel();
}

QVariant GroupingModel::groupValueOfSortedRow(int sortedRow) const
{
    const Dataset* dataset = m_base->dataset();
    const Field* field = dataset->findField(m_groupField);
    if (!field)
        return {};
    const QModelIndex sortedIndex = m_sorted->index(sortedRow, 0);
    const int datasetRow =
        sortedIndex.isValid() ? m_sorted->mapToSource(sortedIndex).row() : sortedRow;
    return dataset->rowValue(datasetRow, field->index());
}

void GroupingModel::rebuild()
{
    m_groups.clear();
    m_groupOf.clear();
    m_positionOf.clear();
    if (!isGrouped())
        return;

    const int rows = m_sorted->rowCount();
    QHash<QString, int> groupByKey;
    for (int row = 0; row < rows; ++row) {
        const QVariant value = groupValueOfSortedRow(row);
        const QString key = groupKey(value);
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
    std::stable_sort(m_groups.begin(), m_groups.end(),
                     [descending](const Group& a, const Group& b) {
                         const int order = compareCells(a.value, b.value);
                         return descending ? order > 0 : order < 0;
                     });

    m_groupOf.assign(size_t(rows), -1);
    m_positionOf.assign(size_t(rows), -1);
    for (size_t g = 0; g < m_groups.size(); ++g)
        for (size_t p = 0; p < m_groups[g].rows.size(); ++p) {
            m_groupOf[size_t(m_groups[g].rows[p])] = int(g);
            m_positionOf[size_t(m_groups[g].rows[p])] = int(p);
        }
}

void GroupingModel::sourceDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight)
{
    if (m_changing || m_fields.isEmpty())
        return;
    // An edit that moves a row into another group changes the headings.
    if (isGrouped()) {
        for (int row = topLeft.row(); row <= bottomRight.row(); ++row) {
            const int group = row < int(m_groupOf.size()) ? m_groupOf[size_t(row)] : -1;
            if (group < 0 ||
                groupKey(groupValueOfSortedRow(row)) != groupKey(m_groups[size_t(group)].value)) {
                beginChange();
                endChange();
                return;
            }
        }
    }
    for (int row = topLeft.row(); row <= bottomRight.row(); ++row) {
        const QModelIndex first = indexOfSortedRow(row, 0);
        emit dataChanged(first, first.siblingAtColumn(int(m_fields.size()) - 1));
    }
}

bool GroupingModel::isGroupRow(const QModelIndex& index) const
{
    return index.isValid() && isGrouped() && index.internalId() == topLevel;
}

int GroupingModel::sortedRow(const QModelIndex& index) const
{
    if (!index.isValid() || index.model() != this)
        return -1;
    if (!isGrouped())
        return index.row();
    if (index.internalId() == topLevel)
        return -1;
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
    return createIndex(m_positionOf[size_t(sortedRow)], column, quintptr(group) + 1);
}

QModelIndex GroupingModel::index(int row, int column, const QModelIndex& parent) const
{
    if (row < 0 || column < 0 || row >= rowCount(parent) || column >= columnCount(parent))
        return {};
    if (!parent.isValid())
        return createIndex(row, column, topLevel);
    return createIndex(row, column, quintptr(parent.row()) + 1);
}

QModelIndex GroupingModel::parent(const QModelIndex& child) const
{
    if (!child.isValid() || child.internalId() == topLevel)
        return {};
    return createIndex(int(child.internalId() - 1), 0, topLevel);
}

int GroupingModel::rowCount(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return isGrouped() ? int(m_groups.size()) : m_sorted->rowCount();
    if (isGroupRow(parent) && parent.column() == 0)
        return int(m_groups[size_t(parent.row())].rows.size());
    return 0;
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
    return QStringLiteral("%1: %2 (%3)").arg(label, value).arg(group.rows.size());
}

QVariant GroupingModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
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
    const int column = m_sourceColumns[size_t(index.column())];
    if (column < 0)
        return {};
    return m_sorted->index(sortedRow(index), column).data(role);
}

QVariant GroupingModel::headerData(int section, Qt::Orientation orientation, int role) const
{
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
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

QModelIndex GroupingModel::mapToSource(const QModelIndex& proxyIndex) const
{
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
    const int column = it == m_sourceColumns.end() ? 0 : int(it - m_sourceColumns.begin());
    return indexOfSortedRow(sourceIndex.row(), column);
}

void GroupingModel::sort(int column, Qt::SortOrder order)
{
    const QString field = column >= 0 && column < m_fields.size() ? m_fields[column] : QString();
    m_sorted->sortByField(field, order);
}

} // namespace kestrin
