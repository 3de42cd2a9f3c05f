#pragma once

#include "masters/record_window.h"
#include "purchase_order_print.h"

#include <memory>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class QToolButton;

namespace kestrin {

class DataGrid;
class EditableGrid;
class KeyComboBinding;
class PurchaseRules;

// Purchases from suppliers: the purchase list on "Main", the header with its supplier and
// its lines on "Detail", the notes on "Notes". Lines are stored as they are entered and
// store the header with them; Save commits the whole purchase, Cancel takes back all of
// it since the last commit.
class Tfrm_Purchases : public RecordWindow {
    Q_OBJECT
public:
    explicit Tfrm_Purchases(AppContext& context, QWidget* parent = nullptr);
    ~Tfrm_Purchases() override;

    QAction* const act_Print;
    QAction* const act_Email;
    QAction* const act_Fax;

    QTabWidget* tabs() const { return m_tabs; }
    DataGrid* purchaseList() const { return m_grid; }
    Dataset* listQuery() const { return m_list; }
    EditableGrid* lineGrid() const { return m_lines; }
    QComboBox* showCountBox() const { return m_showCount; }
    QComboBox* supplierBox() const { return m_supplier; }
    QToolButton* supplierButton() const { return m_supplierButton; }
    QDateEdit* dateEdit() const { return m_date; }
    QLineEdit* invoiceEdit() const { return m_invoiceNo; }
    QLineEdit* jobCardEdit() const { return m_jobCardNo; }
    QLineEdit* costExclEdit() const { return m_costExcl; }
    QLineEdit* costInclEdit() const { return m_costIncl; }
    QLineEdit* supplierValue(const QString& field) const;
    QPlainTextEdit* notesEdit() const { return m_notes; }

    // The flows behind Save, Cancel, Delete and Print; errors reach the caller.
    void savePurchase();
    void cancelPurchase();
    void deletePurchase();
    void printPurchase();
    // E-mail and Fax of the purchase order.
    void sendPurchase(PurchaseOrderSendBy by);
    // Shows the first n purchases; above 1000 only once the user agrees.
    void chooseShowCount(const QString& text);
    void refreshList() override;

protected:
    QString auditRecordText() const override;
    void showMainTab() override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* createMainPage();
    QWidget* createDetailPage();
    QWidget* createNotesPage();
    EditableGrid* createLineGrid(QWidget* parent);
    void postEditWithAudit(const QString& description);
    void replaceCommand(QAction* action, void (Tfrm_Purchases::*flow)());
    void showSupplierValues();
    void showCost();
    void locatePurchase(const QVariant& id);

    std::unique_ptr<PurchaseRules> m_rules;
    Dataset* m_list;
    QTabWidget* m_tabs;
    DataGrid* m_grid = nullptr;
    EditableGrid* m_lines = nullptr;
    QComboBox* m_showCount = nullptr;
    QString m_shownCount = QStringLiteral("100");
    QComboBox* m_supplier = nullptr;
    KeyComboBinding* m_supplierBinding = nullptr;
    QToolButton* m_supplierButton = nullptr;
    QDateEdit* m_date = nullptr;
    QLineEdit* m_invoiceNo = nullptr;
    QLineEdit* m_jobCardNo = nullptr;
    QLineEdit* m_costExcl = nullptr;
    QLineEdit* m_costIncl = nullptr;
    QList<QLineEdit*> m_supplierValues;
    QPlainTextEdit* m_notes = nullptr;
    bool m_creating = false;
};

} // namespace kestrin
