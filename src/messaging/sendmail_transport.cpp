/*
 * Sends mail by piping it to a local sendmail-compatible program. send builds the MIME text
 * without a From header and passes the recipient addresses as arguments after "-i --". It writes
 * the message to the program's standard input and waits for the program to exit. A failure to
 * start, a run past the time limit or an abnormal or non-zero exit is thrown as a MailError.
 */
#include "messaging/mail_transport.h"
#include "messaging/mime_message.h"

#include <QProcess>

namespace kestrin {

namespace {

// The local mail system queues or relays at once; this only stops a hung program.
constexpr int kSendmailWaitMs = 60000;

// Addresses are parsed the same way as for the message headers, so the same checks and errors
// apply.
QStringList recipientAddresses(const QString& to)
{
    QStringList addresses;
    const auto mailboxes = parseRecipients(to).toMailboxList();
    for (size_t i = 0; i < mailboxes->getMailboxCount(); ++i)
        addresses << QString::fromStdString(mailboxes->getMailboxAt(i)->getEmail().toString());
    return addresses;
}

QByteArray generated(const vmime::shared_ptr<vmime::message>& mime)
{
    std::string text;
    vmime::utility::outputStreamStringAdapter out(text);
    // generate writes the whole message, headers and parts, into the string through the adapter.
    mime->generate(out);
    return QByteArray::fromStdString(text);
}

class SendmailTransport : public MailTransport {
public:
    explicit SendmailTransport(QString program) : m_program(std::move(program)) {}

    void send(const MailMessage& message) override
    {
        const QByteArray mime = generated(buildMimeMessage(message, false));
        // -i stops a line holding only a dot from ending the message early.
        QStringList arguments{QStringLiteral("-i")};
        // "--" first: an address can never be read as an option.
        arguments << QStringLiteral("--") << recipientAddresses(message.to);
        QProcess sendmail;
        sendmail.start(m_program, arguments);
        if (!sendmail.waitForStarted())
            throw MailError(
                QStringLiteral("Cannot start %1: %2").arg(m_program, sendmail.errorString()));
        sendmail.write(mime);
        sendmail.closeWriteChannel();
        // The program gets sixty seconds at most; a hung program is killed and reaped before the
        // error is thrown.
        if (!sendmail.waitForFinished(kSendmailWaitMs)) {
            sendmail.kill();
            sendmail.waitForFinished();
            throw MailError(QStringLiteral("%1 did not finish").arg(m_program));
        }
        if (sendmail.exitStatus() != QProcess::NormalExit || sendmail.exitCode() != 0) {
            // The program's own error output becomes the error text when there is any. Otherwise
            // the exit code is reported, for example "sendmail failed with exit code 1".
            const QString said = QString::fromLocal8Bit(sendmail.readAllStandardError()).trimmed();
            throw MailError(said.isEmpty() ? QStringLiteral("%1 failed with exit code %2")
                                                 .arg(m_program)
                                                 .arg(sendmail.exitCode())
                                           : said);
        }
    }

private:
    QString m_program;
};

} // namespace

std::unique_ptr<MailTransport> makeSendmailTransport(const QString& sendmailPath)
{
    return std::make_unique<SendmailTransport>(sendmailPath);
}

} // namespace kestrin
