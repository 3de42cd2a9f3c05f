#pragma once

#include "number_reset.h"
#include "settings_row_guard.h"
#include "settings_rules.h"
#include "settings_senders.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>

class QAction;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTextEdit;
class QToolBar;

namespace kestrin {

struct AppContext;
class JobFieldList;
class LogoBox;
class SmsTemplateEdit;
class TermsFontTools;

// The company settings row, the workstation's mail method, the test buttons, the number
// resets and the clearing of the database. Read-only until "&Edit"; the row is stored by
// "&Save" as one unit with its audit row.
class Tfrm_Settings : public QWidget {
    Q_OBJECT
public:
    explicit Tfrm_Settings(AppContext& context, QWidget* parent = nullptr);

    QAction* const act_Edit;
    QAction* const act_Save;
    QAction* const act_Cancel;

    // The flows behind the commands; errors reach the caller (the actions show them).
    void editSettings();
    void saveSettings();
    void cancelSettings();

    bool isEditing() const { return m_editing; }
    QTabWidget* tabs() const { return m_tabs; }
    void showTab(SettingsTab tab);

    // The backup window "&Clear" offers first; without one the clearing goes on at once.
    void setBackupRunner(std::function<void()> runBackup) { m_runBackup = std::move(runBackup); }
    // The services the test and register buttons send through.
    void setSenders(SettingsSenders senders) { m_senders = std::move(senders); }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void storeSmtpPassword(const QString& password);
    QWidget* createCompanyTab();
    QWidget* createEmailTab();
    QWidget* createTermsTab();
    QWidget* createSmsFaxTab();
    QWidget* createCustomiseSmsTab();
    QWidget* createMiscellaneousTab();
    QWidget* createClearTab();
    QPushButton* commandButton(const QString& name, const QString& caption, QWidget* parent,
                               const QString& hint = {});
    QWidget* resetRow(NumberSequence sequence, const QString& name, QWidget* parent);

    void setEditing(bool editing);
    void updateStates();
    void showMailMethod();
    void mailMethodChosen(const QString& method);
    SettingsTexts typedTexts() const;
    void storeTexts(const SettingsTexts& texts);
    bool refuse(const SettingsProblem& problem);

    void loadLogo();
    void deleteLogo();
    void showLogo();
    void testEmail();
    void testSms();
    void testFax();
    void registerFax();
    void openAddress(const QString& address);
    void resetNumbers(NumberSequence sequence);
    void clearTheDatabase();

    AppContext& m_context;
    QToolBar* m_toolBar;
    QTabWidget* m_tabs;
    bool m_editing = false;
    bool m_shown = false;
    SettingsRowGuard m_guard;
    std::function<void()> m_runBackup;
    SettingsSenders m_senders;

    // Widgets enabled while editing, and the buttons enabled while not.
    QList<QPointer<QWidget>> m_editGroups;
    QList<QPointer<QWidget>> m_browseButtons;
    QWidget* m_accountGroup = nullptr;
    // The mail server login's password: a workstation setting, not part of the row.
    QLineEdit* m_smtpPassword = nullptr;
    std::map<SettingsField, QWidget*> m_fields;
    QRadioButton* m_kestrin = nullptr;
    QRadioButton* m_outlook = nullptr;
    LogoBox* m_logo = nullptr;
    QTextEdit* m_invoiceTerms = nullptr;
    QTextEdit* m_quoteTerms = nullptr;
    TermsFontTools* m_fontTools = nullptr;
    JobFieldList* m_fieldList = nullptr;
    std::map<NumberSequence, QLineEdit*> m_resetBoxes;
    QLineEdit* m_invoiceLetter = nullptr;
    QLineEdit* m_quoteLetter = nullptr;
};

} // namespace kestrin
