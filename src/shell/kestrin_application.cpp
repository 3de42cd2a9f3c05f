#include "kestrin_application.h"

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
    messages.error(currentExceptionText());
}

bool KestrinApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        const QString text = currentExceptionText();
        if (m_messages)
            m_messages->error(text);
        else
            qWarning("%s", qPrintable(text));
        return false;
    }
}

} // namespace kestrin
