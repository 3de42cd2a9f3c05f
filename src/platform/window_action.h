#pragma once

#include <QIcon>
#include <QString>

class QAction;
class QToolBar;
class QWidget;

namespace kestrin {

// A command of a window: named for lookups and tests, its hint shown on hover and in the
// status line, and added to the window so its shortcut works anywhere in it.
QAction* addWindowAction(QWidget* owner, const QString& name, const QString& caption,
                         const QString& hint, const QIcon& icon = {});

// The toolbar of a record window: large icons with captions under them, New, Edit and
// Delete, a separator, Save and Cancel; a window adds its own commands after these.
QToolBar* createRecordToolBar(QWidget* owner, QAction* newRecord, QAction* edit,
                              QAction* deleteRecord, QAction* save, QAction* cancel);

} // namespace kestrin
