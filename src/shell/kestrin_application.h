#pragma once

#include <QApplication>

namespace kestrin {

class MessageService;

// The application object. An exception that escapes any command is shown with its text
// (error icon, OK, application title) and the program goes on.
class KestrinApplication : public QApplication {
public:
    KestrinApplication(int& argc, char** argv);
    void setMessageService(MessageService* messages) { m_messages = messages; }
    bool notify(QObject* receiver, QEvent* event) override;

private:
    MessageService* m_messages = nullptr;
};

// The text the error handler shows for an exception in flight (call inside a catch).
QString currentExceptionText();

// Runs one command; an exception that escapes it is shown the way the application-wide
// handler shows it (error icon, OK, application title) and the program goes on.
// Commands connected to actions go through this, so a direct trigger() behaves the same
// as a click that reaches the handler through the event loop.
template <typename Fn> void runCommand(MessageService& messages, Fn&& command);
void showCurrentException(MessageService& messages);

template <typename Fn> void runCommand(MessageService& messages, Fn&& command)
{
    try {
        command();
    } catch (...) {
        showCurrentException(messages);
    }
}

} // namespace kestrin
