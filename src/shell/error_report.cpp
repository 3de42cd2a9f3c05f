/*
 * Builds the error report offered to the user and hands the mail they agreed to send to one sender
 * shared by the whole process. The sender lives in a function-local static, so setSender affects
 * every ErrorReport, including ones already created. report asks first and builds and keeps the
 * mail only on Yes. The body adds where the program and its data folder are and whether each
 * exists.
 */
#include "error_report.h"

#include "data/workstation_settings.h"
#include "platform/message_service.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include <exception>
#include <memory>

namespace kestrin {

namespace {

ErrorReport::Sender& installedSender()
{
    // Empty until setSender is called; an empty std::function tests false, so report then keeps
    // the mail without sending it.
    static ErrorReport::Sender sender;
    return sender;
}

QString existsText(bool exists)
{
    // The body shows each existence check as "-1" or "0".
    return exists ? QStringLiteral("-1") : QStringLiteral("0");
}

} // namespace

ErrorReport::ErrorReport(MessageService& messages, QString programFile)
    : m_messages(messages), m_programFile(std::move(programFile))
{
}

bool ErrorReport::report(const QString& message, const QString& detail)
{
    const QString question =
        message + u'\n' + QStringLiteral("Send this error to Veltrana so they can analyse it?");
    // On No nothing is built, and any earlier lastMail stays as it was.
    if (!m_messages.ask(MessageKind::Error, question))
        return false;
    m_lastMail =
        ErrorReportMail{supportAddress(), QStringLiteral("An error has occurred in Kestrin"),
                        body(message, detail, m_programFile)};
    if (const Sender& send = installedSender()) {
        // The user asked for it to be sent: a failure must not pass unnoticed.
        try {
            send(*m_lastMail);
        } catch (const std::exception& error) {
            // The message shown is the exception's what() text.
            m_messages.error(QString::fromStdString(error.what()));
        }
    }
    return true;
}

void ErrorReport::setSender(Sender sender)
{
    installedSender() = std::move(sender);
}

QString ErrorReport::body(const QString& message, const QString& detail, const QString& programFile)
{
    const QString program = QDir::toNativeSeparators(programFile);
    const QString sep = QDir::separator();
    // The executable's folder with a trailing separator: "C:/K/bin/Kestrin.exe" gives "C:\K\bin\"
    // on Windows.
    const QString exeFolder = QDir::toNativeSeparators(QFileInfo(programFile).absolutePath()) + sep;
    // The installation folder: the program's path less the 16 characters of "\bin\Kestrin.exe".
    const QString installation = program.chopped(qMin<qsizetype>(16, program.size()));
    const QString dataFolder = installation + QStringLiteral("Data");
    const QString databaseFile = dataFolder + sep + QStringLiteral("Kestrin.GDB");
    const QString crlf = QStringLiteral("\r\n");
    return message + QStringLiteral("Extra Info: ") + detail + crlf +
           QStringLiteral("Exe Path : ") + exeFolder + crlf +
           QStringLiteral("Does data directory exist (") + dataFolder + QStringLiteral(") : ") +
           existsText(QFileInfo(dataFolder).isDir()) + crlf +
           QStringLiteral("Does Kestrin.GDB exist (") + databaseFile + QStringLiteral(") : ") +
           existsText(QFileInfo(databaseFile).isFile());
}

QString ErrorReport::supportAddress()
{
    std::unique_ptr<QSettings> settings(newKestrinSettings());
    // When Support/Address is not set, the built-in default address is returned.
    return settings
        ->value(QStringLiteral("Support/Address"), QStringLiteral("support@veltrana.co.za"))
        .toString();
}

} // namespace kestrin
