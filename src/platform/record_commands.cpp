#include "record_commands.h"

#include "icons.h"
#include "window_action.h"

#include <QAction>
#include <QKeySequence>

namespace kestrin {

namespace {

struct CommandLook {
    const char* name;
    const char* caption;
    const char* hint;
    const char* icon;
    QStyle::StandardPixmap fallback;
};

CommandLook lookOf(RecordCommand command)
{
    switch (command) {
    case RecordCommand::New:
        return {"Act_New", "&New", "Create a new record", "document-new", QStyle::SP_FileIcon};
    case RecordCommand::Edit:
        return {"act_Edit", "&Edit", "Edit an existing record", "document-edit",
                QStyle::SP_FileDialogDetailedView};
    case RecordCommand::Delete:
        return {"act_Delete", "&Delete", "Delete an existing record", "edit-delete",
                QStyle::SP_TrashIcon};
    case RecordCommand::Save:
        return {"act_Save", "&Save", "Save the current record", "document-save",
                QStyle::SP_DialogSaveButton};
    case RecordCommand::Cancel:
        break;
    }
    return {"act_Cancel", "&Cancel", "Cancel any changes made to the current record",
            "dialog-cancel", QStyle::SP_DialogCancelButton};
}

} // namespace

QAction* addRecordCommand(QWidget* owner, RecordCommand command, const std::optional<QString>& hint)
{
    const CommandLook look = lookOf(command);
    QAction* action =
        addWindowAction(owner, QString::fromLatin1(look.name), QString::fromLatin1(look.caption),
                        hint.value_or(QString::fromLatin1(look.hint)),
                        themeIcon(QString::fromLatin1(look.icon), look.fallback));
    if (command == RecordCommand::New)
        action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    else if (command == RecordCommand::Save)
        action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    return action;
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
