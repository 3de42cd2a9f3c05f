/*
 * Sets up the application's name and desktop identity, and turns any exception that escapes event
 * delivery into a message so the program keeps running. currentExceptionText rethrows the
 * exception in flight to pick its text. showCurrentException first offers the exception to
 * connection recovery.
 */
#include "kestrin_application.h"

#include "connection_recovery.h"
#include "database/database_error.h"
#include "dataset/dataset_error.h"
#include "platform/message_service.h"

namespace kestrin {

KestrinApplication::KestrinApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Kestrin"));
    setApplicationDisplayName(QStringLiteral("Kestrin"));
    setOrganizationName(QStringLiteral("Kestrin"));
    setDesktopFileName(QStringLiteral("kestrin")); // kestrin.desktop: the icon on Wayland
}

QString currentExceptionText()
{
    try {
        // Rethrows the exception in flight, so this works only while a catch block is active; the
        // catch order puts the program's own error types ahead of std::exception.
        throw;
    } catch (const db::DatabaseError& e) {
        return e.message();
    } catch (const DatasetError& e) {
        return e.message();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("An unknown error has occurred");
    }
}

void showCurrentException(MessageService& messages)
{
    // A true result means connection recovery has already dealt with the exception, so no second
    // message appears.
    if (ConnectionRecovery::handleCurrentException(messages))
        return;
    messages.error(currentExceptionText());
}

bool KestrinApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        // Until setMessageService is called, the text only goes to the warning log.
        if (m_messages)
            showCurrentException(*m_messages);
        else
            qWarning("%s", qPrintable(currentExceptionText()));
        return false;
    }
}

} // namespace kestrin
