#pragma once

// EditableGrid's own model, shared by the files the grid is written in.

#include "editable_grid.h"

#include <QAbstractTableModel>
#include <QHash>

#include <memory>

namespace kestrin {

class NewEntryRowModel;

// The rows: the dataset's rows through DatasetModel, lookup keys shown as their
// text, and the new-row line last.
class EditableGrid::RowsModel : public QAbstractTableModel {
public:
    explicit RowsModel(EditableGrid* grid);
    ~RowsModel() override;

    Dataset* lookupDataset(int column) const { return m_lookups.value(column).dataset; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Throws what the dataset throws (a value that does not parse, a refused edit).
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    void newRowLineChanged();

private:
    struct Lookup {
        Dataset* dataset;
        QHash<QString, QString> texts; // key as text -> display text
        bool stale;
    };

    QModelIndex sourceIndex(const QModelIndex& index) const;
    QString lookupText(int column, const QVariant& key) const;

    EditableGrid* m_grid;
    mutable QList<Lookup> m_lookups;
    // The new-row line looks like the first row of a drop-down's list.
    std::unique_ptr<NewEntryRowModel> m_newRowLook;
};

} // namespace kestrin
