#pragma once

#include "message_service.h"

class QWidget;

namespace kestrin {

// Message boxes on screen, modal to the active window.
class QtMessageService : public MessageService {
public:
    using MessageService::show;
    MessageAnswer show(MessageKind kind, const QString& text, MessageButtons buttons,
                       int helpContext = 0) override;

    // Called when the user presses Help in an OK-and-Help box.
    void setHelpHandler(void (*handler)(int helpContext)) { m_helpHandler = handler; }

private:
    void (*m_helpHandler)(int) = nullptr;
};

} // namespace kestrin
