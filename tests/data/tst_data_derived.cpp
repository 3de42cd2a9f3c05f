// Columns the selects work out: display names, stock on hand, last cost, job and
// purchase totals, and which movements the stock lists show.

#include "data_test_support.h"
#include "support/test_main.h"

#include <QTest>

using namespace kestrin;
using namespace kestrin::test;

namespace {

// A null pointer gives an invalid QVariant rather than an empty string. The tables below write an
// absent name part, and an expected null, as text(nullptr).
QVariant text(const char* value)
{
    return value ? QVariant(QString::fromUtf8(value)) : QVariant();
}

void compareValue(const QVariant& actual, const QVariant& expected, const char* what)
{
    // sameValue decides the match and shown renders both sides, so a failure names the column and
    // prints what came back next to what was wanted. QVERIFY2 returns only from this helper, so a
    // failed check is recorded but the calling test carries on to its next comparison.
    QVERIFY2(
        sameValue(actual, expected),
        qPrintable(
            QStringLiteral("%1: got %2, expected %3").arg(what, shown(actual), shown(expected))));
}

int movement(DataAccess& data, const QVariantMap& values)
{
    // Each movement in these tests is inserted here. The returned key is what the tests later pass
    // to locate or expect in a list.
    return insertRow(data, "TBL_INV_TRANS", "INV_TRANS_ID", "TBL_INV_TRANS_INV_TRANS_ID_GEN",
                     values);
}

} // namespace

// Each test function, and each row of a data-driven one, runs on a workspace built in init and
// dropped in cleanup, so keys and rows from one case never reach the next.
class TestDataDerived : public QObject {
    Q_OBJECT
    std::unique_ptr<Workspace> m_space;
    // Borrowed from m_space, so it is valid only between init and cleanup and must not outlive the
    // workspace.
    DataAccess* m_data = nullptr;

private slots:
    void init()
    {
        m_space = std::make_unique<Workspace>();
        m_data = m_space->data.get();
    }
    // Destroying the workspace leaves m_data dangling until the next init sets it again.
    void cleanup() { m_space.reset(); }

    void clientNames_data()
    {
        QTest::addColumn<QVariant>("name");
        QTest::addColumn<QVariant>("surname");
        QTest::addColumn<QVariant>("company");
        QTest::addColumn<QVariant>("dropDown");
        // The client lists' FULL_NAME and the job card's client name share this one expected
        // column.
        QTest::addColumn<QVariant>("fullName");
        // an employee is picked by name, so whichever parts there are make it up
        QTest::addColumn<QVariant>("employeeName");
        // DROP_DOWN puts the company first and any person's parts in brackets, surname before
        // name. With no company the brackets go and only the parts remain, as "Bee, Ann".
        QTest::newRow("company only") << text(nullptr) << text(nullptr) << text("Acme")
                                      << text("Acme") << text(nullptr) << text(nullptr);
        QTest::newRow("name only") << text("Ann") << text(nullptr) << text(nullptr) << text("Ann")
                                   << text(nullptr) << text("Ann");
        QTest::newRow("surname only") << text(nullptr) << text("Bee") << text(nullptr)
                                      << text("Bee") << text(nullptr) << text("Bee");
        // FULL_NAME is name then surname, and the rows expect it only when both are present.
        // "company and name" expects null here while the employee name still shows "Ann".
        QTest::newRow("all three") << text("Ann") << text("Bee") << text("Acme")
                                   << text("Acme (Bee, Ann)") << text("Ann Bee") << text("Ann Bee");
        QTest::newRow("company and name") << text("Ann") << text(nullptr) << text("Acme")
                                          << text("Acme (Ann)") << text(nullptr) << text("Ann");
        QTest::newRow("company and surname") << text(nullptr) << text("Bee") << text("Acme")
                                             << text("Acme (Bee)") << text(nullptr) << text("Bee");
        QTest::newRow("name and surname") << text("Ann") << text("Bee") << text(nullptr)
                                          << text("Bee, Ann") << text("Ann Bee") << text("Ann Bee");
        // With every part missing, all three derived names are expected null, not an empty string.
        QTest::newRow("nothing") << text(nullptr) << text(nullptr) << text(nullptr) << text(nullptr)
                                 << text(nullptr) << text(nullptr);
    }
    void clientNames()
    {
        QFETCH(QVariant, name);
        QFETCH(QVariant, surname);
        QFETCH(QVariant, company);
        QFETCH(QVariant, dropDown);
        QFETCH(QVariant, fullName);
        QFETCH(QVariant, employeeName);
        DataAccess& data = *m_data;
        // The employee gets the same name parts as the client but no company, so one row checks
        // how each list joins them.
        const QVariantMap person = {{"NAME", name}, {"SURNAME", surname}};
        QVariantMap client = person;
        client["COMPANY"] = company;
        const int id = insertRow(data, "TBL_CLIENT", "CLIENT_ID", "GEN_CLIENT_ID", client);
        const int employee =
            insertRow(data, "TBL_EMPLOYEE", "EMPLOYEE_ID", "GEN_EMPLOYEE_ID", person);
        // The job card ties the new client to a job so the job lists can show the client's name.
        // INSURER_ID 1 is used as given, without inserting an insurer.
        insertRow(data, "TBL_JOB_CARD", "JOB_CARD_ID", "GEN_JOB_CARD_ID",
                  {{"CLIENT_ID", id}, {"INSURER_ID", 1}});

        // The client lists and dt_Employee are read at whatever record they open on, with no
        // locate, so the checks expect the new client to be that record.
        data.qry_Client->open();
        data.dt_Client->open();
        compareValue(data.qry_Client->value("DROP_DOWN"), dropDown, "DROP_DOWN");
        compareValue(data.dt_Client->value("FULL_NAME"), fullName, "dt_Client FULL_NAME");
        data.qry_Employee->open();
        data.dt_Employee->open();
        // Only qry_Employee is moved to the new employee by key before its FULL_NAME is read.
        QVERIFY(data.qry_Employee->locate("EMPLOYEE_ID", employee));
        compareValue(data.qry_Employee->value("FULL_NAME"), employeeName, "qry_Employee FULL_NAME");
        compareValue(data.dt_Employee->value("FULL_NAME"), employeeName, "dt_Employee FULL_NAME");
        data.qry_Job_Card->open();
        data.dt_Job_Card->open();
        // The job lists must give the same name as dt_Client, under FULL_NAME on the list and
        // FULL_CLIENT_NAME on the detail.
        compareValue(data.qry_Job_Card->value("FULL_NAME"), fullName, "qry_Job_Card FULL_NAME");
        compareValue(data.dt_Job_Card->value("FULL_CLIENT_NAME"), fullName, "FULL_CLIENT_NAME");
    }

    void insurerDropDown_data()
    {
        QTest::addColumn<QVariant>("name");
        QTest::addColumn<QVariant>("surname");
        QTest::addColumn<QString>("dropDown");
        // The company is always "Sure", so the expected string is never empty. With no contact
        // parts the brackets are dropped entirely.
        QTest::newRow("no contact") << text(nullptr) << text(nullptr) << "Sure";
        QTest::newRow("both") << text("Pat") << text("Lee") << "Sure (Lee, Pat)";
        QTest::newRow("name only") << text("Pat") << text(nullptr) << "Sure (Pat)";
        QTest::newRow("surname only") << text(nullptr) << text("Lee") << "Sure (Lee)";
    }
    void insurerDropDown()
    {
        QFETCH(QVariant, name);
        QFETCH(QVariant, surname);
        QFETCH(QString, dropDown);
        const int id = insertRow(*m_data, "TBL_INSURER", "INSURER_ID", "GEN_INSURER_ID",
                                 {{"COMPANY", "Sure"}, {"NAME", name}, {"SURNAME", surname}});
        m_data->qry_Insurer->open();
        QVERIFY(m_data->qry_Insurer->locate("INSURER_ID", id));
        // Read as a string because every row expects some text.
        QCOMPARE(m_data->qry_Insurer->value("DROP_DOWN").toString(), dropDown);
    }

    void stockOnHandAndLastCost_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QVariant>("onHand");
        QTest::addColumn<QVariant>("lastCost");
        // Tracing MIX: In 10 and Out 3, both delivered at the store, give 10 - 3 = 7. The
        // undelivered 5, the unknown 7, the 11 with no location, the 13 at a deleted location and
        // the newest undelivered 1 add nothing. Its newest movement carries no cost, so the last
        // cost is expected as 0, not the 5.00 of the older ones.
        QTest::newRow("mixed movements") << "MIX" << money("7") << money("0");
        // An item with no movements is expected to show 0 on hand but a null last cost.
        QTest::newRow("never moved") << "NONE" << money("0") << QVariant();
        // The costs arrive as 4.00, 9.00, 6.50 in that order. 6.50 is neither the first nor the
        // highest, so only a newest-first pick gives it, and three delivered ins of 1 give 3 on
        // hand.
        QTest::newRow("newest cost wins") << "COST" << money("3") << money("6.50");
    }
    void stockOnHandAndLastCost()
    {
        QFETCH(QString, item);
        QFETCH(QVariant, onHand);
        QFETCH(QVariant, lastCost);
        DataAccess& data = *m_data;
        const auto newItem = [&](const char* code) {
            return insertRow(data, "TBL_INVENTORY", "INVENTORY_ID", "GEN_INVENTORY_ID",
                             {{"STOCK_CODE", code}});
        };
        const int store = insertRow(data, "TBL_LOCATION", "LOCATION_ID",
                                    "TBL_LOCATION_LOCATION_ID_GEN", {{"LOCATION", "Store"}});
        const int gone = insertRow(data, "TBL_LOCATION", "LOCATION_ID",
                                   "TBL_LOCATION_LOCATION_ID_GEN", {{"LOCATION", "Old van"}});
        // The location is created and then removed, so a movement still carries its key while no
        // location row matches it.
        test::sql(data).execute("DELETE FROM TBL_LOCATION WHERE LOCATION_ID = :ID", {{"ID", gone}});

        const int mix = newItem("MIX");
        const QVariant nowhere;
        // Each tuple is one MIX movement, all at a cost of 5.00; only the first two are delivered
        // to a location that exists.
        for (const auto& [direction, quantity, delivered, location] :
             {std::tuple{"In", 10, text("Yes"), QVariant(store)},
              std::tuple{"Out", 3, text("Yes"), QVariant(store)},
              std::tuple{"In", 5, text("No"), QVariant(store)},    // not delivered yet
              std::tuple{"In", 7, text(nullptr), QVariant(store)}, // unknown: never counts
              std::tuple{"In", 11, text("Yes"), nowhere},          // no location
              std::tuple{"In", 13, text("Yes"), QVariant(gone)}})  // location deleted
            movement(data, {{"INVENTORY_ID", mix},
                            {"IN_OUT", direction},
                            {"QUANTITY", quantity},
                            {"DELIVERED", delivered},
                            {"LOCATION_ID", location},
                            {"COST_PRICE", money("5.00")}});
        movement(data, {{"INVENTORY_ID", mix},
                        {"IN_OUT", "In"},
                        {"QUANTITY", 1},
                        {"DELIVERED", "No"},
                        {"LOCATION_ID", store}}); // newest, no cost
        newItem("NONE");
        const int cost = newItem("COST");
        // Inserted in this order, so 6.50 is the newest movement of COST.
        for (const char* price : {"4.00", "9.00", "6.50"})
            movement(data, {{"INVENTORY_ID", cost},
                            {"IN_OUT", "In"},
                            {"QUANTITY", 1},
                            {"DELIVERED", "Yes"},
                            {"LOCATION_ID", store},
                            {"COST_PRICE", money(price)}});

        data.qry_Inventory->open();
        data.dt_Inventory->open();
        // dt_Inventory is not located itself; the check expects it to be on the item qry_Inventory
        // was moved to.
        QVERIFY(data.qry_Inventory->locate("STOCK_CODE", item));
        compareValue(data.qry_Inventory->value("QOH"), onHand, "qry_Inventory QOH");
        compareValue(data.dt_Inventory->value("QOH"), onHand, "dt_Inventory QOH");
        compareValue(data.qry_Inventory->value("LAST_COST_PRICE"), lastCost, "LAST_COST_PRICE");
    }

    void jobTotals_data()
    {
        QTest::addColumn<QStringList>("lines"); // "type selling discount quantity cost"
        QTest::addColumn<QVariant>("invoiceExcl");
        QTest::addColumn<QVariantList>("costs"); // MATERIAL, LABOUR, CALLOUT
        // With no lines every total is expected as 0, not null.
        QTest::newRow("no lines") << QStringList() << money("0")
                                  << QVariantList{money("0"), money("0"), money("0")};
        // Invoice price applies the discount as a percentage of selling price times quantity:
        // 100.00 less 10% is 90.00, times 2 is 180.00. The cost columns ignore the discount, so
        // 40.00 times 2 is 80.00, filed under MATERIAL by the item's type.
        QTest::newRow("one line") << QStringList{"Material 100.00 10 2 40.00"} << money("180.00")
                                  << QVariantList{money("80.00"), money("0"), money("0")};
        // The invoice is 180.00 + 250.00 x 1.5 = 375.00 + 350.00 x 1 = 350.00, giving 905.00. The
        // costs are Labour 100.00 x 1.5 = 150.00 and Callout 0.00 x 1 = 0.
        QTest::newRow("one of each")
            << QStringList{"Material 100.00 10 2 40.00", "Labour 250.00 0 1.5 100.00",
                           "Callout 350.00 0 1 0.00"}
            << money("905.00") << QVariantList{money("80.00"), money("150.00"), money("0")};
    }
    void jobTotals()
    {
        QFETCH(QStringList, lines);
        QFETCH(QVariant, invoiceExcl);
        QFETCH(QVariantList, costs);
        DataAccess& data = *m_data;
        const int client = insertRow(data, "TBL_CLIENT", "CLIENT_ID", "GEN_CLIENT_ID");
        const int job = insertRow(data, "TBL_JOB_CARD", "JOB_CARD_ID", "GEN_JOB_CARD_ID",
                                  {{"CLIENT_ID", client}, {"INSURER_ID", 1}});
        // Each line gets its own inventory item, whose INVENTORY_TYPE decides which cost column
        // the line's cost lands in.
        for (const QString& line : lines) {
            // Fields are split on single spaces and read as v[0] to v[4], so every line must hold
            // exactly five of them, with no doubled spaces.
            const QStringList v = line.split(' ');
            const int item = insertRow(data, "TBL_INVENTORY", "INVENTORY_ID", "GEN_INVENTORY_ID",
                                       {{"INVENTORY_TYPE", v[0]}});
            // The split strings are stored as they are, and every line is an Out movement on the
            // one job.
            movement(data, {{"INVENTORY_ID", item},
                            {"JOB_CARD_ID", job},
                            {"IN_OUT", "Out"},
                            {"SELLING_PRICE", v[1]},
                            {"ITEM_DISCOUNT", v[2]},
                            {"QUANTITY", v[3]},
                            {"COST_PRICE", v[4]}});
        }
        data.qry_Job_Card->open();
        data.dt_Job_Card->open();
        compareValue(data.qry_Job_Card->value("INVOICE_PRICE_EXCL"), invoiceExcl,
                     "INVOICE_PRICE_EXCL");
        compareValue(data.dt_Job_Card->value("MATERIAL"), costs[0], "MATERIAL");
        compareValue(data.dt_Job_Card->value("LABOUR"), costs[1], "LABOUR");
        compareValue(data.dt_Job_Card->value("CALLOUT"), costs[2], "CALLOUT");
    }

    void purchaseTotals_data()
    {
        QTest::addColumn<QStringList>("lines"); // "cost discount quantity delivered"
        QTest::addColumn<QVariant>("costExcl");
        QTest::addColumn<QString>("delivered");
        // No lines leaves the cost total null despite the 999.00 stored on the purchase, and
        // delivered reads "Yes".
        QTest::newRow("no lines") << QStringList() << QVariant() << "Yes";
        // 100.00 less 10% is 90.00, times 2 gives 180.00.
        QTest::newRow("delivered") << QStringList{"100.00 10 2 Yes"} << money("180.00") << "Yes";
        // 180.00 + 50.00 x 1 = 230.00, and one line not delivered turns the whole purchase to
        // "No".
        QTest::newRow("one not delivered")
            << QStringList{"100.00 10 2 Yes", "50.00 0 1 No"} << money("230.00") << "No";
        // "-" stores a null DELIVERED, which counts like "No" for the purchase and still adds its
        // 50.00.
        QTest::newRow("one unknown")
            << QStringList{"100.00 10 2 Yes", "50.00 0 1 -"} << money("230.00") << "No";
    }
    void purchaseTotals()
    {
        QFETCH(QStringList, lines);
        QFETCH(QVariant, costExcl);
        QFETCH(QString, delivered);
        DataAccess& data = *m_data;
        const int supplier = insertRow(data, "TBL_SUPPLIER", "SUPPLIER_ID",
                                       "TBL_SUPPLIER_SUPPLIER_ID_GEN", {{"COMPANY", "Pipes"}});
        // The stored 999.00 never appears in any expected value, so the lists must work the total
        // out from the movement lines rather than read this column.
        const int purchase =
            insertRow(data, "TBL_PURCHASES", "PURCHASE_ID", "GEN_PURCHASE_ID",
                      {{"SUPPLIER_ID", supplier}, {"COST_PRICE_EXCL", money("999.00")}});
        for (const QString& line : lines) {
            const QStringList v = line.split(' ');
            // A "-" field becomes a null QVariant rather than the text "-".
            movement(data, {{"PURCHASE_ID", purchase},
                            {"IN_OUT", "In"},
                            {"COST_PRICE", v[0]},
                            {"ITEM_DISCOUNT", v[1]},
                            {"QUANTITY", v[2]},
                            {"DELIVERED", v[3] == "-" ? QVariant() : QVariant(v[3])}});
        }
        data.qry_Purchase->open();
        data.dt_Purchases->open();
        // Both purchase lists are held to the same derived values.
        for (Dataset* dataset : {data.qry_Purchase, data.dt_Purchases}) {
            compareValue(dataset->value("COST_PRICE_EXCL"), costExcl, "COST_PRICE_EXCL");
            QCOMPARE(dataset->value("REAL_DELIVERED").toString(), delivered);
        }
        // COMPANY is checked on qry_Purchase alone and comes from the supplier row.
        QCOMPARE(data.qry_Purchase->value("COMPANY").toString(), "Pipes");
    }

    void movementLists()
    {
        DataAccess& data = *m_data;
        const int supplier = insertRow(data, "TBL_SUPPLIER", "SUPPLIER_ID",
                                       "TBL_SUPPLIER_SUPPLIER_ID_GEN", {{"COMPANY", "Pipes"}});
        const int purchase = insertRow(data, "TBL_PURCHASES", "PURCHASE_ID", "GEN_PURCHASE_ID",
                                       {{"SUPPLIER_ID", supplier}});
        const int store = insertRow(data, "TBL_LOCATION", "LOCATION_ID",
                                    "TBL_LOCATION_LOCATION_ID_GEN", {{"LOCATION", "Store"}});
        // These are the defaults for every movement: four at the store, delivered. add lays its
        // own direction and description over them.
        const QVariantMap at = {{"LOCATION_ID", store}, {"QUANTITY", 4}, {"DELIVERED", "Yes"}};
        const auto add = [&](const char* direction, const QVariant& description,
                             const QVariantMap& more = {}) {
            QVariantMap values = at;
            values["IN_OUT"] = direction;
            values["DESCRIPTION"] = description;
            // Keys in more overwrite the defaults, so {"DELIVERED", "No"} or a null LOCATION_ID
            // replaces the shared value.
            for (auto it = more.begin(); it != more.end(); ++it)
                values[it.key()] = it.value();
            return movement(data, values);
        };
        const int bought = add("In", "Purchase", {{"PURCHASE_ID", purchase}});
        const int sold = add("Out", "Sale");
        const int counted = add("Out", "Stock Take");
        const int untitled = add("In", QVariant());
        // Its key is untitled + 1, and the next one untitled + 2, as long as the generator hands
        // out consecutive keys.
        add("In", "Adjustment", {{"DELIVERED", "No"}});
        add("In", "Adjustment", {{"LOCATION_ID", QVariant()}});

        // Delivered movements only, signed by direction, with the purchase's supplier.
        data.qry_Inv_Trans->open();
        // Five of the six are listed: only the undelivered adjustment is left out, so the movement
        // with no location still appears.
        QCOMPARE(data.qry_Inv_Trans->recordCount(), 5);
        // An In shows +4 and an Out -4, and only the movement tied to the purchase carries a
        // supplier name.
        const std::tuple<int, const char*, QVariant> expected[] = {
            {bought, "4", text("Pipes")}, {sold, "-4", QVariant()}, {counted, "-4", QVariant()}};
        for (const auto& [id, quantity, supplierName] : expected) {
            QVERIFY(data.qry_Inv_Trans->locate("INV_TRANS_ID", id));
            compareValue(data.qry_Inv_Trans->value("REAL_QUANTITY"), money(quantity),
                         "REAL_QUANTITY");
            compareValue(data.qry_Inv_Trans->value("SUPPLIER"), supplierName, "SUPPLIER");
            QCOMPARE(data.qry_Inv_Trans->value("LOCATION").toString(), "Store");
        }

        // Adjustments: neither purchase nor job lines, at an existing location, newest first.
        data.qry_Inv_Adj->open();
        QList<int> adjustments;
        // Walks the list from the first record to eof, keeping the order the select returns.
        for (data.qry_Inv_Adj->first(); !data.qry_Inv_Adj->eof(); data.qry_Inv_Adj->next())
            adjustments << data.qry_Inv_Adj->value("INV_TRANS_ID").toInt();
        // Newest first: the undelivered adjustment, the untitled movement, then the stock take.
        // The purchase, the sale and the adjustment without a location are absent.
        QCOMPARE(adjustments, QList<int>({untitled + 1, untitled, counted}));
    }
};

KESTRIN_TEST_GUILESS_MAIN(TestDataDerived)
#include "tst_data_derived.moc"
