// The job's item lines: defaults, checks, chosen items, stock and the crew's commission.

#include "job_test_support.h"
#include "support/test_main.h"

#include "jobs/job_card_window.h"
#include "jobs/job_lines.h"
#include "jobs/job_record.h"

#include "dataset/dataset_error.h"

#include <QTest>

using namespace kestrin;
using namespace kestrin::test;

namespace {

// Client 1 and job 5 on the "Private" insurer, item 1 (cost 50, selling 80) and item 2
// (cost 100, selling 200). Movements typed in here take keys from 1001, clear of the
// ones the insert procedure draws.
void addJob(AppFixture& app, const QString& docType)
{
    // Uses job number 5 with the given document type.
    test::addJob(app, 5, docType, "5");
    test::sql(app).execute(
        "INSERT INTO TBL_INVENTORY (INVENTORY_ID, STOCK_CODE, DESCRIPTION, COST_PRICE, "
        "SELLING_PRICE, INVENTORY_TYPE) VALUES (1, 'ELB15', 'Elbow 15mm', 50, 80, 'Material')");
    test::sql(app).execute(
        "INSERT INTO TBL_INVENTORY (INVENTORY_ID, STOCK_CODE, DESCRIPTION, COST_PRICE, "
        "SELLING_PRICE, INVENTORY_TYPE) VALUES (2, 'GEY150', 'Geyser 150l', 100, 200, "
        "'Material')");
}

// An employee of 0 stores NULL, meaning the location is no one's van. Any other value makes the
// location that employee's. isDefault is stored as given, "Yes" or "No".
void addLocation(AppFixture& app, int id, const QString& name, const QString& isDefault,
                 int employee = 0)
{
    test::sql(app).execute(
        QStringLiteral("INSERT INTO TBL_LOCATION (LOCATION_ID, LOCATION, DEFAULT_LOCATION, "
                       "EMPLOYEE_ID) VALUES (%1, '%2', '%3', %4)")
            .arg(id)
            .arg(name, isDefault, employee ? QString::number(employee) : QStringLiteral("NULL")));
}

// Employees 11 (rate 10), 12 (rate 5) and 13 (no rate); the crew in the order given.
void addCrew(AppFixture& app, const QList<int>& crew)
{
    test::sql(app).execute(
        "INSERT INTO TBL_EMPLOYEE (EMPLOYEE_ID, SURNAME, COMMISSION) VALUES (11, 'Ten', 10)");
    test::sql(app).execute(
        "INSERT INTO TBL_EMPLOYEE (EMPLOYEE_ID, SURNAME, COMMISSION) VALUES (12, 'Five', 5)");
    test::sql(app).execute("INSERT INTO TBL_EMPLOYEE (EMPLOYEE_ID, SURNAME) VALUES (13, 'Helper')");
    // Crew keys run from 1 in the order given, so the crew's order is the key order. The location
    // default for new lines depends on that order.
    int key = 1;
    for (int employee : crew)
        test::sql(app).execute(
            QStringLiteral("INSERT INTO TBL_JOB_CARD_EMPLOYEE (JOB_CARD_EMPLOYEE_ID, "
                           "EMPLOYEE_ID, JOB_CARD_ID) VALUES (%1, %2, 5)")
                .arg(key++)
                .arg(employee));
}

// Selects job 5 in the list, which loads the job record, its lines and its crew.
Dataset& openJob(AppFixture& app)
{
    // Committing first makes the job and the rows typed in here visible to the job list before job
    // 5 is selected.
    app.data.commit();
    Dataset& job = test::openJob(app, 5);
    // The crew dataset is opened if the job's selection left it closed, so the tests can always
    // read it.
    if (!app.data.dt_Job_Card_Employee->isActive())
        app.data.dt_Job_Card_Employee->open();
    return job;
}

// Appends a line and sets its item, which fills the line from that item as
// choosingAnItemFillsTheLine shows.
Dataset& startLine(AppFixture& app, int inventoryId)
{
    Dataset& lines = *app.data.dt_Job_Card_Inventory;
    lines.append();
    lines.field("INVENTORY_ID").setValue(inventoryId);
    return lines;
}

// Item 1's stock at one location by the data module's rule: delivered movements only,
// In adds and Out subtracts.
QString stockAt(AppFixture& app, int location)
{
    return one(app, QStringLiteral("SELECT COALESCE(SUM(CASE IN_OUT WHEN 'In' THEN QUANTITY "
                                   "WHEN 'Out' THEN -QUANTITY ELSE 0 END), 0) FROM TBL_INV_TRANS "
                                   "WHERE INVENTORY_ID = 1 AND DELIVERED = 'Yes' AND "
                                   "LOCATION_ID = %1")
                        .arg(location));
}

} // namespace

class TestJobLines : public QObject {
    Q_OBJECT
private slots:
    void newLineDefaults_data()
    {
        QTest::addColumn<QString>("storeIsDefault");
        QTest::addColumn<QList<int>>("crew");
        QTest::addColumn<QVariant>("location");
        // Store 1 is the default location. Van 2 belongs to employee 11 and van 3 to employee 12.
        // With vans for both crew members the second one's wins, a crew member without a van falls
        // back to the default, and with no default and no van the location stays NULL.
        QTest::newRow("no crew: the default storeroom") << "Yes" << QList<int>{} << QVariant(1);
        QTest::newRow("crew without a van") << "Yes" << QList<int>{13} << QVariant(1);
        QTest::newRow("no default: none") << "No" << QList<int>{13} << QVariant();
        QTest::newRow("two with vans: the second's") << "Yes" << QList<int>{11, 12} << QVariant(3);
        QTest::newRow("only the first has a van") << "No" << QList<int>{11, 13} << QVariant(2);
    }
    void newLineDefaults()
    {
        QFETCH(QString, storeIsDefault);
        QFETCH(QList<int>, crew);
        QFETCH(QVariant, location);
        AppFixture app;
        JobLineRules rules(app.context);
        addJob(app, "Job Card");
        addLocation(app, 1, "Store", storeIsDefault);
        addLocation(app, 2, "Van Ten", "No", 11);
        addLocation(app, 3, "Van Five", "No", 12);
        addCrew(app, crew);
        openJob(app);
        Dataset& lines = *app.data.dt_Job_Card_Inventory;
        // The line is appended with no item set, so every value checked comes from the new line's
        // defaults.
        lines.append();
        QCOMPARE(lines.state(), DatasetState::Insert);
        QCOMPARE(lines.field("LOCATION_ID").isNull(), location.isNull());
        if (!location.isNull())
            QCOMPARE(lines.field("LOCATION_ID").asInt(), location.toInt());
        QCOMPARE(lines.field("JOB_CARD_ID").asInt(), 5);
        QCOMPARE(lines.field("IN_OUT").asString(), "Out");
        QCOMPARE(lines.field("DESCRIPTION").asString(), "Sale");
        QCOMPARE(lines.field("USER_NAME").asString(), "Admin");
    }

    void lineChecks_data()
    {
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<bool>("storeIsDefault");
        QTest::addColumn<QString>("message"); // empty: stored
        // A quantity of zero, below zero or empty gives the quantity message. A line with no
        // location gives the location message. Half a unit is accepted.
        QTest::newRow("quantity 0") << "0" << true << lineQuantityMissing;
        QTest::newRow("quantity -1") << "-1" << true << lineQuantityMissing;
        QTest::newRow("no quantity") << "" << true << lineQuantityMissing;
        QTest::newRow("no stock location") << "1" << false << lineLocationMissing;
        QTest::newRow("half a unit") << "0.5" << true << QString();
    }
    void lineChecks()
    {
        QFETCH(QString, quantity);
        QFETCH(bool, storeIsDefault);
        QFETCH(QString, message);
        AppFixture app;
        JobLineRules rules(app.context);
        addJob(app, "Job Card");
        addLocation(app, 1, "Store", storeIsDefault ? "Yes" : "No");
        openJob(app);
        Dataset& lines = startLine(app, 1);
        lines.field("QUANTITY").setAsString(quantity);
        // The discount is cleared to show that an empty discount is stored as 0.00.
        lines.field("ITEM_DISCOUNT").clear();
        if (!message.isEmpty()) {
            // A refused line throws SilentAbort with only the one message shown. The line stays in
            // insert and nothing reaches the table.
            QVERIFY_THROWS_EXCEPTION(SilentAbort, lines.post());
            QCOMPARE(app.messages.texts(), QStringList{message});
            QCOMPARE(lines.state(), DatasetState::Insert);
            QCOMPARE(one(app, "SELECT COUNT(*) FROM TBL_INV_TRANS"), "0");
            return;
        }
        lines.post();
        QCOMPARE(app.messages.texts(), QStringList{});
        QCOMPARE(lines.state(), DatasetState::Browse);
        // A job card line is stored with quantity 0.50, discount 0.00, DELIVERED NULL and a date
        // and time set.
        QCOMPARE(one(app, "SELECT QUANTITY || ' ' || ITEM_DISCOUNT || ' ' || "
                          "COALESCE(DELIVERED, '-') || ' ' || TRIM(IIF(DATE_TIME IS NULL, "
                          "'undated', 'dated')) FROM TBL_INV_TRANS"),
                 "0.50 0.00 - dated");
    }

    void choosingAnItemFillsTheLine()
    {
        AppFixture app;
        JobLineRules rules(app.context);
        addJob(app, "Job Card");
        addLocation(app, 1, "Store", "Yes");
        openJob(app);
        Dataset& lines = startLine(app, 1);
        auto line = [&lines] {
            QStringList values;
            for (const char* name :
                 {"COST_PRICE", "SELLING_PRICE", "QUANTITY", "ITEM_DISCOUNT", "STOCK_CODE"})
                values << variantToText(lines.field(name).value());
            return values.join(u' ');
        };
        // Item 1 fills cost 50, selling 80, quantity 1, discount 0 and its stock code.
        QCOMPARE(line(), "50.00 80.00 1 0 ELB15");
        lines.field("QUANTITY").setValue(5);
        lines.field("ITEM_DISCOUNT").setValue(10);
        lines.field("INVENTORY_ID").setValue(2);
        // Choosing item 2 sets the quantity and discount typed before back to 1 and 0.
        QCOMPARE(line(), "100.00 200.00 1 0 GEY150");
        lines.field("QUANTITY").setValue(5);
        lines.field("INVENTORY_ID").setValue(99); // no such item: the line keeps its values
        // The quantity 5 typed after the last valid item is kept.
        QCOMPARE(line(), "100.00 200.00 5 0 GEY150");
    }

    void stockLeavesWithTheInvoice_data()
    {
        QTest::addColumn<QString>("docType");
        QTest::addColumn<QString>("afterStore"); // stock at the van once the line is stored
        // Van 1 starts with 10 units. On an invoice the line's 3 leave at once, leaving 7. On a
        // job card they leave only when the job is invoiced, so 10 remain until then.
        QTest::newRow("invoice: at once") << "Invoice"
                                          << "7";
        QTest::newRow("job card: when invoiced") << "Job Card"
                                                 << "10";
    }
    void stockLeavesWithTheInvoice()
    {
        QFETCH(QString, docType);
        QFETCH(QString, afterStore);
        AppFixture app;
        JobLineRules rules(app.context);
        addJob(app, docType);
        addLocation(app, 1, "Van", "Yes");
        addLocation(app, 2, "Store", "No");
        // Delivered stock of item 1 is 10 at the van and 4 at the store.
        test::sql(app).execute(
            "INSERT INTO TBL_INV_TRANS (INV_TRANS_ID, INVENTORY_ID, IN_OUT, QUANTITY, "
            "LOCATION_ID, DELIVERED) VALUES (1001, 1, 'In', 10, 1, 'Yes')");
        test::sql(app).execute(
            "INSERT INTO TBL_INV_TRANS (INV_TRANS_ID, INVENTORY_ID, IN_OUT, QUANTITY, "
            "LOCATION_ID, DELIVERED) VALUES (1002, 1, 'In', 4, 2, 'Yes')");
        openJob(app);
        // The inventory query is closed and opened again so its stock includes the two movements
        // typed in: 10 + 4 = 14.
        app.data.qry_Inventory->close();
        app.data.qry_Inventory->open();
        QCOMPARE(listedStock(app, 1), "14.00");

        Dataset& lines = startLine(app, 1);
        lines.field("QUANTITY").setValue(3);
        lines.post();
        QCOMPARE(stockAt(app, 1), afterStore + ".00");
        QCOMPARE(stockAt(app, 2), "4.00");
        // The listed stock is the van's figure plus the store's 4, so 11.00 for an invoice and
        // 14.00 for a job card.
        QCOMPARE(listedStock(app, 1), QString::number(afterStore.toInt() + 4) + ".00");

        // Yes answers the conversion question. After converting, both document types stand at 7 at
        // the van.
        app.messages.answer({MessageAnswer::Yes});
        askAndConvertJob(app.context, JobConversion::ToInvoice);
        QCOMPARE(stockAt(app, 1), "7.00");

        // Deleting the job returns the 3 units to the van and removes the job's movements.
        QVERIFY(deleteJob(app.data));
        QCOMPARE(stockAt(app, 1), "10.00");
        QCOMPARE(one(app, "SELECT COUNT(*) FROM TBL_INV_TRANS WHERE JOB_CARD_ID = 5"), "0");
    }

    void storingALineSetsTheCrewsCommission()
    {
        AppFixture app;
        JobLineRules rules(app.context);
        addJob(app, "Job Card");
        addLocation(app, 1, "Store", "Yes");
        addCrew(app, {11, 12});
        // This is 2 units of item 1 at 80 each, 160, on job 5.
        test::sql(app).execute(
            "INSERT INTO TBL_INV_TRANS (INV_TRANS_ID, INVENTORY_ID, JOB_CARD_ID, IN_OUT, "
            "QUANTITY, LOCATION_ID, SELLING_PRICE, ITEM_DISCOUNT) "
            "VALUES (1001, 1, 5, 'Out', 2, 1, 80, 0)");
        openJob(app);
        Dataset& crew = *app.data.dt_Job_Card_Employee;
        auto commissions = [&crew] {
            QStringList amounts;
            for (int row = 0; row < crew.recordCount(); ++row)
                amounts << variantToText(crew.rowValue(row, crew.field("COMMISSION").index()));
            return amounts;
        };
        // Neither crew member has a commission before a line is stored.
        QCOMPARE(commissions(), (QStringList{"", ""}));

        Dataset& lines = startLine(app, 2);
        lines.post(); // 160 + 200
        const QStringList stored{"36.00", "18.00"};
        // The total 360 at rates 10 and 5 gives 36.00 and 18.00, both in the dataset and in the
        // table in employee order.
        QCOMPARE(commissions(), stored);
        QCOMPARE(app.column("SELECT COMMISSION FROM TBL_JOB_CARD_EMPLOYEE ORDER BY EMPLOYEE_ID"),
                 stored);

        // The stored line is current, read back with the key the insert procedure drew, so
        // it can be deleted again; a deletion leaves the commission alone.
        QCOMPARE(lines.field("STOCK_CODE").asString(), "GEY150");
        QVERIFY(!lines.field("INV_TRANS_ID").isNull());
        lines.deleteRecord();
        // Only the line typed in with key 1001 remains after the delete.
        QCOMPARE(app.column("SELECT INV_TRANS_ID FROM TBL_INV_TRANS"), QStringList{"1001"});
        QCOMPARE(commissions(), stored);
        QCOMPARE(app.column("SELECT COMMISSION FROM TBL_JOB_CARD_EMPLOYEE ORDER BY EMPLOYEE_ID"),
                 stored);
    }

    void storingALineEndsTheJobsEdit_data()
    {
        QTest::addColumn<QString>("claimNo"); // typed into the job record; empty: untouched
        QTest::addColumn<QString>("stored");
        QTest::newRow("changed record is stored") << "C-77"
                                                  << "C-77";
        QTest::newRow("untouched record") << ""
                                          << "C-1";
    }
    void storingALineEndsTheJobsEdit()
    {
        QFETCH(QString, claimNo);
        QFETCH(QString, stored);
        AppFixture app;
        JobLineRules rules(app.context);
        addJob(app, "Job Card");
        addLocation(app, 1, "Store", "Yes");
        test::sql(app).execute("UPDATE TBL_JOB_CARD SET CLAIM_NO = 'C-1'");
        app.data.commit();
        Dataset& job = openJob(app);
        // The job record is put into edit and the job's edit is begun before a line is stored.
        job.edit();
        beginJobEdit(app.data);
        if (!claimNo.isEmpty())
            job.field("CLAIM_NO").setValue(claimNo);
        Dataset& lines = startLine(app, 2);
        lines.post();
        // Storing the line also posts the job record. It leaves the edit with the typed claim, or
        // with C-1 when nothing was typed, and that value is stored.
        QCOMPARE(job.state(), DatasetState::Browse);
        QCOMPARE(job.field("CLAIM_NO").asString(), stored);
        QCOMPARE(one(app, "SELECT CLAIM_NO FROM TBL_JOB_CARD"), stored);
        // the job's lines were read again with it; the stored one stays current
        QCOMPARE(lines.field("STOCK_CODE").asString(), "GEY150");
        // stored without a commit: the job's Cancel takes the record and the line back
        cancelJobRecord(app.data);
        // After cancelJobRecord, the claim is C-1 again and no line is left.
        QCOMPARE(one(app, "SELECT CLAIM_NO FROM TBL_JOB_CARD"), "C-1");
        QCOMPARE(one(app, "SELECT COUNT(*) FROM TBL_INV_TRANS"), "0");
    }

    void newJobStaysNew()
    {
        AppFixture app;
        JobLineRules rules(app.context);
        addJob(app, "Job Card");
        addLocation(app, 1, "Store", "Yes");
        Dataset& job = openJob(app);
        // beginNewJob returns the new job's number, and the line is stored under that number.
        const qint64 number = beginNewJob(app.context);
        Dataset& lines = startLine(app, 1);
        lines.post();
        // Storing a line while the job is new leaves the job in insert, and the job's line list
        // holds just that one line.
        QCOMPARE(job.state(), DatasetState::Insert);
        QCOMPARE(one(app, "SELECT JOB_CARD_ID FROM TBL_INV_TRANS"), QString::number(number));
        QCOMPARE(lines.recordCount(), 1);
    }
};

KESTRIN_TEST_GUILESS_MAIN(TestJobLines)
#include "tst_job_lines.moc"
