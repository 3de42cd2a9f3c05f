#pragma once

#include "messaging/mail_message.h"

#include <QString>

#include <memory>

namespace kestrin {

// How one message leaves the workstation. send() blocks until the message is handed over
// and throws MailError when it is not; it touches no widget, so it may run on a worker
// thread.
class MailTransport {
public:
    virtual ~MailTransport() = default;
    virtual void send(const MailMessage& message) = 0;
};

// The outgoing mail server: the settings row's HOST as "host" or "host:port". With a user
// (and its password) the transport insists on STARTTLS and logs in.
struct SmtpServer {
    QString host;
    int port = 25;
    QString user;
    QString password;
    // A certificate (PEM) trusted besides the system's authorities: a firm's own server.
    QString extraCaFile;

    bool authenticates() const { return !user.isEmpty(); }
};

// "host" or "host:port" (port 25 when none or not a number in range).
SmtpServer parseSmtpHost(const QString& hostSetting);

// Straight to the SMTP server. The connect timeout also bounds each wait for the server
// while the session is being set up; once logged in, waits may last 30 seconds.
std::unique_ptr<MailTransport> makeSmtpTransport(const SmtpServer& server, int connectTimeoutMs);

// Handed to the workstation's own mail system: the program at sendmailPath (any MTA that
// provides sendmail) gets the message on its standard input and sends it from its own
// account, so the message's sender is left out.
std::unique_ptr<MailTransport> makeSendmailTransport(const QString& sendmailPath);

} // namespace kestrin
