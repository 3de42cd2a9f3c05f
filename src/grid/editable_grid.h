#pragma once

#include "grid/lookup_view.h"

#include <QHash>
#include <QList>
#include <QModelIndex>
#include <QSet>
#include <QString>
#include <QWidget>

#include <exception>
#include <functional>
#include <optional>

class QAbstractButton;
class QLabel;
class QSettings;
class QTableView;
class QToolButton;

namespace kestrin {

class Dataset;
class DatasetModel;

struct EditableColumn {
    QString fieldName;
    QString caption;       // heading; the field's label when empty
    int width = 0;         // 0: fit contents
    bool readOnly = false; // shown, never edited (e.g. ITEM_DESCRIPTION, a computed Line_Total)
    // A "Yes"/"No" column shown and edited as a check box.
    bool flag = false;
    // Edited through a drop-down of a shared dataset; the cell shows the lookup's
    // display text for the stored key.
    std::optional<LookupView> lookup;
};

// A grid whose rows are edited in place, the way a data-aware grid of detail
// lines works: it follows the dataset's current row and moves it, stores a
// pending row before leaving it, cancels it on Escape, and ends in a line that
// starts a new row. Lookup columns edit through a LookupDropDown.
class EditableGrid : public QWidget {
    Q_OBJECT
public:
    // lookupDatasets resolves LookupView::datasetName to the shared dataset
    // (DataAccess::dataset). The lookup datasets are opened by whoever owns them.
    EditableGrid(Dataset* dataset, QList<EditableColumn> columns,
                 std::function<Dataset*(const QString&)> lookupDatasets, QWidget* parent = nullptr);
    ~EditableGrid() override;

    Dataset* dataset() const { return m_dataset; }
    QTableView* view() const;
    const QList<EditableColumn>& columns() const { return m_columns; }

    // The last line of the grid ("Click here to add a new item"); none while the
    // text is empty or the dataset is closed. Clicking it, or typing on it, starts
    // a new row.
    void setNewRowText(const QString& text);
    QString newRowText() const { return m_newRowText; }
    // Stores the pending row, appends one and puts its first editable column in
    // edit.
    void startNewRow();
    // The view row of the new-row line; -1 when there is none.
    int newRowLine() const;

    // "N Records"
    QString footerText() const;
    void setFooterVisible(bool visible);

    // A navigator under the grid holding only a delete button, which deletes the
    // current row without asking.
    void setDeleteOnlyNavigator(bool on);
    QAbstractButton* navigatorDeleteButton() const;

    // The Delete key (Ctrl+Delete too) deletes the current row once this returns
    // true; without it the key does nothing. A row being inserted is cancelled.
    void setDeleteConfirmation(std::function<bool()> confirm);
    void deleteCurrentRow();
    // Escape does this: a pending row is cancelled.
    void cancelPendingRow();

    // Posts a row being inserted or edited. False when the post was refused; the
    // row then stays in edit. SilentAbort is swallowed (the check told the user),
    // any other error goes to the error handler.
    bool storePendingRow();
    void setErrorHandler(std::function<void(const std::exception&)> handler);

    // Column layout kept per user under Columns/<list name>, as DataGrid keeps it.
    void setListName(const QString& listName);
    const QString& listName() const { return m_listName; }
    void restoreLayout(QSettings& settings);
    void storeLayout(QSettings& settings) const;

    // Field names in the order shown, visible columns first.
    QStringList columnOrder() const;
    int columnWidth(const QString& fieldName) const;
    bool isColumnVisible(const QString& fieldName) const;
    void moveColumn(const QString& fieldName, int toVisualIndex);
    // A hidden column keeps its width for when it is shown again.
    void setColumnWidth(const QString& fieldName, int width);
    void setColumnVisible(const QString& fieldName, bool visible);

signals:
    // The new-entry row of this column's drop-down was chosen; the window opens
    // the matching record window.
    void newEntryRequested(const QString& fieldName);
    // A drop-down choice was written into this column's field.
    void lookupChosen(const QString& fieldName);

protected:
    void changeEvent(QEvent* event) override;

private:
    class RowsModel;
    class View;
    class Delegate;

    int logicalColumn(const QString& fieldName) const;
    bool isNewRowLine(int viewRow) const;
    bool onNewRowLine() const;
    // Field names in the header's order, hidden ones where they stand.
    QStringList viewOrder() const;
    void afterReset();
    void showCurrentRow();
    void currentRowSelected(const QModelIndex& current);
    void focusMoved(QWidget* from, QWidget* to);
    bool holds(const QWidget* widget) const;
    QModelIndex beginNewRow();
    int firstEditableColumn() const;
    bool writeCell(const QModelIndex& index, const QVariant& value);
    void chooseLookupKey(const QModelIndex& index, const QVariant& key);
    void deleteKeyPressed();
    // Runs a dataset call: SilentAbort is swallowed (the check told the user),
    // any other error goes to the error handler. False when it threw.
    bool attempt(const std::function<void()>& work);
    void reportError(const std::exception& error) const;
    void placeNewRowLine();
    void fitColumns();
    void updateFooter();
    void updateNavigator();

    Dataset* m_dataset;
    QList<EditableColumn> m_columns;
    std::function<Dataset*(const QString&)> m_lookupDatasets;
    DatasetModel* m_source;
    RowsModel* m_rows;
    View* m_view;
    Delegate* m_delegate;
    QLabel* m_footer;
    QWidget* m_navigator;
    QToolButton* m_deleteButton;
    QString m_newRowText;
    QString m_listName;
    std::function<bool()> m_confirmDelete;
    std::function<void(const std::exception&)> m_errorHandler;
    // Columns whose width the user or a stored layout set; the rest fit their
    // contents.
    QSet<int> m_sizedColumns;
    QHash<QString, int> m_hiddenWidths;
    bool m_syncing = false;
    bool m_storing = false;
    bool m_layingOut = false;
    // A move away from a row that could not be stored was refused; the view puts
    // the selection back once the mouse press is over.
    bool m_moveRefused = false;
};

} // namespace kestrin
