// A job's money as every list of jobs shows it: worked out from its lines when read, the
// same in the job list and in the client's Jobs tab, while the stored totals of older
// data survive a Save of the job card.

#include "job_test_support.h"
#include "support/test_main.h"

#include "jobs/job_card_window.h"
#include "jobs/job_register_panel.h"
#include "masters/client_window.h"

#include "grid/data_grid.h"

#include <QAction>
#include <QLineEdit>
#include <QTest>

using namespace kestrin;
using namespace kestrin::test;

namespace {

// Wraps the parsed decimal in a QVariant so the dataset fields below receive a Decimal rather than
// the text, which keeps figures such as "293.30" free of floating-point rounding.
QVariant money(const QString& text)
{
    return QVariant::fromValue(Decimal::fromString(text));
}

// One job line as text; storeJob parses each member with money() as it posts it.
struct Line {
    QString sellingPrice;
    QString quantity;
    QString itemDiscount;
};

// The job and its lines stored through the data module's own datasets, as the job card
// stores them; the stored AMOUNT_DUE holds a stale figure nobody should show.
int storeJob(AppFixture& app, const QString& discount, const QString& excess,
             const QString& insurancePayment, const QList<Line>& lines)
{
    DataAccess& data = app.data;
    // Each of the three datasets is opened only when it is closed, so the job list query and both
    // tables can take the append calls below.
    for (Dataset* dataset : {data.qry_Job_Card, data.dt_Job_Card, data.dt_Job_Card_Inventory})
        if (!dataset->isActive())
            dataset->open();
    // The id is drawn from the same generator the application uses, and the job and every one of
    // its lines are posted under it.
    const int id = int(data.generatorValue(QStringLiteral("GEN_JOB_CARD_ID")));
    Dataset& job = *data.dt_Job_Card;
    job.append();
    job.field("JOB_CARD_ID").setValue(id);
    job.field("CLIENT_ID").setValue(1);
    job.field("INSURER_ID").setValue(1);
    job.field("JOB_TYPE").setValue(QStringLiteral("Geyser"));
    job.field("DOC_TYPE").setValue(QStringLiteral("Invoice"));
    job.field("DISCOUNT").setValue(discount.toInt());
    job.field("EXCESS").setValue(money(excess));
    job.field("INSURANCE_PAYMENT").setValue(money(insurancePayment));
    // None of the expected amounts in the data rows is 999.99, so any assert below fails if a list
    // shows this stored column instead of a figure worked out from the lines.
    job.field("AMOUNT_DUE").setValue(money("999.99"));
    job.post();
    Dataset& jobLines = *data.dt_Job_Card_Inventory;
    for (const Line& line : lines) {
        jobLines.append();
        jobLines.field("JOB_CARD_ID").setValue(id);
        jobLines.field("INVENTORY_ID").setValue(1);
        jobLines.field("LOCATION_ID").setValue(1);
        jobLines.field("IN_OUT").setValue(QStringLiteral("Out"));
        jobLines.field("DESCRIPTION").setValue(QStringLiteral("Sale"));
        jobLines.field("SELLING_PRICE").setValue(money(line.sellingPrice));
        jobLines.field("QUANTITY").setValue(money(line.quantity));
        jobLines.field("ITEM_DISCOUNT").setValue(money(line.itemDiscount));
        jobLines.post();
    }
    // One commit after the job and all of its lines, so a list refreshed afterwards reads the
    // whole job, and a job with no lines reads just as well.
    data.commit();
    return id;
}

// The text a list shows in a column of the row its dataset stands on.
QString shownCell(const DataGrid& grid, const QString& field)
{
    // indexOf gives -1 when the list has no such column, and qFatal then stops the run rather than
    // reading a column that is not there.
    const int column = int(grid.fieldNames().indexOf(field));
    if (column < 0)
        qFatal("%s is not a column of the list", qPrintable(field));
    // The cell is read on the view row of the dataset's current record, so callers must locate the
    // record first; the display text is compared, so formatting counts, e.g. "-125.00" and not
    // "-125".
    return grid.viewIndex(grid.dataset()->recNo()).siblingAtColumn(column).data().toString();
}

} // namespace

class TestJobMoney : public QObject {
    Q_OBJECT
private slots:
    // ITEM_DISCOUNT works as a percentage in these figures: 200.00 × 2.00 = 400, less 10%, is the
    // 360 of the first row; adding 50.00 × 1.00 gives the 410 of the second.
    void clientJobsShowTheJobListsAmounts_data()
    {
        QTest::addColumn<QString>("discount");
        QTest::addColumn<QString>("excess");
        QTest::addColumn<QString>("insurance");
        QTest::addColumn<QList<Line>>("lines");
        QTest::addColumn<QString>("amountDue"); // tax rate 15
        // 360 less 5% = 342, incl. 393.30, less the excess
        QTest::newRow("one line") << "5"
                                  << "100.00"
                                  << "0.00" << QList<Line>{{"200.00", "2.00", "10.00"}} << "293.30";
        // 410 less 10% = 369, incl. 424.35, less insurer and excess
        QTest::newRow("two lines, insurer pays")
            << "10"
            << "50.00"
            << "300.00" << QList<Line>{{"200.00", "2.00", "10.00"}, {"50.00", "1.00", "0.00"}}
            << "74.35";
        // With no lines the total is 0, so the amount due is 0 less the 100.00 excess less the
        // 25.00 insurance payment, which is -125.00; a negative figure is expected as it is, not
        // held at zero.
        QTest::newRow("no lines") << "0"
                                  << "100.00"
                                  << "25.00" << QList<Line>{} << "-125.00";
    }
    void clientJobsShowTheJobListsAmounts()
    {
        QFETCH(QString, discount);
        QFETCH(QString, excess);
        QFETCH(QString, insurance);
        QFETCH(QList<Line>, lines);
        QFETCH(QString, amountDue);
        AppFixture app;
        test::sql(app).execute(
            "INSERT INTO TBL_CLIENT (CLIENT_ID, NAME, SURNAME) VALUES (1, 'Ann', 'Adams')");
        test::sql(app).execute(
            "INSERT INTO TBL_INVENTORY (INVENTORY_ID, STOCK_CODE, INVENTORY_TYPE) "
            "VALUES (1, 'GEY', 'Material')");
        test::sql(app).execute(
            "INSERT INTO TBL_LOCATION (LOCATION_ID, LOCATION) VALUES (1, 'Store')");
        int id = 0;
        // A throw from storeJob becomes a test failure that carries the exception's text, instead
        // of ending the whole run.
        try {
            id = storeJob(app, discount, excess, insurance, lines);
        } catch (const std::exception& error) {
            QFAIL(error.what());
        }
        const Decimal expected = Decimal::fromString(amountDue);

        Tfrm_Job_Card jobCard(app.context);
        jobCard.show();
        // The register is refreshed after the window is shown so its query reads the job that
        // storeJob committed.
        jobCard.registerPanel()->refresh();
        QVERIFY(app.data.qry_Job_Card->locate("JOB_CARD_ID", id));
        // The query's value is checked first and then the grid's text, so a failure tells whether
        // the figure or only its display differs.
        QCOMPARE(app.data.qry_Job_Card->field("Amount_Due").asDecimal(), expected);
        QCOMPARE(shownCell(*jobCard.registerPanel()->grid(), "Amount_Due"), amountDue);

        Tfrm_Client client(app.context);
        client.show();
        // The client list is refreshed and client 1 is made current before its jobs are searched;
        // the jobs are read from qry_Job_Client while that client is the current record.
        app.data.qry_Client->refresh();
        QVERIFY(app.data.qry_Client->locate("CLIENT_ID", 1));
        Dataset& clientJobs = *app.data.qry_Job_Client;
        QVERIFY(clientJobs.locate("JOB_CARD_ID", id));
        QCOMPARE(clientJobs.field("AMOUNT_DUE").asDecimal(), expected);
        // Both lists must agree exactly, not just each match the expected figure's text.
        QCOMPARE(clientJobs.field("AMOUNT_DUE").asDecimal(),
                 app.data.qry_Job_Card->field("Amount_Due").asDecimal());
        QCOMPARE(shownCell(*client.jobList(), "AMOUNT_DUE"), amountDue);
    }

    // Older data kept its totals in the job's own columns; editing such a job in the job
    // card writes them back as they were.
    void saveKeepsTheStoredTotals()
    {
        AppFixture app;
        test::sql(app).execute(
            "INSERT INTO TBL_CLIENT (CLIENT_ID, NAME, SURNAME) VALUES (1, 'Ann', 'Adams')");
        // The job type goes in through the database's own procedure before the job row that names
        // it.
        test::sql(app).execute("EXECUTE PROCEDURE ADD_JOB_TYPE('Geyser')");
        // The job row carries made-up totals in every stored money and commission column, so the
        // test can see whether a Save overwrites any of them.
        test::sql(app).execute(
            "INSERT INTO TBL_JOB_CARD (JOB_CARD_ID, CLIENT_ID, INSURER_ID, JOB_TYPE, "
            "DOC_TYPE, INVOICE_NO, PAID, CANCELLED, COMPLETED, DISCOUNT, EXCESS, "
            "INSURANCE_PAYMENT, PAYMENT_AMOUNT, MATERIALS, LABOUR, CALLOUT, INVOICE_PRICE, "
            "VAT, INVOICE_PRICE_INCL, AMOUNT_DUE, TIME_TAKEN, EMPLOYEE_COMMISSION, "
            "ASSISTANT_COMMISSION, ASSISTANT_ID) VALUES (1, 1, 1, 'Geyser', 'Job Card', "
            "'1', 'No', 'No', 'No', 0, 0, 0, 0, 10.10, 20.20, 30.30, 40.40, 6.06, 46.46, "
            "123.45, 3, 7.70, 8.80, 1)");
        // The generator is set to the inserted job's id, so any id drawn from GEN_JOB_CARD_ID
        // during the Save comes after 1.
        app.data.db_Kestrin.setGenerator(app.data.tr_Default, "GEN_JOB_CARD_ID", 1);
        app.data.commit();
        // All the stored columns are joined into one string, so a single compare catches a change
        // in any one of them.
        const QString stored = "SELECT MATERIALS || '/' || LABOUR || '/' || CALLOUT || '/' || "
                               "INVOICE_PRICE || '/' || VAT || '/' || INVOICE_PRICE_INCL || '/' || "
                               "AMOUNT_DUE || '/' || TIME_TAKEN || '/' || EMPLOYEE_COMMISSION || "
                               "'/' || ASSISTANT_COMMISSION || '/' || ASSISTANT_ID FROM "
                               "TBL_JOB_CARD WHERE JOB_CARD_ID = 1";
        const QString before = one(app, stored);
        // This proves the insert is read back as written, before the window touches the row.
        QCOMPARE(before, "10.10/20.20/30.30/40.40/6.06/46.46/123.45/3/7.70/8.80/1");

        Tfrm_Job_Card window(app.context);
        window.show();
        window.registerPanel()->refresh();
        QVERIFY(app.data.qry_Job_Card->locate("JOB_CARD_ID", 1));
        window.act_Edit->trigger();
        auto* claim = window.findChild<QLineEdit*>("CLAIM_NO");
        QVERIFY(claim);
        // Selecting all first makes the typed text replace whatever the claim number held.
        claim->selectAll();
        QTest::keyClicks(claim, "CL-9");
        window.act_Save->trigger();
        // Any message shown during the Save fails the test, with the last message's text as the
        // reason.
        QVERIFY2(app.messages.shown.isEmpty(), qPrintable(app.messages.last()));
        // The claim number proves the Save reached the database; only then is the unchanged totals
        // string meaningful.
        QCOMPARE(one(app, "SELECT CLAIM_NO FROM TBL_JOB_CARD WHERE JOB_CARD_ID = 1"), "CL-9");
        QCOMPARE(one(app, stored), before);
    }
};

KESTRIN_TEST_MAIN(TestJobMoney)
#include "tst_job_money.moc"
