/*
 * Checks Decimal as text in and text out: parsing and printing, refusal of malformed text by both
 * the optional-returning parse and the throwing fromString, exact sums and products, rounding by
 * rescaled, division to a given scale, comparison and an overflow exception. Expected printed
 * strings pin the number of decimal places, while == compares values only, so 1.50 equals 1.5.
 */
#include "common/decimal.h"
#include "support/test_main.h"

#include <QTest>

using kestrin::Decimal;

class TestDecimal : public QObject {
    Q_OBJECT
private slots:
    void parseAndPrint_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("printed");
        QTest::newRow("integer") << "12" << "12";
        QTest::newRow("two decimals") << "12.50" << "12.50";
        QTest::newRow("leading point") << ".5" << "0.5";
        QTest::newRow("negative small") << "-0.05" << "-0.05";
        QTest::newRow("blanks") << " 7.25 " << "7.25";
        // In hundredths this is 999999999999999999, still below the 9223372036854775807 that
        // overflowIsReported goes past.
        QTest::newRow("largest money") << "9999999999999999.99" << "9999999999999999.99";
    }
    void parseAndPrint()
    {
        QFETCH(QString, text);
        QFETCH(QString, printed);
        QCOMPARE(Decimal::fromString(text).toString(), printed);
    }

    void rejectsNonNumbers_data()
    {
        QTest::addColumn<QString>("text");
        // Covers the empty string, letters, a thousands separator, two points, a lone sign and
        // trailing letters; each must fail in both parse and fromString.
        for (const char* t : {"", "abc", "1,000.00", "1.2.3", "-", "12a"})
            QTest::newRow(t) << QString::fromLatin1(t);
    }
    void rejectsNonNumbers()
    {
        QFETCH(QString, text);
        QVERIFY(!Decimal::parse(text).has_value());
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, Decimal::fromString(text));
    }

    void arithmeticIsExact()
    {
        // 0.1 + 0.2 is the classic binary floating point failure
        QCOMPARE(Decimal::fromString("0.1") + Decimal::fromString("0.2"), Decimal::fromString("0.3"));
        QCOMPARE((Decimal::fromString("0.10") + Decimal::fromString("0.20")).toString(), "0.30");
        // selling 100.00 less 10% discount, times quantity 2.50
        const Decimal price = Decimal::fromString("100.00");
        // Traced: 10 divided by 100 at scale 2 is 0.10; 100.00 × 0.10 = 10.00; 100.00 − 10.00 =
        // 90.00; 90.00 × 2.50 = 225.00, which equals 225 because == ignores scale.
        const Decimal line = (price - price * Decimal::fromInt(10).dividedBy(Decimal::fromInt(100), 2)) *
                             Decimal::fromString("2.50");
        QCOMPARE(line, Decimal::fromString("225"));
        // 342 × 15 = 5130; divided by 100 at scale 2 gives 51.30, with the trailing zero kept in
        // the printed text.
        QCOMPARE((Decimal::fromString("342") * Decimal::fromString("15")).dividedBy(Decimal::fromInt(100), 2)
                     .toString(),
                 "51.30");
    }

    void roundsHalfAwayFromZero_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("scale");
        QTest::addColumn<QString>("rounded");
        // Together with the negative row, this shows ties move away from zero: 2.345 gives 2.35,
        // not 2.34, and −2.345 gives −2.35.
        QTest::newRow("half up") << "2.345" << 2 << "2.35";
        QTest::newRow("below half") << "2.344" << 2 << "2.34";
        QTest::newRow("negative half") << "-2.345" << 2 << "-2.35";
        QTest::newRow("widen") << "2.3" << 2 << "2.30";
        QTest::newRow("to integer") << "0.5" << 0 << "1";
    }
    void roundsHalfAwayFromZero()
    {
        QFETCH(QString, value);
        QFETCH(int, scale);
        QFETCH(QString, rounded);
        QCOMPARE(Decimal::fromString(value).rescaled(scale).toString(), rounded);
    }

    void divisionAndComparison()
    {
        QCOMPARE(Decimal::fromInt(10).dividedBy(Decimal::fromInt(3), 2).toString(), "3.33");
        QCOMPARE(Decimal::fromInt(-10).dividedBy(Decimal::fromInt(3), 2).toString(), "-3.33");
        // Division by a default-constructed Decimal must throw domain_error rather than return a
        // value.
        QVERIFY_THROWS_EXCEPTION(std::domain_error, Decimal::fromInt(1).dividedBy(Decimal(), 2));
        QVERIFY(Decimal::fromString("1.50") == Decimal::fromString("1.5"));
        QVERIFY(Decimal::fromString("-1") < Decimal::fromString("0.01"));
        // toString(2) drops surplus trailing zeros down to two places, but keeps 12.125 at three
        // places instead of rounding it.
        QCOMPARE(Decimal::fromString("12.500").toString(2), "12.50");
        QCOMPARE(Decimal::fromString("12.125").toString(2), "12.125");
    }

    void overflowIsReported()
    {
        // 9223372036854775807 is the largest signed 64-bit integer; adding 1 must raise
        // overflow_error, not wrap to a negative number.
        const Decimal big = Decimal::fromString("9223372036854775807");
        QVERIFY_THROWS_EXCEPTION(std::overflow_error, big + Decimal::fromInt(1));
    }
};

KESTRIN_TEST_GUILESS_MAIN(TestDecimal)
#include "tst_decimal.moc"
