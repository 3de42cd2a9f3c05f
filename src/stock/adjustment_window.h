#pragma once

#include "masters/record_window.h"

class QComboBox;
class QLineEdit;
class QTabWidget;
class QToolButton;

namespace kestrin {

class DataGrid;
class LookupDropDown;

// Stock movements entered by hand (found or lost at a stock take, moved, corrected):
// every movement that is neither a purchase line nor a job line, newest first, with
// the row count to show, a server-side search and the adjustment's fields on "Detail".
class Tfrm_Inv_Adj : public RecordWindow {
    Q_OBJECT
public:
    explicit Tfrm_Inv_Adj(AppContext& context, QWidget* parent = nullptr);

    QTabWidget* tabs() const { return m_tabs; }
    DataGrid* adjustmentList() const { return m_grid; }
    // The window's own copy of the adjustment list, which its searches narrow.
    Dataset* listQuery() const { return m_list; }
    QComboBox* showBox() const { return m_showBox; }
    QLineEdit* quantityEdit() const { return m_quantity; }
    QComboBox* inOutBox() const { return m_inOut; }
    QComboBox* descriptionBox() const { return m_description; }
    LookupDropDown* locationBox() const { return m_location; }
    LookupDropDown* stockCodeBox() const { return m_stockCode; }
    QLineEdit* itemDescriptionEdit() const { return m_itemDescription; }
    QToolButton* newItemButton() const { return m_newItem; }

    // Reads the list and the stock lists again, so the new quantity on hand shows
    // everywhere; a saved adjustment is selected again where the list still shows it.
    void refreshList() override;
    // "Show": reads only the newest rowCount adjustments, after asking above 1000;
    // false when the question was answered No.
    bool chooseRowCount(const QString& text);

protected:
    bool checkRecord() override;
    void normaliseRecord() override;
    QString auditRecordText() const override;
    void showMainTab() override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* createMainPage();
    QWidget* createDetailPage();
    void showItemDescription();

    Dataset* m_list;
    QTabWidget* m_tabs;
    DataGrid* m_grid = nullptr;
    QComboBox* m_showBox = nullptr;
    QLineEdit* m_quantity = nullptr;
    QComboBox* m_inOut = nullptr;
    QComboBox* m_description = nullptr;
    LookupDropDown* m_location = nullptr;
    LookupDropDown* m_stockCode = nullptr;
    QLineEdit* m_itemDescription = nullptr;
    QToolButton* m_newItem = nullptr;
    QString m_shownCount;
};

} // namespace kestrin
