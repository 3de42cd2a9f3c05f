/*
 * Runs a Firebird server as a child process with a root folder of its own. The constructor links
 * the installed engine's plugins, messages and libraries into a temporary folder and writes a
 * configuration bound to a loopback port. It then prepares a security database through isql and
 * starts the server. start() polls until a probe database can be created and dropped over that
 * port, and stop() terminates the process, killing it if needed. Every child process gets an
 * environment pointing FIREBIRD and FIREBIRD_LOCK at that folder, and params() builds connections
 * to files under its data folder.
 */
#include "test_server.h"

#include "database/database_error.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QThread>

#include <stdexcept>

namespace kestrin::test {

namespace {

QString serverProgram()
{
    // An environment setting wins over the search of the two usual install paths.
    const QString configured = qEnvironmentVariable("KESTRIN_FIREBIRD_SERVER");
    if (!configured.isEmpty())
        return configured;
    for (const QString& candidate : {QStringLiteral("/usr/sbin/firebird"),
                                     QStringLiteral("/opt/firebird/bin/firebird")})
        if (QFile::exists(candidate))
            return candidate;
    throw std::runtime_error("No Firebird server program found (install firebird3.0-server "
                             "or set KESTRIN_FIREBIRD_SERVER)");
}

QString isqlProgram()
{
    for (const QString& name : {QStringLiteral("isql-fb"), QStringLiteral("isql")}) {
        const QString path = QStandardPaths::findExecutable(name);
        if (!path.isEmpty())
            return path;
    }
    throw std::runtime_error("No isql program found (install firebird3.0-utils)");
}

} // namespace

TestServer::TestServer()
{
    if (!m_dir.isValid())
        throw std::runtime_error("Cannot create the test server's folder");
    const QDir root(m_dir.path());
    const QDir install(db::firebirdRootDirectory());
    // These are symbolic links into the install rather than copies, and parts the install lacks
    // are skipped.
    for (const QString& part : {QStringLiteral("plugins"), QStringLiteral("intl"),
                                QStringLiteral("UDF"), QStringLiteral("lib"),
                                QStringLiteral("firebird.msg"), QStringLiteral("plugins.conf")})
        if (install.exists(part))
            QFile::link(install.filePath(part), root.filePath(part));
    root.mkpath(QStringLiteral("lock"));
    root.mkpath(QStringLiteral("data"));

    // The port comes from the process id, so parallel test programs usually differ: pid 12345
    // gives 30000 + 12345 % 20000 = 42345, and the range is 30000 to 49999.
    m_port = 30000 + int(QCoreApplication::applicationPid() % 20000);
    QFile conf(root.filePath(QStringLiteral("firebird.conf")));
    if (!conf.open(QIODevice::WriteOnly))
        throw std::runtime_error("Cannot write the test server's configuration");
    conf.write(QStringLiteral("RemoteServicePort = %1\n"
                              "RemoteBindAddress = 127.0.0.1\n"
                              "SecurityDatabase = %2\n"
                              "ServerMode = Super\n")
                   .arg(m_port)
                   .arg(root.filePath(QStringLiteral("security3.fdb")))
                   .toUtf8());
    conf.close();
    // Opening for writing creates an empty databases.conf, and the temporary QFile closes it at
    // once.
    QFile(root.filePath(QStringLiteral("databases.conf"))).open(QIODevice::WriteOnly);

    const QString security = root.filePath(QStringLiteral("security3.fdb"));
    // With an empty database argument, isql gets neither -user nor a database, and the script
    // itself creates the security database.
    runIsql({}, QStringLiteral("CREATE DATABASE '%1' USER 'SYSDBA';").arg(security));
    // Debian ships the security schema separately from the server's empty database.
    QFile script(QStringLiteral("/usr/share/firebird/3.0/security.sql"));
    if (script.open(QIODevice::ReadOnly))
        runIsql(security, QString::fromUtf8(script.readAll()));
    // This password must match the one params() sends.
    runIsql(security, QStringLiteral("CREATE USER SYSDBA PASSWORD 'tulipcore'; COMMIT;"));

    // Environment and channel mode are set once, so a start() after stop() reuses them.
    m_process.setProcessEnvironment(environment());
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    start();
}

void TestServer::start()
{
    m_process.start(serverProgram(), {});
    if (!m_process.waitForStarted(10000))
        throw std::runtime_error("The Firebird test server did not start");

    // Wait until the server answers on its port.
    for (int attempt = 0; attempt < 100; ++attempt) {
        // Each attempt creates and drops probe.fdb in the data folder. A DatabaseError means the
        // server is not ready, giving up to 100 tries 100 ms apart, about ten seconds in all. Any
        // other exception propagates.
        try {
            db::ConnectionParams probe = params(QStringLiteral("probe.fdb"));
            db::Connection c = db::Connection::create(probe);
            c.dropDatabase();
            return;
        } catch (const db::DatabaseError&) {
            QThread::msleep(100);
        }
    }
    throw std::runtime_error("The Firebird test server does not answer: " +
                             m_process.readAll().toStdString());
}

TestServer::~TestServer()
{
    stop();
}

void TestServer::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    // Asked to stop, the server mostly ends at once but now and then never does; like a
    // server that crashed, it then gets killed after a short grace.
    m_process.terminate();
    if (!m_process.waitForFinished(300)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

QProcessEnvironment TestServer::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("FIREBIRD"), m_dir.path());
    env.insert(QStringLiteral("FIREBIRD_LOCK"), QDir(m_dir.path()).filePath(QStringLiteral("lock")));
    return env;
}

void TestServer::runIsql(const QString& database, const QString& script) const
{
    QProcess isql;
    isql.setProcessEnvironment(environment());
    isql.setProcessChannelMode(QProcess::MergedChannels);
    // -q runs quietly, and -b stops at the first error, so the exit code reports it.
    QStringList args{QStringLiteral("-q"), QStringLiteral("-b")};
    if (!database.isEmpty())
        args << QStringLiteral("-user") << QStringLiteral("SYSDBA") << database;
    isql.start(isqlProgram(), args);
    // The script goes in through standard input, and closing the write channel tells isql it has
    // ended.
    isql.write(script.toUtf8());
    isql.closeWriteChannel();
    if (!isql.waitForFinished(60000) || isql.exitCode() != 0)
        throw std::runtime_error("Preparing the test server failed: " +
                                 isql.readAll().toStdString());
}

QString TestServer::host() const
{
    return QStringLiteral("127.0.0.1/%1").arg(m_port);
}

QString TestServer::dataPath(const QString& fileName) const
{
    return QDir(m_dir.path()).filePath(QStringLiteral("data/") + fileName);
}

db::ConnectionParams TestServer::params(const QString& fileName) const
{
    db::ConnectionParams p;
    p.host = host();
    p.path = dataPath(fileName);
    p.user = QStringLiteral("SYSDBA");
    p.password = QStringLiteral("tulipcore");
    return p;
}

} // namespace kestrin::test
