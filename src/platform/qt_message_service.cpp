/*
 * Shows each message as a QMessageBox modal to the active window. The box is titled with the
 * application's display name, or its plain name when that is empty. Its icon and buttons are
 * mapped from the kind and button set, and the pressed button is turned back into a MessageAnswer.
 */
#include "qt_message_service.h"

#include <QApplication>
#include <QMessageBox>

namespace kestrin {

MessageAnswer QtMessageService::show(MessageKind kind, const QString& text, MessageButtons buttons,
                                     int helpContext)
{
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(QApplication::applicationDisplayName().isEmpty()
                           ? QApplication::applicationName()
                           : QApplication::applicationDisplayName());
    box.setText(text);
    switch (kind) {
    case MessageKind::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case MessageKind::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case MessageKind::Error:
        box.setIcon(QMessageBox::Critical);
        break;
    case MessageKind::Confirmation:
        box.setIcon(QMessageBox::Question);
        break;
    }
    switch (buttons) {
    case MessageButtons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case MessageButtons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    case MessageButtons::OkHelp:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Help);
        break;
    }
    // Help runs the handler and reopens the same box, so the loop ends only on another button. Any
    // result other than Help, Yes or No, Ok included, maps to Ok.
    for (;;) {
        const int result = box.exec();
        if (result == QMessageBox::Help) {
            // The handler is optional; without one, Help simply shows the box again.
            if (m_helpHandler)
                m_helpHandler(helpContext);
            continue; // Help leaves the message on screen
        }
        if (result == QMessageBox::Yes)
            return MessageAnswer::Yes;
        if (result == QMessageBox::No)
            return MessageAnswer::No;
        return MessageAnswer::Ok;
    }
}

} // namespace kestrin
