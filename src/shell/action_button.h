#pragma once

#include <QPushButton>

class QAction;

namespace kestrin {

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
