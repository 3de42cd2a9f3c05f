#pragma once

#include "administration/import_readers.h"
#include "administration/import_targets.h"
#include "administration/saved_transfers.h"

#include <QJsonObject>
#include <QWizard>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace kestrin {

struct AppContext;

namespace transfer {

// Our import wizard: the source format and file, the columns mapped to the target's
// fields (by field name where the names match, by hand otherwise), with saved import
// specifications. It reads and maps; the caller imports what it accepted.
class ImportWizard : public QWizard {
    Q_OBJECT
public:
    ImportWizard(AppContext& context, const ImportTarget& target, QWidget* parent = nullptr);

    SourceOptions sourceOptions() const;
    QString fileName() const;
    const SourceTable& source() const { return m_source; }
    ColumnMapping mapping() const;
    const QStringList& fields() const { return m_fields; }
    // Picks the source column for a field on the mapping page ("" leaves it out).
    void mapField(const QString& field, const QString& sourceColumn);

    QJsonObject savedSettings() const;
    void applySavedSettings(const QJsonObject& settings);

    // Source page
    QRadioButton* rb_Text;
    QRadioButton* rb_Fixed;
    QRadioButton* rb_Xlsx;
    QRadioButton* rb_Xml;
    QLineEdit* ed_File;
    QPushButton* btn_Browse;
    QComboBox* cb_Delimiter;
    QComboBox* cb_Quote;
    QCheckBox* chk_Field_Names;
    QLineEdit* ed_Widths;
    // Mapping page
    QTableWidget* tbl_Mapping;
    QLabel* lbl_Matched;
    QComboBox* cb_Saved;
    QLineEdit* ed_Save_Name;
    QPushButton* btn_Load;
    QPushButton* btn_Save;
    QPushButton* btn_Delete;
    // Last page
    QLabel* lbl_Ready;

protected:
    bool validateCurrentPage() override;
    void initializePage(int id) override;

private:
    QWizardPage* createSourcePage();
    QWizardPage* createMappingPage();
    QWizardPage* createReadyPage();
    void formatChosen();
    void browse();
    bool readSourceFile();
    void fillMapping(const QHash<QString, QString>& chosen);
    QComboBox* mappingBox(int row) const;
    void refreshSaved();
    void saveSettings();
    void loadSettings();
    void deleteSettings();

    AppContext& m_context;
    const ImportTarget& m_target;
    QStringList m_fields;
    SourceTable m_source;
    SavedTransfers m_saved{QStringLiteral("import")};
    QHash<QString, QString> m_loadedMapping; // field -> source column, from saved settings
    int m_sourcePage = -1;
    int m_mappingPage = -1;
    int m_readyPage = -1;
};

// Imports what the wizard mapped, showing "Importing..." with Cancel, then tells the
// user how it went.
void runImport(AppContext& context, const ImportTarget& target, const SourceTable& source,
               const ColumnMapping& mapping, QWidget* parent = nullptr);

} // namespace transfer
} // namespace kestrin
