#include "grid_sort_model.h"

#include "cell_compare.h"

#include "dataset/dataset.h"
#include "dataset/dataset_model.h"

namespace kestrin {

GridSortModel::GridSortModel(DatasetModel* source, QObject* parent)
    : QSortFilterProxyModel(parent), m_source(source)
{
    setSourceModel(source);
    // A field that was not there before the first open gets its column on the
    // open.
    connect(source, &QAbstractItemModel::modelReset, this, &GridSortModel::applySort);
}

void GridSortModel::sortByField(const QString& fieldName, Qt::SortOrder order)
{
    m_field = fieldName;
    m_order = order;
    applySort();
}

void GridSortModel::sort(int column, Qt::SortOrder order)
{
    sortByField(m_source->fieldNameAt(column), order);
}

void GridSortModel::applySort()
{
    const int column = m_field.isEmpty() ? -1 : m_source->columnOf(m_field);
    QSortFilterProxyModel::sort(column, m_order);
}

bool GridSortModel::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    const Dataset* dataset = m_source->dataset();
    const Field* field = dataset->findField(m_field);
    if (!field)
        return left.row() < right.row();
    const int order = compareCells(dataset->rowValue(left.row(), field->index()),
                                   dataset->rowValue(right.row(), field->index()));
    if (order != 0)
        return order < 0;
    // Equal values keep the dataset's order whichever way the list is sorted (a
    // descending sort asks the other way round).
    return m_order == Qt::AscendingOrder ? left.row() < right.row() : left.row() > right.row();
}

} // namespace kestrin
