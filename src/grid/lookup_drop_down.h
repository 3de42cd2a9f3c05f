#pragma once

#include "grid/lookup_view.h"

#include <QVariant>
#include <QWidget>

class QFrame;
class QLineEdit;
class QSortFilterProxyModel;
class QToolButton;
class QTreeView;

namespace kestrin {

class Dataset;
class DatasetModel;
class NewEntryRowModel;

// A pick field whose list is a small grid over a shared dataset, with a first
// row that invites adding a new record. Choosing a row sets the key and shows
// the row's text; typing filters the list. The dataset's current row is never
// moved: the same dataset is the list of the window that maintains those
// records.
class LookupDropDown : public QWidget {
    Q_OBJECT
public:
    LookupDropDown(Dataset* dataset, LookupView view, QWidget* parent = nullptr);
    ~LookupDropDown() override;

    Dataset* dataset() const { return m_dataset; }
    const LookupView& lookupView() const { return m_view; }

    QVariant keyValue() const { return m_key; }
    // Shows the text of the row with this key (empty when there is none).
    void setKeyValue(const QVariant& key);
    QString text() const;

    // Narrows the list to rows with the text in any column, as typing does.
    void setFilterText(const QString& text);

    void showPopup();
    void hidePopup();
    bool isPopupVisible() const;
    // Picks a row of the open list as a click does; row 0 is the new-entry row.
    void choosePopupRow(int row);

    QLineEdit* lineEdit() const { return m_edit; }
    QTreeView* popupList() const { return m_list; }
    NewEntryRowModel* popupModel() const { return m_rows; }

signals:
    void keyChosen(const QVariant& key, const QString& text);
    // The windows that add such records are opened by whoever listens; anything
    // they throw is dropped so the drop-down stays usable.
    void newEntryRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void choose(const QModelIndex& index);
    void requestNewEntry();
    QString displayTextOfRow(int datasetRow) const;
    int datasetRowOfKey(const QVariant& key) const;
    void showKeyText();
    void placePopup();
    void spanNewEntryRow();

    Dataset* m_dataset;
    LookupView m_view;
    QVariant m_key;
    QLineEdit* m_edit;
    QToolButton* m_button;
    QFrame* m_popup;
    QTreeView* m_list;
    DatasetModel* m_model;
    QSortFilterProxyModel* m_filter;
    NewEntryRowModel* m_rows;
    bool m_sizedToContents = false;
};

} // namespace kestrin
