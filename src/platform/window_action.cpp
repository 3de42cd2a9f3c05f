#include "window_action.h"

#include <QAction>
#include <QWidget>

namespace kestrin {

QAction* addWindowAction(QWidget* owner, const QString& name, const QString& caption,
                         const QString& hint, const QIcon& icon)
{
    auto* action = new QAction(icon, caption, owner);
    action->setObjectName(name);
    if (!hint.isEmpty()) {
        action->setToolTip(hint);
        action->setStatusTip(hint);
    }
    owner->addAction(action);
    return action;
}

} // namespace kestrin
