#pragma once

#include <QAbstractTableModel>
#include <QStringList>

namespace kestrin {

class Dataset;
class Field;

// Numbers sit on the right of their cell, everything else on the left.
int cellAlignment(const Field& field);

// A table model over a dataset, for grids and drop-down lists. Rows are the dataset's
// visible rows; columns are the named fields (all visible fields when none are named).
// A row appended, cancelled or deleted arrives as one inserted or removed row, an edit
// as changed cells; opening, closing, refreshing or filtering resets the model.
// Editing a cell moves the dataset to that row, puts it in edit mode and sets the field.
class DatasetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DatasetModel(Dataset* dataset, QObject* parent = nullptr);
    DatasetModel(Dataset* dataset, const QStringList& fieldNames, QObject* parent = nullptr);

    Dataset* dataset() const { return m_dataset; }
    void setFieldNames(const QStringList& fieldNames);
    QString fieldNameAt(int column) const;
    int columnOf(const QString& fieldName) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    void setEditable(bool editable) { m_editable = editable; }

private:
    // The dataset's field index of each column; worked out again after the dataset's
    // fields change, not on every call.
    const QList<int>& fieldIndexes() const;

    Dataset* m_dataset;
    QStringList m_fieldNames;
    bool m_editable = false;
    // The change the dataset announced and the model began.
    enum class Change { None, Reset, Insert, Remove };
    Change m_change = Change::None;
    mutable QList<int> m_columns;
    mutable int m_columnsForFields = -1; // field count m_columns was worked out for
};

} // namespace kestrin
