/*
 * Handles the grid view's mouse and keys and the cell editors' life cycle. A click, Return, Enter,
 * F2 or a printable key on the new-row line starts a new row instead of reaching QTableView. Every
 * other press and key runs through keepRefusedRow, which puts the selection back on the dataset's
 * row when the grid refused the move. The delegate opens a LookupDropDown for lookup columns and a
 * QLineEdit for the rest, tracks the open one in m_editor, and writes back only what the user
 * changed. Escape, from the view or from inside an editor, cancels the pending row through the
 * grid.
 */
#include "editable_grid_view.h"

#include "editable_grid_model.h"
#include "lookup_drop_down.h"

#include "dataset/dataset.h"
#include "dataset_widgets/number_validator.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

#include <utility>

namespace kestrin {

// ---------------------------------------------------------------------------------------
// the view

void EditableGrid::View::mousePressEvent(QMouseEvent* event)
{
    // Only a left click on a valid cell of the new-row line is taken over; accepting and returning
    // keeps QTableView from ever selecting that line.
    const QModelIndex at = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && at.isValid() && m_grid->isNewRowLine(at.row())) {
        event->accept();
        m_grid->startNewRow();
        return;
    }
    // Any other press is the table's own, wrapped so a refused move is undone.
    keepRefusedRow([this, event] { QTableView::mousePressEvent(event); });
}

// Moves with any button held are dropped whole; only plain hover moves reach the table.
void EditableGrid::View::mouseMoveEvent(QMouseEvent* event)
{
    // No drag selection: every row crossed would be a move that stores a row.
    if (event->buttons() == Qt::NoButton)
        QTableView::mouseMoveEvent(event);
}

void EditableGrid::View::keyPressEvent(QKeyEvent* event)
{
    // The keypad flag is masked off so keypad Delete and keypad Enter compare as their
    // main-keyboard keys; without it, keypad Delete would fail the NoModifier test.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    switch (event->key()) {
    case Qt::Key_Escape:
        // Outside a pending edit, Escape falls through to the table's own handling.
        if (m_grid->m_dataset->isEditing()) {
            m_grid->cancelPendingRow();
            event->accept();
            return;
        }
        break;
    case Qt::Key_Delete:
        // Plain Delete and Ctrl+Delete both go to the grid; Shift or Alt combinations fall through
        // to the table.
        if (modifiers == Qt::NoModifier || modifiers == Qt::ControlModifier) {
            m_grid->deleteKeyPressed();
            event->accept();
            return;
        }
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F2:
        // Off the new-row line these keys keep the table's meaning (F2 edits the current cell).
        if (m_grid->onNewRowLine()) {
            m_grid->startNewRow();
            event->accept();
            return;
        }
        break;
    default:
        break;
    }
    // Shift still counts as typing, so capitals and symbols start a row; Ctrl and Alt shortcuts do
    // not.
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
    keepRefusedRow([this, event] { QTableView::keyPressEvent(event); });
}

void EditableGrid::View::keepRefusedRow(const std::function<void()>& handle)
{
    // Cleared first so only a refusal raised during this one handling counts; std::exchange then
    // reads and resets it, so it never carries over to the next event.
    m_grid->m_moveRefused = false;
    handle();
    // The press or key selected the row it hit after the move was refused.
    if (std::exchange(m_grid->m_moveRefused, false))
        m_grid->showCurrentRow();
}

void EditableGrid::View::finishEditing(bool commit)
{
    // Null when no editor is open, or when the view has already begun closing it (editorClosing
    // cleared it).
    QWidget* editor = m_grid->m_delegate->openEditor();
    if (!editor)
        return;
    // Committing happens before closing, while the editor still holds the text.
    if (commit)
        commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void EditableGrid::View::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    // Must run before the base call so m_editor is already null while QTableView closes the
    // editor.
    m_grid->m_delegate->editorClosing(editor);
    QTableView::closeEditor(editor, hint);
}

// ---------------------------------------------------------------------------------------
// cell editors

QWidget* EditableGrid::Delegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                              const QModelIndex& index) const
{
    const EditableColumn& column = m_grid->m_columns[index.column()];
    if (column.lookup) {
        Dataset* lookup = m_grid->m_rows->lookupDataset(index.column());
        // A lookup column without a lookup dataset opens no editor at all.
        if (!lookup)
            return nullptr;
        auto* box = new LookupDropDown(lookup, *column.lookup, parent);
        // Keys and focus go to the box's line edit, not to the box itself.
        box->lineEdit()->installEventFilter(const_cast<Delegate*>(this));
        // A persistent index follows the row if rows move and turns invalid if the row goes, so a
        // late keyChosen never writes to the wrong cell.
        const QPersistentModelIndex at(index);
        EditableGrid* grid = m_grid;
        connect(box, &LookupDropDown::keyChosen, grid, [grid, at](const QVariant& key) {
            if (at.isValid())
                grid->chooseLookupKey(at, key);
        });
        // The field name is copied so the lambda does not depend on the column entry staying
        // alive.
        const QString fieldName = column.fieldName;
        connect(box, &LookupDropDown::newEntryRequested, grid,
                [grid, fieldName] { emit grid->newEntryRequested(fieldName); });
        // m_editor is a QPointer, so it becomes null by itself if the editor is deleted elsewhere.
        m_editor = box;
        return box;
    }
    auto* edit = new QLineEdit(parent);
    edit->setFrame(false);
    // A cell takes what its column holds, as the record windows' boxes do.
    if (const Field* field = m_grid->m_dataset->findField(column.fieldName))
        limitInputToField(edit, *field);
    // The editor takes the same alignment the model reports for the cell.
    edit->setAlignment(Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt()));
    m_editor = edit;
    return edit;
}

void EditableGrid::Delegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (auto* box = qobject_cast<LookupDropDown*>(editor)) {
        box->setKeyValue(index.data(Qt::EditRole));
    } else if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
        // Money comes as its text already; everything else as the field shows it
        // unmasked.
        const QString text = variantToText(index.data(Qt::EditRole));
        edit->setText(text);
        // The text as shown is stored on the editor, so setModelData can tell an untouched cell
        // from an edited one.
        edit->setProperty(shownTextProperty, text);
    }
}

void EditableGrid::Delegate::setModelData(QWidget* editor, QAbstractItemModel*,
                                          const QModelIndex& index) const
{
    // Only what the user changed is written: opening a cell does not edit the row.
    if (auto* box = qobject_cast<LookupDropDown*>(editor)) {
        // Keys are compared as text, so a key that reads the same as the stored one is not written
        // again.
        if (variantToText(box->keyValue()) != variantToText(index.data(Qt::EditRole)))
            m_grid->chooseLookupKey(index, box->keyValue());
    } else if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
        // Unchanged text leaves the row alone; only a real change goes to writeCell.
        if (edit->text() != edit->property(shownTextProperty).toString())
            m_grid->writeCell(index, inputTextOf(edit));
    }
}

void EditableGrid::Delegate::destroyEditor(QWidget* editor, const QModelIndex& index) const
{
    // Only the tracked editor clears m_editor; destroying some other editor leaves it as it is.
    if (editor == m_editor)
        m_editor = nullptr;
    QStyledItemDelegate::destroyEditor(editor, index);
}

bool EditableGrid::Delegate::eventFilter(QObject* object, QEvent* event)
{
    QObject* editor = object;
    // The view filters the box itself too; its events pass untouched.
    if (qobject_cast<LookupDropDown*>(object)) {
        // Keys reach the box only after its line edit, which is handled below.
        return false;
    }
    if (auto* box = qobject_cast<LookupDropDown*>(object->parent());
        box && box->lineEdit() == object) {
        // Events of a box that is no longer the open editor pass untouched.
        if (box != m_editor)
            return false;
        // The box, not its line edit, is what the base filter must treat as the editor when it
        // commits or closes.
        editor = box;
    }
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        // The base filter runs first so it closes the editor with its own revert handling; then
        // the pending row is cancelled and the key consumed.
        QStyledItemDelegate::eventFilter(editor, event);
        m_grid->cancelPendingRow();
        return true;
    }
    return QStyledItemDelegate::eventFilter(editor, event);
}

} // namespace kestrin
