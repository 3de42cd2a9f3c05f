#pragma once

#include "record_window.h"

#include <QHash>

#include <memory>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;

namespace kestrin {

class DataAccess;
class DataGrid;
namespace form {
class FieldRows;
}

// Column captions of the geyser lists, shared by the client window's detail.
void labelGeyserColumns(DataAccess& data);
// Design widths of the geyser list columns whose captions are long.
void sizeGeyserColumns(DataGrid* grid);

// The geysers installed at the premises of the client selected in the client window.
class Tfrm_Geyser : public RecordWindow {
    Q_OBJECT
public:
    explicit Tfrm_Geyser(AppContext& context, QWidget* parent = nullptr);
    ~Tfrm_Geyser() override;

    QTabWidget* tabs() const { return m_tabs; }
    DataGrid* grid() const { return m_grid; }
    QGroupBox* compliantGroup() const { return m_compliant; }
    // The compliance box of a column ("DRIP_TRAY").
    QCheckBox* complianceBox(const QString& column) const { return m_boxes.value(column); }

    QComboBox* Location = nullptr;
    QLineEdit* Serial = nullptr;
    QDateEdit* InstallationDate = nullptr;
    QComboBox* Type = nullptr;
    QComboBox* Position = nullptr;
    QComboBox* Manufacturer = nullptr;
    QComboBox* PrvManufacturer = nullptr;
    QLineEdit* Capacity = nullptr;
    QLineEdit* PressureRating = nullptr;
    QPlainTextEdit* Notes = nullptr;

protected:
    bool checkRecord() override;
    void normaliseRecord() override;
    QString auditRecordText() const override;
    bool referenceCheck() override;
    void showMainTab() override;
    // Opened for one client only, never to start a new geyser by itself.
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildDetailTab();

    QTabWidget* m_tabs;
    DataGrid* m_grid = nullptr;
    QGroupBox* m_general = nullptr;
    QGroupBox* m_compliant = nullptr;
    QGroupBox* m_notesGroup = nullptr;
    QHash<QString, QCheckBox*> m_boxes;
    std::unique_ptr<form::FieldRows> m_rows;
    bool m_auditingDelete = false;
};

} // namespace kestrin
