#pragma once

#include "masters/record_window.h"

class QComboBox;
class QLineEdit;

namespace kestrin {

class DataGrid;

// Tfrm_User: login names, passwords and user types of TBL_USER. The list shows names and
// types only; the password box never shows what is stored. A password typed there is
// stored as a salted hash; left blank while editing, the stored one stays.
class Tfrm_User : public RecordWindow {
    Q_OBJECT
public:
    explicit Tfrm_User(AppContext& context, QWidget* parent = nullptr);

    QLineEdit* userNameEdit() const { return m_userName; }
    QLineEdit* passwordEdit() const { return m_password; }
    QComboBox* userTypeBox() const { return m_userType; }
    DataGrid* grid() const { return m_grid; }

protected:
    bool checkRecord() override;
    void normaliseRecord() override;
    QString auditRecordText() const override;
    bool referenceCheck() override;
    bool refreshAfterDeclinedDelete() const override { return true; }

private:
    bool inserting() const;
    QString storedName() const;

    QLineEdit* m_userName;
    QLineEdit* m_password;
    QComboBox* m_userType;
    DataGrid* m_grid;
};

} // namespace kestrin
