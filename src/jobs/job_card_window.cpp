/*
 * Builds the job card window and runs its commands. The constructor creates the actions, the
 * toolbar, the tabs and the crew insert hook, opens the datasets the widgets bind to, and starts
 * in browse mode. Each toolbar action goes through runCommand, so a thrown error reaches the
 * message service instead of the event loop. Every command ends by calling setMode, which enables
 * or disables the edit groups, the grids and the output actions, and in browse mode sets the
 * Convert menu from the list's current row. The first real show restores saved layouts and starts
 * either a new job or the register; closing cancels any unsaved job and stores the layouts.
 */
#include "job_card_window.h"

#include "job_base_rows.h"
#include "job_card_totals_view.h"
#include "job_client_pick.h"
#include "job_images_panel.h"
#include "job_lines.h"
#include "job_print.h"
#include "job_record.h"
#include "job_register_panel.h"
#include "job_send.h"
#include "job_totals.h"

#include "data/data_access.h"
#include "data/job_list_crew.h"
#include "data/workstation_settings.h"
#include "dataset/dataset.h"
#include "grid/data_grid.h"
#include "grid/editable_grid.h"
#include "platform/icons.h"
#include "platform/message_service.h"
#include "platform/window_action.h"
#include "shell/app_context.h"
#include "shell/kestrin_application.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSettings>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace kestrin {

namespace {

// Wraps addWindowAction. An empty icon name gives the action no icon at all, so the fallback
// pixmap is used only when a theme icon name is given.
QAction* makeAction(QWidget* owner, const char* name, const QString& caption, const QString& hint,
                    const QString& icon = {},
                    QStyle::StandardPixmap fallback = QStyle::SP_CustomBase)
{
    return addWindowAction(owner, QString::fromLatin1(name), caption, hint,
                           icon.isEmpty() ? QIcon() : themeIcon(icon, fallback));
}

} // namespace

// The actions are made in the initializer list, so they exist before createActions connects them
// and createToolBar places them. m_totals is also made here because connectRecordSignals, called
// later in the body, works out the totals at once.
Tfrm_Job_Card::Tfrm_Job_Card(AppContext& context, QWidget* parent)
    : QWidget(parent), Act_New(addRecordCommand(this, RecordCommand::New)),
      // The job card's Edit has no hint of its own.
      act_Edit(addRecordCommand(this, RecordCommand::Edit, QString())),
      act_Delete(addRecordCommand(this, RecordCommand::Delete)),
      act_Save(addRecordCommand(this, RecordCommand::Save)),
      act_Cancel(addRecordCommand(this, RecordCommand::Cancel)),
      act_Convert_To_Job_Card(makeAction(this, "act_Convert_To_Job_Card",
                                         QStringLiteral("Convert to &Job Card"), {},
                                         QStringLiteral("view-pim-tasks"))),
      act_Convert_To_Quote(makeAction(this, "act_Convert_To_Quote",
                                      QStringLiteral("Convert to &Quote"), {},
                                      QStringLiteral("document-edit-verify"))),
      act_Convert_To_Invoice(makeAction(this, "act_Convert_To_Invoice",
                                        QStringLiteral("Convert to &Invoice"), {},
                                        QStringLiteral("view-bank-account"))),
      act_Print(makeAction(this, "act_Print", QStringLiteral("&Print"), {},
                           QStringLiteral("document-print"))),
      act_Email(makeAction(this, "act_Email", QStringLiteral("&E-mail"), {},
                           QStringLiteral("mail-send"))),
      act_Fax(makeAction(this, "act_Fax", QStringLiteral("&Fax"), {}, QStringLiteral("printer"))),
      act_SMS_Client(makeAction(this, "act_SMS_Client", QStringLiteral("&Client"),
                                QStringLiteral("SMS the client"))),
      act_SMS_Employee(makeAction(this, "act_SMS_Employee", QStringLiteral("&Employee"),
                                  QStringLiteral("SMS the employee"))),
      m_context(context), m_job(context.data.dt_Job_Card),
      m_totals(std::make_unique<JobCardTotalsView>())
{
    setObjectName(QStringLiteral("Tfrm_Job_Card"));
    setWindowTitle(QStringLiteral("Job Card"));
    // Actions are connected first, then the toolbar is built from the same action pointers.
    createActions();
    createToolBar();

    DataAccess& data = context.data;
    // What the window shows must be open before its widgets bind to it; the list's crews
    // are those of the jobs it shows.
    if (!data.qry_Job_Card->isActive())
        data.qry_Job_Card->open();
    limitCrewToListedJobs(*data.qry_Job_Card, *data.qry_Job_Card_Employee);
    // Only closed datasets are opened, so a dataset already open elsewhere is left as it is.
    for (Dataset* dataset :
         {data.qry_Job_Card, data.dt_Job_Card, data.dt_Images, data.qry_Job_Card_Inventory,
          data.qry_Job_Card_Employee, data.dt_Job_Card_Employee, data.dt_Job_Card_Inventory})
        if (!dataset->isActive())
            dataset->open();

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("pgc_Job_Card"));
    // The register is the first tab; showEvent and editJob compare the current tab against it.
    m_register = new JobRegisterPanel(context, m_tabs);
    m_tabs->addTab(m_register, QStringLiteral("Cases"));
    // Dates and times read whole; a layout the user left replaces these.
    for (const char* column :
         {"DATE_TIME", "BOOKED_TIME", "TIME_START", "TIME_FINISH", "ESTIMATED_TIME_FINISH"})
        m_register->grid()->setColumnWidth(QString::fromLatin1(column), 150);
    m_register->grid()->setColumnWidth(QStringLiteral("JOB_TYPE"), 140);
    // The pages kept in members are the ones later switched to (showPreJob) or hidden by
    // applySettingsSwitches.
    m_preJobPage = createPreJobPage();
    m_tabs->addTab(m_preJobPage, QStringLiteral("Pre Job"));
    m_unitPage = createUnitPage();
    m_tabs->addTab(m_unitPage, QStringLiteral("Unit Booked In"));
    m_tabs->addTab(createItemsPage(), QStringLiteral("Items"));
    m_tabs->addTab(createNotesPage(), QStringLiteral("Notes"));
    m_tabs->addTab(createImagesPage(), QStringLiteral("Images"));
    m_outsurancePage = createOutsurancePage();
    m_tabs->addTab(m_outsurancePage, QStringLiteral("Outsurance"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolBar);
    layout->addWidget(m_tabs, 1);

    // The hook ids are kept so the destructor can remove them; each hook captures this and must
    // not outlive the window.
    m_lineRules = std::make_unique<JobLineRules>(context);
    // A crew row belongs to the job on screen from the moment it is started.
    m_hooks << data.dt_Job_Card_Employee->addHook(DatasetEvent::AfterInsert, [this](Dataset& crew) {
        crew.field(QStringLiteral("JOB_CARD_ID"))
            .setValue(m_job->field(QStringLiteral("JOB_CARD_ID")).value());
    });
    // This must come after the pages are built: it calls showAll at once, which fills m_docType,
    // m_clientValues, m_insurerValues and the totals edits.
    connectRecordSignals();
    connect(m_register, &JobRegisterPanel::editRequested, this,
            [this] { runCommand(m_context.messages, [this] { editJob(); }); });
    // In edit mode setMode keeps the Convert button disabled, so moving in the list only updates
    // it while browsing.
    connect(data.qry_Job_Card, &Dataset::currentChanged, this, [this] {
        if (m_mode == Mode::Browse)
            updateConvertState();
    });
    connect(data.qry_Job_Card, &Dataset::structureChanged, this, [this] {
        if (m_mode == Mode::Browse)
            updateConvertState();
    });
    // setMode needs the item grid, the images panel, the SMS button and the register to exist, so
    // it runs last.
    setMode(Mode::Browse);
}

Tfrm_Job_Card::~Tfrm_Job_Card()
{
    // The employee dataset belongs to the shared data access and outlives the window, so its hooks
    // are removed here.
    for (int hook : std::as_const(m_hooks))
        m_context.data.dt_Job_Card_Employee->removeHook(hook);
}

void Tfrm_Job_Card::createActions()
{
    MessageService& messages = m_context.messages;
    // Binds an action to a member command; the member pointer is captured by value and called
    // inside runCommand, so a failure becomes a message.
    auto bind = [this, &messages](QAction* action, auto command) {
        connect(action, &QAction::triggered, this, [this, &messages, command] {
            runCommand(messages, [this, command] { (this->*command)(); });
        });
    };
    bind(Act_New, &Tfrm_Job_Card::newJob);
    bind(act_Edit, &Tfrm_Job_Card::editJob);
    bind(act_Delete, &Tfrm_Job_Card::deleteJob);
    bind(act_Save, &Tfrm_Job_Card::saveJob);
    bind(act_Cancel, &Tfrm_Job_Card::cancelJob);
    // Each Convert entry carries its own conversion, captured by value in its handler.
    const std::pair<QAction*, JobConversion> conversions[] = {
        {act_Convert_To_Job_Card, JobConversion::ToJobCard},
        {act_Convert_To_Quote, JobConversion::ToQuote},
        {act_Convert_To_Invoice, JobConversion::ToInvoice}};
    for (const auto& [action, conversion] : conversions)
        connect(action, &QAction::triggered, this, [this, &messages, conversion] {
            runCommand(messages, [this, conversion] { convertJob(conversion); });
        });
    connect(act_Print, &QAction::triggered, this, [this, &messages] {
        runCommand(messages, [this] { printCurrentJob(m_context, this); });
    });
    const std::pair<QAction*, JobSendBy> sends[] = {{act_Email, JobSendBy::Email},
                                                    {act_Fax, JobSendBy::Fax}};
    for (const auto& [action, by] : sends)
        connect(action, &QAction::triggered, this, [this, &messages, by] {
            runCommand(messages, [this, by] { sendCurrentJob(m_context, by); });
        });
    const std::pair<QAction*, SmsRecipient> smses[] = {{act_SMS_Client, SmsRecipient::Client},
                                                       {act_SMS_Employee, SmsRecipient::Employee}};
    for (const auto& [action, recipient] : smses)
        connect(action, &QAction::triggered, this, [this, &messages, recipient] {
            runCommand(messages, [this, recipient] { smsFromCurrentJob(m_context, recipient); });
        });
}

void Tfrm_Job_Card::createToolBar()
{
    // The record commands come first on the toolbar, ahead of the drop-down buttons added below.
    m_toolBar = createRecordToolBar(this, Act_New, act_Edit, act_Delete, act_Save, act_Cancel);
    m_toolBar->setObjectName(QStringLiteral("tlb_Job_Card"));
    m_toolBar->addSeparator();

    // Builds a tool button whose menu holds the given actions. With InstantPopup a click only
    // opens the menu; with MenuButtonPopup the button runs its default action and the arrow opens
    // the menu.
    auto dropDown = [this](const QString& name, const QString& caption, const QString& icon,
                           QList<QAction*> entries, QToolButton::ToolButtonPopupMode popup) {
        auto* button = new QToolButton(m_toolBar);
        button->setObjectName(name);
        auto* menu = new QMenu(button);
        menu->addActions(entries);
        button->setMenu(menu);
        button->setPopupMode(popup);
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setIcon(themeIcon(icon, QStyle::SP_ArrowDown));
        button->setText(caption);
        m_toolBar->addWidget(button);
        return button;
    };
    m_convertButton =
        dropDown(QStringLiteral("btn_Convert"), QStringLiteral("Con&vert"),
                 QStringLiteral("document-export"),
                 {act_Convert_To_Job_Card, act_Convert_To_Quote, act_Convert_To_Invoice},
                 QToolButton::InstantPopup);
    m_toolBar->addSeparator();
    m_printButton = dropDown(QStringLiteral("btn_Print"), QStringLiteral("&Print"),
                             QStringLiteral("document-print"), {act_Email, act_Fax},
                             QToolButton::MenuButtonPopup);
    // Print is the button's own click; E-mail and Fax sit behind the arrow. Qt also takes the
    // button's text, icon and tips from this default action.
    m_printButton->setDefaultAction(act_Print);
    m_smsButton =
        dropDown(QStringLiteral("btn_SMS"), QStringLiteral("S&MS"), QStringLiteral("phone"),
                 {act_SMS_Client, act_SMS_Employee}, QToolButton::InstantPopup);
    const QString smsHint =
        QStringLiteral("Click the drop down arrow to send an SMS to the client or employee");
    m_smsButton->setToolTip(smsHint);
    m_smsButton->setStatusTip(smsHint);
}

// ---------------------------------------------------------------------------------------
// modes

bool Tfrm_Job_Card::isEditingJob() const
{
    // The active check comes first so the edit state is read only on an open dataset.
    return m_job->isActive() && m_job->isEditing();
}

void Tfrm_Job_Card::setMode(Mode mode)
{
    m_mode = mode;
    const bool edit = mode == Mode::Edit;
    // QPointer skips a group that has since been deleted.
    for (const QPointer<QWidget>& group : std::as_const(m_editGroups))
        if (group)
            group->setEnabled(edit);
    m_itemGrid->setEnabled(edit);
    m_images->setEditable(edit);
    setRecordCommandsMode(edit, Act_New, act_Edit, act_Delete, act_Save, act_Cancel);
    // Documents print and go out as they are stored.
    for (QAction* output : {act_Print, act_Email, act_Fax, act_SMS_Client, act_SMS_Employee})
        output->setEnabled(!edit);
    m_smsButton->setEnabled(!edit);
    m_register->filterGroup()->setEnabled(!edit);
    m_register->grid()->setEnabled(!edit);
    // The invoice lock below must come after the loop above, because it disables groups the loop
    // has just enabled.
    if (edit) {
        // Every client is offered from the first edit on.
        m_clientPick->fill();
        m_convertButton->setEnabled(false);
        // An inactive or empty job gives an empty document type.
        const QString docType = m_job->isActive() && !m_job->isEmpty()
                                    ? m_job->field(QStringLiteral("DOC_TYPE")).asString().trimmed()
                                    : QString();
        if (jobInvoiceLocked(m_context.login.userType, docType))
            for (QWidget* locked :
                 {static_cast<QWidget*>(m_clientGroup), static_cast<QWidget*>(m_crewGroup),
                  static_cast<QWidget*>(m_insurerGroup), static_cast<QWidget*>(m_itemGrid)})
                locked->setEnabled(false);
    } else {
        // Browse mode re-enables Convert only as far as the list's current document type allows.
        updateConvertState();
    }
}

void Tfrm_Job_Card::updateConvertState()
{
    // The Convert state follows the list's current row, not the job record; an empty or closed
    // list gives an empty document type.
    Dataset& list = *m_context.data.qry_Job_Card;
    const QString docType = list.isActive() && !list.isEmpty()
                                ? list.field(QStringLiteral("DOC_TYPE")).asString().trimmed()
                                : QString();
    const ConvertState state = convertStateFor(docType);
    // Even a convertible document keeps the button disabled outside browse mode.
    m_convertButton->setEnabled(state.enabled && m_mode == Mode::Browse);
    act_Convert_To_Job_Card->setVisible(state.toJobCard);
    act_Convert_To_Quote->setVisible(state.toQuote);
    act_Convert_To_Invoice->setVisible(state.toInvoice);
}

// The tabs are hidden, not removed, so indexOf still finds them. Callers reread the settings
// first, so the switches match the stored values.
void Tfrm_Job_Card::applySettingsSwitches()
{
    m_tabs->setTabVisible(m_tabs->indexOf(m_outsurancePage),
                          isYes(m_context.data.settingsValue(QStringLiteral("OUTSURANCE"))));
    m_tabs->setTabVisible(m_tabs->indexOf(m_unitPage),
                          isYes(m_context.data.settingsValue(QStringLiteral("UNIT_BOOK_IN"))));
}

void Tfrm_Job_Card::showPreJob(QWidget* focus)
{
    m_tabs->setCurrentWidget(m_preJobPage);
    // Focus is optional; a null widget leaves the focus where it is.
    if (focus)
        focus->setFocus();
}

// ---------------------------------------------------------------------------------------
// commands

void Tfrm_Job_Card::newJob()
{
    DataAccess& data = m_context.data;
    // The rate and switches another workstation may have changed since.
    data.rereadSettings();
    // The tabs shown follow the switches just reread.
    applySettingsSwitches();
    // Reopened when the job is stored.
    data.dt_Calendar->close();
    beginNewJob(m_context);
    // Edit mode comes before the focus move so the client combo is enabled when it takes the
    // focus.
    setMode(Mode::Edit);
    showPreJob(m_client);
    // Every new job starts as a private job.
    const QVariant privateInsurer = ensureJobBaseRows(data);
    m_job->field(QStringLiteral("INSURER_ID")).setValue(privateInsurer);
    showInsurerValues();
}

void Tfrm_Job_Card::editJob()
{
    // With no job there is nothing to edit, and no message is shown.
    if (!m_job->isActive() || m_job->isEmpty())
        return;
    const QString refusal = jobEditRefusal(
        m_context.login.userType, m_job->field(QStringLiteral("DOC_TYPE")).asString().trimmed());
    // A non-empty refusal for this user type and document type stops the edit after showing it.
    if (!refusal.isEmpty()) {
        m_context.messages.information(refusal);
        return;
    }
    // A cancelled job is only noted; the edit still goes ahead.
    if (isYes(m_job->field(QStringLiteral("CANCELLED")).value()))
        m_context.messages.information(jobCancelledNotice);
    // The totals use the rate as it stands now, not as it stood at login.
    m_context.data.rereadSettings();
    applySettingsSwitches();
    // The record goes into edit before the related edit begins and before the widgets are enabled.
    m_job->edit();
    beginJobEdit(m_context.data);
    setMode(Mode::Edit);
    recomputeTotals();
    // Leaves the register, whose grid setMode has just disabled, for the first record tab.
    if (m_tabs->currentWidget() == m_register)
        m_tabs->setCurrentWidget(m_preJobPage);
}

void Tfrm_Job_Card::saveJob()
{
    // Save does nothing outside edit mode.
    if (m_mode != Mode::Edit)
        return;
    // A pending line or crew row goes first; a line check stops the save with its message.
    if (!m_itemGrid->storePendingRow() || !m_crewGrid->storePendingRow())
        return;
    const JobSaveInput input{.clientText = m_client->currentText(),
                             .clientId = m_job->field(QStringLiteral("CLIENT_ID")).value(),
                             .insurerText = m_insurer->currentText(),
                             .insurerId = m_job->field(QStringLiteral("INSURER_ID")).value(),
                             .jobTypeText = m_jobType->currentText()};
    // Read before saving so the saved job can be located again; a null id skips that step in
    // refreshListAt.
    const QVariant jobId = m_job->field(QStringLiteral("JOB_CARD_ID")).value();
    JobCheck check;
    try {
        check = kestrin::saveJob(m_context, input, m_reminder->text());
    } catch (const JobStoreError& refused) {
        m_context.messages.error(QString::fromStdString(refused.what()));
        return;
    }
    // A failed check keeps edit mode and moves to the Pre Job tab with the focus on the field it
    // names.
    if (!check.passed()) {
        m_context.messages.warning(check.warning);
        // Client goes to the client combo, Insurer to the insurer combo, and any other field to
        // the job type combo.
        showPreJob(check.field == JobField::Client    ? static_cast<QWidget*>(m_client)
                   : check.field == JobField::Insurer ? static_cast<QWidget*>(m_insurer)
                                                      : static_cast<QWidget*>(m_jobType));
        return;
    }
    // Browse mode is set before the refresh so updateConvertState runs against the refreshed list.
    setMode(Mode::Browse);
    refreshListAt(jobId);
}

void Tfrm_Job_Card::cancelJob()
{
    // The totals are worked out again after the cancel so they match the record the cancel leaves
    // current.
    cancelJobRecord(m_context.data);
    setMode(Mode::Browse);
    recomputeTotals();
}

void Tfrm_Job_Card::deleteJob()
{
    // With no record, only a notice is shown and the mode is left unchanged.
    if (!m_job->isActive() || m_job->isEmpty()) {
        m_context.messages.show(MessageKind::Confirmation,
                                QStringLiteral("There are no records to delete."),
                                MessageButtons::Ok);
        return;
    }
    if (m_context.messages.confirm(QStringLiteral("Are you sure you want to delete this record?")))
        kestrin::deleteJob(m_context.data);
    // The register is refreshed and browse mode set even when the user declines the delete.
    m_register->refresh();
    setMode(Mode::Browse);
}

void Tfrm_Job_Card::convertJob(JobConversion conversion)
{
    // Converting is only offered on a stored job while browsing.
    if (m_mode != Mode::Browse || !m_job->isActive() || m_job->isEmpty())
        return;
    const QVariant jobId = m_job->field(QStringLiteral("JOB_CARD_ID")).value();
    ConversionResult result;
    try {
        // A store error shows its text; other results that are not Converted leave the list as it
        // is.
        result = askAndConvertJob(m_context, conversion);
    } catch (const JobStoreError& refused) {
        m_context.messages.error(QString::fromStdString(refused.what()));
        return;
    }
    if (result == ConversionResult::Converted)
        refreshListAt(jobId);
}

// A check that is not ready shows its notice, if any, and returns its own outcome without asking.
// Otherwise the user's yes or no goes to the conversion, which decides what that answer does.
ConversionResult askAndConvertJob(AppContext& context, JobConversion conversion, const QDate& today)
{
    const ConversionCheck check = checkConversion(context.data, conversion);
    if (!check.ready()) {
        if (!check.notice.isEmpty())
            context.messages.information(check.notice);
        return check.outcome;
    }
    const bool agreed = context.messages.confirm(check.question);
    return convertJob(context.data, conversion, agreed, today);
}

void Tfrm_Job_Card::refreshListAt(const QVariant& jobCardId)
{
    // The register is refreshed while keeping its place; the job is then located by id, and
    // Convert follows whatever row ends up current.
    m_register->refreshKeepingPosition();
    Dataset& list = *m_context.data.qry_Job_Card;
    // The job itself when it is still listed (a new one moves to the top).
    if (!jobCardId.isNull() && list.isActive())
        list.locate(QStringLiteral("JOB_CARD_ID"), jobCardId);
    updateConvertState();
}

// ---------------------------------------------------------------------------------------
// lifecycle

void Tfrm_Job_Card::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Only the first show starts the window. Later ones (the main window restored from
    // minimised, the window shown again) must leave a job being edited alone.
    if (event->spontaneous() || m_layoutsRestored)
        return;
    // Set before any work, so a show triggered during start-up does not start the window a second
    // time.
    m_layoutsRestored = true;
    restoreLayouts();
    runCommand(m_context.messages, [this] { applySettingsSwitches(); });
    if (m_context.openWithNew) {
        // Cleared before newJob runs, so the request is used only once even if newJob fails.
        m_context.openWithNew = false;
        runCommand(m_context.messages, [this] { newJob(); });
    } else {
        // Without that request the window opens browsing on the register.
        setMode(Mode::Browse);
        m_tabs->setCurrentWidget(m_register);
    }
}

void Tfrm_Job_Card::closeEvent(QCloseEvent* event)
{
    // An unsaved job is never stored by closing: its lines and crew go with it.
    if (m_mode == Mode::Edit || isEditingJob())
        runCommand(m_context.messages, [this] { cancelJob(); });
    storeLayouts();
    QWidget::closeEvent(event);
}

void Tfrm_Job_Card::restoreLayouts()
{
    // The settings object is owned here and freed on return; both grids read from the same one.
    std::unique_ptr<QSettings> settings(newKestrinSettings());
    m_register->grid()->restoreLayout(*settings);
    m_itemGrid->restoreLayout(*settings);
}

void Tfrm_Job_Card::storeLayouts()
{
    // The same settings store that restoreLayouts reads, so the next first show gets these layouts
    // back.
    std::unique_ptr<QSettings> settings(newKestrinSettings());
    m_register->grid()->storeLayout(*settings);
    m_itemGrid->storeLayout(*settings);
}

} // namespace kestrin
