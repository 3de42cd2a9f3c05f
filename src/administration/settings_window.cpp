/*
 * The settings window shows a toolbar of Edit, Save and Cancel over seven tabs, all bound to the
 * shared dt_Settings dataset. Edit opens or refreshes the row, puts it in edit, remembers it in
 * the row guard and loads the workstation's SMTP password. Save validates, normalises and stores
 * the typed texts; it then checks the guard, posts the row and writes an audit row in one commit
 * unit, and finally reopens the dataset. setEditing is the single switch for the mode, and
 * updateStates derives every enabled state from that mode and the mail method. Cancelling or
 * closing the window discards a pending edit.
 */
#include "settings_window.h"

#include "company_logo.h"
#include "mail_method.h"
#include "sms_template_fields.h"

#include "data/data_access.h"
#include "dataset/dataset.h"
#include "platform/icons.h"
#include "platform/message_service.h"
#include "platform/window_action.h"
#include "shell/app_context.h"
#include "shell/audit_writer.h"
#include "shell/kestrin_application.h"
#include "shell/record_unit.h"
#include "data/workstation_settings.h"
#include "messaging/mail_settings.h"

#include <QAction>
#include <QCloseEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QSettings>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolBar>
#include <QVBoxLayout>

#include <memory>

namespace kestrin {

Tfrm_Settings::Tfrm_Settings(AppContext& context, QWidget* parent)
    : QWidget(parent), act_Edit(addRecordCommand(this, RecordCommand::Edit)),
      act_Save(addRecordCommand(this, RecordCommand::Save)),
      act_Cancel(addRecordCommand(this, RecordCommand::Cancel)), m_context(context),
      m_toolBar(new QToolBar(this)), m_tabs(new QTabWidget(this)),
      m_senders(messagingSenders(context))
{
    setObjectName(QStringLiteral("Tfrm_Settings"));
    setWindowTitle(QStringLiteral("Settings"));
    setProperty("helpContext", 62);

    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_toolBar->setIconSize(QSize(32, 32));
    m_toolBar->setMovable(false);
    m_toolBar->addAction(act_Edit);
    m_toolBar->addSeparator();
    m_toolBar->addAction(act_Save);
    m_toolBar->addAction(act_Cancel);

    m_tabs->setObjectName(QStringLiteral("pgc_Settings"));
    // Each page is paired with its help context number. The captions below must stay in the same
    // order as the pages and as SettingsTab, because showTab uses the enum value as the tab index.
    const QList<std::pair<QWidget*, int>> pages = {
        {createCompanyTab(), 5}, {createEmailTab(), 9},        {createTermsTab(), 8},
        {createSmsFaxTab(), 7},  {createCustomiseSmsTab(), 6}, {createMiscellaneousTab(), 77},
        {createClearTab(), 0},
    };
    const QStringList captions = {"Company",           "E-mail",        "Invoice Terms",
                                  "SMS and Fax",       "Customise SMS", "Miscellaneous",
                                  "Clear the Database"};
    for (int i = 0; i < pages.size(); ++i) {
        pages[i].first->setProperty("helpContext", pages[i].second);
        m_tabs->addTab(pages[i].first, captions[i]);
    }

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_toolBar);
    layout->addWidget(m_tabs, 1);

    MessageService& messages = context.messages;
    // Each command runs inside runCommand with the message service; the edit, save and cancel
    // flows themselves let their errors propagate to it.
    connect(act_Edit, &QAction::triggered, this,
            [this, &messages] { runCommand(messages, [this] { editSettings(); }); });
    connect(act_Save, &QAction::triggered, this,
            [this, &messages] { runCommand(messages, [this] { saveSettings(); }); });
    connect(act_Cancel, &QAction::triggered, this,
            [this, &messages] { runCommand(messages, [this] { cancelSettings(); }); });
    // The logo follows the dataset: row, current-row and structure changes all repaint it.
    connect(context.data.dt_Settings, &Dataset::rowChanged, this, &Tfrm_Settings::showLogo);
    connect(context.data.dt_Settings, &Dataset::currentChanged, this, &Tfrm_Settings::showLogo);
    connect(context.data.dt_Settings, &Dataset::structureChanged, this, &Tfrm_Settings::showLogo);
    setEditing(false);
}

void Tfrm_Settings::showTab(SettingsTab tab)
{
    m_tabs->setCurrentIndex(int(tab));
}

void Tfrm_Settings::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Only the first non-spontaneous show initialises the window. Shows coming from the window
    // system, and any later shows, leave the tab, field list and mode as they are.
    if (event->spontaneous() || m_shown)
        return;
    m_shown = true;
    setEditing(false);
    // The field list is filled from qry_Job_Card's fields, so it reflects that query's structure
    // at the moment of the first show.
    m_fieldList->fill(*m_context.data.qry_Job_Card);
    showTab(SettingsTab::Company);
    showMailMethod();
    showLogo();
}

void Tfrm_Settings::closeEvent(QCloseEvent* event)
{
    // Closing the window discards an unsaved edit of the row.
    if (m_context.data.dt_Settings->isEditing())
        m_context.data.dt_Settings->cancel();
    setEditing(false);
    QWidget::closeEvent(event);
}

void Tfrm_Settings::setEditing(bool editing)
{
    m_editing = editing;
    if (!editing) {
        // Leaving edit mode drops the remembered row, so checkUnchanged does nothing until Edit
        // remembers the row again.
        m_guard.forget();
        if (m_smtpPassword)
            m_smtpPassword->clear(); // shown only while editing
    }
    updateStates();
}

// One place sets every enabled state from the mode and the mail method.
void Tfrm_Settings::updateStates()
{
    act_Edit->setEnabled(!m_editing);
    act_Save->setEnabled(m_editing);
    act_Cancel->setEnabled(m_editing);
    // QPointer entries become null when their widget is deleted, and such entries are skipped.
    for (const auto& group : std::as_const(m_editGroups))
        if (group)
            group->setEnabled(m_editing);
    for (const auto& button : std::as_const(m_browseButtons))
        if (button)
            button->setEnabled(!m_editing);
    if (m_accountGroup)
        m_accountGroup->setEnabled(m_editing && !usesOutlook(m_context));
}

void Tfrm_Settings::showMailMethod()
{
    // Blocking both buttons stops setChecked from emitting their toggle signals while the stored
    // method is shown.
    const QSignalBlocker kestrin(m_kestrin);
    const QSignalBlocker outlook(m_outlook);
    (usesOutlook(m_context) ? m_outlook : m_kestrin)->setChecked(true);
    updateStates();
}

void Tfrm_Settings::mailMethodChosen(const QString& method)
{
    // If the choice cannot be stored, the radio buttons are reset to the stored method.
    if (!chooseMailMethod(m_context, method)) {
        showMailMethod(); // the key could not be opened: nothing changes
        return;
    }
    updateStates();
}

void Tfrm_Settings::editSettings()
{
    Dataset& settings = *m_context.data.dt_Settings;
    // The edit starts from the row as it is stored now, which Save later compares with.
    if (!settings.isActive())
        settings.open();
    else if (!settings.isEditing())
        settings.refresh();
    settings.edit();
    // remember runs right after the open or refresh and the edit, so it records the row exactly as
    // stored when the edit begins.
    m_guard.remember(settings);
    {
        // The QSettings object is scoped to this block, so it is released before the mode changes.
        const std::unique_ptr<QSettings> workstation(newKestrinSettings());
        m_smtpPassword->setText(workstation->value(mail_keys::smtpPassword).toString());
    }
    setEditing(true);
    // Focus moves to the company field only when the Company tab is showing; m_fields.at throws
    // std::out_of_range if no widget was registered for Company.
    if (QWidget* company = m_fields.at(SettingsField::Company);
        m_tabs->currentIndex() == int(SettingsTab::Company))
        company->setFocus();
}

SettingsTexts Tfrm_Settings::typedTexts() const
{
    const Dataset& s = *m_context.data.dt_Settings;
    auto text = [&s](const char* field) { return s.field(QString::fromLatin1(field)).asString(); };
    return {text("COMPANY"),         text("TELEPHONE_WORK"), text("FAX"),    text("EMAIL"),
            text("NAME_OF_ACCOUNT"), text("HOST"),           text("USER_ID")};
}

void Tfrm_Settings::storeTexts(const SettingsTexts& texts)
{
    Dataset& s = *m_context.data.dt_Settings;
    auto store = [&s](const char* field, const QString& value) {
        Field& f = s.field(QString::fromLatin1(field));
        // Only changed fields are written, and an empty text is stored as null; for example,
        // clearing the fax box sets FAX to an empty QVariant.
        if (f.asString() != value)
            f.setValue(value.isEmpty() ? QVariant() : QVariant(value));
    };
    store("COMPANY", texts.company);
    store("EMAIL", texts.email);
    store("TELEPHONE_WORK", texts.telephone);
    store("FAX", texts.fax);
}

bool Tfrm_Settings::refuse(const SettingsProblem& problem)
{
    m_context.messages.warning(problem.warning);
    showTab(problem.tab);
    // If the problem's field has a null widget, the window only switches tab and moves no focus.
    if (QWidget* field = m_fields.at(problem.field))
        field->setFocus();
    return false;
}

void Tfrm_Settings::saveSettings()
{
    Dataset& settings = *m_context.data.dt_Settings;
    // Save does nothing unless both the window and the dataset are in edit.
    if (!m_editing || !settings.isEditing())
        return;
    // The checks run on the texts exactly as typed; normalising happens only after every check
    // passes.
    if (const auto problem = checkSettings(typedTexts())) {
        refuse(*problem);
        return;
    }
    SettingsTexts texts = typedTexts();
    normaliseSettings(texts);
    storeTexts(texts);
    // The check, the post and its audit row are one unit: a row stored meanwhile by
    // another workstation stops the save before anything is written. When the database
    // refuses any of it, the row is back in its edit with what was typed.
    const TypedRecord typed(settings);
    try {
        m_context.data.commitUnit([&] {
            // The guard check runs first inside the unit, so a row changed elsewhere throws before
            // anything is posted.
            m_guard.checkUnchanged(m_context.data);
            settings.post();
            writeAudit(m_context, QStringLiteral("edited settings"), QString());
        });
    } catch (...) {
        try {
            // A failure while restoring is swallowed, so the error that is rethrown is the one
            // from the commit.
            typed.restore(settings);
        } catch (const std::exception&) {
            // The database is failing as a whole; the first error says why.
        }
        throw;
    }
    // The password goes to the workstation settings, not the row, and is written only after the
    // commit succeeds.
    storeSmtpPassword(m_smtpPassword->text());
    setEditing(false);
    // Closing and reopening the dataset reloads the row as it is now stored.
    settings.close();
    settings.open();
}

void Tfrm_Settings::storeSmtpPassword(const QString& password)
{
    const std::unique_ptr<QSettings> workstation(newKestrinSettings());
    // An empty password removes the key rather than storing an empty value.
    if (password.isEmpty())
        workstation->remove(mail_keys::smtpPassword);
    else
        workstation->setValue(mail_keys::smtpPassword, password);
    workstation->sync();
    // sync writes the file first, so it exists before its permissions are restricted.
    restrictToOwner(workstation->fileName());
}

void Tfrm_Settings::cancelSettings()
{
    if (m_context.data.dt_Settings->isEditing())
        m_context.data.dt_Settings->cancel();
    setEditing(false);
}

void Tfrm_Settings::showLogo()
{
    const Dataset& settings = *m_context.data.dt_Settings;
    // When the dataset is inactive or empty, an empty picture is passed, which clears the logo.
    const Field* picture = settings.isActive() && !settings.isEmpty()
                               ? settings.findField(QStringLiteral("COMPANY_PICTURE"))
                               : nullptr;
    m_logo->showPicture(picture ? picture->asBytes() : QByteArray());
}

} // namespace kestrin
