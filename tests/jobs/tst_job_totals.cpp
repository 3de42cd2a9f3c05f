// The job record's computed money: total, tax, price incl., amount due and time taken.

#include "job_test_support.h"
#include "support/test_main.h"

#include "jobs/job_totals.h"

#include <QTest>

using namespace kestrin;
using namespace kestrin::test;

namespace {

// Parses a Latin-1 literal into a Decimal, so the money checks compare exact values.
Decimal dec(const char* text)
{
    return Decimal::fromString(QString::fromLatin1(text));
}

// Job 5: discount 5, excess 100, insurer paying nothing, worked 08:00 to 10:30.
Dataset& openJob(AppFixture& app)
{
    test::sql(app).execute("INSERT INTO TBL_CLIENT (CLIENT_ID, SURNAME) VALUES (1, 'Adams')");
    test::sql(app).execute(
        "INSERT INTO TBL_JOB_CARD (JOB_CARD_ID, CLIENT_ID, INSURER_ID, DOC_TYPE, DISCOUNT, "
        "EXCESS, INSURANCE_PAYMENT, TIME_START, TIME_FINISH) VALUES (5, 1, 1, 'Job Card', "
        "5, 100, 0, '2026-03-02 08:00', '2026-03-02 10:30')");
    // The rows are inserted before the job is opened, so the returned dataset holds them.
    return test::openJob(app, 5);
}

// Adds one stock line to a job. inOut and delivered are quoted, while price, discount and quantity
// go into the SQL bare, so they must be numeric literals.
void addLine(AppFixture& app, int id, int job, const char* inOut, const char* delivered,
             const char* price, const char* discount, const char* quantity)
{
    test::sql(app).execute(
        QStringLiteral("INSERT INTO TBL_INV_TRANS (INV_TRANS_ID, JOB_CARD_ID, IN_OUT, "
                       "DELIVERED, SELLING_PRICE, ITEM_DISCOUNT, QUANTITY) "
                       "VALUES (%1, %2, '%3', '%4', %5, %6, %7)")
            .arg(id)
            .arg(job)
            .arg(inOut, delivered, price, discount, quantity));
}

} // namespace

class TestJobTotals : public QObject {
    Q_OBJECT
private slots:
    void moneyOfAJob()
    {
        AppFixture app;
        Dataset& job = openJob(app);
        // Worked: 200 × 2 less 10% gives 360 excl. The job's 5% discount makes 342, tax at 15% is
        // 51.30 and the price is 393.30. Less the 100 excess that leaves 293.30 due. 08:00 to
        // 10:30 is 2.5 hours.
        addLine(app, 1, 5, "Out", "No", "200", "10", "2");
        JobRecordTotals totals = computeJobRecordTotals(app.data, job);
        QCOMPARE(totals.totalExcl, dec("360"));
        QCOMPARE(totals.tax, dec("51.30")); // 15% of 342
        QCOMPARE(totals.priceIncl, dec("393.30"));
        QCOMPARE(totals.amountDue, dec("293.30"));
        QCOMPARE(totals.timeTaken, dec("2.5"));

        // what is being typed counts before it is stored
        job.edit();
        job.field("DISCOUNT").setValue(0);
        job.field("INSURANCE_PAYMENT").setValue(QVariant());
        totals = computeJobRecordTotals(app.data, job);
        QCOMPARE(totals.tax, dec("54"));
        QCOMPARE(totals.priceIncl, dec("414"));
        QVERIFY(!totals.amountDue);
    }

    void jobWithoutLinesHasNoMoney()
    {
        AppFixture app;
        Dataset& job = openJob(app);
        // A line of job 6 adds nothing to job 5. Time taken still comes from job 5's own start and
        // finish.
        addLine(app, 1, 6, "Out", "Yes", "200", "0", "1"); // another job's
        const JobRecordTotals totals = computeJobRecordTotals(app.data, job);
        QVERIFY(!totals.totalExcl);
        QVERIFY(!totals.tax);
        QVERIFY(!totals.priceIncl);
        QVERIFY(!totals.amountDue);
        QCOMPARE(totals.timeTaken, dec("2.5"));
    }

    void everyLineOfTheJobCounts()
    {
        AppFixture app;
        addLine(app, 1, 5, "Out", "No", "100", "0", "1");
        // 10.50 × 3 = 31.50, and at 50% off that is 15.75; plus 100 it makes 115.75. In lines and
        // delivered lines count like Out ones, job 6's line does not count, and job 7 with no
        // lines gets an empty total.
        addLine(app, 2, 5, "In", "Yes", "10.50", "50", "3");
        addLine(app, 3, 6, "Out", "Yes", "999", "0", "1");
        QCOMPARE(jobTotalExcl(app.data, 5), dec("115.75"));
        QVERIFY(!jobTotalExcl(app.data, 7));
    }

    void changedTaxRateIsSeen()
    {
        AppFixture app;
        Dataset& job = openJob(app);
        addLine(app, 1, 5, "Out", "No", "200", "10", "2");
        QVERIFY(app.data.dt_Settings->isActive());
        QCOMPARE(computeJobRecordTotals(app.data, job).tax, dec("51.30"));
        test::sql(app).execute("UPDATE TBL_SETTINGS SET TAX_PERCENTAGE = 20");
        // the row is read again when a job is opened, not on every recomputation
        QCOMPARE(computeJobRecordTotals(app.data, job).tax, dec("51.30"));
        app.data.rereadSettings();
        const JobRecordTotals totals = computeJobRecordTotals(app.data, job);
        // At 20%, the tax on 342 is 68.40, and 342 + 68.40 − 100 gives 310.40 due.
        QCOMPARE(totals.tax, dec("68.40"));
        QCOMPARE(totals.amountDue, dec("310.40"));
    }

    void paidBoxPaysTheAmountDue()
    {
        AppFixture app;
        Dataset& job = openJob(app);
        // applyPaidFlag writes PAYMENT_AMOUNT, so the job must be in edit.
        job.edit();
        applyPaidFlag(job, true, dec("293.30"));
        QCOMPARE(job.field("PAYMENT_AMOUNT").asDecimal(), dec("293.30"));
        // Unticking stores zero rather than null, while ticking with no amount due stores null.
        applyPaidFlag(job, false, dec("293.30"));
        QCOMPARE(job.field("PAYMENT_AMOUNT").asDecimal(), Decimal());
        QVERIFY(!job.field("PAYMENT_AMOUNT").isNull());
        applyPaidFlag(job, true, std::nullopt);
        QVERIFY(job.field("PAYMENT_AMOUNT").isNull());
    }
};

KESTRIN_TEST_GUILESS_MAIN(TestJobTotals)
#include "tst_job_totals.moc"
