#pragma once

#include "grid/grid_filter.h"

#include <QStringList>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <memory>

class QSettings;
class QTreeView;
class QLabel;
class QMenu;

namespace kestrin {

class Dataset;
class DatasetModel;
class FilterEditorDialog;
class GroupingModel;

// The list every record window uses: a grid bound to a dataset, moving the
// dataset's current row with the selection (and the selection with the
// dataset), with a footer "N Records", sorting by a header click, showing and
// hiding columns, grouping by a column, a filter editor whose conditions become
// SQL text for the server, and a column layout kept per user under
// Software\Kestrin\Columns\<list name>.
class DataGrid : public QWidget {
    Q_OBJECT
public:
    DataGrid(Dataset* dataset, const QStringList& fieldNames, QWidget* parent = nullptr);
    ~DataGrid() override;

    Dataset* dataset() const { return m_dataset; }
    DatasetModel* model() const { return m_model; }
    // What the view shows: the rows sorted and grouped, one column per listed
    // field.
    GroupingModel* viewModel() const;
    QTreeView* view() const { return m_view; }
    const QStringList& fieldNames() const;

    // "12 Records"
    QString footerText() const;

    // The dataset row behind a row of the view (-1 for a group heading), and
    // back.
    int datasetRow(const QModelIndex& viewIndex) const;
    QModelIndex viewIndex(int datasetRow) const;

    // Column order (field names in the order shown, visible first), widths,
    // visibility.
    QStringList columnOrder() const;
    void moveColumn(const QString& fieldName, int toVisualIndex);
    // A hidden column keeps its width for when it is shown again.
    void setColumnWidth(const QString& fieldName, int width);
    int columnWidth(const QString& fieldName) const;
    void setColumnVisible(const QString& fieldName, bool visible);
    bool isColumnVisible(const QString& fieldName) const;

    // Sorting on the client, by one column; empty field name for the dataset's
    // own order.
    void sortBy(const QString& fieldName, Qt::SortOrder order);
    QString sortField() const;
    Qt::SortOrder sortOrder() const;

    // Grouping: rows shown under one heading per distinct value of the column; an
    // empty field name shows them flat again.
    void groupBy(const QString& fieldName);
    QString groupField() const;

    // Each row's text in the colour the function gives for its dataset row, in
    // every cell; an invalid value leaves the default. Headings keep theirs.
    void setRowForeground(std::function<QVariant(int datasetRow)> colourOf);

    // Makes each row expandable into the rows of the detail dataset whose link
    // field holds the row's value of that field, under a heading line with the
    // detail fields' labels. The detail fields fill the columns shown from the
    // left, whichever those are. The detail dataset is opened by its owner.
    void setDetailRows(Dataset* detail, const QString& linkField, const QStringList& detailFields);

    // The menu of the column header: a tick per column, grouping. Shown on a
    // right click.
    QMenu* createHeaderMenu(const QString& fieldName);

    // The filter as SQL text ("WHERE (...)" ready for the query filter helper);
    // empty when the list is unfiltered. filterChanged() is emitted when the user
    // changes it.
    QString filterSql() const { return m_filterSql; }
    // Sets SQL the window wrote itself; the editor then starts without
    // conditions, and the stored layout does not keep it.
    void setFilterSql(const QString& sql);
    const GridFilter& filter() const;
    // Throws FilterError when a condition cannot be written as SQL.
    void setFilter(const GridFilter& filter);
    // The columns the filter editor offers.
    QList<FilterColumn> filterColumns() const;
    // Opens the filter editor (window-modal); OK sets the filter and emits
    // filterChanged.
    void editFilter();
    // The open filter editor, if any.
    FilterEditorDialog* filterEditor() const;
    // Clears every condition and emits filterChanged("").
    void clearFilter();

    // The registry key and view name of the layout; storeFilter says whether the
    // active filter is kept with it.
    void setListName(const QString& listName, bool storeFilter);
    const QString& listName() const { return m_listName; }
    bool storesFilter() const { return m_storeFilter; }
    // Restores from Columns/<list name>; an absent key leaves the current layout.
    // A restored filter is announced with filterChanged().
    void restoreLayout(QSettings& settings);
    void storeLayout(QSettings& settings) const;

signals:
    void filterChanged(const QString& filterSql);
    void rowDoubleClicked();

private:
    struct Private;

    int logicalColumn(const QString& fieldName) const;
    QString layoutGroup() const;
    void afterModelReset();
    void showCurrentRow();
    void currentRowSelected(const QModelIndex& current);
    void updateFooter();
    int indentOf(const QString& field) const;
    void updateIndentation();
    void updateDetailColumns();
    void columnsRearranged();
    void applyFilter(const GridFilter& filter, const QString& sql);

    Dataset* m_dataset;
    DatasetModel* m_model;
    QTreeView* m_view;
    QLabel* m_footer;
    QString m_listName;
    bool m_storeFilter = false;
    QString m_filterSql;
    std::unique_ptr<Private> d;
};

} // namespace kestrin
