#pragma once

// A real SMTP server on the loopback for the mail tests: Debian's aiosmtpd, run with
// /usr/bin/python3 (which sees the Debian module), saving what it receives in a folder.

#include <QByteArray>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

namespace kestrin::test {

struct ReceivedMail {
    QString from;     // envelope sender
    QStringList to;   // envelope recipients
    bool tls = false; // came over STARTTLS
    QString login;    // the user the client logged in as
    QByteArray data;  // the message as sent
};

class SmtpTestServer {
public:
    // With a user the server offers STARTTLS and accepts mail only after that login.
    explicit SmtpTestServer(const QString& user = {}, const QString& password = {});
    ~SmtpTestServer();

    // Starts the server; false with the reason in error() when it does not come up.
    bool start();
    int port() const { return m_port; }
    // "127.0.0.1:port", as the settings row's HOST holds it.
    QString hostSetting() const;
    // The server's self-signed certificate (TLS only).
    QString certificateFile() const;
    QString error() const { return m_error; }
    // Waits (up to a few seconds) for `count` messages and returns every one received.
    QList<ReceivedMail> received(int count);

    // A free loopback port nothing listens on.
    static int freePort();

private:
    QTemporaryDir m_folder;
    QProcess m_process;
    QString m_user, m_password, m_error;
    int m_port = 0;
};

} // namespace kestrin::test
