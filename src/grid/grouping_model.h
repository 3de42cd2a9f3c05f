#pragma once

#include <QAbstractProxyModel>
#include <QPointer>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <vector>

namespace kestrin {

class Dataset;
class DatasetModel;
class GridSortModel;

// The rows of a list as the tree view shows them: flat, or under one heading
// row per distinct value of the group field. The columns are the list's fields
// by name, so they stay put while the dataset opens and closes; a field the
// dataset does not have yet shows empty cells. Each row may have detail rows of
// another dataset as its children.
class GroupingModel : public QAbstractProxyModel {
    Q_OBJECT
public:
    GroupingModel(GridSortModel* sorted, const QStringList& fieldNames, QObject* parent = nullptr);

    const QStringList& fieldNames() const { return m_fields; }
    int columnOf(const QString& fieldName) const;

    // Empty to show the rows flat again.
    void setGroupField(const QString& fieldName);
    const QString& groupField() const { return m_groupField; }
    bool isGrouped() const { return !m_groupField.isEmpty(); }
    bool isGroupRow(const QModelIndex& index) const;

    // The row of the sorted model behind a data row; -1 for a heading row.
    int sortedRow(const QModelIndex& index) const;
    QModelIndex indexOfSortedRow(int sortedRow, int column = 0) const;

    // Rows of the detail dataset shown under each row: those whose link field
    // holds the row's value of the same field, after a heading line with the
    // detail fields' labels. A row without any has no children. A null detail
    // takes them away again.
    void setDetailRows(Dataset* detail, const QString& linkField, const QStringList& detailFields);
    bool hasDetailRows() const { return !m_detail.isNull(); }
    // Which detail field (by position in the detail fields) each column shows;
    // -1 for none. Without it the first columns show them in order.
    void setDetailColumns(std::vector<int> detailFieldOfColumn);
    // A row under a list row: the heading line or a detail row.
    bool isDetailRow(const QModelIndex& index) const;
    bool isDetailHeading(const QModelIndex& index) const;
    // The detail dataset's row behind a detail row; -1 for anything else.
    int detailDatasetRow(const QModelIndex& index) const;

    // The text colour of each list row, asked with the row's dataset row; an
    // invalid value leaves the default. Headings and detail rows keep theirs.
    void setRowForeground(std::function<QVariant(int datasetRow)> colourOf);

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QModelIndex mapToSource(const QModelIndex& proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex& sourceIndex) const override;
    // Sorting goes to the sorted model, by the column's field.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

private:
    struct Group {
        QVariant value;
        std::vector<int> rows; // sorted rows, in their sorted order
    };

    void connectSource();
    void beginChange();
    void endChange();
    void rebuild();
    void mapColumns();
    QVariant valueOfSortedRow(int sortedRow, const QString& fieldName) const;
    int datasetRowOfSorted(int sortedRow) const;
    void rebuildDetails();
    const std::vector<int>* detailsOfSortedRow(int sortedRow) const;
    int detailFieldOfColumn(int column) const;
    QVariant detailData(const QModelIndex& index, int role) const;
    QString groupHeading(const Group& group) const;
    void sourceDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight);

    GridSortModel* m_sorted;
    DatasetModel* m_base;
    QStringList m_fields;
    std::vector<int> m_sourceColumns; // column of each field in the sorted model, or -1
    QString m_groupField;
    std::vector<Group> m_groups;
    std::vector<int> m_groupOf;    // sorted row -> group
    std::vector<int> m_positionOf; // sorted row -> position inside its group
    bool m_changing = false;

    QPointer<Dataset> m_detail;
    QString m_linkField;
    QStringList m_detailFields;
    std::vector<int> m_detailColumns;             // column -> detail field, or -1
    std::vector<std::vector<int>> m_detailGroups; // detail dataset rows per link value
    std::vector<int> m_detailsOf;                 // sorted row -> detail group, or -1
    std::function<QVariant(int)> m_rowForeground;
};

} // namespace kestrin
