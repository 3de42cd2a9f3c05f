/*
 * Builds the QActions of windows. addWindowAction creates one, owned by and added to its window.
 * addRecordCommand looks up a standard record command's fixed name, caption, hint, themed icon and
 * shortcut, then passes them through addWindowAction. createRecordToolBar lays the five record
 * commands out, and setRecordCommandsMode switches which of them are enabled.
 */
#include "window_action.h"

#include "icons.h"

#include <QAction>
#include <QToolBar>
#include <QWidget>

namespace kestrin {

QAction* addWindowAction(QWidget* owner, const QString& name, const QString& caption,
                         const QString& hint, const QIcon& icon, const QKeySequence& shortcut)
{
    auto* action = new QAction(icon, caption, owner);
    action->setObjectName(name);
    // An empty hint leaves the tooltip and status tip unset, so an empty hint given to
    // addRecordCommand suppresses the default one.
    if (!hint.isEmpty())
        setCommandHint(action, hint);
    if (!shortcut.isEmpty())
        action->setShortcut(shortcut);
    // Adding the action to its window is what lets its shortcut fire while focus is anywhere in
    // that window, not only on a toolbar button.
    owner->addAction(action);
    return action;
}

QAction* addRecordCommand(QWidget* owner, RecordCommand command, const std::optional<QString>& hint)
{
    struct Shape {
        const char* name;
        const char* caption;
        const char* hint;
        const char* icon;
        QStyle::StandardPixmap fallback;
        QKeySequence shortcut;
    };
    // Indexed by the enum's value, so rows must stay in RecordCommand's order (New, Edit, Delete,
    // Save, Cancel); a new enum value needs a row here.
    static const Shape shapes[] = {
        {"Act_New", "&New", "Create a new record", "document-new", QStyle::SP_FileIcon,
         QKeySequence(Qt::CTRL | Qt::Key_N)},
        {"act_Edit",
         "&Edit",
         "Edit an existing record",
         "document-edit",
         QStyle::SP_FileDialogDetailedView,
         {}},
        {"act_Delete",
         "&Delete",
         "Delete an existing record",
         "edit-delete",
         QStyle::SP_TrashIcon,
         {}},
        {"act_Save", "&Save", "Save the current record", "document-save",
         QStyle::SP_DialogSaveButton, QKeySequence(Qt::CTRL | Qt::Key_S)},
        {"act_Cancel",
         "&Cancel",
         "Cancel any changes made to the current record",
         "dialog-cancel",
         QStyle::SP_DialogCancelButton,
         {}},
    };
    const Shape& shape = shapes[static_cast<int>(command)];
    // A caller's hint replaces the table's hint, while the icon falls back to the style's pixmap
    // when the theme lacks the named one.
    return addWindowAction(
        owner, QString::fromLatin1(shape.name), QString::fromLatin1(shape.caption),
        hint.value_or(QString::fromLatin1(shape.hint)),
        themeIcon(QString::fromLatin1(shape.icon), shape.fallback), shape.shortcut);
}

void setCommandHint(QAction* action, const QString& hint)
{
    action->setToolTip(hint);
    action->setStatusTip(hint);
}

QToolBar* createRecordToolBar(QWidget* owner, QAction* newRecord, QAction* edit,
                              QAction* deleteRecord, QAction* save, QAction* cancel)
{
    auto* toolBar = new QToolBar(owner);
    toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // Large icons with captions beneath, fixed in place; the actions are shared, not copied, so
    // enabling them also updates their menu entries and shortcuts.
    toolBar->setIconSize(QSize(32, 32));
    toolBar->setMovable(false);
    toolBar->addAction(newRecord);
    toolBar->addAction(edit);
    toolBar->addAction(deleteRecord);
    toolBar->addSeparator();
    toolBar->addAction(save);
    toolBar->addAction(cancel);
    return toolBar;
}

void setRecordCommandsMode(bool editing, QAction* newRecord, QAction* edit, QAction* remove,
                           QAction* save, QAction* cancel)
{
    for (QAction* action : {newRecord, edit, remove})
        action->setEnabled(!editing);
    for (QAction* action : {save, cancel})
        action->setEnabled(editing);
}

} // namespace kestrin
