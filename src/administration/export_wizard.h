#pragma once

#include "administration/export_writers.h"
#include "administration/saved_transfers.h"
#include "shell/export_rows.h"

#include <QJsonObject>
#include <QWizard>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kestrin {

struct AppContext;

namespace transfer {

// Our export wizard: the format and its options, then the file, with saved export
// specifications. Finish writes the file; a file that cannot be written is reported with
// its path and reason and the wizard stays open for another choice.
class ExportWizard : public QWizard {
    Q_OBJECT
public:
    ExportWizard(AppContext& context, ExportRows rows, QWidget* parent = nullptr);

    TargetOptions options() const;
    QString fileName() const;
    bool hasExported() const { return m_exported; }

    QJsonObject savedSettings() const;
    void applySavedSettings(const QJsonObject& settings);

    QRadioButton* rb_Text;
    QRadioButton* rb_Xlsx;
    QRadioButton* rb_Html;
    QRadioButton* rb_Xml;
    QComboBox* cb_Delimiter;
    QComboBox* cb_Quote;
    QCheckBox* chk_Field_Names;
    QCheckBox* chk_Utf8;
    QLineEdit* ed_File;
    QPushButton* btn_Browse;
    QComboBox* cb_Saved;
    QLineEdit* ed_Save_Name;
    QPushButton* btn_Load;
    QPushButton* btn_Save;
    QPushButton* btn_Delete;
    QLabel* lbl_Summary;

protected:
    bool validateCurrentPage() override;

private:
    QWizardPage* createFormatPage();
    QWizardPage* createFilePage();
    void formatChosen();
    void browse();
    void refreshSaved();
    void saveSettings();
    void loadSettings();
    void deleteSettings();
    bool exportNow();

    AppContext& m_context;
    ExportRows m_rows;
    SavedTransfers m_saved{QStringLiteral("export")};
    bool m_exported = false;
};

// Lets the user export the rows: runs the wizard through the desktop's dialog runner.
void runExportWizard(AppContext& context, const ExportRows& rows);

} // namespace transfer
} // namespace kestrin
