#include "window_action.h"

#include <QAction>
#include <QToolBar>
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

QToolBar* createRecordToolBar(QWidget* owner, QAction* newRecord, QAction* edit,
                              QAction* deleteRecord, QAction* save, QAction* cancel)
{
    auto* toolBar = new QToolBar(owner);
    toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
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

} // namespace kestrin
