#pragma once

#include <QSortFilterProxyModel>

namespace kestrin {

class DatasetModel;

// Sorts a dataset's rows on the client by one field, comparing the stored
// values (numbers as numbers, dates as dates) rather than the text the cells
// show. The field is kept by name, so the order survives the dataset being
// closed and opened again.
class GridSortModel : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit GridSortModel(DatasetModel* source, QObject* parent = nullptr);

    DatasetModel* datasetModel() const { return m_source; }

    // An empty field name gives the dataset's own order back.
    void sortByField(const QString& fieldName, Qt::SortOrder order);
    const QString& sortField() const { return m_field; }
    Qt::SortOrder order() const { return m_order; }

    // A column of the source model; -1 for the dataset's own order.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    void applySort();

    DatasetModel* m_source;
    QString m_field;
    Qt::SortOrder m_order = Qt::AscendingOrder;
};

} // namespace kestrin
