/*
 * Appends timestamped one-line entries to a text log. The file is opened for each write, so no
 * handle is held between events, and either failure is thrown with the path and Qt's error text.
 */
#include "event_log.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <stdexcept>

namespace kestrin {

QString EventLog::defaultPath()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    // mkpath also succeeds when the folder already exists; its result is not checked, so a folder
    // that cannot be made surfaces later as the open error in write.
    QDir().mkpath(folder);
    return QDir(folder).filePath(QStringLiteral("Kestrin_Log.txt"));
}

void EventLog::write(const QString& message, const QDateTime& at) const
{
    QFile file(m_path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        throw std::runtime_error(QStringLiteral("Cannot write to the log file %1: %2")
                                     .arg(m_path, file.errorString())
                                     .toStdString());
    // Server messages run over several lines; the log keeps one line per event.
    QString text = message;
    // "\r\n" is replaced first, so a Windows line break becomes one blank rather than two.
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "))
        .replace(u'\n', u' ')
        .replace(u'\r', u' ');
    const QString line = at.toString(QStringLiteral("yyyy/MM/dd hh:mm:ss")) + u' ' + text + u'\n';
    // The line is written as UTF-8; in Text mode Qt writes its '\n' as the platform's line ending.
    if (file.write(line.toUtf8()) < 0)
        throw std::runtime_error(QStringLiteral("Cannot write to the log file %1: %2")
                                     .arg(m_path, file.errorString())
                                     .toStdString());
}

} // namespace kestrin
