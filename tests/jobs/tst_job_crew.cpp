// Crew commission: each member's rate times the job's total excl. VAT.

#include "job_test_support.h"
#include "support/test_main.h"

#include "jobs/job_crew.h"

#include <QTest>

using namespace kestrin;

class TestJobCrew : public QObject {
    Q_OBJECT
private slots:
    // Commission is rate percent of the job total. For a total of 360, rate 10 gives 36.00 and
    // rate 5 gives 18.00. Employee 13 has no rate, so the commission is left NULL, shown as
    // "empty".
    void commissionFollowsTheLineTotal()
    {
        test::AppFixture app;
        test::sql(app).execute(
            "INSERT INTO TBL_EMPLOYEE (EMPLOYEE_ID, SURNAME, COMMISSION) VALUES (11, 'Ten', 10)");
        test::sql(app).execute(
            "INSERT INTO TBL_EMPLOYEE (EMPLOYEE_ID, SURNAME, COMMISSION) VALUES (12, 'Five', 5)");
        test::sql(app).execute(
            "INSERT INTO TBL_EMPLOYEE (EMPLOYEE_ID, SURNAME) VALUES (13, 'No rate')");
        // job 1: Ten, Five, Ten again and No rate; job 2: Ten with a typed amount
        int key = 1;
        // Keys run from 1 to 5 in the listed order, and every row starts with commission 99. The
        // job 2 row keeps its 99 because only job 1 is recomputed.
        for (auto [employee, job] : {std::pair{11, 1}, {12, 1}, {11, 1}, {13, 1}, {11, 2}})
            test::sql(app).execute(
                QString("INSERT INTO TBL_JOB_CARD_EMPLOYEE VALUES (%1, %2, %3, 99)")
                    .arg(key++)
                    .arg(employee)
                    .arg(job));

        recomputeCrewCommission(app.data, 1, Decimal::fromString("360"));
        QCOMPARE(app.column("SELECT EMPLOYEE_ID || ':' || COALESCE(COMMISSION, 'empty') "
                            "FROM TBL_JOB_CARD_EMPLOYEE ORDER BY JOB_CARD_EMPLOYEE_ID"),
                 QStringList({"11:36.00", "12:18.00", "11:36.00", "13:empty", "11:99.00"}));

        // A total of 333.33 at 5% is 16.6665, stored rounded to two places as 16.67.
        recomputeCrewCommission(app.data, 1, Decimal::fromString("333.33"));
        QCOMPARE(app.column("SELECT CAST(COMMISSION AS VARCHAR(20)) FROM TBL_JOB_CARD_EMPLOYEE "
                            "WHERE EMPLOYEE_ID = 12"),
                 QStringList{"16.67"});
    }
};

KESTRIN_TEST_MAIN(TestJobCrew)
#include "tst_job_crew.moc"
