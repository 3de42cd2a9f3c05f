#pragma once

#include "plumber_tabbed_window.h"

class QComboBox;
class QToolButton;

namespace kestrin {

class DataGrid;

// The suppliers that purchases buy from.
class Tfrm_Supplier : public TabbedRecordWindow {
    Q_OBJECT
public:
    explicit Tfrm_Supplier(AppContext& context, QWidget* parent = nullptr);

    DataGrid* grid() const { return m_grid; }
    QToolButton* cityButton() const { return m_cityButton; }
    QToolButton* suburbButton() const { return m_suburbButton; }
    // Refills the province drop-down from the clients' provinces, as entering it does.
    void refillProvinces();
    // Live with the Send SMS window.
    QAction* const act_SMS;

protected:
    bool checkRecord() override;
    void normaliseRecord() override;
    QString createdDescription() const override { return QStringLiteral("created supplier"); }
    QString editedDescription() const override { return QStringLiteral("edited supplier"); }
    QString deletedDescription() const override { return QStringLiteral("deleted supplier"); }
    QString auditRecordText() const override;
    bool referenceCheck() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* createListTab();
    QWidget* createFieldsTab();
    QWidget* createNotesTab();

    DataGrid* m_grid = nullptr;
    QComboBox* m_province = nullptr;
    QToolButton* m_cityButton = nullptr;
    QToolButton* m_suburbButton = nullptr;
};

} // namespace kestrin
