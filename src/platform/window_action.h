#pragma once

#include <QIcon>
#include <QString>

class QAction;
class QWidget;

namespace kestrin {

// A command of a window: named for lookups and tests, its hint shown on hover and in the
// status line, and added to the window so its shortcut works anywhere in it.
QAction* addWindowAction(QWidget* owner, const QString& name, const QString& caption,
                         const QString& hint, const QIcon& icon = {});

} // namespace kestrin
