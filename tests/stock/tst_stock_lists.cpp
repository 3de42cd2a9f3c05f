// The lists that show stock stay current when what they join changes, whoever changed
// it: the data module reads them again after a location or a supplier is stored or
// removed, with no window involved.

#include "inventory_test_support.h"
#include "support/test_main.h"

using namespace kestrin;
using namespace kestrin::test;

namespace {

// QOH of the item as shown, or "missing" when the list has no row for it, so a vanished row fails
// the comparison with a readable value instead of reading another row.
QString onHand(AppFixture& app, int itemId)
{
    Dataset* items = app.data.qry_Inventory;
    if (!items->locate("INVENTORY_ID", itemId))
        return QStringLiteral("missing");
    return items->field("QOH").displayText();
}

// GEN_ID with step 0 reads the generator without advancing it; plus one is the id the next stored
// location is expected to get, e.g. generator at 3 gives 4.
int nextLocationId(AppFixture& app)
{
    return app.column("SELECT GEN_ID(TBL_LOCATION_LOCATION_ID_GEN, 0) + 1 FROM RDB$DATABASE")
        .first()
        .toInt();
}

} // namespace

class TestStockLists : public QObject {
    Q_OBJECT
private slots:
    void locationChangeRereadsStockLists_data()
    {
        QTest::addColumn<bool>("removed");
        QTest::addColumn<QString>("onHand");
        QTest::addColumn<int>("adjustments");
        QTest::addColumn<QString>("movementLocation");
        // the movement was recorded against the location the store creates
        QTest::newRow("location stored") << false << "4.00" << 1 << "Van 2";
        QTest::newRow("location removed") << true << "0.00" << 0 << "";
    }
    void locationChangeRereadsStockLists()
    {
        QFETCH(bool, removed);
        QFETCH(QString, onHand);
        QFETCH(int, adjustments);
        QFETCH(QString, movementLocation);
        AppFixture app;
        const int item = addItem(app, "E15");
        // When storing, the movement points at an id no location has yet; the append below is
        // expected to create it.
        const int van = removed ? addLocation(app, "Van 1") : nextLocationId(app);
        addMovement(app, item, van, {"In", "4", "Yes"});
        Dataset* locations = app.data.dt_Location;
        // Reopened so each list reflects the movement before the change; after the change nothing
        // is reopened by the test.
        for (Dataset* list :
             {app.data.qry_Inventory, app.data.qry_Inv_Trans, app.data.qry_Inv_Adj, locations})
            reopen(list);
        // ::onHand is needed because the fetched QString onHand hides the function's name here.
        QCOMPARE(::onHand(app, item), removed ? "4.00" : "0.00");

        // An exception from the store or delete becomes a test failure carrying its text instead
        // of aborting the function.
        try {
            if (removed) {
                QVERIFY(locations->locate("LOCATION_ID", van));
                locations->deleteRecord();
            } else {
                locations->append();
                locations->field("LOCATION").setValue("Van 2");
                locations->field("DEFAULT_LOCATION").setValue("No");
                locations->post();
            }
        } catch (const std::exception& error) {
            QFAIL(error.what());
        }

        // These lists were reread by the data module after the change, with no reopen by the test.
        QCOMPARE(::onHand(app, item), onHand);
        QCOMPARE(app.data.qry_Inv_Adj->recordCount(), adjustments);
        QVERIFY(app.data.qry_Inv_Trans->locate("INVENTORY_ID", item));
        QCOMPARE(app.data.qry_Inv_Trans->field("LOCATION").asString(), movementLocation);
    }

    // Reading the item list again would throw away what is being typed into its item.
    void itemBeingEditedIsLeftAlone()
    {
        AppFixture app;
        const int item = addItem(app, "E15");
        reopen(app.data.qry_Inventory);
        Dataset* edited = app.data.dt_Inventory;
        reopen(edited);
        // The reopened dataset's current row is the item just added.
        QCOMPARE(edited->value("INVENTORY_ID").toInt(), item);
        edited->edit();
        edited->field("DESCRIPTION").setValue("Typed so far");
        try {
            Dataset* locations = app.data.dt_Location;
            // A location store would normally reread the lists; dt_Inventory is in Edit, and its
            // state and typed description must come through unchanged.
            locations->append();
            locations->field("LOCATION").setValue("Van 2");
            locations->post();
        } catch (const std::exception& error) {
            QFAIL(error.what());
        }
        QCOMPARE(edited->state(), DatasetState::Edit);
        QCOMPARE(edited->value("DESCRIPTION").toString(), "Typed so far");
    }

    // The item's movements name the supplier of their purchase; the item list keeps its row.
    void supplierChangeRereadsTheCurrentItem_data()
    {
        QTest::addColumn<bool>("removed");
        QTest::addColumn<QString>("supplier");
        QTest::newRow("supplier stored") << false << "Acme Pipes Ltd";
        QTest::newRow("supplier removed") << true << "";
    }
    void supplierChangeRereadsTheCurrentItem()
    {
        QFETCH(bool, removed);
        QFETCH(QString, supplier);
        AppFixture app;
        // A10 is added first so E15 is not the first row; the check after the change shows the
        // list kept E15 as its current row.
        addItem(app, "A10");
        const int item = addItem(app, "E15");
        const int store = addLocation(app, "Main Store");
        // Purchase 12 from supplier 5 carries the movement, so qry_Inv_Trans names its supplier
        // through the purchase.
        test::sql(app).execute(
            "INSERT INTO TBL_SUPPLIER (SUPPLIER_ID, COMPANY) VALUES (5, 'Acme Pipes')");
        test::sql(app).execute(
            "INSERT INTO TBL_PURCHASES (PURCHASE_ID, SUPPLIER_ID) VALUES (12, 5)");
        addMovement(app, item, store, {"In", "4", "Yes", "10.00", QVariant(), 12});
        for (Dataset* list : {app.data.qry_Inventory, app.data.qry_Inv_Trans, app.data.qry_Supplier,
                              app.data.dt_Supplier})
            reopen(list);
        QVERIFY(app.data.qry_Inventory->locate("INVENTORY_ID", item));
        reopen(app.data.dt_Inventory);
        // changed meanwhile on another workstation
        test::sql(app).execute(
            "UPDATE TBL_INVENTORY SET DESCRIPTION = 'Elbow 15mm' WHERE STOCK_CODE = 'E15'");

        Dataset* suppliers = app.data.dt_Supplier;
        try {
            if (removed) {
                // Deletes dt_Supplier's current row; its SUPPLIER then shows empty in the movement
                // list.
                suppliers->deleteRecord();
            } else {
                suppliers->edit();
                suppliers->field("COMPANY").setValue("Acme Pipes Ltd");
                suppliers->post();
            }
        } catch (const std::exception& error) {
            QFAIL(error.what());
        }

        QCOMPARE(app.data.qry_Inventory->value("INVENTORY_ID").toInt(), item);
        QCOMPARE(app.data.dt_Inventory->value("DESCRIPTION").toString(), "Elbow 15mm");
        QVERIFY(app.data.qry_Inv_Trans->locate("INVENTORY_ID", item));
        QCOMPARE(app.data.qry_Inv_Trans->field("SUPPLIER").asString(), supplier);
    }
};

KESTRIN_TEST_MAIN(TestStockLists)
#include "tst_stock_lists.moc"
