#pragma once

#include "plumber_tabbed_window.h"

namespace kestrin {

class DataGrid;

// The insurers the firm does claim work for.
class Tfrm_Insurer : public TabbedRecordWindow {
    Q_OBJECT
public:
    explicit Tfrm_Insurer(AppContext& context, QWidget* parent = nullptr);

    DataGrid* grid() const { return m_grid; }
    // The statement and its e-mail go live with the insurer statement report.
    QAction* const act_Statement;
    QAction* const act_Email;

protected:
    bool checkRecord() override;
    void normaliseRecord() override;
    QString createdDescription() const override { return QStringLiteral("created insurer"); }
    QString editedDescription() const override { return QStringLiteral("edited insurer"); }
    QString deletedDescription() const override { return QStringLiteral("deleted insurer"); }
    QString auditRecordText() const override;
    bool referenceCheck() override;

private:
    QWidget* createListTab();
    QWidget* createFieldsTab();

    DataGrid* m_grid = nullptr;
};

} // namespace kestrin
