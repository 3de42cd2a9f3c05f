/*
 * Puts a dataset's records in an editable table and keeps the view's cursor and the dataset's
 * current record in step, in both directions. The grid's RowsModel wraps a DatasetModel and adds
 * one trailing new-row line. The View and the Delegate show that model. showCurrentRow pushes the
 * dataset's record number into the view. currentRowSelected turns a move the user makes into a
 * store of the pending row followed by moveTo, and puts the cursor back when either one fails. The
 * m_syncing and m_storing flags keep these paths and focusMoved from setting each other off. Every
 * dataset call runs through attempt, which turns an exception into false plus a report.
 */
#include "editable_grid.h"

#include "editable_grid_model.h"
#include "editable_grid_view.h"

#include "dataset/dataset.h"
#include "dataset/dataset_error.h"
#include "dataset/dataset_model.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

#include <utility>

namespace kestrin {

// ---------------------------------------------------------------------------------------
// the grid

EditableGrid::EditableGrid(Dataset* dataset, QList<EditableColumn> columns,
                           std::function<Dataset*(const QString&)> lookupDatasets, QWidget* parent)
    : QWidget(parent), m_dataset(dataset), m_columns(std::move(columns)),
      m_lookupDatasets(std::move(lookupDatasets))
{
    // Field names in column order, so the DatasetModel is built over exactly the grid's fields.
    QStringList fieldNames;
    for (const EditableColumn& column : std::as_const(m_columns))
        fieldNames << column.fieldName;
    m_source = new DatasetModel(dataset, fieldNames, this);
    m_source->setEditable(true);
    // RowsModel's constructor reads m_source, m_columns, m_lookupDatasets and m_newRowText from
    // the grid, so it must be built after m_source.
    m_rows = new RowsModel(this);
    // While a row comes or goes, the view moves its cursor by itself: that is no move of
    // the user's, and must not store (or start) the row being taken away. Connected before
    // the view is, so the flag is up before the view's cursor moves.
    auto syncedBefore = std::make_shared<bool>(false);
    // Saves m_syncing as it stood. A row change that happens while the grid is already syncing,
    // for example during beginNewRow, then stays flagged after rowsChanged restores the flag.
    const auto rowsChanging = [this, syncedBefore] {
        *syncedBefore = m_syncing;
        m_syncing = true;
    };
    connect(m_rows, &QAbstractItemModel::rowsAboutToBeInserted, this, rowsChanging);
    connect(m_rows, &QAbstractItemModel::rowsAboutToBeRemoved, this, rowsChanging);
    m_view = new View(this);
    m_delegate = new Delegate(this);
    m_footer = new QLabel(this);
    m_navigator = new QWidget(this);
    m_deleteButton = new QToolButton(m_navigator);

    m_view->setModel(m_rows);
    m_view->setItemDelegate(m_delegate);
    // One selected row at a time, matching the dataset's single current record.
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                            QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    m_view->setAlternatingRowColors(true);
    m_view->setWordWrap(false);
    m_view->verticalHeader()->hide();
    // Room for the drop-down editor, whose box has a frame and a button.
    m_view->verticalHeader()->setDefaultSectionSize(
        std::max(m_view->verticalHeader()->defaultSectionSize(), QLineEdit().sizeHint().height()));
    QHeaderView* header = m_view->horizontalHeader();
    header->setSectionsMovable(true);
    header->setHighlightSections(false);
    // Only a grid with a single column stretches it to fill the width.
    header->setStretchLastSection(m_columns.size() == 1);
    for (int c = 0; c < m_columns.size(); ++c) {
        // A width above 0 is fixed and recorded as sized, so fitColumns leaves it alone; a width
        // of 0 fits contents.
        if (m_columns[c].width > 0) {
            header->resizeSection(c, m_columns[c].width);
            m_sizedColumns.insert(c);
        }
    }
    // Only resizes made by the user count. fitColumns, setColumnWidth and setColumnVisible raise
    // m_layingOut while they resize.
    connect(header, &QHeaderView::sectionResized, this, [this](int logical) {
        if (!m_layingOut)
            m_sizedColumns.insert(logical);
    });
    // Moving a section can change which column is shown first, and the span starts from that
    // column.
    connect(header, &QHeaderView::sectionMoved, this, &EditableGrid::placeNewRowLine);

    m_footer->setObjectName(QStringLiteral("footer"));
    m_footer->setContentsMargins(4, 2, 4, 2);
    m_deleteButton->setObjectName(QStringLiteral("navigatorDelete"));
    m_deleteButton->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    m_deleteButton->setText(tr("Delete"));
    m_deleteButton->setToolTip(tr("Delete record"));
    // A click on the button leaves keyboard focus where it was.
    m_deleteButton->setFocusPolicy(Qt::NoFocus);
    auto* navigatorLayout = new QHBoxLayout(m_navigator);
    navigatorLayout->setContentsMargins(0, 2, 0, 2);
    navigatorLayout->addWidget(m_deleteButton);
    navigatorLayout->addStretch(1);
    // Stays hidden until setDeleteOnlyNavigator(true) is called.
    m_navigator->hide();
    // This path deletes without calling m_confirmDelete, unlike deleteKeyPressed.
    connect(m_deleteButton, &QToolButton::clicked, this, &EditableGrid::deleteCurrentRow);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The view takes all spare height; the footer and the navigator keep their natural height.
    layout->addWidget(m_view, 1);
    layout->addWidget(m_footer);
    layout->addWidget(m_navigator);
    setFocusProxy(m_view);

    connect(m_rows, &QAbstractItemModel::modelReset, this, &EditableGrid::afterReset);
    // A row added or taken away moves the new-row line and changes the footer as a new
    // set of rows does; after the view has taken the change in.
    const auto rowsChanged = [this, syncedBefore] {
        // Puts back the flag value that rowsChanging saved when the change began.
        m_syncing = *syncedBefore;
        afterReset();
    };
    connect(m_rows, &QAbstractItemModel::rowsInserted, this, rowsChanged);
    connect(m_rows, &QAbstractItemModel::rowsRemoved, this, rowsChanged);
    // Navigation done elsewhere on the dataset moves the grid's cursor.
    connect(dataset, &Dataset::currentChanged, this, &EditableGrid::showCurrentRow);
    // A state change can empty or fill the dataset, which enables or disables the delete button.
    connect(dataset, &Dataset::stateChanged, this, &EditableGrid::updateNavigator);
    connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &EditableGrid::currentRowSelected);
    // Watches focus across the whole application so the pending row is stored when focus leaves
    // the grid.
    connect(qApp, &QApplication::focusChanged, this, &EditableGrid::focusMoved);
    // No reset has arrived yet, so the first layout pass runs here.
    afterReset();
}

EditableGrid::~EditableGrid() = default;

QTableView* EditableGrid::view() const
{
    return m_view;
}

// ---------------------------------------------------------------------------------------
// rows

int EditableGrid::newRowLine() const
{
    // The line shows only while there is text to show and the dataset is open.
    if (m_newRowText.isEmpty() || !m_dataset->isActive())
        return -1;
    // The line sits right after the dataset's rows: with 3 records, rows 0 to 2 are records and
    // the line is row 3.
    return m_source->rowCount();
}

bool EditableGrid::isNewRowLine(int viewRow) const
{
    // The non-negative check keeps the -1 that means "no line" from matching an invalid row of -1.
    return viewRow >= 0 && viewRow == newRowLine();
}

bool EditableGrid::onNewRowLine() const
{
    const QModelIndex current = m_view->currentIndex();
    return current.isValid() && isNewRowLine(current.row());
}

void EditableGrid::setNewRowText(const QString& text)
{
    // Unchanged text skips the model reset.
    if (text == m_newRowText)
        return;
    m_newRowText = text;
    // Resets the model, because the row count can change by one as the line appears or vanishes.
    m_rows->newRowLineChanged();
}

void EditableGrid::afterReset()
{
    // Each step reads the state the reset left behind: the span, the cursor, the column widths,
    // the record count and the delete button.
    placeNewRowLine();
    showCurrentRow();
    fitColumns();
    updateFooter();
    updateNavigator();
}

void EditableGrid::placeNewRowLine()
{
    // The invitation spans the row from the first column shown.
    m_view->clearSpans();
    const int line = newRowLine();
    const QHeaderView* header = m_view->horizontalHeader();
    // With fewer than two sections there is nothing to span.
    if (line < 0 || header->count() < 2)
        return;
    // Walks the sections in visual order to the first shown one and spans from it to the end. With
    // 4 sections and the first shown one at visual 1, the span covers 3 columns.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (header->isSectionHidden(logical))
            continue;
        // A span of one column is the cell itself, so it is not set.
        if (header->count() - visual > 1)
            m_view->setSpan(line, logical, 1, header->count() - visual);
        return;
    }
}

void EditableGrid::showCurrentRow()
{
    // Keeps currentRowSelected from treating the cursor move made here as the user's; the flag is
    // restored on every return.
    QScopedValueRollback guard(m_syncing, true);
    QItemSelectionModel* selection = m_view->selectionModel();
    int row = -1;
    if (m_dataset->isActive())
        row = m_dataset->recNo() >= 0 ? m_dataset->recNo() : newRowLine();
    // Clears the selection when there is no row to show or no column to put the cursor in.
    if (row < 0 || row >= m_rows->rowCount() || m_rows->columnCount() == 0) {
        selection->clear();
        return;
    }
    // The cursor keeps its column; the first column shown when it has none.
    const QHeaderView* header = m_view->horizontalHeader();
    int column = m_view->currentIndex().isValid() ? m_view->currentIndex().column() : -1;
    // Falls back to the first shown column in visual order, or to column 0 when every column is
    // hidden.
    if (column < 0 || header->isSectionHidden(column)) {
        column = 0;
        for (int visual = 0; visual < header->count(); ++visual)
            if (!header->isSectionHidden(header->logicalIndex(visual))) {
                column = header->logicalIndex(visual);
                break;
            }
    }
    const QModelIndex index = m_rows->index(row, column);
    // Selects the whole row to match SelectRows.
    selection->setCurrentIndex(index,
                               QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_view->scrollTo(index);
}

void EditableGrid::currentRowSelected(const QModelIndex& current)
{
    // Ignores moves the grid makes itself, an invalid index and a closed dataset.
    if (m_syncing || !current.isValid() || !m_dataset->isActive())
        return;
    const int row = current.row();
    const bool toNewRowLine = isNewRowLine(row);
    // A move within the current record, for example to another column, needs no store.
    if (!toNewRowLine && row == m_dataset->recNo())
        return;
    // Leaving a row stores it first. On refusal, m_moveRefused lets the view put the selection
    // back after the press, and the cursor returns to the dataset's record.
    if (!storePendingRow()) {
        m_moveRefused = true;
        showCurrentRow();
        return;
    }
    // The new-row line and any row past recordCount have no record to move to; the dataset stays
    // where it is.
    if (toNewRowLine || row >= m_dataset->recordCount())
        return;
    // moveTo can throw. attempt turns that into false, and the cursor then goes back.
    if (attempt([this, row] { m_dataset->moveTo(row); }))
        return;
    m_moveRefused = true;
    showCurrentRow();
}

// parentWidget also crosses into a child window, so a widget inside a popup parented under the
// grid counts as held.
bool EditableGrid::holds(const QWidget* widget) const
{
    // Across windows: a drop-down's list is a popup window of its cell editor.
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (w == this)
            return true;
    return false;
}

void EditableGrid::focusMoved(QWidget* from, QWidget* to)
{
    // Reacts only to focus going from inside the grid to outside it, and not while the grid itself
    // is syncing or storing.
    if (m_syncing || m_storing || !from || !to || !holds(from) || holds(to))
        return;
    // Popups and message boxes are other windows: the user has not left the row.
    if (to->window() != window())
        return;
    // The result is not used: a refused store has already been reported, and the row stays in
    // edit.
    storePendingRow();
}

bool EditableGrid::storePendingRow()
{
    // Guards against re-entry. A focus change or a move while a post is running returns false
    // rather than posting twice.
    if (m_storing)
        return false;
    QScopedValueRollback guard(m_storing, true);
    // Ends cell editing before the post; cancelPendingRow and deleteCurrentRow pass false here
    // instead.
    m_view->finishEditing(true);
    // When nothing is being edited, the row counts as stored.
    if (!m_dataset->isActive() || !m_dataset->isEditing())
        return true;
    return attempt([this] { m_dataset->post(); });
}

void EditableGrid::cancelPendingRow()
{
    m_view->finishEditing(false);
    // With nothing in edit, there is nothing to cancel.
    if (!m_dataset->isEditing())
        return;
    attempt([this] { m_dataset->cancel(); });
    // Cancelling can remove an inserted row and change the current record, so the cursor follows.
    showCurrentRow();
}

int EditableGrid::firstEditableColumn() const
{
    const QHeaderView* header = m_view->horizontalHeader();
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        // Tests the flags on the current record's row. Read-only columns, unresolved lookups and
        // check-box columns are skipped, because check-box columns get ItemIsUserCheckable rather
        // than ItemIsEditable.
        if (!header->isSectionHidden(logical) &&
            (m_rows->index(m_dataset->recNo(), logical).flags() & Qt::ItemIsEditable))
            return logical;
    }
    return -1;
}

QModelIndex EditableGrid::beginNewRow()
{
    // A disabled grid or a closed dataset yields an invalid index, so startNewRow opens no editor.
    if (!isEnabled() || !m_dataset->isActive())
        return {};
    // The pending row is stored before appending; on refusal the cursor goes back to it.
    if (!storePendingRow()) {
        showCurrentRow();
        return {};
    }
    attempt([this] { m_dataset->append(); });
    // attempt swallows errors, so success is judged by the state afterwards: anything other than
    // Insert means the append did not happen.
    if (m_dataset->state() != DatasetState::Insert) {
        showCurrentRow();
        return {};
    }
    const int column = firstEditableColumn();
    // No editable column: the appended row stays in Insert, but no cell is made current.
    if (column < 0)
        return {};
    // Keeps currentRowSelected from storing the freshly appended row when the cursor lands on it.
    QScopedValueRollback guard(m_syncing, true);
    const QModelIndex index = m_rows->index(m_dataset->recNo(), column);
    m_view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                         QItemSelectionModel::Rows);
    m_view->scrollTo(index);
    return index;
}

void EditableGrid::startNewRow()
{
    const QModelIndex index = beginNewRow();
    if (index.isValid())
        m_view->edit(index);
}

bool EditableGrid::writeCell(const QModelIndex& index, const QVariant& value)
{
    bool written = false;
    // written stays false when setData refuses the cell or the dataset throws.
    attempt([&] { written = m_rows->setData(index, value, Qt::EditRole); });
    return written;
}

void EditableGrid::chooseLookupKey(const QModelIndex& index, const QVariant& key)
{
    // The signal fires only after the key was actually written.
    if (writeCell(index, key))
        emit lookupChosen(m_columns[index.column()].fieldName);
}

void EditableGrid::setDeleteConfirmation(std::function<bool()> confirm)
{
    m_confirmDelete = std::move(confirm);
}

void EditableGrid::deleteKeyPressed()
{
    // Without a confirmation callback the key does nothing, and neither does it on an empty
    // dataset or on the new-row line.
    if (!m_confirmDelete || !isEnabled() || !m_dataset->isActive() || m_dataset->isEmpty() ||
        onNewRowLine())
        return;
    // A row being inserted is cancelled without asking.
    if (m_dataset->state() == DatasetState::Insert) {
        cancelPendingRow();
        return;
    }
    if (m_confirmDelete())
        deleteCurrentRow();
}

void EditableGrid::deleteCurrentRow()
{
    if (!isEnabled() || !m_dataset->isActive() || m_dataset->isEmpty() || onNewRowLine())
        return;
    if (m_dataset->state() == DatasetState::Insert) {
        cancelPendingRow();
        return;
    }
    // Discards any open editor before the record goes away.
    m_view->finishEditing(false);
    attempt([this] { m_dataset->deleteRecord(); });
    // The cursor follows the record the dataset makes current after the delete.
    showCurrentRow();
}

void EditableGrid::setErrorHandler(std::function<void(const std::exception&)> handler)
{
    m_errorHandler = std::move(handler);
}

bool EditableGrid::attempt(const std::function<void()>& work)
{
    try {
        // Exceptions that do not derive from std::exception are not caught here and propagate to
        // the caller.
        work();
        return true;
    } catch (const SilentAbort&) {
    } catch (const std::exception& error) {
        // SilentAbort is caught first, so it never reaches reportError.
        reportError(error);
    }
    return false;
}

void EditableGrid::reportError(const std::exception& error) const
{
    // Without a handler, the error is logged with the dataset's name in front.
    if (m_errorHandler)
        m_errorHandler(error);
    else
        qWarning("%s: %s", qPrintable(m_dataset->name()), error.what());
}

void EditableGrid::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange) {
        // Disabling the grid ends editing with true first; flags then report every cell as not
        // editable.
        if (!isEnabled())
            m_view->finishEditing(true);
        updateNavigator();
    }
    QWidget::changeEvent(event);
}

// ---------------------------------------------------------------------------------------
// footer and navigator

QString EditableGrid::footerText() const
{
    // A closed dataset shows "0 Records"; 12 records show "12 Records".
    return QStringLiteral("%1 Records").arg(m_dataset->isActive() ? m_dataset->recordCount() : 0);
}

void EditableGrid::setFooterVisible(bool visible)
{
    m_footer->setVisible(visible);
}

void EditableGrid::updateFooter()
{
    m_footer->setText(footerText());
}

void EditableGrid::setDeleteOnlyNavigator(bool on)
{
    m_navigator->setVisible(on);
}

QAbstractButton* EditableGrid::navigatorDeleteButton() const
{
    return m_deleteButton;
}

void EditableGrid::updateNavigator()
{
    // The button works only while there is a record to delete.
    m_deleteButton->setEnabled(m_dataset->isActive() && !m_dataset->isEmpty());
}

} // namespace kestrin
