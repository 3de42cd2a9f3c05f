/*
 * Sends a MailMessage over SMTP with vmime. SmtpTransport::send builds the MIME message and opens
 * a session and transport to the configured host and port. When the server authenticates, it also
 * requires TLS, sets the login and installs a certificate verifier built from the system CA bundle
 * plus an optional extra PEM file. A shared atomic flag, set once connect() returns, is read by
 * each timeout handler the factory creates, so later waits use the 30-second session limit instead
 * of the connect timeout. Any vmime or standard exception closes the connection quietly and is
 * rethrown as MailError.
 */
#include "messaging/mail_transport.h"
#include "messaging/mime_message.h"

#include <QElapsedTimer>
#include <QFile>

#include <atomic>

namespace kestrin {

namespace {

// Once logged in, a slow server (a large attachment) may take this long between replies.
constexpr int kSessionWaitMs = 30000;

// Stops a wait for the server after the connect timeout while the session is being set up
// (connect, greeting, STARTTLS, login), and after the longer limit once it is.
class SmtpTimeouts : public vmime::net::timeoutHandler {
public:
    SmtpTimeouts(int connectTimeoutMs, std::shared_ptr<std::atomic_bool> connected)
        : m_connectTimeoutMs(connectTimeoutMs), m_connected(std::move(connected))
    {
        m_timer.start();
    }
    bool isTimeOut() override
    {
        // The flag is read on every check, not copied at construction, so a handler made before
        // connect() also gets the longer limit afterwards. For example, with a 10000 ms connect
        // timeout, a 20-second pause times out during login but not during the send.
        return m_timer.elapsed() > (*m_connected ? kSessionWaitMs : m_connectTimeoutMs);
    }
    // Restarts the count, so the limit measures time since the last reset rather than since the
    // handler was made.
    void resetTimeOut() override { m_timer.restart(); }
    // Returning false gives up the operation once the limit has passed instead of waiting on.
    bool handleTimeOut() override { return false; }

private:
    int m_connectTimeoutMs;
    std::shared_ptr<std::atomic_bool> m_connected;
    QElapsedTimer m_timer;
};

class SmtpTimeoutFactory : public vmime::net::timeoutHandlerFactory {
public:
    SmtpTimeoutFactory(int connectTimeoutMs, std::shared_ptr<std::atomic_bool> connected)
        : m_connectTimeoutMs(connectTimeoutMs), m_connected(std::move(connected))
    {
    }
    vmime::shared_ptr<vmime::net::timeoutHandler> create() override
    {
        return vmime::make_shared<SmtpTimeouts>(m_connectTimeoutMs, m_connected);
    }

private:
    int m_connectTimeoutMs;
    std::shared_ptr<std::atomic_bool> m_connected;
};

// Every certificate of a PEM file (a bundle holds many).
void addPemCertificates(
    const QString& path,
    std::vector<vmime::shared_ptr<vmime::security::cert::X509Certificate>>& into)
{
    QFile file(path);
    // A missing or unreadable file adds nothing and reports no error.
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray pem = file.readAll();
    static const QByteArray begin("-----BEGIN CERTIFICATE-----");
    static const QByteArray end("-----END CERTIFICATE-----");
    // Each pass resumes the search for BEGIN just past the previous END (set below), so a bundle
    // of two certificates yields two blocks.
    for (qsizetype from = pem.indexOf(begin); from >= 0; from = pem.indexOf(begin, from)) {
        const qsizetype to = pem.indexOf(end, from);
        // A block with no END stops the scan; certificates found before it are kept.
        if (to < 0)
            break;
        const QByteArray one = pem.mid(from, to + end.size() - from);
        from = to + end.size();
        // Blocks that fail to import are skipped rather than ending the scan.
        if (auto certificate = vmime::security::cert::X509Certificate::import(
                reinterpret_cast<const vmime::byte_t*>(one.constData()), size_t(one.size())))
            into.push_back(certificate);
    }
}

vmime::shared_ptr<vmime::security::cert::certificateVerifier> verifierFor(const SmtpServer& server)
{
    std::vector<vmime::shared_ptr<vmime::security::cert::X509Certificate>> authorities, own;
    addPemCertificates(QStringLiteral("/etc/ssl/certs/ca-certificates.crt"), authorities);
    // The firm's own certificate is trusted as an authority and as the server's itself
    // (a self-signed one has no authority above it).
    if (!server.extraCaFile.isEmpty())
        addPemCertificates(server.extraCaFile, own);
    authorities.insert(authorities.end(), own.begin(), own.end());
    auto verifier = vmime::make_shared<vmime::security::cert::defaultCertificateVerifier>();
    verifier->setX509RootCAs(authorities);
    verifier->setX509TrustedCerts(own);
    return verifier;
}

class SmtpTransport : public MailTransport {
public:
    SmtpTransport(SmtpServer server, int connectTimeoutMs)
        : m_server(std::move(server)), m_connectTimeoutMs(connectTimeoutMs)
    {
    }

    void send(const MailMessage& message) override
    {
        // Checked before anything is built or connected, so a blank host fails at once with a
        // readable message.
        if (m_server.host.trimmed().isEmpty())
            throw MailError(QStringLiteral("No outgoing mail server is set up"));
        const auto mime = buildMimeMessage(message, true);
        // A fresh flag for each send, shared with every timeout handler of this transport; false
        // until connect() returns.
        auto connected = std::make_shared<std::atomic_bool>(false);
        // Declared outside the try so the catch blocks can close it; it stays null if the failure
        // comes before getTransport.
        vmime::shared_ptr<vmime::net::transport> transport;
        try {
            auto session = vmime::net::session::create();
            transport = session->getTransport(
                vmime::utility::url("smtp", m_server.host.trimmed().toStdString(), m_server.port));
            transport->setTimeoutHandlerFactory(
                vmime::make_shared<SmtpTimeoutFactory>(m_connectTimeoutMs, connected));
            // Without authentication, no TLS properties or verifier are set, and the session uses
            // vmime's defaults.
            if (m_server.authenticates()) {
                // Providers refuse logins in clear, and so do we.
                transport->setProperty("connection.tls", true);
                transport->setProperty("connection.tls.required", true);
                transport->setProperty("options.need-authentication", true);
                transport->setProperty("auth.username", m_server.user.toStdString());
                transport->setProperty("auth.password", m_server.password.toStdString());
                transport->setCertificateVerifier(verifierFor(m_server));
            }
            transport->connect();
            *connected = true;
            transport->send(mime);
            transport->disconnect();
        } catch (const vmime::exception& error) {
            disconnectQuietly(transport);
            throw MailError(vmimeErrorText(error));
        } catch (const std::exception& error) {
            disconnectQuietly(transport);
            throw MailError(QString::fromLocal8Bit(error.what()));
        }
    }

private:
    static void disconnectQuietly(const vmime::shared_ptr<vmime::net::transport>& transport)
    {
        try {
            // The null check covers failures before the transport existed; isConnected avoids
            // disconnecting one that never opened.
            if (transport && transport->isConnected())
                transport->disconnect();
        } catch (...) {
            // The send already failed; that error is the one to report.
        }
    }

    SmtpServer m_server;
    int m_connectTimeoutMs;
};

} // namespace

// Splits at the last colon. "smtp.host:587" gives host "smtp.host" and port 587. With no colon the
// whole trimmed text is the host. A port that is not a number or is outside 1..65535, as in
// "smtp.host:0", leaves the SmtpServer default port in place while the host is still cut at the
// colon.
SmtpServer parseSmtpHost(const QString& hostSetting)
{
    SmtpServer server;
    const QString text = hostSetting.trimmed();
    const qsizetype colon = text.lastIndexOf(u':');
    server.host = colon < 0 ? text : text.left(colon).trimmed();
    if (colon >= 0) {
        bool ok = false;
        const int port = text.mid(colon + 1).trimmed().toInt(&ok);
        if (ok && port > 0 && port < 65536)
            server.port = port;
    }
    return server;
}

// The caller owns the returned transport, which keeps its own copy of the server settings.
std::unique_ptr<MailTransport> makeSmtpTransport(const SmtpServer& server, int connectTimeoutMs)
{
    return std::make_unique<SmtpTransport>(server, connectTimeoutMs);
}

} // namespace kestrin
