// The job's money, worked out exactly, in the record and in the job list.

#include "data/data_access.h"
#include "jobs/rules/job_pricing.h"
#include "support/test_database.h"
#include "support/test_main.h"

#include "support/sql.h"

#include <QTest>

using namespace kestrin;

namespace {

// Parses text into a Decimal. The optional result lets rows pass std::nullopt for a blank operand.
// Where a value is required, it is dereferenced with *.
std::optional<Decimal> d(const char* text)
{
    return Decimal::fromString(QString::fromLatin1(text));
}

// Gives two decimals, or "(blank)" for an empty value, so blank and zero compare as different
// strings.
QString text(const std::optional<Decimal>& value)
{
    return value ? value->toString(2) : QStringLiteral("(blank)");
}

} // namespace

class TestJobPricing : public QObject {
    Q_OBJECT
private slots:
    // Traced through the numbers: 200 × 2 = 400, and the item discount of 10 percent leaves 360.
    // The job discount of 5 percent leaves 342. Tax at 15 percent is 51.30, giving 393.30
    // including tax. Less the excess of 100 and the insurance payment of 0, the amount due is
    // 293.30.
    void workedExample()
    {
        // one line: selling 200, quantity 2, item discount 10; job discount 5; tax 15;
        // excess 100; insurance payment 0
        const Decimal total = lineTotal(*d("200.00"), *d("10.00"), *d("2.00"));
        QCOMPARE(text(total), "360.00");
        const JobPricing p = priceJob({total, d("5"), d("15.00"), d("100.00"), d("0.00")});
        QCOMPARE(text(p.discounted), "342.00");
        QCOMPARE(text(p.tax), "51.30");
        QCOMPARE(text(p.priceIncl), "393.30");
        QCOMPARE(text(p.amountDue), "293.30");
        QCOMPARE(*p.amountDue, *d("293.3")); // exact, no rounding on the way
    }

    // A blank line total or discount blanks both tax and amount due. A blank excess blanks only
    // the amount due, so "no excess" still taxes 342 at 15 percent, giving 51.30.
    void emptyOperandsBlankWhatDependsOnThem_data()
    {
        QTest::addColumn<bool>("withLines");
        QTest::addColumn<bool>("withDiscount");
        QTest::addColumn<bool>("withExcess");
        QTest::addColumn<QString>("tax");
        QTest::addColumn<QString>("amountDue");
        QTest::newRow("everything") << true << true << true << "51.30"
                                    << "293.30";
        QTest::newRow("no lines") << false << true << true << "(blank)"
                                  << "(blank)";
        QTest::newRow("no discount") << true << false << true << "(blank)"
                                     << "(blank)";
        QTest::newRow("no excess") << true << true << false << "51.30"
                                   << "(blank)";
    }
    void emptyOperandsBlankWhatDependsOnThem()
    {
        QFETCH(bool, withLines);
        QFETCH(bool, withDiscount);
        QFETCH(bool, withExcess);
        QFETCH(QString, tax);
        QFETCH(QString, amountDue);
        const JobPricing p =
            priceJob({withLines ? d("360") : std::nullopt, withDiscount ? d("5") : std::nullopt,
                      d("15"), withExcess ? d("100") : std::nullopt, d("0")});
        QCOMPARE(text(p.tax), tax);
        QCOMPARE(text(p.amountDue), amountDue);
    }

    // List rows count blank operands as zero instead of blanking. With no lines, the amount due is
    // 0 − 100 − 50 = −150.
    void listRowsCountEmptyAsZeroAndRefuseText()
    {
        // a job without lines: 0 tax and price, minus the excess and insurance as amount due
        JobPricing row = priceJobListRow(
            QVariant::fromValue(Decimal()), QVariant(), QVariant::fromValue(*d("15")),
            QVariant::fromValue(*d("100")), QVariant::fromValue(*d("50")));
        QCOMPARE(text(row.tax), "0.00");
        QCOMPARE(text(row.priceIncl), "0.00");
        QCOMPARE(text(row.amountDue), "-150.00");
        // A text discount zeroes the row's tax and amount due. With 360 in lines and 15 percent
        // tax, tax would otherwise not be zero.
        row = priceJobListRow(QVariant::fromValue(*d("360")), QStringLiteral("five"), 15, 0, 0);
        QCOMPARE(text(row.tax), "0.00");
        QCOMPARE(text(row.amountDue), "0.00");
    }

    // 08:00 to 10:30 is 150 minutes, or 2.50 hours. An invalid start time gives an empty result
    // instead of a number.
    void timeTaken()
    {
        const QDate day(2026, 12, 12);
        QCOMPARE(text(timeTakenHours(QDateTime(day, QTime(8, 0)), QDateTime(day, QTime(10, 30)))),
                 "2.50");
        QVERIFY(!timeTakenHours(QDateTime(), QDateTime(day, QTime(10, 30))));
    }

    // Job 7 repeats the worked example in the database, so the job list's computed columns must
    // match priceJob. Job 8 has no lines and no discount. The list still shows 0.00 tax and
    // −100.00 due, only the excess taken off.
    void jobListComputesEveryRow()
    {
        test::TestDatabase database;
        DataAccess data;
        data.connectTo(database.params());
        data.openAll();
        test::sql(data).execute("INSERT INTO TBL_CLIENT (CLIENT_ID, SURNAME) VALUES (1, 'Adams')");
        test::sql(data).execute(
            "INSERT INTO TBL_INVENTORY (INVENTORY_ID, STOCK_CODE) VALUES (1, 'LAB')");
        test::sql(data).execute(
            "INSERT INTO TBL_JOB_CARD (JOB_CARD_ID, CLIENT_ID, INSURER_ID, DISCOUNT, EXCESS, "
            "INSURANCE_PAYMENT) VALUES (7, 1, 1, 5, 100, 0)");
        test::sql(data).execute(
            "INSERT INTO TBL_INV_TRANS (INV_TRANS_ID, INVENTORY_ID, JOB_CARD_ID, QUANTITY, "
            "SELLING_PRICE, ITEM_DISCOUNT) VALUES (1, 1, 7, 2, 200, 10)");
        test::sql(data).execute("INSERT INTO TBL_JOB_CARD (JOB_CARD_ID, CLIENT_ID, INSURER_ID, "
                                "EXCESS) VALUES (8, 1, 1, 100)");
        data.qry_Job_Card->open();
        Dataset& jobs = *data.qry_Job_Card;
        QVERIFY(jobs.locate("JOB_CARD_ID", 7));
        QCOMPARE(jobs.field("TAX").displayText(), "51.30");
        QCOMPARE(jobs.field("INVOICE_PRICE_INCL").displayText(), "393.30");
        QCOMPARE(jobs.field("Amount_Due").displayText(), "293.30");
        QVERIFY(jobs.locate("JOB_CARD_ID", 8));
        QCOMPARE(jobs.field("TAX").displayText(), "0.00");
        QCOMPARE(jobs.field("Amount_Due").displayText(), "-100.00");
        data.shutdown();
    }
};

KESTRIN_TEST_GUILESS_MAIN(TestJobPricing)
#include "tst_job_pricing.moc"
