#pragma once

#include <QDateTime>
#include <QString>

#include <utility>

namespace kestrin {

// The small log of failed connections and failed logins: one line per event,
// "yyyy/MM/dd hh:mm:ss message" (line breaks in the message become blanks), appended; the
// file is opened and closed for every line.
class EventLog {
public:
    explicit EventLog(QString filePath) : m_path(std::move(filePath)) {}

    // Kestrin_Log.txt in the user's data folder, which is created when missing.
    static QString defaultPath();

    // Throws std::runtime_error when the line cannot be written.
    void write(const QString& message, const QDateTime& at = QDateTime::currentDateTime()) const;

    const QString& path() const { return m_path; }

private:
    QString m_path;
};

} // namespace kestrin
