#pragma once

#include "plumber_tabbed_window.h"

class QToolButton;

namespace kestrin {

class DataGrid;

// The employee window: plumbers, their assistants and any other trade.
class Tfrm_Plumber : public TabbedRecordWindow {
    Q_OBJECT
public:
    explicit Tfrm_Plumber(AppContext& context, QWidget* parent = nullptr);

    DataGrid* grid() const { return m_grid; }
    QToolButton* cityButton() const { return m_cityButton; }
    QToolButton* suburbButton() const { return m_suburbButton; }
    QToolButton* typeButton() const { return m_typeButton; }
    // Live with the Send SMS window.
    QAction* const act_SMS;

protected:
    bool checkRecord() override;
    void normaliseRecord() override;
    QString createdDescription() const override { return QStringLiteral("created employee"); }
    QString editedDescription() const override { return QStringLiteral("edited employee"); }
    QString deletedDescription() const override { return QStringLiteral("deleted employee"); }
    QString auditRecordText() const override;
    bool referenceCheck() override;

private:
    QWidget* createListTab();
    QWidget* createFieldsTab();

    DataGrid* m_grid = nullptr;
    QToolButton* m_cityButton = nullptr;
    QToolButton* m_suburbButton = nullptr;
    QToolButton* m_typeButton = nullptr;
};

} // namespace kestrin
