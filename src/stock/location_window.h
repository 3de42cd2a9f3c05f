#pragma once

#include "masters/record_window.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace kestrin {

class DataGrid;

// The places stock is held, each with the employee responsible for it and a Default box.
class Tfrm_Location : public RecordWindow {
    Q_OBJECT
public:
    explicit Tfrm_Location(AppContext& context, QWidget* parent = nullptr);

    DataGrid* list() const { return m_grid; }
    QLineEdit* locationEdit() const { return m_location; }
    QComboBox* employeeBox() const { return m_employee; }
    QCheckBox* defaultBox() const { return m_default; }

protected:
    bool checkRecord() override;
    void normaliseRecord() override;
    QString auditRecordText() const override;

private:
    QLineEdit* m_location;
    QComboBox* m_employee;
    QCheckBox* m_default;
    DataGrid* m_grid;
};

} // namespace kestrin
