// Two workstations on one database, through a real server started for the test.

#include "data/database_creator.h"
#include "database/connection.h"
#include "database/database_error.h"
#include "database/query.h"
#include "database/transaction.h"
#include "support/test_main.h"
#include "support/test_server.h"

#include <QElapsedTimer>
#include <QTest>

#include <memory>

using namespace kestrin;

namespace {

// Members are initialised in declaration order, connection, then transaction, then query, so both
// are built on an attached connection; the query declared after the constructor is still
// initialised before the constructor body starts the transaction.
struct Workstation {
    db::Connection connection;
    db::Transaction transaction{connection};
    explicit Workstation(const db::ConnectionParams& params)
        : connection(db::Connection::attach(params))
    {
        transaction.start();
    }
    db::Query query{connection, transaction};
};

} // namespace

class TestFirebirdServer : public QObject {
    Q_OBJECT
    std::unique_ptr<test::TestServer> m_server;
    db::ConnectionParams m_params;

private slots:
    // The server and shared.fdb are created once for all tests, so rows committed by one test stay
    // in place for the ones that follow.
    void initTestCase()
    {
        m_server = std::make_unique<test::TestServer>();
        m_params = m_server->params("shared.fdb");
        createKestrinDatabase(m_params);
    }
    // Destroying the TestServer ends the server after the last test.
    void cleanupTestCase() { m_server.reset(); }

    void commitRetainingIsVisibleToTheOtherWorkstation()
    {
        // These are two separate attachments to one database, each with its own transaction.
        Workstation a(m_params), b(m_params);
        a.query.execute("EXECUTE PROCEDURE ADD_CITY(:CITY)", {{"CITY", "George"}});
        const QString count = "SELECT COUNT(*) FROM TBL_CITY WHERE CITY = 'George'";
        QCOMPARE(b.query.value(count).toInt(), 0); // not committed yet
        a.transaction.commitRetaining();
        QCOMPARE(b.query.value(count).toInt(), 1); // read committed: the next read sees it
    }

    void conflictingUpdateFailsAtOnce()
    {
        Workstation a(m_params), b(m_params);
        a.query.execute("EXECUTE PROCEDURE ADD_SUBURB(:S)", {{"S", "Claremont"}});
        // a commits the new suburb so that b can see the row, then updates it without committing,
        // so a holds the row.
        a.transaction.commitRetaining();
        const int id =
            a.query.value("SELECT SUBURB_ID FROM TBL_SUBURB WHERE SUBURB = 'Claremont'").toInt();
        a.query.execute("EXECUTE PROCEDURE UPDATE_SUBURB(:S, :ID)",
                        {{"S", "Kenilworth"}, {"ID", id}});

        // Times b's update to show that it fails instead of waiting for a to finish.
        QElapsedTimer timer;
        timer.start();
        try {
            b.query.execute("EXECUTE PROCEDURE UPDATE_SUBURB(:S, :ID)",
                            {{"S", "Rondebosch"}, {"ID", id}});
            QFAIL("updated a row the other workstation holds");
        } catch (const db::DatabaseError& e) {
            QCOMPARE(e.kind(), db::ErrorKind::LockConflict);
            QVERIFY2(e.message().contains("conflict"), qPrintable(e.message()));
        }
        QVERIFY2(timer.elapsed() < 5000, "no wait: the conflict is reported at once");
    }

    void rollbackRetainingUndoesEverythingUncommitted()
    {
        Workstation a(m_params);
        a.query.execute("EXECUTE PROCEDURE ADD_JOB_TYPE(:T)", {{"T", "Burst geyser"}});
        a.query.execute("EXECUTE PROCEDURE ADD_PAYMENT_TYPE(:T)", {{"T", "Cash"}});
        // Both inserts were uncommitted, so one rollback removes both, and the retaining form
        // keeps the transaction running.
        a.transaction.rollbackRetaining();
        QCOMPARE(a.query.value("SELECT COUNT(*) FROM TBL_JOB_TYPE WHERE JOB_TYPE = 'Burst geyser'")
                     .toInt(),
                 0);
        QCOMPARE(a.query.value("SELECT COUNT(*) FROM TBL_PAYMENT_TYPE WHERE PAYMENT_TYPE = 'Cash'")
                     .toInt(),
                 0);
        QVERIFY(a.transaction.isActive());
    }

    void wrongPasswordGivesTheServerText()
    {
        // Only the password changes, so the refusal comes from the login itself and not from a
        // missing database.
        db::ConnectionParams wrong = m_params;
        wrong.password = "not-the-password";
        try {
            db::Connection::attach(wrong);
            QFAIL("logged in with a wrong password");
        } catch (const db::DatabaseError& e) {
            QVERIFY2(e.message().contains("user name and password are not defined"),
                     qPrintable(e.message()));
        }
        db::ConnectionParams noServer = m_params;
        // The host/port form puts the port at 1 on the local machine.
        noServer.host = "127.0.0.1/1"; // nothing listens there
        QVERIFY_THROWS_EXCEPTION(db::DatabaseError, db::Connection::attach(noServer));
    }
};

KESTRIN_TEST_GUILESS_MAIN(TestFirebirdServer)
#include "tst_firebird_server.moc"
