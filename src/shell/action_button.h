#pragma once

#include <QPushButton>

class QAction;

namespace kestrin {

// Makes the button show the action's icon, hint and enabled state with the given text.
void showAction(QAbstractButton* button, const QAction* action, const QString& text);

// A push button that stands for an action: it shows the action's caption, icon, hint and
// enabled state, and a click triggers the action.
class ActionButton : public QPushButton {
public:
    explicit ActionButton(QAction* action, QWidget* parent = nullptr);

private:
    void follow();
    QAction* m_action;
};

} // namespace kestrin
