#pragma once

#include <QString>

#include <optional>

class QAction;
class QWidget;

namespace kestrin {

// The five commands of every record window, named, captioned, hinted and iconed alike:
// Act_New "&New" (Ctrl+N), act_Edit "&Edit", act_Delete "&Delete", act_Save "&Save"
// (Ctrl+S) and act_Cancel "&Cancel".
enum class RecordCommand { New, Edit, Delete, Save, Cancel };

// Adds the command to the window; `hint` replaces its usual hint where a window has its
// own (an empty one: none).
QAction* addRecordCommand(QWidget* owner, RecordCommand command,
                          const std::optional<QString>& hint = std::nullopt);

// Browse mode offers New, Edit and Delete; edit mode offers Save and Cancel. The commands
// themselves follow the mode, not only their buttons: a shortcut of a disabled command
// (Ctrl+N while a record is edited) does nothing.
void setRecordCommandsMode(bool editing, QAction* newRecord, QAction* edit, QAction* remove,
                           QAction* save, QAction* cancel);

} // namespace kestrin
