/*
 * Checks the password helpers. hashPassword output is salted, never holds the clear text, and
 * verifies only the exact password. A stored value that is not a hash is compared as clear text
 * and flagged for rehash. The Admin user seeded in a test database holds a hash of the default
 * password.
 */
#include "administration/password_hash.h"
#include "database/connection.h"
#include "database/query.h"
#include "database/transaction.h"
#include "support/test_database.h"
#include "support/test_main.h"

#include <QTest>

using namespace kestrin;

class TestPasswordHash : public QObject {
    Q_OBJECT
private slots:
    // Two hashes of one password must differ yet both count as hashes; any change of case, an
    // added blank or an empty entry fails, and a fresh hash needs no rehash.
    void hashesAreSaltedAndVerify()
    {
        const QString first = hashPassword("qorvu");
        const QString second = hashPassword("qorvu");
        QVERIFY(isPasswordHash(first));
        QVERIFY(first != second); // salted
        QVERIFY(!first.contains("qorvu"));
        QVERIFY(verifyPassword("qorvu", first));
        QVERIFY(!verifyPassword("Qorvu", first));
        QVERIFY(!verifyPassword("qorvu ", first));
        QVERIFY(!verifyPassword("", first));
        QVERIFY(!passwordNeedsRehash(first));
        QVERIFY(first.size() <= 128); // fits TBL_USER.USER_PASSWORD
    }

    void legacyClearTextIsComparedExactly_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("exact") << "secret" << true;
        QTest::newRow("letter case") << "Secret" << false;
        QTest::newRow("trailing blank") << "secret " << false;
        QTest::newRow("empty") << "" << false;
    }
    // Every row checks against the same stored clear text "secret". Only an exact match is
    // accepted, with no case or blank differences, and that stored value always needs rehash.
    void legacyClearTextIsComparedExactly()
    {
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        QVERIFY(!isPasswordHash("secret"));
        QCOMPARE(verifyPassword(typed, "secret"), accepted);
        QVERIFY(passwordNeedsRehash("secret"));
    }

    // Reads the seeded row in its own transaction; value(0) is the password and value(1) the user
    // type, following the SELECT's column order.
    void seededAdminHoldsTheHashOfTheDefaultPassword()
    {
        test::TestDatabase database;
        db::Connection connection = db::Connection::attach(database.params());
        db::Transaction tr(connection);
        const std::optional<db::Row> admin =
            db::Query(connection, tr)
                .row("SELECT USER_PASSWORD, USER_TYPE FROM TBL_USER WHERE USER_NAME = 'Admin'");
        QVERIFY(admin);
        const QString stored = admin->value(0).toString();
        QCOMPARE(admin->value(1).toString(), "Admin");
        QVERIFY(isPasswordHash(stored));
        QVERIFY(verifyPassword("qorvu", stored));
        QVERIFY(!verifyPassword("QORVU", stored));
    }
};

KESTRIN_TEST_GUILESS_MAIN(TestPasswordHash)
#include "tst_password_hash.moc"
