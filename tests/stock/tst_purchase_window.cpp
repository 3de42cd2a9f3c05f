// The purchase window driven as the office drives it: header, lines, totals at the firm's
// tax rate, delivery, Save, Cancel, Delete and Print.

#include "purchase_test_support.h"
#include "support/test_main.h"

#include "grid/data_grid.h"
#include "shell/main_window.h"
#include "stock/purchase_rules.h"
#include "stock/stock_windows_registration.h"

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QTabWidget>

using namespace kestrin;
using namespace kestrin::test;

namespace {

// A purchase of one line started in the window and left in edit.
void startPurchase(PurchaseFixture& app, Tfrm_Purchases& w)
{
    // Starts a new purchase and adds one line of 10 at 100 with a discount of 10, which is 900.00
    // excluding tax; a failed QVERIFY returns only from this helper, not from the calling test.
    w.Act_New->trigger();
    chooseSupplier(w, "Pipe World");
    QVERIFY(addLine(w, app.item, "10", "100", "10"));
}

QString listValue(Tfrm_Purchases& w, const char* field)
{
    // Reads a field of the window's own list query at its current row, as displayed.
    return w.listQuery()->field(QString::fromLatin1(field)).displayText();
}

} // namespace

class TestPurchaseWindow : public QObject {
    Q_OBJECT
private slots:
    void totalsAtTheFirmsRate_data()
    {
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("tax");
        QTest::addColumn<QString>("incl");
        // At 14 % the 900.00 line carries 126.00 tax, 1026.00 in all; at 15 % it carries 135.00
        // and 1035.00; a rate of 0 adds nothing.
        QTest::newRow("14 %") << "14"
                              << "126.00"
                              << "1026.00";
        QTest::newRow("15 %") << "15"
                              << "135.00"
                              << "1035.00";
        QTest::newRow("no rate") << "0"
                                 << "0.00"
                                 << "900.00";
    }
    void totalsAtTheFirmsRate()
    {
        QFETCH(QString, rate);
        QFETCH(QString, tax);
        QFETCH(QString, incl);
        PurchaseFixture app(true, rate);
        Tfrm_Purchases w(app.context);
        w.show();
        startPurchase(app, w);
        // the header is stored with its first line and shows what the line adds up to
        QCOMPARE(w.costExclEdit()->text(), "900.00");
        QCOMPARE(w.costInclEdit()->text(), incl);
        QCOMPARE(w.mode(), Tfrm_Purchases::Mode::Edit);
        // The header is in Edit rather than Insert because storing the first line already stored
        // it.
        QCOMPARE(app.data.dt_Purchases->state(), DatasetState::Edit);

        w.act_Save->trigger();
        QCOMPARE(app.messages.texts(), QStringList{});
        QCOMPARE(w.mode(), Tfrm_Purchases::Mode::Browse);
        QCOMPARE(listValue(w, "COST_PRICE_EXCL"), "900.00");
        QCOMPARE(listValue(w, "TAX"), tax);
        QCOMPARE(listValue(w, "COST_PRICE_INCL"), incl);
        // The stored header carries the same totals that the list shows.
        QCOMPARE(app.one("SELECT COST_PRICE_EXCL || ' ' || COST_PRICE_INCL FROM TBL_PURCHASES"),
                 "900.00 " + incl);
        // One audit row for the new purchase, named after its supplier.
        QCOMPARE(auditRows(app), QStringList{"created Purchase|Pipe World"});
    }

    void deliveredFollowsTheLines()
    {
        PurchaseFixture app;
        Tfrm_Purchases w(app.context);
        w.show();
        startPurchase(app, w);
        // A second line of 2 at 50; neither line is ticked delivered, so the purchase is not
        // delivered.
        QVERIFY(addLine(w, app.item, "2", "50"));
        w.act_Save->trigger();
        QCOMPARE(listValue(w, "REAL_DELIVERED"), "No");

        // Ticks or clears Delivered on one line in its own Edit and Save round; a failing check
        // inside returns from the lambda only.
        const auto deliver = [&](int row, bool ticked) {
            w.act_Edit->trigger();
            app.data.dt_Purchase_Inventory->moveTo(row);
            QVERIFY(tickDelivered(w, row, ticked));
            w.act_Save->trigger();
            QCOMPARE(app.messages.texts(), QStringList{});
        };
        // With one of two lines delivered the purchase still reads No; it reads Yes only when both
        // are, and No again once one is cleared.
        deliver(0, true);
        QCOMPARE(listValue(w, "REAL_DELIVERED"), "No");
        deliver(1, true);
        QCOMPARE(listValue(w, "REAL_DELIVERED"), "Yes");
        // only delivered lines are stock: 10 + 2
        QCOMPARE(app.one("SELECT QOH FROM (SELECT COALESCE(SUM(QUANTITY), 0) AS QOH FROM "
                         "TBL_INV_TRANS WHERE DELIVERED = 'Yes')"),
                 "12.00");
        deliver(0, false);
        QCOMPARE(listValue(w, "REAL_DELIVERED"), "No");
    }

    // The fixture's first argument decides whether a default store exists; without one, any line
    // is refused for its location, and a quantity of 0 or below is refused as missing.
    void lineChecks_data()
    {
        QTest::addColumn<bool>("defaultStore");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("message");
        QTest::newRow("no default location") << false << "1" << purchaseLocationMissing;
        QTest::newRow("quantity 0") << true << "0" << purchaseQuantityMissing;
        QTest::newRow("negative quantity") << true << "-2" << purchaseQuantityMissing;
    }
    void lineChecks()
    {
        QFETCH(bool, defaultStore);
        QFETCH(QString, quantity);
        QFETCH(QString, message);
        PurchaseFixture app(defaultStore);
        Tfrm_Purchases w(app.context);
        w.show();
        w.Act_New->trigger();
        chooseSupplier(w, "Pipe World");
        Dataset& line = *app.data.dt_Purchase_Inventory;
        // The refused line stays in Insert and nothing reaches the database, not even the header,
        // which is stored only with its first line.
        QVERIFY(!addLine(w, app.item, quantity, "100"));
        QCOMPARE(app.messages.texts(), QStringList{message});
        QCOMPARE(line.state(), DatasetState::Insert);
        QCOMPARE(app.one("SELECT COUNT(*) FROM TBL_INV_TRANS"), "0");
        QCOMPARE(app.one("SELECT COUNT(*) FROM TBL_PURCHASES"), "0");
        // Save stops at the same check and keeps the line
        app.messages.clear();
        w.act_Save->trigger();
        QCOMPARE(app.messages.texts(), QStringList{message});
        QCOMPARE(w.mode(), Tfrm_Purchases::Mode::Edit);

        // Mending the quantity and the location lets the pending row be stored, with In, the
        // description Purchase, the user name and the new header's number.
        line.field("QUANTITY").setAsString("3");
        line.field("LOCATION_ID").setValue(app.store);
        QVERIFY(w.lineGrid()->storePendingRow());
        QCOMPARE(app.one("SELECT QUANTITY || ' ' || IN_OUT || ' ' || DESCRIPTION || ' ' || "
                         "USER_NAME || ' ' || PURCHASE_ID FROM TBL_INV_TRANS"),
                 "3.00 In Purchase Admin " +
                     app.data.dt_Purchases->field("PURCHASE_ID").asString());
    }

    void choosingAnItemFillsTheLine()
    {
        PurchaseFixture app;
        Tfrm_Purchases w(app.context);
        w.show();
        w.Act_New->trigger();
        chooseSupplier(w, "Pipe World");
        // A new row starts at the fixture's store; choosing the item then fills quantity 1, a zero
        // price and discount, the item's cost as OLD_COST_PRICE, its code and its description.
        w.lineGrid()->startNewRow();
        Dataset& line = *app.data.dt_Purchase_Inventory;
        QCOMPARE(line.field("LOCATION_ID").asInt(), app.store);
        line.field("INVENTORY_ID").setValue(app.item);
        QStringList values;
        for (const char* name : {"QUANTITY", "COST_PRICE", "ITEM_DISCOUNT", "OLD_COST_PRICE",
                                 "STOCK_CODE", "ITEM_DESCRIPTION"})
            values << line.field(name).displayText();
        QCOMPARE(values,
                 (QStringList{"1.00", "0.00", "0.00", "12.50", "GEY150", "Copper elbow 15mm"}));
    }

    void aSupplierComesFirst()
    {
        PurchaseFixture app;
        Tfrm_Purchases w(app.context);
        w.show();
        w.Act_New->trigger();
        // New opens the detail tab, index 1.
        QCOMPARE(w.tabs()->currentIndex(), 1);
        // Without a supplier a line cannot start: the warning shows and no row is added; Save is
        // refused the same way and the header is not stored.
        w.lineGrid()->startNewRow();
        QCOMPARE(app.messages.texts(), QStringList{purchaseSupplierMissing});
        QCOMPARE(app.data.dt_Purchase_Inventory->recordCount(), 0);
        app.messages.clear();
        w.act_Save->trigger();
        QCOMPARE(app.messages.texts(), QStringList{purchaseSupplierMissing});
        QCOMPARE(w.mode(), Tfrm_Purchases::Mode::Edit);
        QCOMPARE(app.one("SELECT COUNT(*) FROM TBL_PURCHASES"), "0");

        // once chosen, the supplier's particulars show below it
        chooseSupplier(w, "Pipe World");
        QCOMPARE(w.supplierValue("CITY")->text(), "Cape Town");
        QCOMPARE(w.supplierValue("TELEPHONE")->text(),
                 app.data.qry_Supplier->field("TELEPHONE").displayText());
    }

    void cancelTakesBackTheWholePurchase_data()
    {
        QTest::addColumn<bool>("byClosing");
        QTest::newRow("Cancel") << false;
        // Cancel and closing the window while in Edit must both take back the header and all its
        // lines.
        QTest::newRow("closing the window") << true;
    }
    void cancelTakesBackTheWholePurchase()
    {
        QFETCH(bool, byClosing);
        PurchaseFixture app;
        Tfrm_Purchases w(app.context);
        w.show();
        startPurchase(app, w);
        QVERIFY(addLine(w, app.item, "1", "20"));
        QVERIFY(addLine(w, app.item, "5", "30"));
        // Before the cancel, the header and all three lines are already in the database, since
        // each line was stored as it was added.
        QCOMPARE(app.one("SELECT COUNT(*) FROM TBL_INV_TRANS"), "3");
        QCOMPARE(app.one("SELECT COUNT(*) FROM TBL_PURCHASES"), "1");

        if (byClosing)
            w.close();
        else
            w.act_Cancel->trigger();
        QCOMPARE(app.messages.texts(), QStringList{});
        QCOMPARE(w.mode(), Tfrm_Purchases::Mode::Browse);
        // Committing after the cancel shows that nothing was left to write: the counts, the list
        // and the line dataset are all empty.
        app.data.commit();
        QCOMPARE(app.one("SELECT COUNT(*) FROM TBL_INV_TRANS"), "0");
        QCOMPARE(app.one("SELECT COUNT(*) FROM TBL_PURCHASES"), "0");
        QCOMPARE(w.purchaseList()->footerText(), "0 Records");
        QCOMPARE(app.data.dt_Purchase_Inventory->recordCount(), 0);
    }

    void deletingALineLowersTheTotal()
    {
        PurchaseFixture app;
        Tfrm_Purchases w(app.context);
        w.show();
        startPurchase(app, w);
        // The first line's 900.00 plus 1 at 100 makes 1000.00; removing the first line leaves
        // 100.00, which is 114.00 with tax at the fixture's default rate.
        QVERIFY(addLine(w, app.item, "1", "100"));
        QCOMPARE(w.costExclEdit()->text(), "1000.00");
        app.data.dt_Purchase_Inventory->moveTo(0);
        w.lineGrid()->deleteCurrentRow(); // at once, no question
        QCOMPARE(app.messages.texts(), QStringList{});
        QCOMPARE(w.costExclEdit()->text(), "100.00");
        QCOMPARE(w.costInclEdit()->text(), "114.00");
        // Deleting a line keeps the header in Edit until Save.
        QCOMPARE(app.data.dt_Purchases->state(), DatasetState::Edit);
        w.act_Save->trigger();
        QCOMPARE(listValue(w, "COST_PRICE_EXCL"), "100.00");
        QCOMPARE(app.one("SELECT COUNT(*) FROM TBL_INV_TRANS"), "1");
    }

    void refusedSaveKeepsTheNewPurchase()
    {
        PurchaseFixture app;
        // The audit row is refused while the session says so.
        test::sql(app).execute("CREATE EXCEPTION AUDIT_REFUSED 'The audit trail is full'");
        app.data.commit();
        test::sql(app).execute(
            "CREATE TRIGGER TEST_REFUSE_AUDIT FOR TBL_AUDIT BEFORE INSERT AS BEGIN "
            "IF (RDB$GET_CONTEXT('USER_SESSION', 'REFUSE_AUDIT') = '1') THEN "
            "EXCEPTION AUDIT_REFUSED; END");
        app.data.commit();
        Tfrm_Purchases w(app.context);
        w.show();
        startPurchase(app, w); // an earlier purchase, current in the list
        w.act_Save->trigger();
        // The first purchase saves normally and stays in the list.
        const QString earlier = app.data.dt_Purchases->field("PURCHASE_ID").asString();

        startPurchase(app, w);
        const QString number = app.data.dt_Purchases->field("PURCHASE_ID").asString();
        type(w.invoiceEdit(), "INV-9");
        // The session variable is set through a one-row select on RDB$DATABASE; '1' makes the next
        // audit insert fail, and NULL clears it.
        const QString refuse = "SELECT RDB$SET_CONTEXT('USER_SESSION', 'REFUSE_AUDIT', %1) "
                               "FROM RDB$DATABASE";
        app.one(refuse.arg("'1'"));
        w.act_Save->trigger();
        // The refused save shows one message carrying the exception's text, and keeps the window
        // mode, the header state, its drawn number and the typed invoice as they were.
        QCOMPARE(app.messages.texts().size(), 1);
        QVERIFY2(app.messages.texts().first().contains("The audit trail is full"),
                 qPrintable(app.messages.texts().first()));
        QCOMPARE(w.mode(), Tfrm_Purchases::Mode::Edit);
        QCOMPARE(app.data.dt_Purchases->state(), DatasetState::Edit);
        QCOMPARE(app.data.dt_Purchases->field("PURCHASE_ID").asString(), number);
        QCOMPARE(w.invoiceEdit()->text(), "INV-9");

        app.one(refuse.arg("NULL"));
        app.messages.clear();
        w.act_Save->trigger();
        QCOMPARE(app.messages.texts(), QStringList{});
        // The retried save stores the second purchase with its invoice beside the earlier one
        // without an invoice, and one line for each purchase.
        QCOMPARE(app.column("SELECT PURCHASE_ID || ' ' || COALESCE(SUPPLIER_INVOICE_NO, '-') "
                            "FROM TBL_PURCHASES ORDER BY PURCHASE_ID"),
                 (QStringList{earlier + " -", number + " INV-9"}));
        QCOMPARE(app.one("SELECT COUNT(*) FROM TBL_INV_TRANS"), "2");
    }

    void deleting_data()
    {
        QTest::addColumn<bool>("delivered");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("purchasesLeft");
        QTest::addColumn<QString>("linesLeft");
        QTest::addColumn<QStringList>("audit");
        // An undelivered purchase is deleted with its lines after the confirmation and leaves a
        // deleted audit row; one with a delivered line is refused with a message and keeps its
        // header, both lines and its audit.
        QTest::newRow("undelivered")
            << false << QStringList{"Are you sure you want to delete this record?"} << "0"
            << "0" << QStringList{"created Purchase|Pipe World", "deleted Purchase|Pipe World"};
        QTest::newRow("delivered") << true << QStringList{purchaseDeliveredRefusal} << "1"
                                   << "2" << QStringList{"created Purchase|Pipe World"};
    }
    void deleting()
    {
        QFETCH(bool, delivered);
        QFETCH(QStringList, messages);
        QFETCH(QString, purchasesLeft);
        QFETCH(QString, linesLeft);
        QFETCH(QStringList, audit);
        PurchaseFixture app;
        Tfrm_Purchases w(app.context);
        w.show();
        startPurchase(app, w);
        QVERIFY(addLine(w, app.item, "1", "20"));
        // Row 1 is the second line, the one just added.
        if (delivered)
            QVERIFY(tickDelivered(w, 1, true));
        w.act_Save->trigger();
        QCOMPARE(app.messages.texts(), QStringList{});

        // The Yes is queued for the confirmation; the delivered row is refused before any question
        // is asked.
        app.messages.answer({MessageAnswer::Yes});
        w.act_Delete->trigger();
        QCOMPARE(app.messages.texts(), messages);
        QCOMPARE(app.one("SELECT COUNT(*) FROM TBL_PURCHASES"), purchasesLeft);
        QCOMPARE(app.one("SELECT COUNT(*) FROM TBL_INV_TRANS"), linesLeft);
        QCOMPARE(auditRows(app), audit);
        QCOMPARE(w.purchaseList()->footerText(), purchasesLeft + " Records");
    }

    void showCount_data()
    {
        QTest::addColumn<QString>("count");
        QTest::addColumn<MessageAnswer>("answer");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("firstLine");
        const QString question = "Displaying many records can take time depending on the speed of "
                                 "your system. Continue?";
        // Up to 1000 rows load without a question; 5000 asks first and falls back to 100 on No;
        // text that is not a number shows the conversion error and keeps 100. Each row compares
        // the first SQL line of the window's list.
        QTest::newRow("1000") << "1000" << MessageAnswer::No << QStringList{}
                              << " SELECT FIRST 1000";
        QTest::newRow("5000 yes") << "5000" << MessageAnswer::Yes << QStringList{question}
                                  << " SELECT FIRST 5000";
        QTest::newRow("5000 no") << "5000" << MessageAnswer::No << QStringList{question}
                                 << "SELECT FIRST 100";
        QTest::newRow("not a number")
            << "many" << MessageAnswer::No << QStringList{"'many' is not a valid integer value"}
            << "SELECT FIRST 100";
    }
    void showCount()
    {
        QFETCH(QString, count);
        QFETCH(MessageAnswer, answer);
        QFETCH(QStringList, messages);
        QFETCH(QString, firstLine);
        PurchaseFixture app;
        Tfrm_Purchases w(app.context);
        w.show();
        app.messages.answer({answer});
        // setCurrentText does not emit textActivated, so the signal is emitted by hand, as a
        // user's choice would emit it.
        w.showCountBox()->setCurrentText(count);
        emit w.showCountBox()->textActivated(count);
        QCOMPARE(app.messages.texts(), messages);
        QCOMPARE(w.listQuery()->sql().first(), firstLine);
        // the shared list keeps its own limit
        QCOMPARE(app.data.qry_Purchase->sql().first(), "SELECT FIRST 100");
    }

    void printNeedsALine()
    {
        PurchaseFixture app;
        Tfrm_Purchases w(app.context);
        w.show();
        w.Act_New->trigger();
        // A header with a supplier but no lines is refused for printing.
        chooseSupplier(w, "Pipe World");
        w.act_Print->trigger();
        QCOMPARE(app.messages.texts(), QStringList{purchaseOrderWithoutLines});
    }

    void searchAndClear_data()
    {
        QTest::addColumn<QString>("condition"); // {supplier}: the supplier's number
        QTest::addColumn<QString>("found");
        QTest::addColumn<QString>("invoice");
        // Two purchases at the default 14 %: INV-1 at 900.00 with 126.00 tax and INV-2 at 1000.00
        // with 140.00 tax, both from the one supplier and neither delivered; each condition picks
        // out the rows listed.
        QTest::newRow("invoice") << "SUPPLIER_INVOICE_NO = 'INV-1'"
                                 << "1 Records"
                                 << "INV-1";
        QTest::newRow("supplier number") << "SUPPLIER_ID = {supplier}"
                                         << "2 Records"
                                         << "INV-2";
        QTest::newRow("tax") << "TAX = 140"
                             << "1 Records"
                             << "INV-2";
        QTest::newRow("total") << "COST_PRICE_EXCL < 950"
                               << "1 Records"
                               << "INV-1";
        QTest::newRow("delivered") << "REAL_DELIVERED = 'Yes'"
                                   << "0 Records"
                                   << "";
    }
    void searchAndClear()
    {
        QFETCH(QString, condition);
        QFETCH(QString, found);
        QFETCH(QString, invoice);
        PurchaseFixture app;
        Tfrm_Purchases w(app.context);
        w.show();
        for (const char* number : {"INV-1", "INV-2"}) {
            startPurchase(app, w); // 900
            // The second purchase gets one more line of 1 at 100.
            if (number == QLatin1String("INV-2"))
                QVERIFY(addLine(w, app.item, "1", "100"));
            type(w.invoiceEdit(), QString::fromLatin1(number));
            w.act_Save->trigger();
        }
        QCOMPARE(w.purchaseList()->footerText(), "2 Records");
        QCOMPARE(w.act_Filter->text(), "S&earch");
        QCOMPARE(w.act_Reset->text(), "C&lear");
        // The supplier's number is put into the condition before it is emitted as a WHERE clause,
        // as the list's filter would emit it.
        condition.replace("{supplier}", QString::number(app.supplier));
        emit w.purchaseList()->filterChanged("WHERE (" + condition + ")");
        // On failure, the desktop stub's clipboard text is reported.
        QVERIFY2(app.messages.texts().isEmpty(), qPrintable(app.desktop.clipboard));
        QCOMPARE(w.purchaseList()->footerText(), found);
        if (!invoice.isEmpty())
            QCOMPARE(listValue(w, "SUPPLIER_INVOICE_NO"), invoice);
        // the pick lists elsewhere still see every purchase
        QCOMPARE(app.data.qry_Purchase->recordCount(), 2);
        // Clear brings back every purchase without a message.
        w.act_Reset->trigger();
        QCOMPARE(w.purchaseList()->footerText(), "2 Records");
        QCOMPARE(app.messages.texts(), QStringList{});
    }

    void openedFromTheMainWindow_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("startsNew");
        // New Purchase opens the embedded window in Edit on the detail tab, with a new header
        // whose number is the one just drawn; View Purchases opens it in Browse on the list tab.
        QTest::newRow("New Purchase") << "act_Purchases_New" << true;
        QTest::newRow("View Purchases") << "act_Purchases" << false;
    }
    void openedFromTheMainWindow()
    {
        QFETCH(QString, entry);
        QFETCH(bool, startsNew);
        PurchaseFixture app;
        Tfrm_Main main(app.context);
        registerStockWindows(main);
        main.applyLogin(app.context.login.userType);
        main.show();
        main.action(entry)->trigger();
        auto* w = qobject_cast<Tfrm_Purchases*>(main.embeddedWindow());
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), "Purchases");
        QCOMPARE(w->mode() == Tfrm_Purchases::Mode::Edit, startsNew);
        QCOMPARE(w->tabs()->currentIndex(), startsNew ? 1 : 0);
        QCOMPARE(app.data.dt_Purchases->state() == DatasetState::Insert, startsNew);
        QCOMPARE(app.messages.texts(), QStringList{});
        if (startsNew) // the number is drawn with the new header
            QCOMPARE(app.data.dt_Purchases->field("PURCHASE_ID").asInt(),
                     app.data.currentPurchaseNo);
    }

    void pictures()
    {
        // Skipped unless the variable names a folder; otherwise the window is pictured at a fixed
        // 1200 × 700, once in Edit and then, after Save, on the list tab and on the detail tab.
        const QString folder = qEnvironmentVariable("KESTRIN_WINDOW_PICTURES");
        if (folder.isEmpty())
            QSKIP("Set KESTRIN_WINDOW_PICTURES to a folder to picture the window");
        PurchaseFixture app;
        Tfrm_Purchases w(app.context);
        w.resize(1200, 700);
        w.show();
        startPurchase(app, w);
        QVERIFY(addLine(w, app.item, "2", "50"));
        w.grab().save(QDir(folder).filePath("purchases_edit.png"));
        w.act_Save->trigger();
        w.tabs()->setCurrentIndex(0);
        w.grab().save(QDir(folder).filePath("purchases_browse_list.png"));
        w.tabs()->setCurrentIndex(1);
        w.grab().save(QDir(folder).filePath("purchases_browse_detail.png"));
    }
};

KESTRIN_TEST_MAIN(TestPurchaseWindow)
#include "tst_purchase_window.moc"
