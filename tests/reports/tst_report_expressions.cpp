// Report expressions and display masks as tables of cases.

#include "reports/engine/expression.h"
#include "reports/engine/mask.h"
#include "support/test_main.h"

#include <QHash>
#include <QTest>

using namespace kestrin;
using namespace kestrin::reports;

namespace {

// Wraps a Decimal parsed from the text, so amounts reach Value as Decimal and keep their written
// places, as "12.50" does below.
QVariant money(const char* text)
{
    return QVariant::fromValue(Decimal::fromString(QString::fromLatin1(text)));
}

// Fields of one current row, keyed "DATASET.FIELD" in upper case.
class RowContext : public ExpressionContext {
public:
    QHash<QString, QVariant> fields;
    // Page 3 is what PAGENUMBER yields below: "Page 3 of ", and pageNumber * 2 giving 6.
    int page = 3;

    Value field(const QString& dataset, const QString& name) const override
    {
        // Dataset and name are joined with a dot and upper-cased, so qry.Name, Qry.name and
        // QRY.NAME find one entry; a missing key gives an invalid QVariant, which the rows expect
        // to read as null. The three-part DATAACCESS key matches however a prefixed name is split
        // at its dots.
        return Value::fromVariant(fields.value((dataset + u'.' + name).toUpper()));
    }
    int pageNumber() const override { return page; }
};

RowContext sampleRow()
{
    RowContext row;
    // COMPANY is present but null, the case the nested IF and null-join rows use; there is no
    // MISSING key, so qry.Missing reads as absent.
    row.fields = {
        {QStringLiteral("QRY.NAME"), QStringLiteral("Ann")},
        {QStringLiteral("QRY.SURNAME"), QStringLiteral("O'Neil")},
        {QStringLiteral("QRY.COMPANY"), QVariant()},
        {QStringLiteral("QRY.INSURER"), QStringLiteral("Private")},
        {QStringLiteral("QRY.AMOUNT"), money("12.50")},
        {QStringLiteral("QRY.QUANTITY"), 3},
        {QStringLiteral("QRY.WHEN"), QDate(2026, 3, 7)},
        {QStringLiteral("DATAACCESS.QRY_JOB_CARD.AMOUNT_DUE"), money("99.95")},
    };
    return row;
}

// The value as a test reads it: its text, or "(null)".
QString shown(const Value& v)
{
    // Null is shown as "(null)" so it cannot be mistaken for an empty text.
    return v.isNull() ? QStringLiteral("(null)") : v.plainText();
}

} // namespace

class TestReportExpressions : public QObject {
    Q_OBJECT
private slots:
    // Each row gives an expression and the text shown() must produce for it on sampleRow.
    void evaluatesOnARow_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("expected");
        // A quote inside a literal is written twice.
        QTest::newRow("quote doubled in a literal") << "'O''Brien'"
                                                    << "O'Brien";
        QTest::newRow("joined texts") << "qry.SURNAME + ', ' + qry.NAME"
                                      << "O'Neil, Ann";
        QTest::newRow("names without regard to case") << "Qry.name + QRY.Name"
                                                      << "AnnAnn";
        QTest::newRow("number joined to text") << "qry.Quantity + ' Jobs'"
                                               << "3 Jobs";
        QTest::newRow("money joined keeps its decimals") << "qry.Amount + ' due'"
                                                         << "12.50 due";
        QTest::newRow("date joined to text") << "'On ' + qry.When"
                                             << "On 2026/03/07";
        QTest::newRow("null joins as nothing") << "qry.Name + qry.Company"
                                               << "Ann";
        // Two numbers add rather than join: 12.50 + 3 gives 15.50, keeping the amount's two
        // places.
        QTest::newRow("sum of numbers") << "qry.Amount + qry.Quantity"
                                        << "15.50";
        QTest::newRow("difference") << "qry.Amount - 0.5"
                                    << "12.00";
        QTest::newRow("product exact") << "qry.Amount * 3"
                                       << "37.50";
        QTest::newRow("precedence") << "2 + 3 * 4"
                                    << "14";
        QTest::newRow("parentheses") << "(2 + 3) * 4"
                                     << "20";
        QTest::newRow("unary minus") << "-qry.Amount"
                                     << "-12.50";
        QTest::newRow("minus of a difference") << "10 - -2"
                                               << "12";
        // Unlike joining, arithmetic with a null or missing field gives null, for sums,
        // differences, products and negation alike.
        QTest::newRow("null in a sum") << "qry.Amount + qry.Missing"
                                       << "(null)";
        QTest::newRow("null in a difference") << "qry.Missing - 1"
                                              << "(null)";
        QTest::newRow("null in a product") << "qry.Company * 2"
                                           << "(null)";
        QTest::newRow("negated null") << "-qry.Missing"
                                      << "(null)";
        QTest::newRow("equal texts") << "qry.Insurer = 'Private'"
                                     << "True";
        QTest::newRow("texts compare exactly") << "qry.Insurer = 'private'"
                                               << "False";
        // A null compares equal to an empty text, which the nested IF below relies on.
        QTest::newRow("null equals empty text") << "qry.Company = ''"
                                                << "True";
        QTest::newRow("not equal") << "qry.Name <> 'Ann'"
                                   << "False";
        QTest::newRow("at least, equal") << "qry.Amount >= 12.5"
                                         << "True";
        QTest::newRow("at least, below") << "qry.Amount >= 12.51"
                                         << "False";
        // A comparison with null is false rather than null.
        QTest::newRow("null is not at least zero") << "qry.Missing >= 0"
                                                   << "False";
        QTest::newRow("IF with >=") << "IF(qry.Amount >= 10, 'big', 'small')"
                                    << "big";
        QTest::newRow("IF else branch") << "IF(qry.Amount >= 20, 'big', 'small')"
                                        << "small";
        // Insurer is Private and the null company equals '', so the inner IF picks surname, comma,
        // name.
        QTest::newRow("nested IF on an empty company")
            << "IF(qry.INSURER = 'Private',IF(qry.COMPANY = '',qry.SURNAME + ', ' + "
               "qry.NAME, qry.COMPANY), 'the insurer')"
            << "O'Neil, Ann";
        QTest::newRow("IF on null is false") << "IF(qry.Missing, 1, 2)"
                                             << "2";
        QTest::newRow("page number") << "'Page ' +  PAGENUMBER + ' of '"
                                     << "Page 3 of ";
        QTest::newRow("keywords without regard to case") << "pageNumber * 2"
                                                         << "6";
        QTest::newRow("data module prefix") << "DataAccess.qry_Job_Card.Amount_Due"
                                            << "99.95";
        // Evaluated without an Aggregates pointer, SUM and COUNT together give 0.
        QTest::newRow("aggregates without totals") << "SUM(qry.Amount) + COUNT"
                                                   << "0";
    }
    void evaluatesOnARow()
    {
        QFETCH(QString, expression);
        QFETCH(QString, expected);
        try {
            const Expression e = Expression::parse(expression);
            // Each row gets a fresh sampleRow; any standard exception fails the row with its text.
            QCOMPARE(shown(e.evaluate(sampleRow())), expected);
        } catch (const std::exception& error) {
            QFAIL(error.what());
        }
    }

    void refusesBadSyntaxWithItsPosition_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("message");
        // Positions count from 1: "IF(1, 2" has 7 characters and the error sits at 8, just past
        // the end, as "1 +" does at 4; the opening quote of "'abc" is at 1 and "$" in "2 $ 3" at
        // 3.
        QTest::newRow("open IF") << "IF(1, 2"
                                 << "position 8: ',' expected at the end";
        QTest::newRow("open quote") << "'abc"
                                    << "position 1: a text in quotes is not closed";
        QTest::newRow("dangling plus") << "1 +"
                                       << "position 4: the expression ends too early";
        QTest::newRow("SUM in SUM") << "SUM(SUM(q.a))"
                                    << "position 8: SUM inside SUM";
        // This row and the division row check only the message, not a position.
        QTest::newRow("dot without field") << "q."
                                           << "a field name expected after '.'";
        QTest::newRow("unknown symbol") << "2 $ 3"
                                        << "position 3: unexpected '$'";
        QTest::newRow("division is not in the set") << "4 / 2"
                                                    << "unexpected '/'";
        // 3000 levels are refused at position 201, the 201st bracket, and the same holds for a
        // chain of unary minus signs.
        QTest::newRow("brackets nested too deeply")
            << QString(3000, u'(') + u'1' + QString(3000, u')')
            << "position 201: the expression is nested too deeply";
        QTest::newRow("signs nested too deeply") << QString(3000, u'-') + u'1'
                                                 << "position 201: the expression is nested too deeply";
    }
    void refusesBadSyntaxWithItsPosition()
    {
        QFETCH(QString, expression);
        QFETCH(QString, message);
        try {
            Expression::parse(expression);
            QFAIL("parsed");
        } catch (const ExpressionError& error) {
            const QString text = QString::fromUtf8(error.what());
            // The message must carry both the expected phrase and the whole expression; a parse
            // that succeeds fails the row.
            QVERIFY2(text.contains(message), qPrintable(text));
            QVERIFY2(text.contains(expression), qPrintable(text));
        }
    }

    void aggregatesAddEveryRowUntilReset_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("afterThreeRows");
        QTest::addColumn<QString>("afterResetAndOneRow");
        // Rows hold 1.50, null and 2.25, then 4.00 after the reset. SUM skips the null, giving
        // 3.75, while COUNT counts all three rows, so sum plus count gives 6.75, and 4.00 + 1
        // gives 5.00 after the reset.
        QTest::newRow("sum skips a null amount") << "SUM(q.Amount)"
                                                 << "3.75"
                                                 << "4.00";
        QTest::newRow("count") << "COUNT + ' Jobs'"
                               << "3 Jobs"
                               << "1 Jobs";
        QTest::newRow("sum of an expression") << "Sum(q.Amount * 2)"
                                              << "7.50"
                                              << "8.00";
        QTest::newRow("two aggregates") << "SUM(q.Amount) + COUNT"
                                        << "6.75"
                                        << "5.00";
        // COUNT is 3 before the reset, so 3 >= 3 picks "many", and 1 after it picks "few".
        QTest::newRow("count in a condition") << "IF(COUNT >= 3, 'many', 'few')"
                                              << "many"
                                              << "few";
    }
    void aggregatesAddEveryRowUntilReset()
    {
        QFETCH(QString, expression);
        QFETCH(QString, afterThreeRows);
        QFETCH(QString, afterResetAndOneRow);
        try {
            const Expression e = Expression::parse(expression);
            Aggregates totals = e.newAggregates();
            // Each row is a fresh RowContext with only Q.AMOUNT set; the QVariant() in the middle
            // is the null amount.
            for (const QVariant& amount : {money("1.50"), QVariant(), money("2.25")}) {
                RowContext row;
                row.fields.insert(QStringLiteral("Q.AMOUNT"), amount);
                e.accumulate(totals, row);
            }
            // Evaluation uses an empty RowContext, so the result can come only from the totals
            // passed in.
            QCOMPARE(shown(e.evaluate(RowContext(), &totals)), afterThreeRows);
            // reset() must clear both sum and count, so the next result reflects only the 4.00
            // row.
            totals.reset();
            RowContext row;
            row.fields.insert(QStringLiteral("Q.AMOUNT"), money("4.00"));
            e.accumulate(totals, row);
            QCOMPARE(shown(e.evaluate(RowContext(), &totals)), afterResetAndOneRow);
        } catch (const std::exception& error) {
            QFAIL(error.what());
        }
    }

    void masks_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("expected");
        const QDateTime at(QDate(2026, 3, 7), QTime(9, 5, 2));
        // In masks 0 is a digit always printed and # one printed only when needed; a currency
        // prefix comes after the minus sign, as in "-R1,234.50".
        QTest::newRow("currency") << money("1234.5") << "R###,###,##0.00"
                                  << "R1,234.50";
        QTest::newRow("currency zero") << money("0") << "R###,###,##0.00"
                                       << "R0.00";
        QTest::newRow("currency negative") << money("-1234.5") << "R###,###,##0.00"
                                           << "-R1,234.50";
        QTest::newRow("grouping millions") << money("1234567.891") << "###,###,##0.00"
                                           << "1,234,567.89";
        // 12.345 lies halfway between 12.34 and 12.35 and goes up, away from zero.
        QTest::newRow("long run rounds half away")
            << money("12.345") << "########################0.00"
            << "12.35";
        // With only # before the point no leading zero is printed, so 0.5 shows as ".50"; amount()
        // in the firm report test puts the zero back before parsing.
        QTest::newRow("half under # run") << money("0.5") << "#####.00"
                                          << ".50";
        QTest::newRow("zero under # run") << money("0") << "#####.00"
                                          << ".00";
        // -0.004 rounds to zero at two places and then shows no sign.
        QTest::newRow("tiny negative is no minus") << money("-0.004") << "#####.00"
                                                   << ".00";
        QTest::newRow("# run above one") << money("1234.5") << "######################.00"
                                         << "1234.50";
        QTest::newRow("currency # run")
            << money("250") << "R######################################.00"
            << "R250.00";
        QTest::newRow("many places on a large amount")
            << money("777777777.5") << "#,##0.000000000000"
            << "777,777,777.500000000000";
        // 25 required places pad 12.5 with 24 further zeros after its 5.
        QTest::newRow("more places than a decimal holds")
            << money("12.5") << "0." + QString(25, u'0') << "12.5" + QString(24, u'0');
        // Optional # places beyond the value's own digits are dropped, leaving the one required
        // place.
        QTest::newRow("optional places beyond the value's")
            << QVariant(1234567) << "0.0" + QString(20, u'#') << "1234567.0";
        QTest::newRow("hours") << money("3.456") << "######0.00"
                               << "3.46";
        QTest::newRow("whole number grouped") << QVariant(1234567) << "#,##0"
                                              << "1,234,567";
        QTest::newRow("suffix literal") << money("7") << "0 kg"
                                        << "7 kg";
        QTest::newRow("text ignores a numeric mask")
            << QVariant(QStringLiteral("3 Jobs")) << "#####.00"
            << "3 Jobs";
        // A null value prints as an empty string, with no prefix.
        QTest::newRow("null prints nothing") << QVariant() << "R###,###,##0.00"
                                             << "";
        QTest::newRow("date") << QVariant(at) << "YYYY/MM/DD"
                              << "2026/03/07";
        QTest::newRow("day first") << QVariant(at) << "DD/MM/YYYY"
                                   << "07/03/2026";
        // mm means minutes when it follows hours, nn is minutes anywhere, and mmm is the short
        // month name.
        QTest::newRow("time, mm after hours is minutes") << QVariant(at) << "hh:mm:ss"
                                                         << "09:05:02";
        QTest::newRow("month name and nn minutes") << QVariant(at) << "dd mmm yyyy hh:nn"
                                                   << "07 Mar 2026 09:05";
        QTest::newRow("date-only value") << QVariant(QDate(2026, 12, 1)) << "DD/MM/YY"
                                         << "01/12/26";
        // A mask of the wrong kind is ignored and the value's plain text shown, for numbers, texts
        // and dates alike.
        QTest::newRow("number ignores a date mask") << money("12.50") << "YYYY/MM/DD"
                                                    << "12.50";
        QTest::newRow("date ignores a numeric mask") << QVariant(QDate(2026, 12, 1)) << "#####.00"
                                                     << "2026/12/01";
    }
    void masks()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, mask);
        QFETCH(QString, expected);
        QCOMPARE(formatWithMask(Value::fromVariant(value), mask), expected);
    }

    void defaultTexts_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("plain");
        QTest::addColumn<QString>("asMoney");
        // plain keeps the Decimal's own digits, so "1234.5" and "1234567.00" differ in places,
        // while formatMoney adds "R ", grouping and two places, with the minus before the R.
        QTest::newRow("money") << money("1234.5") << "1234.5"
                               << "R 1,234.50";
        QTest::newRow("negative money") << money("-12") << "-12"
                                        << "-R 12.00";
        QTest::newRow("millions") << money("1234567.00") << "1234567.00"
                                  << "R 1,234,567.00";
        QTest::newRow("date") << QVariant(QDate(2026, 3, 7)) << "2026/03/07"
                              << "";
        // A timestamp at midnight reads as a date alone; any other time adds hh:mm:ss.
        QTest::newRow("timestamp at midnight")
            << QVariant(QDateTime(QDate(2026, 3, 7), QTime(0, 0))) << "2026/03/07"
            << "";
        QTest::newRow("timestamp")
            << QVariant(QDateTime(QDate(2026, 3, 7), QTime(14, 30))) << "2026/03/07 14:30:00"
            << "";
        QTest::newRow("time") << QVariant(QTime(8, 0)) << "08:00:00"
                              << "";
        QTest::newRow("blob text") << QVariant(QByteArray("notes")) << "notes"
                                   << "";
    }
    void defaultTexts()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, plain);
        QFETCH(QString, asMoney);
        const Value v = Value::fromVariant(value);
        QCOMPARE(v.plainText(), plain);
        // asMoney is checked only for number values, so the empty entries of the date, time and
        // blob rows are never compared.
        if (v.isNumber())
            QCOMPARE(formatMoney(v.toNumber()), asMoney);
    }
};

KESTRIN_TEST_GUILESS_MAIN(TestReportExpressions)
#include "tst_report_expressions.moc"
