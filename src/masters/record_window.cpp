/*
 * Implements the record window's command flows over one editable dataset and an optional list
 * dataset. The five record actions are created in the initialiser list and wired in the
 * constructor, each through runCommand so thrown errors reach the message service. setMode and
 * updateActions keep the actions, edit widgets, list and search group in step with Browse or Edit.
 * Subclasses call the layout helpers, setEditWidgets, setList and createSearchGroup while
 * building, and override the check, normalise, audit and reference hooks that saveRecord and
 * deleteRecord call in a fixed order. Saves and deletes go to the database with their audit row,
 * and both end back in Browse with the list reloaded.
 */
#include "record_window.h"

#include "data/data_access.h"
#include "data/workstation_settings.h"
#include "dataset/dataset.h"
#include "field_rows.h"
#include "grid/data_grid.h"
#include "own_list_query.h"
#include "platform/icons.h"
#include "platform/message_service.h"
#include "platform/window_action.h"
#include "shell/app_context.h"
#include "shell/audit_writer.h"
#include "shell/export_all.h"
#include "shell/kestrin_application.h"
#include "shell/query_filter.h"
#include "shell/record_unit.h"

#include <QAction>
#include <QCloseEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QSettings>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace kestrin {

// Members are initialised in declaration order, and the header declares the five actions before
// m_toolBar, so all of them exist when createRecordToolBar receives them.
RecordWindow::RecordWindow(AppContext& context, const QString& className, const QString& caption,
                           Dataset* editable, QWidget* parent)
    : QWidget(parent), Act_New(addRecordCommand(this, RecordCommand::New)),
      act_Edit(addRecordCommand(this, RecordCommand::Edit)),
      act_Delete(addRecordCommand(this, RecordCommand::Delete)),
      act_Save(addRecordCommand(this, RecordCommand::Save)),
      act_Cancel(addRecordCommand(this, RecordCommand::Cancel)), m_context(context),
      m_className(className), m_editable(editable),
      m_toolBar(createRecordToolBar(this, Act_New, act_Edit, act_Delete, act_Save, act_Cancel))
{
    setObjectName(className);
    setWindowTitle(caption);

    // The lambdas hold a reference into the context, which the window itself holds by reference
    // for its whole life.
    MessageService& messages = context.messages;
    connect(Act_New, &QAction::triggered, this,
            [this, &messages] { runCommand(messages, [this] { newRecord(); }); });
    connect(act_Edit, &QAction::triggered, this,
            [this, &messages] { runCommand(messages, [this] { editRecord(); }); });
    connect(act_Delete, &QAction::triggered, this,
            [this, &messages] { runCommand(messages, [this] { deleteRecord(); }); });
    connect(act_Save, &QAction::triggered, this,
            [this, &messages] { runCommand(messages, [this] { saveRecord(); }); });
    connect(act_Cancel, &QAction::triggered, this,
            [this, &messages] { runCommand(messages, [this] { cancelRecord(); }); });
    // Starts in Browse, m_mode's default: New, Edit and Delete on, Save and Cancel off.
    updateActions();
}

// The window does not own the editable dataset, so every hook added through hookEditable is
// removed here; otherwise the dataset would keep calling hooks bound to a destroyed window.
RecordWindow::~RecordWindow()
{
    for (int hook : std::as_const(m_hooks))
        m_editable->removeHook(hook);
    // The shared query's details go back to it while the widgets bound to them still
    // stand.
    if (m_ownList)
        m_ownList->release();
}

// Kept as QPointers, so widgets deleted later are skipped by updateActions instead of being
// dereferenced; each call replaces the list rather than adding to it.
void RecordWindow::setEditWidgets(const QList<QWidget*>& widgets, QWidget* first)
{
    m_editWidgets.clear();
    for (QWidget* w : widgets)
        m_editWidgets << w;
    m_firstEditWidget = first;
    updateActions();
}

// The copy is parented to the window at first; setList moves it under the list widget that shows
// it. m_ownList is a QPointer, so the destructor skips release if the copy is already gone.
Dataset* RecordWindow::ownListQuery(Dataset* shared)
{
    m_ownList = new OwnListQuery(*shared, m_editable, m_context.data.datasets(), this);
    return m_ownList->list();
}

void RecordWindow::setList(QWidget* list, Dataset* listDataset)
{
    m_list = list;
    m_listDataset = listDataset;
    // The copy goes after the list that shows it.
    if (m_ownList && listDataset == m_ownList->list())
        m_ownList->setParent(list);
    updateActions();
}

// The layout is installed on the window itself, so a window uses either this or
// layOutListAndDetails, once; the body's stretch of 1 gives it all the height the toolbar leaves.
void RecordWindow::layOutUnderToolBar(QWidget* body)
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_toolBar);
    layout->addWidget(body, 1);
}

void RecordWindow::openClosed(std::initializer_list<Dataset*> datasets)
{
    for (Dataset* data : datasets)
        if (!data->isActive())
            data->open();
}

// The list gets stretch 1 and the details group 0, so widening the window widens only the list;
// the group sits at the top and is never narrower than minimumWidth.
QFormLayout* RecordWindow::layOutListAndDetails(QWidget* list, const QString& caption,
                                                int minimumWidth)
{
    auto* details = new QGroupBox(caption, this);
    QFormLayout* form = form::rightAlignedForm(details);
    details->setMinimumWidth(minimumWidth);

    auto* body = new QHBoxLayout;
    body->addWidget(list, 1);
    body->addWidget(details, 0, Qt::AlignTop);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_toolBar);
    layout->addLayout(body, 1);
    return form;
}

// Applies the saved layout at once and remembers the grid, so storeLayouts writes it back when the
// window closes.
void RecordWindow::keepLayout(DataGrid* grid)
{
    m_keptGrids << grid;
    std::unique_ptr<QSettings> settings(newKestrinSettings());
    grid->restoreLayout(*settings);
}

// Sets act_Filter and act_Reset, and act_Export only when asked, so these stay null in windows
// that never call this. Each action gets an expanding button stacked in the group, with a stretch
// below.
QGroupBox* RecordWindow::createSearchGroup(DataGrid* grid, Dataset* listQuery, bool withExport)
{
    act_Filter =
        addWindowAction(this, QStringLiteral("act_Filter"), QStringLiteral("&Search"),
                        QStringLiteral("Search the records"),
                        themeIcon(QStringLiteral("edit-find"), QStyle::SP_FileDialogContentsView));
    act_Reset =
        addWindowAction(this, QStringLiteral("act_Reset"), QStringLiteral("S&how All"),
                        QStringLiteral("Show all records"),
                        themeIcon(QStringLiteral("edit-clear"), QStyle::SP_DialogResetButton));
    auto* group = new QGroupBox(QStringLiteral("Search"), this);
    auto* layout = new QVBoxLayout(group);
    QList<QAction*> actions{act_Filter, act_Reset};
    if (withExport) {
        act_Export = addWindowAction(
            this, QStringLiteral("act_Export"), QStringLiteral("&Export"),
            QStringLiteral("Export the records"),
            themeIcon(QStringLiteral("document-export"), QStyle::SP_DialogSaveButton));
        // The export's title is the window caption at the time of this call.
        connectExport(act_Export, listQuery, windowTitle());
        actions << act_Export;
    }
    for (QAction* action : actions) {
        auto* button = new QToolButton(group);
        button->setDefaultAction(action);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        layout->addWidget(button);
    }
    layout->addStretch();

    MessageService& messages = m_context.messages;
    // Connected with the grid as context, so the connections end when the grid is destroyed.
    connect(act_Filter, &QAction::triggered, grid,
            [grid, &messages] { runCommand(messages, [grid] { grid->editFilter(); }); });
    connect(act_Reset, &QAction::triggered, grid,
            [grid, &messages] { runCommand(messages, [grid] { grid->clearFilter(); }); });
    // The SQL from the grid's filter narrows listQuery through applyQueryFilter; listQuery is kept
    // by pointer and must stay valid while both grid and window live.
    connect(grid, &DataGrid::filterChanged, this, [this, listQuery](const QString& sql) {
        runCommand(m_context.messages, [&] { applyQueryFilter(m_context, *listQuery, sql); });
    });
    // Remembered so updateActions can disable the whole search group in Edit mode.
    m_searchGroup = group;
    updateActions();
    return group;
}

void RecordWindow::connectExport(QAction* action, const Dataset* list, const QString& title)
{
    connect(action, &QAction::triggered, this, [this, list, title] {
        runCommand(m_context.messages, [&] { exportList(m_context, *list, title); });
    });
}

void RecordWindow::setMode(Mode mode)
{
    m_mode = mode;
    updateActions();
}

// The commands themselves follow the mode, not only their buttons: a shortcut of a
// disabled command (Ctrl+N while a record is edited) does nothing.
void RecordWindow::updateActions()
{
    const bool editing = m_mode == Mode::Edit;
    for (QAction* action : {Act_New, act_Edit, act_Delete})
        action->setEnabled(!editing);
    for (QAction* action : {act_Save, act_Cancel})
        action->setEnabled(editing);
    // Edit widgets that have been deleted read as null and are skipped.
    for (const auto& w : m_editWidgets)
        if (w)
            w->setEnabled(editing);
    if (m_list)
        m_list->setEnabled(!editing);
    if (m_searchGroup)
        m_searchGroup->setEnabled(!editing);
}

RecordWindow::AuditPhrases RecordWindow::phrasesFor(const QString& noun)
{
    return {QStringLiteral("created ") + noun, QStringLiteral("edited ") + noun,
            QStringLiteral("deleted ") + noun};
}

bool RecordWindow::allowUnlessReferenced(const QString& message)
{
    if (message.isEmpty())
        return true;
    m_context.messages.information(message);
    return false;
}

// The ids are kept so the destructor can remove each hook.
void RecordWindow::hookEditable(DatasetEvent event, Dataset::Hook hook)
{
    m_hooks << m_editable->addHook(event, std::move(hook));
}

// Without a list dataset the editable one is reloaded; the reload loses the current position,
// which saveRecord brings back by bookmark.
void RecordWindow::refreshList()
{
    Dataset* list = m_listDataset ? m_listDataset : m_editable;
    list->close();
    list->open();
}

// The mode changes first, so the edit widgets are enabled before the first one takes focus; the
// dataset is opened if needed and a blank row appended.
void RecordWindow::newRecord()
{
    setMode(Mode::Edit);
    showMainTab();
    if (m_firstEditWidget)
        m_firstEditWidget->setFocus();
    if (!m_editable->isActive())
        m_editable->open();
    m_editable->append();
    // Again: bindings may have disabled the field while the new row did not exist yet.
    if (m_firstEditWidget) {
        m_firstEditWidget->setEnabled(true);
        m_firstEditWidget->setFocus();
    }
}

// An empty dataset has no row to edit, so Edit appends one instead. The dataset changes before the
// mode, so if append or edit throws, the window stays in Browse.
void RecordWindow::editRecord()
{
    if (!m_editable->isActive())
        m_editable->open();
    if (m_editable->isEmpty())
        m_editable->append();
    else
        m_editable->edit();
    setMode(Mode::Edit);
    showMainTab();
    if (m_firstEditWidget)
        m_firstEditWidget->setFocus();
}

// Always returns false, so a check can end with return refuse(...); the main tab is shown before
// focusing, so the field is on a visible tab.
bool RecordWindow::refuse(const QString& warning, QWidget* field)
{
    m_context.messages.warning(warning);
    showMainTab();
    if (field)
        field->setFocus();
    return false;
}

void RecordWindow::saveRecord()
{
    if (!m_editable->isEditing())
        return; // Ctrl+S in browse mode: nothing is being edited
    // A failed check has shown its own warning; the record stays in its edit.
    if (!checkRecord())
        return;
    normaliseRecord();
    // Read before postWithAudit; an insert writes the created phrase, any other edit the edited
    // phrase.
    const bool inserting = m_editable->state() == DatasetState::Insert;
    // Post, audit row, commit: all of it or, when the database refuses, none of it and
    // the record still in its edit.
    postWithAudit(m_context, *m_editable, inserting ? createdDescription() : editedDescription(),
                  auditRecordText());

    // The bookmark is the row's position, so an edit that kept the sort text comes back
    // to the same record.
    const int bookmark = m_editable->bookmark();
    // Reached only when postWithAudit did not throw; otherwise the window stays in Edit mode.
    setMode(Mode::Browse);
    refreshList();
    // The reload may leave the dataset closed or empty, so the bookmark is tried only on a row
    // that exists. Saving the third row: bookmark 3, reload, back to position 3.
    if (m_editable->isActive() && !m_editable->isEmpty())
        m_editable->gotoBookmark(bookmark);
}

void RecordWindow::deleteRecord()
{
    // The emptiness check uses the list when there is one, since that is where the user picked the
    // record.
    Dataset* list = m_listDataset ? m_listDataset : m_editable;
    if (!list->isActive() || list->isEmpty()) {
        m_context.messages.show(MessageKind::Confirmation,
                                QStringLiteral("There are no records to delete."),
                                MessageButtons::Ok);
        return;
    }
    if (!m_context.messages.confirm(
            QStringLiteral("Are you sure you want to delete this record?"))) {
        // Only subclasses that ask for it reload the list when the answer is No.
        if (refreshAfterDeclinedDelete()) {
            setMode(Mode::Browse);
            refreshList();
        }
        return;
    }
    // Runs after the question, so a referenced record is reported only to a user who chose to
    // delete it.
    if (!referenceCheck())
        return;
    // Delete, audit row, commit: a delete the database refuses, or whose audit row it
    // refuses, leaves the record where it was.
    const QString recordText = auditRecordText();
    // recordText is read above, before removeRecord moves off the row; rowsBefore lets the error
    // path tell whether the row already left the local dataset.
    const int rowsBefore = m_editable->recordCount();
    bool removed = false;
    try {
        // removeRecord may return false after its own message, which leaves the record and the
        // mode as they were.
        m_context.data.commitUnit([&] { removed = removeRecord(recordText); });
    } catch (...) {
        // For example 10 rows before and 9 after a local delete the database then refused: the
        // list is reloaded to show the row again, and the error is rethrown for runCommand to
        // show.
        if (m_editable->recordCount() != rowsBefore) {
            // The row left the list before the database took the delete back.
            setMode(Mode::Browse);
            refreshList();
        }
        throw;
    }
    if (!removed)
        return;
    setMode(Mode::Browse);
    refreshList();
}

bool RecordWindow::removeRecord(const QString& recordText)
{
    m_editable->deleteRecord();
    writeAudit(m_context, deletedDescription(), recordText);
    return true;
}

void RecordWindow::cancelRecord()
{
    m_editable->cancel();
    setMode(Mode::Browse);
}

void RecordWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Only the first show starts the window. Later ones (the main window restored from
    // minimised, the window shown again) must leave a record being edited alone.
    if (event->spontaneous() || m_shown)
        return;
    m_shown = true;
    // openWithNew is a one-shot flag on the shared context, cleared before New runs, so only this
    // window acts on it, even if newRecord throws.
    if (m_context.openWithNew) {
        m_context.openWithNew = false;
        runCommand(m_context.messages, [this] { newRecord(); });
    } else {
        setMode(Mode::Browse);
    }
}

void RecordWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // On reactivation, a window left in Edit mode whose dataset is no longer editing goes back to
    // Browse; an insert in progress keeps the window in Edit.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() &&
        m_editable->state() != DatasetState::Insert && m_mode == Mode::Edit &&
        !m_editable->isEditing())
        setMode(Mode::Browse);
}

void RecordWindow::closeEvent(QCloseEvent* event)
{
    // An unsaved record is never posted by closing.
    if (m_editable->isEditing())
        m_editable->cancel();
    // On every close the mode returns to Browse and the kept grid layouts are saved before the
    // base handler runs.
    setMode(Mode::Browse);
    storeLayouts();
    QWidget::closeEvent(event);
}

void RecordWindow::storeLayouts()
{
    // One settings object serves all kept grids and is freed when the method returns.
    std::unique_ptr<QSettings> settings(newKestrinSettings());
    for (DataGrid* grid : std::as_const(m_keptGrids))
        grid->storeLayout(*settings);
}

} // namespace kestrin
