#pragma once

#include "database/connection.h"

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace kestrin::test {

// A private Firebird server for tests that play several workstations: its own root
// folder, security database (SYSDBA / tulipcore), lock folder and loopback port, so it
// never meets a server that may already run on the machine. Stopped when destroyed.
class TestServer {
public:
    TestServer();
    ~TestServer();
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    // Stops the server as if it went away (attachments die), and starts it again on the
    // same port and folder.
    void stop();
    void start();

    // "127.0.0.1/<port>"
    QString host() const;
    int port() const { return m_port; }
    // Parameters for a database file in the server's folder, with the server account.
    db::ConnectionParams params(const QString& fileName) const;
    QString dataPath(const QString& fileName) const;

private:
    void runIsql(const QString& database, const QString& script) const;
    QProcessEnvironment environment() const;

    QTemporaryDir m_dir;
    QProcess m_process;
    int m_port = 0;
};

} // namespace kestrin::test
