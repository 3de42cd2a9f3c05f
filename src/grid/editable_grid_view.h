#pragma once

// EditableGrid's view and cell editors, shared by the files the grid is written
// in.

#include "editable_grid.h"

#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableView>

namespace kestrin {

// The view: the keys of a data-aware grid, and the new-row line.
class EditableGrid::View : public QTableView {
public:
    explicit View(EditableGrid* grid) : QTableView(grid), m_grid(grid) {}

    // Commits (or drops) what the open cell editor holds and closes it.
    void finishEditing(bool commit);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    // Runs the table's own handling of a press or a key; when that moved to a row
    // whose move was refused, the selection goes back to the dataset's row.
    void keepRefusedRow(const std::function<void()>& handle);

    EditableGrid* m_grid;
};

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

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override;

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    static constexpr const char* shownTextProperty = "kestrinShownText";

    EditableGrid* m_grid;
    mutable QPointer<QWidget> m_editor;
};

} // namespace kestrin
