/*
 * Presents a dataset as a flat Qt table. Rows map to the dataset's records. Columns map to a list
 * of field indexes that fieldIndexes works out and keeps until the field count changes. The
 * dataset announces each structural change twice: the model answers the first with the matching
 * begin call, recorded in m_change, and the second with the paired end call. Cells are read
 * through rowValue for any row, but written only by moving the dataset to that row, calling edit
 * and setting the field.
 */
#include "dataset_model.h"

#include "dataset.h"
#include "common/decimal.h"

#include <utility>

namespace kestrin {

// Integer, BigInt, Numeric and Double columns align right; dates, booleans, text and every other
// type align left.
int cellAlignment(const Field& field)
{
    switch (field.type()) {
    case db::ColumnType::Integer:
    case db::ColumnType::BigInt:
    case db::ColumnType::Numeric:
    case db::ColumnType::Double:
        return int(Qt::AlignRight | Qt::AlignVCenter);
    default:
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    }
}

DatasetModel::DatasetModel(Dataset* dataset, QObject* parent)
    : DatasetModel(dataset, {}, parent)
{
}

DatasetModel::DatasetModel(Dataset* dataset, const QStringList& fieldNames, QObject* parent)
    : QAbstractTableModel(parent), m_dataset(dataset), m_fieldNames(fieldNames)
{
    connect(dataset, &Dataset::structureAboutToChange, this, [this] {
        // While a begun change is still open, further announcements are ignored, so each begin
        // call meets one end call in structureChanged.
        if (m_change != Change::None)
            return;
        const RowsChange& change = m_dataset->pendingChange();
        if (change.kind == RowsChange::Insert) {
            m_change = Change::Insert;
            beginInsertRows({}, change.row, change.row);
        } else if (change.kind == RowsChange::Remove) {
            m_change = Change::Remove;
            beginRemoveRows({}, change.row, change.row);
        } else {
            m_change = Change::Reset;
            beginResetModel();
            m_columnsForFields = -1; // visibility may change with the fields' columns
        }
    });
    connect(dataset, &Dataset::structureChanged, this, [this] {
        // m_change is back to None before the end call, so rowCount already gives the real record
        // count when views query it inside endResetModel.
        const Change change = std::exchange(m_change, Change::None);
        if (change == Change::Insert)
            endInsertRows();
        else if (change == Change::Remove)
            endRemoveRows();
        else if (change == Change::Reset)
            endResetModel();
    });
    connect(dataset, &Dataset::rowChanged, this, [this](int row) {
        // A row outside the current range, or a model with no columns, signals nothing; otherwise
        // every column of the row is reported changed.
        if (row >= 0 && row < rowCount() && columnCount() > 0)
            emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    });
}

void DatasetModel::setFieldNames(const QStringList& fieldNames)
{
    beginResetModel();
    m_fieldNames = fieldNames;
    m_columnsForFields = -1;
    endResetModel();
}

const QList<int>& DatasetModel::fieldIndexes() const
{
    // The cache is keyed only on the field count; a change that keeps the count is picked up only
    // after a reset or setFieldNames sets m_columnsForFields to -1.
    if (m_columnsForFields == m_dataset->fieldCount())
        return m_columns;
    QList<int>& indexes = m_columns;
    indexes.clear();
    m_columnsForFields = m_dataset->fieldCount();
    if (m_fieldNames.isEmpty()) {
        for (int i = 0; i < m_dataset->fieldCount(); ++i)
            if (m_dataset->fieldAt(i).isVisible())
                indexes << i;
    } else {
        // Named fields keep the given order and unknown names are dropped, so {"a", "zz", "b"}
        // with no field zz gives two columns; a named field shows even when not visible.
        for (const QString& name : m_fieldNames)
            if (const Field* f = m_dataset->findField(name))
                indexes << f->index();
    }
    return m_columns;
}

QString DatasetModel::fieldNameAt(int column) const
{
    const QList<int>& indexes = fieldIndexes();
    return column >= 0 && column < indexes.size() ? m_dataset->fieldAt(indexes[column]).name()
                                                  : QString();
}

int DatasetModel::columnOf(const QString& fieldName) const
{
    const Field* f = m_dataset->findField(fieldName);
    // -1 both for an unknown name and for a field that is not one of the columns.
    return f ? int(fieldIndexes().indexOf(f->index())) : -1;
}

int DatasetModel::rowCount(const QModelIndex& parent) const
{
    // Between beginResetModel and endResetModel the model claims no rows, so nothing reads the
    // dataset while it changes.
    return parent.isValid() || m_change == Change::Reset ? 0 : m_dataset->recordCount();
}

int DatasetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(fieldIndexes().size());
}

QVariant DatasetModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    const Field& field = m_dataset->fieldAt(fieldIndexes()[index.column()]);
    const QVariant value = m_dataset->rowValue(index.row(), field.index());
    switch (role) {
    case Qt::DisplayRole:
        return field.formatValue(value);
    case Qt::EditRole:
        // A Decimal reaches editors as its display text with the field's decimals, which setData
        // parses back through setAsString.
        return value.userType() == qMetaTypeId<Decimal>() ? QVariant(field.formatValue(value))
                                                           : value;
    case Qt::TextAlignmentRole:
        return cellAlignment(field);
    default:
        return {};
    }
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    const QList<int>& indexes = fieldIndexes();
    if (section < 0 || section >= indexes.size())
        return {};
    return m_dataset->fieldAt(indexes[section]).label();
}

Qt::ItemFlags DatasetModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // Cells become editable only after setEditable(true), and never in a calculated field's
    // column.
    if (m_editable && index.isValid() &&
        !m_dataset->fieldAt(fieldIndexes()[index.column()]).isCalculated())
        f |= Qt::ItemIsEditable;
    return f;
}

bool DatasetModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    // The dataset moves only when the cell is on another record; edit comes before the field is
    // set, since setting requires edit mode.
    if (m_dataset->recNo() != index.row())
        m_dataset->moveTo(index.row());
    m_dataset->edit();
    Field& field = m_dataset->fieldAt(fieldIndexes()[index.column()]);
    // Editor text goes through setAsString, so empty text stores null and unparsable text throws
    // DatasetError out of setData instead of returning false.
    if (value.typeId() == QMetaType::QString)
        field.setAsString(value.toString());
    else
        field.setValue(value);
    return true;
}

} // namespace kestrin
