/*
 * Keeps a push button in step with a QAction: showAction copies the icon, tips and enabled state,
 * and ActionButton reruns it on each change of the action and triggers the action on click.
 */
#include "action_button.h"

#include <QAction>

namespace kestrin {

void showAction(QAbstractButton* button, const QAction* action, const QString& text)
{
    // The caller's text, so a button may show a caption other than the action's.
    button->setText(text);
    button->setIcon(action->icon());
    button->setToolTip(action->toolTip());
    button->setStatusTip(action->statusTip());
    button->setEnabled(action->isEnabled());
}

ActionButton::ActionButton(QAction* action, QWidget* parent) : QPushButton(parent), m_action(action)
{
    connect(this, &QPushButton::clicked, action, &QAction::trigger);
    connect(action, &QAction::changed, this, &ActionButton::follow);
    follow();
}

void ActionButton::follow()
{
    showAction(this, m_action, m_action->text());
}

} // namespace kestrin
