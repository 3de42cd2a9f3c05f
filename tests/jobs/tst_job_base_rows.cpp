// The rows every new job needs: the "Private" insurer, an employee, a storeroom, an item.

#include "jobs/job_base_rows.h"
#include "support/app_fixture.h"
#include "support/test_main.h"

#include <QTest>

using namespace kestrin;
using test::AppFixture;

namespace {

// One text per row of the four base tables, in table order. NAME and EMPLOYEE_ID go through
// COALESCE so a NULL shows as '-' instead of nulling the whole concatenation.
QStringList baseRows(AppFixture& app)
{
    return app.column("SELECT 'Insurer ' || INSURER_ID || ' ' || NAME || ' ' || SURNAME || ' ' "
                      "|| COMPANY FROM TBL_INSURER") +
           app.column("SELECT 'Employee ' || COALESCE(NAME, '-') || ' ' || SURNAME "
                      "FROM TBL_EMPLOYEE") +
           app.column("SELECT 'Location ' || LOCATION || ' ' || DEFAULT_LOCATION || ' ' || "
                      "COALESCE(CAST(EMPLOYEE_ID AS VARCHAR(10)), '-') FROM TBL_LOCATION") +
           app.column("SELECT 'Item ' || STOCK_CODE || ' ' || DESCRIPTION || ' ' || COST_PRICE "
                      "|| ' ' || SELLING_PRICE || ' ' || INVENTORY_TYPE FROM TBL_INVENTORY");
}

// The shared lists the windows pick from, as their first row's text.
QStringList listed(AppFixture& app)
{
    // For each shared dataset: its name, then the value of one field from every row it holds.
    QStringList rows;
    for (auto [dataset, field] : {std::pair{app.data.qry_Insurer, "COMPANY"},
                                  {app.data.qry_Employee, "SURNAME"},
                                  {app.data.dt_Location, "LOCATION"},
                                  {app.data.qry_Inventory, "STOCK_CODE"}}) {
        QString text = dataset->name() + QStringLiteral(":");
        for (int row = 0; row < dataset->recordCount(); ++row)
            text += u' ' + variantToText(dataset->rowValue(row, dataset->field(field).index()));
        rows << text;
    }
    return rows;
}

} // namespace

class TestJobBaseRows : public QObject {
    Q_OBJECT
private slots:
    // All four tables are emptied and committed, so every base row has to come from
    // ensureJobBaseRows.
    void emptiedTablesGetTheirRowsOnce()
    {
        AppFixture app;
        for (const char* table : {"TBL_INSURER", "TBL_EMPLOYEE", "TBL_LOCATION", "TBL_INVENTORY"})
            test::sql(app).execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        app.data.commit();

        // The returned value is the new insurer's id. It is not known in advance, so it is built
        // into the expected text.
        const QVariant insurer = ensureJobBaseRows(app.data);
        const QString id = variantToText(insurer);
        const QStringList expected{"Insurer " + id + " Private Private Private",
                                   "Employee Joe Bloggs", "Location Primary Storeroom Yes -",
                                   "Item SAM01 Sample material item 100.00 200.00 Material"};
        QCOMPARE(baseRows(app), expected);
        // The open datasets already list the new rows without the test refreshing them.
        QCOMPARE(listed(app),
                 (QStringList{"qry_Insurer: Private", "qry_Employee: Bloggs",
                              "dt_Location: Primary Storeroom", "qry_Inventory: SAM01"}));

        // A second call returns the same insurer and adds no rows.
        QCOMPARE(ensureJobBaseRows(app.data), insurer);
        QCOMPARE(baseRows(app), expected);

        // left for the job's Save to commit: a Cancel takes them back
        app.data.tr_Default.rollbackRetaining();
        QCOMPARE(baseRows(app), QStringList{});
    }

    // Stock recorded against the storeroom's number counts once the storeroom exists, in
    // the lists already open.
    void newStoreroomCountsInTheStockLists()
    {
        // A stock item with 4 In at a storeroom number that no row has yet, taken as the
        // generator's current value plus one; GEN_ID with a step of 0 reads the value without
        // moving it.
        AppFixture app;
        test::sql(app).execute(
            "INSERT INTO TBL_INVENTORY (INVENTORY_ID, STOCK_CODE) VALUES (1, 'E15')");
        const QString storeroom =
            app.column("SELECT GEN_ID(TBL_LOCATION_LOCATION_ID_GEN, 0) + 1 FROM RDB$DATABASE")
                .first();
        test::sql(app).execute(
            "INSERT INTO TBL_INV_TRANS (INV_TRANS_ID, INVENTORY_ID, IN_OUT, DESCRIPTION, "
            "QUANTITY, LOCATION_ID, DELIVERED) VALUES (1, 1, 'In', 'Found', 4, " +
            storeroom + ", 'Yes')");
        Dataset* items = app.data.qry_Inventory;
        Dataset* adjustments = app.data.qry_Inv_Adj;
        // Reopened so both lists hold the new stock rows before the storeroom exists.
        for (Dataset* list : {items, adjustments}) {
            list->close();
            list->open();
        }
        QVERIFY(items->locate("INVENTORY_ID", 1));
        // 0.00: stock booked against a storeroom number that has no row is not counted.
        QCOMPARE(items->field("QOH").displayText(), "0.00");

        ensureJobBaseRows(app.data);
        QVERIFY(items->locate("INVENTORY_ID", 1));
        // After the storeroom is created, the list that is already open counts the 4 without being
        // reopened, and the adjustment list shows the transaction.
        QCOMPARE(items->field("QOH").displayText(), "4.00");
        QCOMPARE(adjustments->recordCount(), 1);
    }

    // An existing Private insurer is returned, and the Employee and Location tables that already
    // hold rows get nothing added. The Inventory table starts empty, so it still gets SAM01.
    void existingRowsAreKept()
    {
        AppFixture app; // the creation script's "Private" insurer and "Unallocated" employee
        test::sql(app).execute(
            "INSERT INTO TBL_INSURER (INSURER_ID, COMPANY) VALUES (40, 'Acme Insure')");
        test::sql(app).execute("INSERT INTO TBL_LOCATION (LOCATION_ID, LOCATION, DEFAULT_LOCATION) "
                               "VALUES (7, 'Van', 'No')");
        // value(0) gives an empty string if no Private row exists, which would then fail the
        // comparison below.
        const QString seeded = app.column("SELECT INSURER_ID FROM TBL_INSURER "
                                          "WHERE COMPANY = 'Private'")
                                   .value(0);
        QCOMPARE(variantToText(ensureJobBaseRows(app.data)), seeded);
        QCOMPARE(app.column("SELECT COUNT(*) FROM TBL_INSURER"), QStringList{"2"});
        QCOMPARE(app.column("SELECT COALESCE(NAME, '-') || ' ' || SURNAME FROM TBL_EMPLOYEE"),
                 QStringList{"- Unallocated"});
        QCOMPARE(app.column("SELECT LOCATION FROM TBL_LOCATION"), QStringList{"Van"});
        QCOMPARE(app.column("SELECT STOCK_CODE FROM TBL_INVENTORY"), QStringList{"SAM01"});
    }
};

KESTRIN_TEST_GUILESS_MAIN(TestJobBaseRows)
#include "tst_job_base_rows.moc"
