#pragma once

#include <QCoreApplication>
#include <QString>

#include <functional>
#include <optional>

namespace kestrin {

class MessageService;

// The mail an error report becomes.
struct ErrorReportMail {
    QString to;
    QString subject;
    QString body;
};

// Offers to send an error to Veltrana. The report the user agreed to send is kept (lastMail)
// and handed to the sender the program installs at start-up; a failed send is shown.
class ErrorReport {
public:
    // Sends a report's mail or throws with the reason. The messaging layer installs one, so
    // that the shell does not depend on it; without one the report is only kept.
    using Sender = std::function<void(const ErrorReportMail&)>;
    static void setSender(Sender sender);

    explicit ErrorReport(MessageService& messages,
                         QString programFile = QCoreApplication::applicationFilePath());

    // Asks the question; on Yes builds the mail and keeps it. True when the user said Yes.
    bool report(const QString& message, const QString& detail = {});

    const std::optional<ErrorReportMail>& lastMail() const { return m_lastMail; }

    // The report's text: the message, the detail and where the program and its data are.
    static QString body(const QString& message, const QString& detail, const QString& programFile);
    // Support/Address in the Kestrin settings.
    static QString supportAddress();

private:
    MessageService& m_messages;
    QString m_programFile;
    std::optional<ErrorReportMail> m_lastMail;
};

} // namespace kestrin
