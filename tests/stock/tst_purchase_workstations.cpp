// Two workstations on one server entering purchases: numbers never shared, and a line
// the other workstation holds is refused without losing what was typed.

#include "grid/editable_grid.h"
#include "stock/purchase_window.h"
#include "support/scripted_services.h"
#include "support/test_main.h"
#include "support/test_server.h"

#include "data/data_access.h"
#include "data/database_creator.h"
#include "shell/app_context.h"
#include "support/sql.h"

#include <QAction>
#include <QComboBox>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace kestrin;

namespace {

// One client of the shared server: its own DataAccess connection, scripted services and an open
// purchases window. Two of these on the same parameters act as two workstations whose transactions
// are separate.
struct Workstation {
    DataAccess data;
    test::ScriptedMessageService messages;
    test::ScriptedDesktopServices desktop;
    // Built from data, messages and desktop, so those members must stay declared above this one;
    // reordering would hand the context unconstructed objects.
    AppContext context{data, messages, desktop, {}, false};
    std::unique_ptr<Tfrm_Purchases> window;

    explicit Workstation(const db::ConnectionParams& params)
    {
        data.connectTo(params);
        data.openAll();
        context.login.userName = QStringLiteral("Admin");
        context.login.userType = QStringLiteral("Admin");
        window = std::make_unique<Tfrm_Purchases>(context);
        window->show();
    }
    // The window is destroyed before data.shutdown() runs, so it never outlives the datasets it
    // reads; without the reset, shutdown would run while the window still exists.
    ~Workstation()
    {
        window.reset();
        data.shutdown();
    }

    // First value of a query run on this workstation's own connection, as text, so it reads what
    // this workstation's transaction sees.
    QString one(const QString& sql) { return variantToText(test::sql(data).value(sql)); }

    // New purchase of Pipe World with one line of item 1; left in edit.
    QVariant startPurchase()
    {
        // The purchase number is read from dt_Purchases after the line is stored, while the
        // purchase is still unsaved; the supplier is chosen by the name seeded in initTestCase.
        window->Act_New->trigger();
        window->supplierBox()->setCurrentIndex(window->supplierBox()->findText("Pipe World"));
        Dataset& line = *data.dt_Purchase_Inventory;
        window->lineGrid()->startNewRow();
        line.field("INVENTORY_ID").setValue(1);
        line.field("QUANTITY").setValue(2);
        window->lineGrid()->storePendingRow();
        return data.dt_Purchases->field("PURCHASE_ID").value();
    }
};

} // namespace

class TestPurchaseWorkstations : public QObject {
    Q_OBJECT
    QTemporaryDir m_settings;
    // One server for the whole test case; m_params names the same database file for every
    // connection opened from it.
    std::unique_ptr<test::TestServer> m_server;
    db::ConnectionParams m_params;

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        // User settings go to the temporary folder, so windows that save settings never touch the
        // real user's.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path());
        m_server = std::make_unique<test::TestServer>();
        m_params = m_server->params("purchases.fdb");
        createKestrinDatabase(m_params);
        DataAccess office;
        office.connectTo(m_params);
        // The rows startPurchase names: supplier 'Pipe World', item 1 and a default location, each
        // with id 1.
        for (const char* sql :
             {"INSERT INTO TBL_SUPPLIER (SUPPLIER_ID, COMPANY) VALUES (1, 'Pipe World')",
              "INSERT INTO TBL_INVENTORY (INVENTORY_ID, STOCK_CODE, DESCRIPTION, COST_PRICE) "
              "VALUES (1, 'GEY150', 'Geyser 150l', 100)",
              "INSERT INTO TBL_LOCATION (LOCATION_ID, LOCATION, DEFAULT_LOCATION) "
              "VALUES (1, 'Main Store', 'Yes')"})
            test::sql(office).execute(QString::fromLatin1(sql));
        // Committed because each Workstation has its own connection and would not see this
        // connection's uncommitted rows.
        office.commit();
        office.shutdown();
    }
    void cleanupTestCase() { m_server.reset(); }

    void purchasesStartedAtOnceGetTheirOwnNumbers()
    {
        // Both windows are open before either purchase starts, so the two numbers are handed out
        // while neither is saved.
        Workstation first(m_params), second(m_params);
        const QVariant firstNumber = first.startPurchase();
        const QVariant secondNumber = second.startPurchase();
        QVERIFY(!firstNumber.isNull());
        QVERIFY(firstNumber != secondNumber);
        for (Workstation* w : {&first, &second}) {
            w->window->act_Save->trigger();
            // An empty message list means the save raised no error.
            QCOMPARE(w->messages.texts(), QStringList{});
        }
        const QString stored =
            QStringLiteral("SELECT COUNT(*) FROM TBL_PURCHASES WHERE PURCHASE_ID IN (%1, %2)")
                .arg(firstNumber.toInt())
                .arg(secondNumber.toInt());
        // Both numbers in one count: "2" only if each purchase was stored under its own number.
        QCOMPARE(first.one(stored), "2");
    }

    void aLineHeldElsewhereIsRefusedAndKept()
    {
        Workstation first(m_params);
        const QVariant number = first.startPurchase();
        first.window->act_Save->trigger();
        QCOMPARE(first.messages.texts(), QStringList{});

        // Opened after the first saved, so its list contains the stored purchase.
        Workstation second(m_params);
        // the first changes the line again and has not saved yet
        first.window->act_Edit->trigger();
        first.data.dt_Purchase_Inventory->edit();
        first.data.dt_Purchase_Inventory->field("QUANTITY").setValue(5);
        // The first's quantity change is stored into its dataset but the purchase is not saved, so
        // its change to the line is still uncommitted when the second saves.
        QVERIFY(first.window->lineGrid()->storePendingRow());

        Tfrm_Purchases& w = *second.window;
        QVERIFY(w.listQuery()->locate("PURCHASE_ID", number));
        w.act_Edit->trigger();
        Dataset& line = *second.data.dt_Purchase_Inventory;
        // Exactly the one line startPurchase added.
        QCOMPARE(line.recordCount(), 1);
        line.edit();
        line.field("QUANTITY").setValue(7);
        w.act_Save->trigger();
        // One message carrying the server's conflict text; the window stays in Edit and the line
        // keeps 7, so what was typed survives the refusal.
        QCOMPARE(second.messages.texts().size(), 1);
        QVERIFY2(
            second.messages.texts().first().contains("update conflicts with concurrent update"),
            qPrintable(second.messages.texts().first()));
        QCOMPARE(w.mode(), Tfrm_Purchases::Mode::Edit);
        QCOMPARE(line.state(), DatasetState::Edit);
        QCOMPARE(line.field("QUANTITY").asString(), "7");

        // once the first has saved, the second's Save goes through
        first.window->act_Save->trigger();
        QCOMPARE(first.messages.texts(), QStringList{});
        // Cleared so the check after the retry sees only the retry's messages.
        second.messages.clear();
        w.act_Save->trigger();
        QCOMPARE(second.messages.texts(), QStringList{});
        QCOMPARE(w.mode(), Tfrm_Purchases::Mode::Browse);
        // The second saved last, so its 7, not the first's 5, is stored; variantToText shows the
        // quantity with two decimals, "7.00".
        QCOMPARE(
            first.one(QStringLiteral("SELECT QUANTITY FROM TBL_INV_TRANS WHERE PURCHASE_ID = %1")
                          .arg(number.toInt())),
            "7.00");
    }
};

KESTRIN_TEST_MAIN(TestPurchaseWorkstations)
#include "tst_purchase_workstations.moc"
