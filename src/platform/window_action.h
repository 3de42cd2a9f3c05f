#pragma once

#include <QIcon>
#include <QKeySequence>
#include <QString>

#include <optional>

class QAction;
class QToolBar;
class QWidget;

namespace kestrin {

// A command of a window: named for lookups and tests, its hint shown on hover and in the
// status line, and added to the window so its shortcut works anywhere in it. The one way
// the windows make their commands.
QAction* addWindowAction(QWidget* owner, const QString& name, const QString& caption,
                         const QString& hint = {}, const QIcon& icon = {},
                         const QKeySequence& shortcut = {});
// The commands every record window has, with their names, captions, icons, shortcuts
// (Ctrl+N for New, Ctrl+S for Save) and usual hints; a window may give its own hint.
enum class RecordCommand { New, Edit, Delete, Save, Cancel };
QAction* addRecordCommand(QWidget* owner, RecordCommand command,
                          const std::optional<QString>& hint = std::nullopt);

// Browse mode offers New, Edit and Delete; edit mode offers Save and Cancel. The commands
// themselves follow the mode, not only their buttons: a shortcut of a disabled command
// (Ctrl+N while a record is edited) does nothing.
void setRecordCommandsMode(bool editing, QAction* newRecord, QAction* edit, QAction* remove,
                           QAction* save, QAction* cancel);

// A command's hint, on hover and in the status line, where a window words it its own way.
void setCommandHint(QAction* action, const QString& hint);

// The toolbar of a record window: large icons with captions under them, New, Edit and
// Delete, a separator, Save and Cancel; a window adds its own commands after these.
QToolBar* createRecordToolBar(QWidget* owner, QAction* newRecord, QAction* edit,
                              QAction* deleteRecord, QAction* save, QAction* cancel);

} // namespace kestrin
