// Savepoints in the workstation's one transaction: what a rollback to one undoes, and
// what a commit does to them.

#include "database/connection.h"
#include "database/database_error.h"
#include "database/query.h"
#include "database/transaction.h"
#include "support/test_database.h"
#include "support/test_main.h"

#include <QTest>

using namespace kestrin;

namespace {

// Members are built in declaration order, and each needs the ones above it: the connection reads
// the database's parameters, the transaction takes the connection, and the query takes both. The
// constructor starts the transaction, so every statement a test runs falls inside that one
// transaction.
struct Session {
    test::TestDatabase database;
    db::Connection connection = db::Connection::attach(database.params());
    db::Transaction transaction{connection};

    db::Query query{connection, transaction};

    Session() { transaction.start(); }
    // Sorted by name, so an expected list does not depend on the order in which cities were added.
    QStringList cities()
    {
        QStringList names;
        for (const QVariant& city : query.column("SELECT CITY FROM TBL_CITY ORDER BY CITY"))
            names << city.toString();
        return names;
    }
    void addCity(const char* name)
    {
        query.execute("EXECUTE PROCEDURE ADD_CITY(:CITY)", {{"CITY", name}});
    }
};

} // namespace

class TestSavepoints : public QObject {
    Q_OBJECT
private slots:
    // The body runs inside a catch, so an unexpected exception ends this test through QFAIL with
    // its message.
    void rollbackToSavepointUndoesOnlyWhatFollowedIt()
    {
        try {
            rollbackToSavepoint();
        } catch (const std::exception& e) {
            QFAIL(e.what());
        }
    }
    void commitRetainingDropsSavepoints()
    {
        try {
            commitRetaining();
        } catch (const std::exception& e) {
            QFAIL(e.what());
        }
    }
    void badNamesAreRefused()
    {
        try {
            Session s;
            // A name that carries a semicolon and a second statement is expected to be refused
            // with DatabaseError.
            QVERIFY_THROWS_EXCEPTION(db::DatabaseError, s.transaction.savepoint("X; DROP TABLE T"));
        } catch (const std::exception& e) {
            QFAIL(e.what());
        }
    }

private:
    void rollbackToSavepoint()
    {
        Session s;
        s.addCity("Before");
        s.transaction.savepoint("EDIT");
        s.addCity("During");
        s.transaction.savepoint("NESTED");
        s.addCity("Inner");
        // Rolling back to NESTED drops only Inner. Rolling back to EDIT then drops During, which
        // leaves Before, since it came ahead of both savepoints.
        s.transaction.rollbackToSavepoint("NESTED");
        QCOMPARE(s.cities(), (QStringList{"Before", "During"}));
        s.transaction.rollbackToSavepoint("EDIT");
        QCOMPARE(s.cities(), QStringList{"Before"});
        // the savepoint stays after a rollback to it, until it is released
        s.addCity("Again");
        s.transaction.rollbackToSavepoint("EDIT");
        QCOMPARE(s.cities(), QStringList{"Before"});
        s.transaction.releaseSavepoint("EDIT");
        // Once EDIT is released it no longer exists, so a rollback to it is expected to fail.
        QVERIFY_THROWS_EXCEPTION(db::DatabaseError, s.transaction.rollbackToSavepoint("EDIT"));
    }

    void commitRetaining()
    {
        Session s;
        s.transaction.savepoint("EDIT");
        s.addCity("Kept");
        // The transaction is expected to stay usable after this call, because cities() still runs
        // through the same query afterwards.
        s.transaction.commitRetaining();
        // the committed row cannot be taken back, and the savepoint is gone with it
        QVERIFY_THROWS_EXCEPTION(db::DatabaseError, s.transaction.rollbackToSavepoint("EDIT"));
        QCOMPARE(s.cities(), QStringList{"Kept"});
    }
};

KESTRIN_TEST_MAIN(TestSavepoints)
#include "tst_savepoints.moc"
