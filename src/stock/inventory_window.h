#pragma once

#include "masters/record_window.h"

class QComboBox;
class QLineEdit;
class QTabWidget;

namespace kestrin {

class DataGrid;

// The stock items: the item list with quantity on hand and last cost price, each item's
// delivered movements below it, and the item's fields on the "Detail" tab.
class Tfrm_Inventory : public RecordWindow {
    Q_OBJECT
public:
    explicit Tfrm_Inventory(AppContext& context, QWidget* parent = nullptr);
    ~Tfrm_Inventory() override;

    QTabWidget* tabs() const { return m_tabs; }
    DataGrid* itemList() const { return m_items; }
    DataGrid* transactionList() const { return m_transactions; }
    Dataset* itemMovements() const { return m_movements; }
    QLineEdit* stockCodeEdit() const { return m_stockCode; }
    QLineEdit* descriptionEdit() const { return m_description; }
    QLineEdit* costPriceEdit() const { return m_costPrice; }
    QLineEdit* sellingPriceEdit() const { return m_sellingPrice; }
    QLineEdit* quantityOnHandEdit() const { return m_quantityOnHand; }
    QComboBox* typeBox() const { return m_type; }

    // Close and reopen the item list, coming back to the item that was current.
    void refreshList() override;

protected:
    bool checkRecord() override;
    void normaliseRecord() override;
    QString auditRecordText() const override;
    bool referenceCheck() override;
    bool removeRecord(const QString& recordText) override;
    void showMainTab() override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QWidget* createMainPage();
    QWidget* createDetailPage();

    Dataset* m_list;
    Dataset* m_movements;
    QTabWidget* m_tabs;
    DataGrid* m_items = nullptr;
    DataGrid* m_transactions = nullptr;
    QLineEdit* m_stockCode = nullptr;
    QLineEdit* m_description = nullptr;
    QLineEdit* m_costPrice = nullptr;
    QLineEdit* m_sellingPrice = nullptr;
    QLineEdit* m_quantityOnHand = nullptr;
    QComboBox* m_type = nullptr;
};

} // namespace kestrin
