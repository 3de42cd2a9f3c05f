/*
 * Runs a Python SMTP server script as a child process on a free loopback port and reads back the
 * mail it stores in a temporary folder. start must come first: it picks the port, passes the
 * folder and port to the script (and with a user, TLS and the credentials), then waits for the
 * line "ready". received reads each .json metadata file together with the .eml file of the same
 * name. The destructor kills a server that is still running.
 */
#include "smtp_test_server.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTest>

namespace kestrin::test {

SmtpTestServer::SmtpTestServer(const QString& user, const QString& password)
    : m_user(user), m_password(password)
{
}

SmtpTestServer::~SmtpTestServer()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

// Listening on port 0 lets the system choose a free port. The probe closes when the function
// returns, so the server can then bind that port.
int SmtpTestServer::freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

bool SmtpTestServer::start()
{
    m_port = freePort();
    QStringList arguments{QStringLiteral(KESTRIN_SMTP_TEST_SERVER), m_folder.path(),
                          QString::number(m_port)};
    if (!m_user.isEmpty())
        arguments << QStringLiteral("--tls") << m_user << m_password;
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    m_process.start(QStringLiteral("/usr/bin/python3"), arguments);
    QDeadlineTimer deadline(20000);
    // The loop polls for up to 20 seconds. It stops early when the process has exited, and the
    // error then carries the process's standard error.
    while (!deadline.hasExpired()) {
        if (m_process.canReadLine() && m_process.readLine().trimmed() == "ready")
            return true;
        if (m_process.state() == QProcess::NotRunning)
            break;
        m_process.waitForReadyRead(200);
    }
    m_error = QStringLiteral("SMTP test server did not start: ") +
              QString::fromLocal8Bit(m_process.readAllStandardError());
    return false;
}

QString SmtpTestServer::hostSetting() const
{
    return QStringLiteral("127.0.0.1:%1").arg(m_port);
}

QString SmtpTestServer::certificateFile() const
{
    return m_folder.filePath(QStringLiteral("cert.pem"));
}

QList<ReceivedMail> SmtpTestServer::received(int count)
{
    const QDir folder(m_folder.path());
    QDeadlineTimer deadline(5000);
    // The loop waits up to 5 seconds for count metadata files. After that it returns whatever is
    // present, in name order.
    while (folder.entryList({QStringLiteral("*.json")}, QDir::Files).size() < count &&
           !deadline.hasExpired())
        QTest::qWait(50);
    QList<ReceivedMail> mails;
    for (const QString& name :
         folder.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
        QFile meta(folder.filePath(name));
        meta.open(QIODevice::ReadOnly);
        const QJsonObject json = QJsonDocument::fromJson(meta.readAll()).object();
        ReceivedMail mail;
        mail.from = json.value(QStringLiteral("from")).toString();
        for (const auto& to : json.value(QStringLiteral("to")).toArray())
            mail.to << to.toString();
        mail.tls = json.value(QStringLiteral("tls")).toBool();
        mail.login = json.value(QStringLiteral("login")).toString();
        // chopped(5) drops ".json", so "x.json" is paired with "x.eml".
        QFile data(folder.filePath(name.chopped(5) + QStringLiteral(".eml")));
        data.open(QIODevice::ReadOnly);
        mail.data = data.readAll();
        mails << mail;
    }
    return mails;
}

} // namespace kestrin::test
