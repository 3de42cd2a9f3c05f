// The Firebird client layer on the embedded engine: parameters, types, BLOBs,
// generators, scripts and the errors the server reports.

#include "common/decimal.h"
#include "database/blob_value.h"
#include "database/connection.h"
#include "database/database_error.h"
#include "database/named_parameters.h"
#include "database/sql_script.h"
#include "database/statement.h"
#include "database/transaction.h"
#include "support/test_database.h"
#include "support/test_main.h"

#include <QTest>

using namespace kestrin;

class TestFirebird : public QObject {
    Q_OBJECT
private slots:
    // Each row gives a statement, the text expected once every named marker becomes a question
    // mark, and the marker names in order of appearance; names come back upper-cased, as ":b" in
    // the first row shows.
    void namedParameters_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("positional");
        QTest::addColumn<QStringList>("markers");
        QTest::newRow("plain") << "SELECT * FROM T WHERE A = :A AND B = :b"
                               << "SELECT * FROM T WHERE A = ? AND B = ?"
                               << QStringList{"A", "B"};
        // Names with underscores, here one beginning with OLD_, must be taken whole rather than
        // cut at the underscore.
        QTest::newRow("old value") << "EXECUTE PROCEDURE P(:NAME, :OLD_ID)"
                                   << "EXECUTE PROCEDURE P(?, ?)" << QStringList{"NAME", "OLD_ID"};
        // A name used twice yields two markers, one per question mark, while the list of distinct
        // names keeps it once.
        QTest::newRow("repeated") << "WHERE X = :K OR Y = :K" << "WHERE X = ? OR Y = ?"
                                  << QStringList{"K", "K"};
        // From here on each row hides a colon and a name inside text the scanner must skip: a
        // string literal, a literal with a doubled quote, a line comment, a block comment or a
        // quoted identifier.
        QTest::newRow("in literal") << "WHERE A = ':NOT' AND B = :B"
                                    << "WHERE A = ':NOT' AND B = ?" << QStringList{"B"};
        QTest::newRow("doubled quote") << "WHERE A = 'it''s :X' AND B = :B"
                                       << "WHERE A = 'it''s :X' AND B = ?" << QStringList{"B"};
        QTest::newRow("line comment") << "SELECT 1 -- :NOPE\nFROM T WHERE A = :A"
                                      << "SELECT 1 -- :NOPE\nFROM T WHERE A = ?" << QStringList{"A"};
        QTest::newRow("block comment") << "SELECT /* :NOPE */ :A FROM T"
                                       << "SELECT /* :NOPE */ ? FROM T" << QStringList{"A"};
        QTest::newRow("quoted identifier") << "SELECT \":X\" FROM T WHERE A=:A"
                                           << "SELECT \":X\" FROM T WHERE A=?" << QStringList{"A"};
    }
    void namedParameters()
    {
        QFETCH(QString, sql);
        QFETCH(QString, positional);
        QFETCH(QStringList, markers);
        const db::PositionalSql result = db::toPositional(sql);
        QCOMPARE(result.sql, positional);
        QCOMPARE(result.markers, markers);
        // Builds the expected distinct names from the markers, keeping first appearances in order;
        // for "repeated" the markers K, K give the single name K.
        QStringList unique;
        for (const QString& m : markers)
            if (!unique.contains(m))
                unique << m;
        QCOMPARE(result.names, unique);
    }

    void scriptSplitting()
    {
        // There are six pieces of text, but the two SET TERM lines switch the terminator and are
        // not statements, so four remain: the table, the insert, the procedure and COMMIT.
        // Semicolons inside comments and inside the procedure body don't split it, since while the
        // terminator is ^ only ^ ends a statement.
        const QString script = "CREATE TABLE A (X INTEGER); -- a; comment\n"
                               "INSERT INTO A VALUES (1); /* ; */\n"
                               "SET TERM ^ ;\n"
                               "CREATE PROCEDURE P AS BEGIN INSERT INTO A VALUES (';'); END^\n"
                               "SET TERM ; ^\n"
                               "COMMIT;";
        const QStringList statements = db::splitSqlScript(script);
        QCOMPARE(statements.size(), 4);
        // The terminator is stripped, and the comment after it does not become part of the first
        // statement.
        QCOMPARE(statements[0], "CREATE TABLE A (X INTEGER)");
        // Statement 1, the insert, is not checked; index 2 is the procedure, whose ^ terminator is
        // stripped so the text ends in END.
        QVERIFY(statements[2].startsWith("CREATE PROCEDURE P AS BEGIN"));
        QVERIFY(statements[2].endsWith("END"));
        QCOMPARE(statements[3], "COMMIT");
    }

    void everyColumnTypeRoundTrips()
    {
        test::TestDatabase database;
        db::Connection connection = db::Connection::attach(database.params());
        db::Transaction tr(connection);
        connection.executeImmediate(tr,
            "CREATE TABLE T_TYPES (I INTEGER, BI BIGINT, S SMALLINT, M NUMERIC(18,2), "
            "C NUMERIC(9,2), V VARCHAR(20), D DATE, TS TIMESTAMP, TXT BLOB SUB_TYPE 0, "
            "BIN BLOB SUB_TYPE 0, F3 VARCHAR(3))");
        // The DDL is committed before any statement that uses the new table is prepared;
        // commitRetaining keeps tr open for the rest of the test.
        tr.commitRetaining();

        // The explicit length keeps the embedded zero bytes; the constructor without a length
        // would stop at the first zero.
        const QByteArray binary("\x00\xff\xd8\xffJPEG\x00", 9);
        // 18 characters repeated 5000 times gives 90,000 characters.
        const QString longText = QString("Line one\nLine two ").repeated(5000); // several segments
        // The milliseconds part checks that the fraction of a second survives the round trip.
        const QDateTime stamp(QDate(2026, 12, 12), QTime(14, 30, 15, 120));
        db::Statement insert(connection, tr,
            "INSERT INTO T_TYPES VALUES (:I, :BI, :S, :M, :C, :V, :D, :TS, :TXT, :BIN, :F3)");
        insert.setParam("I", -42);
        // The value is above 2147483647, the 32-bit limit, so it must travel as BIGINT.
        insert.setParam("BI", qlonglong(9000000000LL));
        insert.setParam("S", 7);
        // Sixteen digits before the point and two after fill all 18 digits of NUMERIC(18,2), more
        // than a double holds exactly; Decimal keeps every digit.
        insert.setParam("M", QVariant::fromValue(Decimal::fromString("9999999999999999.99")));
        insert.setParam("C", "12.345"); // text is converted by the server, rounded to 12.35
        // Non-ASCII letters check the character set conversion in both directions.
        insert.setParam("V", QString::fromUtf8("Cr\u00e8me br\u00fbl\u00e9e"));
        insert.setParam("D", QDate(1999, 2, 28));
        insert.setParam("TS", stamp);
        // TXT and BIN are both BLOB SUB_TYPE 0; the text goes in as a QString and is read back
        // below through QString::fromUtf8.
        insert.setParam("TXT", longText);
        insert.setParam("BIN", binary);
        insert.setParam("F3", "No");
        insert.execute();
        db::Statement nulls(connection, tr, "INSERT INTO T_TYPES (I, M, TXT) VALUES (:I, :M, :TXT)");
        nulls.setParam("I", 2);
        nulls.execute();

        db::Statement select(connection, tr, "SELECT * FROM T_TYPES ORDER BY I");
        select.open();
        QVERIFY(select.fetch());
        QCOMPARE(select.value("I").toInt(), -42);
        QCOMPARE(select.value("BI").toLongLong(), 9000000000LL);
        QCOMPARE(select.value("S").toInt(), 7);
        QCOMPARE(select.value("M").value<Decimal>().toString(), "9999999999999999.99");
        QCOMPARE(select.value("C").value<Decimal>().toString(), "12.35");
        QCOMPARE(select.value("V").toString(), QString::fromUtf8("Cr\u00e8me br\u00fbl\u00e9e"));
        QCOMPARE(select.value("D").toDate(), QDate(1999, 2, 28));
        QCOMPARE(select.value("TS").toDateTime(), stamp);
        // BLOB columns come back as BlobValue handles whose contents are read by load().
        QCOMPARE(QString::fromUtf8(select.value("TXT").value<db::BlobValue>().load()), longText);
        QCOMPARE(select.value("BIN").value<db::BlobValue>().load(), binary);
        // The column metadata reports the NUMERIC type and its scale of 2.
        QCOMPARE(select.column(select.columnIndex("M")).type, db::ColumnType::Numeric);
        QCOMPARE(select.column(select.columnIndex("M")).decimals, 2);
        QVERIFY(select.fetch());
        QVERIFY(select.value("M").isNull());
        QVERIFY(select.value("TXT").isNull());
        QVERIFY(select.value("V").isNull());
        // Exactly two rows were inserted, so a third fetch returns false.
        QVERIFY(!select.fetch());
        select.close();

        // a flag stored as "No" compares equal to the literal, a null flag matches neither
        db::Statement flags(connection, tr,
            "SELECT COUNT(*) FROM T_TYPES WHERE F3 = 'No' UNION ALL "
            "SELECT COUNT(*) FROM T_TYPES WHERE F3 = 'Yes' OR F3 = 'No'");
        flags.open();
        QVERIFY(flags.fetch());
        // The first count is 1 for the one stored "No"; the second is also 1, since the row with I
        // = 2 has a null F3.
        QCOMPARE(flags.value(0).toInt(), 1);
        QVERIFY(flags.fetch());
        QCOMPARE(flags.value(0).toInt(), 1);
    }

    // Reads a BLOB from one row and binds the fetched value, not its bytes, into the insert of
    // another row.
    void blobIdPassesToAnotherRow()
    {
        test::TestDatabase database;
        db::Connection connection = db::Connection::attach(database.params());
        db::Transaction tr(connection);
        db::Statement client(connection, tr,
            "INSERT INTO TBL_CLIENT (CLIENT_ID, NOTES) VALUES (:ID, :NOTES)");
        client.setParam("ID", 1);
        client.setParam("NOTES", "First notes");
        client.execute();
        db::Statement read(connection, tr, "SELECT NOTES FROM TBL_CLIENT WHERE CLIENT_ID = :ID");
        read.setParam("ID", 1);
        read.open();
        QVERIFY(read.fetch());
        const QVariant notes = read.value(0);
        read.close();
        // The first row is committed, with tr kept open, before the fetched value is used in a new
        // insert.
        tr.commitRetaining();
        // an unread BLOB handed back to the server is copied, not re-sent
        client.setParam("ID", 2);
        client.setParam("NOTES", notes);
        client.execute();
        read.setParam("ID", 2);
        read.open();
        QVERIFY(read.fetch());
        QCOMPARE(read.value(0).value<db::BlobValue>().load(), QByteArray("First notes"));
    }

    // generatorValue adds the step to the generator and returns the new value, and a step of 0
    // reads it unchanged; on the fresh database GEN_QUOTE_NO goes 1, then 2, then back to 1 with a
    // step of -1.
    void generators()
    {
        test::TestDatabase database;
        db::Connection connection = db::Connection::attach(database.params());
        db::Transaction tr(connection);
        QCOMPARE(connection.generatorValue(tr, "GEN_QUOTE_NO", 1), 1);
        QCOMPARE(connection.generatorValue(tr, "GEN_QUOTE_NO", 1), 2);
        QCOMPARE(connection.generatorValue(tr, "GEN_QUOTE_NO", -1), 1);
        // 500 plus a step of 1 gives 501, and the lower-case name reaches the same generator, so
        // names match regardless of case.
        connection.setGenerator(tr, "GEN_INVOICE_NO", 500);
        QCOMPARE(connection.generatorValue(tr, "GEN_INVOICE_NO", 1), 501);
        QCOMPARE(connection.generatorValue(tr, "gen_invoice_no", 0), 501);
        // a name that is not an identifier never reaches the statement text
        QVERIFY_THROWS_EXCEPTION(db::DatabaseError,
                                 connection.generatorValue(tr, "GEN_QUOTE_NO, 1) FROM X --", 1));
        QVERIFY_THROWS_EXCEPTION(db::DatabaseError, connection.setGenerator(tr, "X; DROP", 1));
    }

    // Checks that errors from attaching, preparing and executing carry the server's message, and
    // that the connection keeps working afterwards.
    void serverErrorsCarryTheServerText()
    {
        test::TestDatabase database;
        db::ConnectionParams wrongPath = database.params();
        // The suffix makes the path name a file that doesn't exist.
        wrongPath.path += ".missing";
        try {
            db::Connection::attach(wrongPath);
            QFAIL("attached to a missing file");
        } catch (const db::DatabaseError& e) {
            // Either of two wordings is accepted, but the message must also name the path.
            QVERIFY2(e.message().contains("I/O error") || e.message().contains("No such file"),
                     qPrintable(e.message()));
            QVERIFY(e.message().contains(wrongPath.path));
        }

        db::Connection connection = db::Connection::attach(database.params());
        db::Transaction tr(connection);
        try {
            // Preparing happens in the constructor, so the unknown column is reported there and
            // the object is never built.
            db::Statement bad(connection, tr, "SELECT NO_SUCH_COLUMN FROM TBL_CLIENT");
            QFAIL("prepared a bad statement");
        } catch (const db::DatabaseError& e) {
            QVERIFY2(e.message().contains("NO_SUCH_COLUMN"), qPrintable(e.message()));
        }
        db::Statement tooLong(connection, tr, "EXECUTE PROCEDURE ADD_CITY(:CITY)");
        // 60 characters against the 50 that the procedure's column holds.
        tooLong.setParam("CITY", QString(60, 'x'));
        try {
            tooLong.execute();
            QFAIL("stored 60 characters in a 50 character column");
        } catch (const db::DatabaseError& e) {
            QVERIFY2(e.message().contains("truncation"), qPrintable(e.message()));
        }
        // Setting a name the statement has no marker for throws at once, before any execution.
        QVERIFY_THROWS_EXCEPTION(db::DatabaseError, tooLong.setParam("NOPE", 1));
        // the connection is still usable after the errors
        QCOMPARE(connection.generatorValue(tr, "GEN_CITY_ID", 0), 0);
    }

    void transactionEnds()
    {
        test::TestDatabase database;
        db::Connection connection = db::Connection::attach(database.params());
        db::Transaction tr(connection);
        // add and count share tr, so each rollback and commit affects both.
        db::Statement add(connection, tr, "EXECUTE PROCEDURE ADD_CITY(:CITY)");
        db::Statement count(connection, tr, "SELECT COUNT(*) FROM TBL_CITY");
        // Each call closes count so that it can be opened again on the next call.
        auto cities = [&] {
            count.open();
            count.fetch();
            const int n = count.value(0).toInt();
            count.close();
            return n;
        };
        add.setParam("CITY", "Cape Town");
        add.execute();
        // Cape Town is rolled back, giving a count of 0; running again with the same parameter
        // adds it, and commitRetaining keeps it, with tr still active.
        tr.rollbackRetaining();
        QCOMPARE(cities(), 0);
        add.execute();
        tr.commitRetaining();
        QVERIFY(tr.isActive());
        add.setParam("CITY", "Durban");
        add.execute();
        // Durban is undone and the transaction ends, so only Cape Town is counted, giving 1.
        tr.rollback();
        QVERIFY(!tr.isActive());
        QCOMPARE(cities(), 1); // a statement starts the transaction again when needed
    }
};

KESTRIN_TEST_GUILESS_MAIN(TestFirebird)
#include "tst_firebird.moc"
