#pragma once

class QAction;

namespace kestrin {

// Browse mode offers New, Edit and Delete; edit mode offers Save and Cancel. The commands
// themselves follow the mode, not only their buttons: a shortcut of a disabled command
// (Ctrl+N while a record is edited) does nothing.
void setRecordCommandsMode(bool editing, QAction* newRecord, QAction* edit, QAction* remove,
                           QAction* save, QAction* cancel);

} // namespace kestrin
