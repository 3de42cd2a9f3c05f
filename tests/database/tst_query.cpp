// The query helper on a fresh database: typed results, named parameters, rows by name
// and index, and the kinds of the errors the server reports.

#include "common/decimal.h"
#include "database/connection.h"
#include "database/database_error.h"
#include "database/query.h"
#include "database/transaction.h"
#include "support/test_database.h"
#include "support/test_main.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QTest>

using namespace kestrin;

namespace {

// The same declaration order holds here: the connection is attached first, then the transaction
// and query are bound to it, and the constructor body starts the transaction.
struct Session {
    db::Connection connection;
    db::Transaction transaction{connection};
    db::Query query{connection, transaction};
    explicit Session(const db::ConnectionParams& params)
        : connection(db::Connection::attach(params))
    {
        transaction.start();
    }
};

// Wraps a Decimal parsed from text, so expected values compare as Decimal and not as a string or a
// double.
QVariant money(const char* text)
{
    return QVariant::fromValue(Decimal::fromString(QString::fromLatin1(text)));
}

// The value again through scalar<T>, T taken from what the row expects.
QVariant typedScalar(const db::Query& q, const QString& sql, const db::Params& params,
                     const QVariant& expected)
{
    // An empty result, from a null or from no row, becomes an invalid QVariant, matching what
    // those rows expect.
    const auto wrap = [](const auto& value) {
        return value ? QVariant::fromValue(*value) : QVariant();
    };
    // Decimal is a registered user type, so it is checked before the switch on built-in type ids.
    if (expected.userType() == qMetaTypeId<Decimal>())
        return wrap(q.scalar<Decimal>(sql, params));
    switch (expected.typeId()) {
    case QMetaType::Int:
        return wrap(q.scalar<int>(sql, params));
    case QMetaType::LongLong:
        return wrap(q.scalar<qlonglong>(sql, params));
    case QMetaType::QString:
        return wrap(q.scalar<QString>(sql, params));
    case QMetaType::QDate:
        return wrap(q.scalar<QDate>(sql, params));
    case QMetaType::QDateTime:
        return wrap(q.scalar<QDateTime>(sql, params));
    // An invalid expected value, as in the null and no-row cases, lands here; scalar<QString> then
    // yields nothing, so the result is an invalid QVariant too.
    default:
        return wrap(q.scalar<QString>(sql, params));
    }
}

// The statement has five named parameters and is used by initTestCase to add the movement row.
const QString insertMovement = QStringLiteral(
    "INSERT INTO TBL_INV_TRANS (INV_TRANS_ID, DESCRIPTION, QUANTITY, DATE_TIME, COST_PRICE) "
    "VALUES (:ID, :DESCRIPTION, :QUANTITY, :DATE_TIME, :COST_PRICE)");

} // namespace

// m_database is one database shared by every test here except errorsCarryTheirKind, which makes
// its own.
class TestQuery : public QObject {
    Q_OBJECT
    test::TestDatabase m_database;

private slots:
    void initTestCase()
    {
        Session s(m_database.params());
        // Inserts the single movement row that the typed-value tests read, with COST_PRICE left
        // null.
        s.query.execute(insertMovement,
                        {{"ID", 1},
                         {"DESCRIPTION", QString::fromUtf8("Geyser – 150ℓ")},
                         {"QUANTITY", money("1234567890123456.78")},
                         {"DATE_TIME", QDateTime(QDate(2026, 2, 28), QTime(23, 59, 58, 250))},
                         {"COST_PRICE", QVariant()}});
        // The key "d" binds the marker :D, so parameter names match without regard to case.
        s.query.execute("INSERT INTO TBL_JOB_CARD (JOB_CARD_ID, BOOKED_DATE) VALUES (7, :D)",
                        {{"d", QDate(2024, 2, 29)}});
        // Committed so that later tests' Sessions, each with its own transaction, see these rows.
        s.transaction.commit();
    }

    void valuesComeBackTyped_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariantMap>("params");
        QTest::addColumn<QVariant>("expected");
        // %1 is filled with the column to read from movement 1.
        const QString movement = "SELECT %1 FROM TBL_INV_TRANS WHERE INV_TRANS_ID = :ID";
        const QVariantMap first{{"ID", 1}};
        QTest::newRow("integer") << movement.arg("INV_TRANS_ID") << first << QVariant(1);
        // COUNT(*) comes back as BIGINT, so the expected value is qlonglong and not int.
        QTest::newRow("bigint") << "SELECT COUNT(*) FROM TBL_INV_TRANS" << QVariantMap()
                                << QVariant(qlonglong(1));
        // The value has 18 digits, more than a double can hold exactly.
        QTest::newRow("numeric exact beyond double")
            << movement.arg("QUANTITY") << first << money("1234567890123456.78");
        // RDB$DATABASE has one row, so the select yields exactly one value.
        QTest::newRow("numeric from parameter")
            << "SELECT CAST(:M AS NUMERIC(18,2)) FROM RDB$DATABASE"
            << QVariantMap{{"M", money("-0.05")}} << money("-0.05");
        QTest::newRow("text") << movement.arg("DESCRIPTION") << first
                              << QVariant(QString::fromUtf8("Geyser – 150ℓ"));
        QTest::newRow("timestamp")
            << movement.arg("DATE_TIME") << first
            << QVariant(QDateTime(QDate(2026, 2, 28), QTime(23, 59, 58, 250)));
        QTest::newRow("date") << "SELECT BOOKED_DATE FROM TBL_JOB_CARD WHERE JOB_CARD_ID = 7"
                              << QVariantMap() << QVariant(QDate(2024, 2, 29));
        // :ID and :id are one name, so the single value 1 binds both; ID = 1 OR ID = 2 matches
        // only row 1, giving 1.
        QTest::newRow("repeated parameter") << "SELECT COUNT(*) FROM TBL_INV_TRANS WHERE "
                                               "INV_TRANS_ID = :ID OR INV_TRANS_ID = :id + 1"
                                            << first << QVariant(qlonglong(1));
        QTest::newRow("null") << movement.arg("COST_PRICE") << first << QVariant();
        // No movement 2 exists, so the result is empty, the same as a null.
        QTest::newRow("no row") << movement.arg("QUANTITY") << QVariantMap{{"ID", 2}} << QVariant();
    }
    void valuesComeBackTyped()
    {
        QFETCH(QString, sql);
        QFETCH(QVariantMap, params);
        QFETCH(QVariant, expected);
        Session s(m_database.params());
        const QVariant value = s.query.value(sql, params);
        // The type is compared first, so a value that is equal only after conversion, such as int
        // 1 against qlonglong 1, still fails.
        QCOMPARE(value.metaType(), expected.metaType());
        QCOMPARE(value, expected);
        const QVariant typed = typedScalar(s.query, sql, params, expected);
        QCOMPARE(typed.metaType(), expected.metaType());
        QCOMPARE(typed, expected);
    }

    void conversionsAreExact_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("asInt");
        QTest::addColumn<QString>("asDecimal");
        QTest::addColumn<QString>("asText");
        // This is the word a row expects when the conversion must throw.
        const QString refused = "refused";
        QTest::newRow("bigint") << "SELECT COUNT(*) FROM RDB$DATABASE"
                                << "1"
                                << "1"
                                << "1";
        // 12.00 has no fraction, so the int conversion gives 12, while the text keeps the scale of
        // 2.
        QTest::newRow("whole numeric") << "SELECT CAST(12 AS NUMERIC(18,2)) FROM RDB$DATABASE"
                                       << "12"
                                       << "12.00"
                                       << "12.00";
        // 12.50 has a fraction, so the int conversion is refused instead of rounding.
        QTest::newRow("fraction") << "SELECT CAST(12.5 AS NUMERIC(18,2)) FROM RDB$DATABASE"
                                  << refused << "12.50"
                                  << "12.50";
        // 3000000000 exceeds 2147483647, the largest int.
        QTest::newRow("too big for int")
            << "SELECT CAST(3000000000 AS BIGINT) FROM RDB$DATABASE" << refused << "3000000000"
            << "3000000000";
        // Text converts only to QString.
        QTest::newRow("text") << "SELECT 'twelve' FROM RDB$DATABASE" << refused << refused
                              << "twelve";
    }
    void conversionsAreExact()
    {
        QFETCH(QString, sql);
        QFETCH(QString, asInt);
        QFETCH(QString, asDecimal);
        QFETCH(QString, asText);
        Session s(m_database.params());
        // Turns a DatabaseError into the word refused, so a refusal compares like any other result
        // string.
        const auto attempt = [&](auto read) {
            try {
                return read();
            } catch (const db::DatabaseError&) {
                return QStringLiteral("refused");
            }
        };
        // The scalar is dereferenced directly, since each query in the data returns one non-null
        // row.
        QCOMPARE(attempt([&] { return QString::number(*s.query.scalar<int>(sql)); }), asInt);
        QCOMPARE(attempt([&] { return s.query.scalar<Decimal>(sql)->toString(); }), asDecimal);
        QCOMPARE(attempt([&] { return *s.query.scalar<QString>(sql); }), asText);
    }

    void rowsByNameAndIndex()
    {
        Session s(m_database.params());
        // Three cities are added in this uncommitted transaction; the select skips Knysna and
        // sorts, leaving George and then Oudtshoorn.
        for (const char* city : {"Knysna", "George", "Oudtshoorn"})
            s.query.execute("EXECUTE PROCEDURE ADD_CITY(:CITY)", {{"CITY", city}});
        const db::Rows rows = s.query.rows(
            "SELECT CITY, CITY_ID AS KEY_NO FROM TBL_CITY WHERE CITY <> :SKIP ORDER BY CITY",
            {{"SKIP", "Knysna"}});
        QCOMPARE(rows.size(), size_t(2));
        // Column names use the alias KEY_NO, and lookup by name ignores case, as "city" shows.
        QCOMPARE(rows[0].columns(), QStringList({"CITY", "KEY_NO"}));
        QCOMPARE(rows[0]["city"].toString(), "George");
        QCOMPARE(rows[1][0].toString(), "Oudtshoorn");
        // Oudtshoorn was added right after George, and the test expects its key to be George's
        // plus one.
        QCOMPARE(rows[1].get<int>("KEY_NO"), rows[0].get<int>(1).value() + 1);
        // An unknown name and index 2, one past the two columns, both throw.
        QVERIFY_THROWS_EXCEPTION(db::DatabaseError, rows[0]["NO_SUCH"]);
        QVERIFY_THROWS_EXCEPTION(db::DatabaseError, rows[0][2]);

        // row() returns an empty result when nothing matches.
        QVERIFY(!s.query.row("SELECT CITY FROM TBL_CITY WHERE CITY = 'Paris'"));
        const QString george = "SELECT CITY_ID FROM TBL_CITY WHERE CITY = 'George'";
        // The free functions take the connection and transaction directly instead of a Query.
        QCOMPARE(db::rows(s.connection, s.transaction, george).size(), size_t(1));
        db::execute(s.connection, s.transaction, "DELETE FROM TBL_CITY WHERE CITY = 'George'");
        // After the delete, the same select finds no row and scalar gives nullopt.
        QCOMPARE(db::scalar<int>(s.connection, s.transaction, george), std::nullopt);
    }

    void parametersMustMatchTheStatement_data()
    {
        QTest::addColumn<QVariantMap>("params");
        QTest::addColumn<QString>("message");
        // A marker with no value and a value with no marker are both refused with a message naming
        // the parameter.
        QTest::newRow("missing") << QVariantMap() << "No value for parameter CITY";
        QTest::newRow("unknown") << QVariantMap{{"CITY", "George"}, {"TOWN", "George"}}
                                 << "Unknown parameter TOWN";
    }
    void parametersMustMatchTheStatement()
    {
        QFETCH(QVariantMap, params);
        QFETCH(QString, message);
        Session s(m_database.params());
        try {
            s.query.execute("EXECUTE PROCEDURE ADD_CITY(:CITY)", params);
            QFAIL("ran with parameters that do not match");
        } catch (const db::DatabaseError& e) {
            QCOMPARE(e.message(), message);
        }
        // A count of 0 shows the refused call added no city.
        QCOMPARE(s.query.scalar<qlonglong>("SELECT COUNT(*) FROM TBL_CITY"), 0);
    }

    void errorsCarryTheirKind_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("message");
        // The rows cover a duplicate primary key, a reference to a missing city, deleting a
        // referenced city and a null in a required column; the kind sets the first three apart
        // from the last.
        QTest::newRow("unique key")
            << "INSERT INTO TBL_CITY (CITY_ID, CITY) VALUES (1, 'Again')"
            << int(db::ErrorKind::UniqueKey)
            << "violation of PRIMARY or UNIQUE KEY constraint \"PK_TBL_CITY\" on table "
               "\"TBL_CITY\"\n-Problematic key value is (\"CITY_ID\" = 1)";
        QTest::newRow("foreign key")
            << "INSERT INTO TEST_VISIT (VISIT_ID, CITY_ID) VALUES (2, 99)"
            << int(db::ErrorKind::ForeignKey)
            << "violation of FOREIGN KEY constraint \"FK_TEST_VISIT_CITY\" on table "
               "\"TEST_VISIT\"\n-Foreign key reference target does not exist\n-Problematic key "
               "value is (\"CITY_ID\" = 99)";
        QTest::newRow("referenced row")
            << "DELETE FROM TBL_CITY WHERE CITY_ID = 1" << int(db::ErrorKind::ForeignKey)
            << "violation of FOREIGN KEY constraint \"FK_TEST_VISIT_CITY\" on table "
               "\"TEST_VISIT\"\n-Foreign key references are present for the record\n-Problematic "
               "key value is (\"CITY_ID\" = 1)";
        // CITY is left out, so it is null, and the validation error maps to Other.
        QTest::newRow("other") << "INSERT INTO TBL_CITY (CITY_ID) VALUES (5)"
                               << int(db::ErrorKind::Other)
                               << "validation error for column \"TBL_CITY\".\"CITY\", value "
                                  "\"*** null ***\"";
    }
    void errorsCarryTheirKind()
    {
        QFETCH(QString, sql);
        QFETCH(int, kind);
        QFETCH(QString, message);
        // Each row gets a fresh database, since every row creates TEST_VISIT and inserts city 1.
        test::TestDatabase database;
        Session s(database.params());
        s.query.execute("CREATE TABLE TEST_VISIT (VISIT_ID INTEGER NOT NULL PRIMARY KEY, "
                        "CITY_ID INTEGER, CONSTRAINT FK_TEST_VISIT_CITY FOREIGN KEY (CITY_ID) "
                        "REFERENCES TBL_CITY (CITY_ID))");
        // The new table is committed before any rows are inserted into it.
        s.transaction.commitRetaining();
        // City 1 and a visit that refers to it give each data row something to collide with.
        s.query.execute("INSERT INTO TBL_CITY (CITY_ID, CITY) VALUES (1, 'George')");
        s.query.execute("INSERT INTO TEST_VISIT (VISIT_ID, CITY_ID) VALUES (1, 1)");
        try {
            s.query.execute(sql);
            QFAIL("the statement ran");
        } catch (const db::DatabaseError& e) {
            QCOMPARE(e.message(), message);
            // Compared as int because the data column holds the kind as an int.
            QCOMPARE(int(e.kind()), kind);
        }
    }

    void lockConflictFromAnotherTransaction()
    {
        // Both sessions use the shared database; Claremont is committed so that b sees the row,
        // and then a's uncommitted update holds it.
        Session a(m_database.params()), b(m_database.params());
        a.query.execute("EXECUTE PROCEDURE ADD_SUBURB(:S)", {{"S", "Claremont"}});
        a.transaction.commitRetaining();
        const QString update = "UPDATE TBL_SUBURB SET SUBURB = :S WHERE SUBURB = 'Claremont'";
        a.query.execute(update, {{"S", "Kenilworth"}});
        try {
            b.query.execute(update, {{"S", "Rondebosch"}});
            QFAIL("updated a row another transaction holds");
        } catch (const db::DatabaseError& e) {
            QCOMPARE(e.kind(), db::ErrorKind::LockConflict);
            // The transaction number varies between runs, so only its digits are matched.
            const QRegularExpression text(
                "^deadlock\n-update conflicts with "
                "concurrent update\n-concurrent transaction number is \\d+$");
            QVERIFY2(text.match(e.message()).hasMatch(), qPrintable(e.message()));
        }
    }
};

KESTRIN_TEST_GUILESS_MAIN(TestQuery)
#include "tst_query.moc"
