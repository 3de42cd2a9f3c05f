#include "editable_grid.h"

#include "lookup_drop_down.h"

#include "dataset/dataset.h"
#include "dataset/dataset_error.h"
#include "dataset/dataset_model.h"

#include <QApplication>
#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPalette>
#include <QPointer>
#include <QScopedValueRollback>
#include <QSettings>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace kestrin {

namespace {

const QString columnArray = QStringLiteral("Column");

} // namespace

// ---------------------------------------------------------------------------------------
// The rows: the dataset's rows through DatasetModel, lookup keys shown as their
// text, and the new-row line last.

class EditableGrid::RowsModel : public QAbstractTableModel {
public:
    explicit RowsModel(EditableGrid* grid) : QAbstractTableModel(grid), m_grid(grid)
    {
        DatasetModel* source = grid->m_source;
        connect(source, &QAbstractItemModel::modelAboutToBeReset, this,
                [this] { beginResetModel(); });
        connect(source, &QAbstractItemModel::modelReset, this, [this] { endResetModel(); });
        connect(source, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex& topLeft, const QModelIndex& bottomRight) {
                    emit dataChanged(index(topLeft.row(), 0),
                                     index(bottomRight.row(), columnCount() - 1));
                });
        for (int c = 0; c < grid->m_columns.size(); ++c) {
            const EditableColumn& column = grid->m_columns[c];
            Dataset* lookup = column.lookup && grid->m_lookupDatasets
                                  ? grid->m_lookupDatasets(column.lookup->datasetName)
                                  : nullptr;
            m_lookups.append({lookup, {}, true});
            if (!lookup)
                continue;
            // A record renamed or added in its own window shows here at once.
            auto changed = [this, c] {
                m_lookups[c].stale = true;
                if (rowCount() > 0)
                    emit dataChanged(index(0, c), index(rowCount() - 1, c));
            };
            connect(lookup, &Dataset::structureChanged, this, changed);
            connect(lookup, &Dataset::rowChanged, this, changed);
        }
    }

    Dataset* lookupDataset(int column) const { return m_lookups.value(column).dataset; }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        if (parent.isValid())
            return 0;
        return m_grid->m_source->rowCount() + (m_grid->newRowLine() >= 0 ? 1 : 0);
    }

    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_grid->m_columns.size());
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid())
            return {};
        if (m_grid->isNewRowLine(index.row()))
            return newRowLineData(role);
        const EditableColumn& column = m_grid->m_columns[index.column()];
        const QModelIndex at = sourceIndex(index);
        if (!at.isValid())
            return {};
        if (column.lookup) {
            if (role == Qt::DisplayRole)
                return lookupText(index.column(), at.data(Qt::EditRole));
            if (role == Qt::TextAlignmentRole)
                return int(Qt::AlignLeft | Qt::AlignVCenter);
        }
        return at.data(role);
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
            section >= columnCount())
            return QAbstractTableModel::headerData(section, orientation, role);
        const EditableColumn& column = m_grid->m_columns[section];
        if (!column.caption.isEmpty())
            return column.caption;
        const Field* field = m_grid->m_dataset->findField(column.fieldName);
        return field ? field->label() : column.fieldName;
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        if (!index.isValid())
            return Qt::NoItemFlags;
        Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
        if (m_grid->isNewRowLine(index.row()) || !m_grid->isEnabled())
            return flags;
        const EditableColumn& column = m_grid->m_columns[index.column()];
        const QModelIndex at = sourceIndex(index);
        const bool editable = at.isValid() && !column.readOnly &&
                              (!column.lookup || lookupDataset(index.column())) &&
                              (at.flags() & Qt::ItemIsEditable);
        return editable ? flags | Qt::ItemIsEditable : flags;
    }

    // Throws what the dataset throws (a value that does not parse, a refused edit).
    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        if (!(flags(index) & Qt::ItemIsEditable))
            return false;
        return m_grid->m_source->setData(sourceIndex(index), value, role);
    }

    void newRowLineChanged()
    {
        beginResetModel();
        endResetModel();
    }

private:
    struct Lookup {
        Dataset* dataset;
        QHash<QString, QString> texts; // key as text -> display text
        bool stale;
    };

    QModelIndex sourceIndex(const QModelIndex& index) const
    {
        DatasetModel* source = m_grid->m_source;
        const int column = source->columnOf(m_grid->m_columns[index.column()].fieldName);
        return column < 0 ? QModelIndex() : source->index(index.row(), column);
    }

    QVariant newRowLineData(int role) const
    {
        switch (role) {
        case Qt::DisplayRole:
            return m_grid->m_newRowText;
        case Qt::FontRole: {
            QFont font;
            font.setItalic(true);
            return font;
        }
        case Qt::ForegroundRole:
            return QGuiApplication::palette().brush(QPalette::Link);
        default:
            return {};
        }
    }

    QString lookupText(int column, const QVariant& key) const
    {
        Lookup& lookup = m_lookups[column];
        if (key.isNull() || !lookup.dataset)
            return {};
        if (lookup.stale) {
            lookup.texts.clear();
            lookup.stale = false;
            const LookupView& view = *m_grid->m_columns[column].lookup;
            const QString shown = view.displayField.isEmpty() && !view.columns.isEmpty()
                                      ? view.columns.first().fieldName
                                      : view.displayField;
            const Field* keyField = lookup.dataset->findField(view.keyField);
            const Field* display = lookup.dataset->findField(shown);
            if (keyField && display && lookup.dataset->isActive())
                for (int row = 0; row < lookup.dataset->recordCount(); ++row)
                    lookup.texts.insert(
                        variantToText(lookup.dataset->rowValue(row, keyField->index())),
                        display->formatValue(lookup.dataset->rowValue(row, display->index())));
        }
        return lookup.texts.value(variantToText(key));
    }

    EditableGrid* m_grid;
    mutable QList<Lookup> m_lookups;
};

// ---------------------------------------------------------------------------------------
// The view: the keys of a data-aware grid, and the new-row line.

class EditableGrid::View : public QTableView {
public:
    explicit View(EditableGrid* grid) : QTableView(grid), m_grid(grid) {}

    // Commits (or drops) what the open cell editor holds and closes it.
    void finishEditing(bool commit);

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        const QModelIndex at = indexAt(event->position().toPoint());
        if (event->button() == Qt::LeftButton && at.isValid() && m_grid->isNewRowLine(at.row())) {
            event->accept();
            m_grid->startNewRow();
            return;
        }
        m_grid->m_moveRefused = false;
        QTableView::mousePressEvent(event);
        // The press selected the row it hit after the move was refused.
        if (std::exchange(m_grid->m_moveRefused, false))
            m_grid->showCurrentRow();
    }

    void mouseMoveEvent(QMouseEvent* event) override
    {
        // No drag selection: every row crossed would be a move that stores a row.
        if (event->buttons() == Qt::NoButton)
            QTableView::mouseMoveEvent(event);
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
        switch (event->key()) {
        case Qt::Key_Escape:
            if (m_grid->m_dataset->isEditing()) {
                m_grid->cancelPendingRow();
                event->accept();
                return;
            }
            break;
        case Qt::Key_Delete:
            if (modifiers == Qt::NoModifier || modifiers == Qt::ControlModifier) {
                m_grid->deleteKeyPressed();
                event->accept();
                return;
            }
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_F2:
            if (m_grid->onNewRowLine()) {
                m_grid->startNewRow();
                event->accept();
                return;
            }
            break;
        default:
            break;
        }
        const bool typing = !(modifiers & (Qt::ControlModifier | Qt::AltModifier)) &&
                            !event->text().isEmpty() && event->text().at(0).isPrint();
        if (typing && m_grid->onNewRowLine()) {
            // The key typed is the first of the new row's first cell.
            const QModelIndex at = m_grid->beginNewRow();
            if (at.isValid())
                edit(at, AnyKeyPressed, event);
            event->accept();
            return;
        }
        m_grid->m_moveRefused = false;
        QTableView::keyPressEvent(event);
        if (std::exchange(m_grid->m_moveRefused, false))
            m_grid->showCurrentRow();
    }

    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    EditableGrid* m_grid;
};

// ---------------------------------------------------------------------------------------
// Cell editors: a line edit with the field's text, or the lookup's drop-down.

class EditableGrid::Delegate : public QStyledItemDelegate {
public:
    explicit Delegate(EditableGrid* grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    QWidget* openEditor() const { return m_editor; }
    // From here on the view is closing it: the focus the view takes back must not
    // close it a second time.
    void editorClosing(QWidget* editor)
    {
        if (editor == m_editor)
            m_editor = nullptr;
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex& index) const override
    {
        const EditableColumn& column = m_grid->m_columns[index.column()];
        if (column.lookup) {
            Dataset* lookup = m_grid->m_rows->lookupDataset(index.column());
            if (!lookup)
                return nullptr;
            auto* box = new LookupDropDown(lookup, *column.lookup, parent);
            // Keys and focus go to the box's line edit, not to the box itself.
            box->lineEdit()->installEventFilter(const_cast<Delegate*>(this));
            const QPersistentModelIndex at(index);
            EditableGrid* grid = m_grid;
            connect(box, &LookupDropDown::keyChosen, grid, [grid, at](const QVariant& key) {
                if (at.isValid())
                    grid->chooseLookupKey(at, key);
            });
            const QString fieldName = column.fieldName;
            connect(box, &LookupDropDown::newEntryRequested, grid,
                    [grid, fieldName] { emit grid->newEntryRequested(fieldName); });
            m_editor = box;
            return box;
        }
        auto* edit = new QLineEdit(parent);
        edit->setFrame(false);
        edit->setAlignment(Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt()));
        m_editor = edit;
        return edit;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        if (auto* box = qobject_cast<LookupDropDown*>(editor)) {
            box->setKeyValue(index.data(Qt::EditRole));
        } else if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
            // Money comes as its text already; everything else as the field shows it
            // unmasked.
            const QString text = variantToText(index.data(Qt::EditRole));
            edit->setText(text);
            edit->setProperty(shownTextProperty, text);
        }
    }

    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override
    {
        // Only what the user changed is written: opening a cell does not edit the row.
        if (auto* box = qobject_cast<LookupDropDown*>(editor)) {
            if (variantToText(box->keyValue()) != variantToText(index.data(Qt::EditRole)))
                m_grid->chooseLookupKey(index, box->keyValue());
        } else if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
            if (edit->text() != edit->property(shownTextProperty).toString())
                m_grid->writeCell(index, edit->text());
        }
    }

    void destroyEditor(QWidget* editor, const QModelIndex& index) const override
    {
        if (editor == m_editor)
            m_editor = nullptr;
        QStyledItemDelegate::destroyEditor(editor, index);
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        QObject* editor = object;
        if (qobject_cast<LookupDropDown*>(object)) {
            // Keys reach the box only after its line edit, which is handled below.
            return false;
        }
        if (auto* box = qobject_cast<LookupDropDown*>(object->parent());
            box && box->lineEdit() == object) {
            if (box != m_editor)
                return false;
            editor = box;
        }
        if (event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            QStyledItemDelegate::eventFilter(editor, event);
            m_grid->cancelPendingRow();
            return true;
        }
        return QStyledItemDelegate::eventFilter(editor, event);
    }

private:
    static constexpr const char* shownTextProperty = "kestrinShownText";

    EditableGrid* m_grid;
    mutable QPointer<QWidget> m_editor;
};

void EditableGrid::View::finishEditing(bool commit)
{
    QWidget* editor = m_grid->m_delegate->openEditor();
    if (!editor)
        return;
    if (commit)
        commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void EditableGrid::View::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    m_grid->m_delegate->editorClosing(editor);
    QTableView::closeEditor(editor, hint);
}

// ---------------------------------------------------------------------------------------
// the grid

EditableGrid::EditableGrid(Dataset* dataset, QList<EditableColumn> columns,
                           std::function<Dataset*(const QString&)> lookupDatasets, QWidget* parent)
    : QWidget(parent), m_dataset(dataset), m_columns(std::move(columns)),
      m_lookupDatasets(std::move(lookupDatasets))
{
    QStringList fieldNames;
    for (const EditableColumn& column : std::as_const(m_columns))
        fieldNames << column.fieldName;
    m_source = new DatasetModel(dataset, fieldNames, this);
    m_source->setEditable(true);
    m_rows = new RowsModel(this);
    m_view = new View(this);
    m_delegate = new Delegate(this);
    m_footer = new QLabel(this);
    m_navigator = new QWidget(this);
    m_deleteButton = new QToolButton(m_navigator);

    m_view->setModel(m_rows);
    m_view->setItemDelegate(m_delegate);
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
    header->setStretchLastSection(m_columns.size() == 1);
    for (int c = 0; c < m_columns.size(); ++c) {
        if (m_columns[c].width > 0) {
            header->resizeSection(c, m_columns[c].width);
            m_sizedColumns.insert(c);
        }
    }
    connect(header, &QHeaderView::sectionResized, this, [this](int logical) {
        if (!m_layingOut)
            m_sizedColumns.insert(logical);
    });
    connect(header, &QHeaderView::sectionMoved, this, &EditableGrid::placeNewRowLine);

    m_footer->setObjectName(QStringLiteral("footer"));
    m_footer->setContentsMargins(4, 2, 4, 2);
    m_deleteButton->setObjectName(QStringLiteral("navigatorDelete"));
    m_deleteButton->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    m_deleteButton->setText(tr("Delete"));
    m_deleteButton->setToolTip(tr("Delete record"));
    m_deleteButton->setFocusPolicy(Qt::NoFocus);
    auto* navigatorLayout = new QHBoxLayout(m_navigator);
    navigatorLayout->setContentsMargins(0, 2, 0, 2);
    navigatorLayout->addWidget(m_deleteButton);
    navigatorLayout->addStretch(1);
    m_navigator->hide();
    connect(m_deleteButton, &QToolButton::clicked, this, &EditableGrid::deleteCurrentRow);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_view, 1);
    layout->addWidget(m_footer);
    layout->addWidget(m_navigator);
    setFocusProxy(m_view);

    connect(m_rows, &QAbstractItemModel::modelReset, this, &EditableGrid::afterReset);
    connect(dataset, &Dataset::currentChanged, this, &EditableGrid::showCurrentRow);
    connect(dataset, &Dataset::stateChanged, this, &EditableGrid::updateNavigator);
    connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &EditableGrid::currentRowSelected);
    connect(qApp, &QApplication::focusChanged, this, &EditableGrid::focusMoved);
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
    if (m_newRowText.isEmpty() || !m_dataset->isActive())
        return -1;
    return m_source->rowCount();
}

bool EditableGrid::isNewRowLine(int viewRow) const
{
    return viewRow >= 0 && viewRow == newRowLine();
}

bool EditableGrid::onNewRowLine() const
{
    const QModelIndex current = m_view->currentIndex();
    return current.isValid() && isNewRowLine(current.row());
}

void EditableGrid::setNewRowText(const QString& text)
{
    if (text == m_newRowText)
        return;
    m_newRowText = text;
    m_rows->newRowLineChanged();
}

void EditableGrid::afterReset()
{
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
    if (line < 0 || header->count() < 2)
        return;
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (header->isSectionHidden(logical))
            continue;
        if (header->count() - visual > 1)
            m_view->setSpan(line, logical, 1, header->count() - visual);
        return;
    }
}

void EditableGrid::showCurrentRow()
{
    QScopedValueRollback guard(m_syncing, true);
    QItemSelectionModel* selection = m_view->selectionModel();
    int row = -1;
    if (m_dataset->isActive())
        row = m_dataset->recNo() >= 0 ? m_dataset->recNo() : newRowLine();
    if (row < 0 || row >= m_rows->rowCount() || m_rows->columnCount() == 0) {
        selection->clear();
        return;
    }
    // The cursor keeps its column; the first column shown when it has none.
    const QHeaderView* header = m_view->horizontalHeader();
    int column = m_view->currentIndex().isValid() ? m_view->currentIndex().column() : -1;
    if (column < 0 || header->isSectionHidden(column)) {
        column = 0;
        for (int visual = 0; visual < header->count(); ++visual)
            if (!header->isSectionHidden(header->logicalIndex(visual))) {
                column = header->logicalIndex(visual);
                break;
            }
    }
    const QModelIndex index = m_rows->index(row, column);
    selection->setCurrentIndex(index,
                               QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_view->scrollTo(index);
}

void EditableGrid::currentRowSelected(const QModelIndex& current)
{
    if (m_syncing || !current.isValid() || !m_dataset->isActive())
        return;
    const int row = current.row();
    const bool toNewRowLine = isNewRowLine(row);
    if (!toNewRowLine && row == m_dataset->recNo())
        return;
    if (!storePendingRow()) {
        m_moveRefused = true;
        showCurrentRow();
        return;
    }
    if (toNewRowLine || row >= m_dataset->recordCount())
        return;
    try {
        m_dataset->moveTo(row);
        return;
    } catch (const SilentAbort&) {
    } catch (const std::exception& error) {
        reportError(error);
    }
    m_moveRefused = true;
    showCurrentRow();
}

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
    if (m_syncing || m_storing || !from || !to || !holds(from) || holds(to))
        return;
    // Popups and message boxes are other windows: the user has not left the row.
    if (to->window() != window())
        return;
    storePendingRow();
}

bool EditableGrid::storePendingRow()
{
    if (m_storing)
        return false;
    QScopedValueRollback guard(m_storing, true);
    m_view->finishEditing(true);
    if (!m_dataset->isActive() || !m_dataset->isEditing())
        return true;
    try {
        m_dataset->post();
        return true;
    } catch (const SilentAbort&) {
    } catch (const std::exception& error) {
        reportError(error);
    }
    return false;
}

void EditableGrid::cancelPendingRow()
{
    m_view->finishEditing(false);
    if (!m_dataset->isEditing())
        return;
    try {
        m_dataset->cancel();
    } catch (const SilentAbort&) {
    } catch (const std::exception& error) {
        reportError(error);
    }
    showCurrentRow();
}

int EditableGrid::firstEditableColumn() const
{
    const QHeaderView* header = m_view->horizontalHeader();
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (!header->isSectionHidden(logical) &&
            (m_rows->index(m_dataset->recNo(), logical).flags() & Qt::ItemIsEditable))
            return logical;
    }
    return -1;
}

QModelIndex EditableGrid::beginNewRow()
{
    if (!isEnabled() || !m_dataset->isActive())
        return {};
    if (!storePendingRow()) {
        showCurrentRow();
        return {};
    }
    try {
        m_dataset->append();
    } catch (const SilentAbort&) {
    } catch (const std::exception& error) {
        reportError(error);
    }
    if (m_dataset->state() != DatasetState::Insert) {
        showCurrentRow();
        return {};
    }
    const int column = firstEditableColumn();
    if (column < 0)
        return {};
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
    try {
        return m_rows->setData(index, value, Qt::EditRole);
    } catch (const SilentAbort&) {
    } catch (const std::exception& error) {
        reportError(error);
    }
    return false;
}

void EditableGrid::chooseLookupKey(const QModelIndex& index, const QVariant& key)
{
    if (writeCell(index, key))
        emit lookupChosen(m_columns[index.column()].fieldName);
}

void EditableGrid::setDeleteConfirmation(std::function<bool()> confirm)
{
    m_confirmDelete = std::move(confirm);
}

void EditableGrid::deleteKeyPressed()
{
    if (!m_confirmDelete || !isEnabled() || !m_dataset->isActive() || m_dataset->isEmpty() ||
        onNewRowLine())
        return;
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
    m_view->finishEditing(false);
    try {
        m_dataset->deleteRecord();
    } catch (const SilentAbort&) {
    } catch (const std::exception& error) {
        reportError(error);
    }
    showCurrentRow();
}

void EditableGrid::setErrorHandler(std::function<void(const std::exception&)> handler)
{
    m_errorHandler = std::move(handler);
}

void EditableGrid::reportError(const std::exception& error) const
{
    if (m_errorHandler)
        m_errorHandler(error);
    else
        qWarning("%s: %s", qPrintable(m_dataset->name()), error.what());
}

void EditableGrid::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange) {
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
    m_deleteButton->setEnabled(m_dataset->isActive() && !m_dataset->isEmpty());
}

// ---------------------------------------------------------------------------------------
// columns

int EditableGrid::logicalColumn(const QString& fieldName) const
{
    for (int c = 0; c < m_columns.size(); ++c)
        if (m_columns[c].fieldName.compare(fieldName, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

void EditableGrid::fitColumns()
{
    // The new-row line is left out: its text spans the row.
    QScopedValueRollback guard(m_layingOut, true);
    QHeaderView* header = m_view->horizontalHeader();
    const int rows = m_source->rowCount();
    for (int c = 0; c < m_columns.size(); ++c) {
        if (m_sizedColumns.contains(c) || header->isSectionHidden(c))
            continue;
        int width = header->sectionSizeHint(c);
        for (int row = 0; row < rows; ++row)
            width = std::max(width, m_view->sizeHintForIndex(m_rows->index(row, c)).width() + 1);
        header->resizeSection(c, width);
    }
}

QStringList EditableGrid::columnOrder() const
{
    const QHeaderView* header = m_view->horizontalHeader();
    QStringList shown, hidden;
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        (header->isSectionHidden(logical) ? hidden : shown) << m_columns[logical].fieldName;
    }
    return shown + hidden;
}

void EditableGrid::moveColumn(const QString& fieldName, int toVisualIndex)
{
    const int logical = logicalColumn(fieldName);
    QHeaderView* header = m_view->horizontalHeader();
    if (logical < 0 || toVisualIndex < 0 || toVisualIndex >= header->count())
        return;
    header->moveSection(header->visualIndex(logical), toVisualIndex);
}

void EditableGrid::setColumnWidth(const QString& fieldName, int width)
{
    const int logical = logicalColumn(fieldName);
    if (logical < 0 || width <= 0)
        return;
    QScopedValueRollback guard(m_layingOut, true);
    m_sizedColumns.insert(logical);
    if (m_view->horizontalHeader()->isSectionHidden(logical))
        m_hiddenWidths.insert(m_columns[logical].fieldName, width);
    else
        m_view->horizontalHeader()->resizeSection(logical, width);
}

int EditableGrid::columnWidth(const QString& fieldName) const
{
    const int logical = logicalColumn(fieldName);
    if (logical < 0)
        return 0;
    const QHeaderView* header = m_view->horizontalHeader();
    if (header->isSectionHidden(logical))
        return m_hiddenWidths.value(m_columns[logical].fieldName, header->defaultSectionSize());
    return header->sectionSize(logical);
}

void EditableGrid::setColumnVisible(const QString& fieldName, bool visible)
{
    const int logical = logicalColumn(fieldName);
    QHeaderView* header = m_view->horizontalHeader();
    if (logical < 0 || header->isSectionHidden(logical) == !visible)
        return;
    const QString field = m_columns[logical].fieldName;
    {
        QScopedValueRollback guard(m_layingOut, true);
        if (visible) {
            header->showSection(logical);
            if (m_hiddenWidths.contains(field))
                header->resizeSection(logical, m_hiddenWidths.take(field));
        } else {
            m_hiddenWidths.insert(field, columnWidth(field));
            header->hideSection(logical);
        }
    }
    placeNewRowLine();
    showCurrentRow();
}

bool EditableGrid::isColumnVisible(const QString& fieldName) const
{
    const int logical = logicalColumn(fieldName);
    return logical >= 0 && !m_view->horizontalHeader()->isSectionHidden(logical);
}

// ---------------------------------------------------------------------------------------
// layout, kept as DataGrid keeps its own

void EditableGrid::setListName(const QString& listName)
{
    m_listName = listName;
}

QString EditableGrid::layoutGroup() const
{
    return QStringLiteral("Columns/%1/%1").arg(m_listName);
}

void EditableGrid::storeLayout(QSettings& settings) const
{
    if (m_listName.isEmpty())
        return;
    settings.remove(layoutGroup());
    settings.beginGroup(layoutGroup());
    const QHeaderView* header = m_view->horizontalHeader();
    settings.beginWriteArray(columnArray, header->count());
    for (int visual = 0; visual < header->count(); ++visual) {
        const QString field = m_columns[header->logicalIndex(visual)].fieldName;
        settings.setArrayIndex(visual);
        settings.setValue(QStringLiteral("Field"), field);
        settings.setValue(QStringLiteral("Width"), columnWidth(field));
        settings.setValue(QStringLiteral("Visible"), isColumnVisible(field));
    }
    settings.endArray();
    settings.endGroup();
}

void EditableGrid::restoreLayout(QSettings& settings)
{
    if (m_listName.isEmpty())
        return;
    settings.beginGroup(layoutGroup());
    // Fields the grid no longer has are skipped; new ones stay after the stored ones.
    const int columns = settings.beginReadArray(columnArray);
    int visual = 0;
    for (int i = 0; i < columns; ++i) {
        settings.setArrayIndex(i);
        const QString field = settings.value(QStringLiteral("Field")).toString();
        if (logicalColumn(field) < 0)
            continue;
        moveColumn(field, visual++);
        if (settings.contains(QStringLiteral("Visible")))
            setColumnVisible(field, settings.value(QStringLiteral("Visible")).toBool());
        if (settings.contains(QStringLiteral("Width")))
            setColumnWidth(field, settings.value(QStringLiteral("Width")).toInt());
    }
    settings.endArray();
    settings.endGroup();
}

} // namespace kestrin
