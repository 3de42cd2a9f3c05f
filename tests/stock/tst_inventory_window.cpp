// The inventory window driven as a user drives it: stock on hand, checks, the reference
// check before a deletion, the server refusing one, and the drop-down's new-entry row.

#include "inventory_test_support.h"
#include "support/test_main.h"

#include "database/connection.h"
#include "database/transaction.h"
#include "grid/data_grid.h"
#include "stock/inventory_window.h"
#include "stock/stock_windows_registration.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QTabWidget>

using namespace kestrin;
using namespace kestrin::test;

// Registers the type with Qt's meta-type system so that QTest can hold a list of movements in a
// data column, as stockOnHand_data does.
Q_DECLARE_METATYPE(QList<kestrin::test::Movement>)

namespace {

// Moves the item list's dataset to the row whose INVENTORY_ID matches, so the detail boxes and the
// transaction grid follow that item; a failed locate is recorded as a test failure.
void selectItem(Tfrm_Inventory& window, int itemId)
{
    QVERIFY(window.itemList()->dataset()->locate(QStringLiteral("INVENTORY_ID"), itemId));
}

// Types the four required values in a fixed order: code, description, cost, selling. It leaves the
// type drop-down untouched, so callers set that box themselves.
void fillItem(Tfrm_Inventory& window, const QString& code, const QString& description,
              const QString& cost, const QString& selling)
{
    type(window.stockCodeEdit(), code);
    type(window.descriptionEdit(), description);
    type(window.costPriceEdit(), cost);
    type(window.sellingPriceEdit(), selling);
}

// Counts every row in TBL_INVENTORY, whatever window or dataset state applies, by reading the
// single value of a COUNT(*) query.
int itemCount(AppFixture& app)
{
    return app.column(QStringLiteral("SELECT COUNT(*) FROM TBL_INVENTORY")).first().toInt();
}

} // namespace

class TestInventoryWindow : public QObject {
    Q_OBJECT
private slots:
    // Each row gives the movements added to item B200 and what the window should show for it. In
    // the first row, delivered 10 In minus delivered 3 Out gives 7.00, and the undelivered 5 is
    // left out. Only the delivered movements appear as transaction rows (2). The expected last
    // cost follows the newest movement whatever its delivered flag. In the last row, the
    // undelivered movement with no cost gives 0.00, not the 8.00 of the delivered one.
    void stockOnHand_data()
    {
        QTest::addColumn<QList<Movement>>("movements");
        QTest::addColumn<QString>("onHand");
        QTest::addColumn<QVariant>("lastCost");
        QTest::addColumn<int>("transactionRows");

        QTest::newRow("undelivered In does not count")
            << QList<Movement>{{"In", "10", "Yes"}, {"Out", "3", "Yes"}, {"In", "5", "No"}}
            << "7.00" << QVariant("10.00") << 2;
        QTest::newRow("no movements") << QList<Movement>{} << "0.00" << QVariant() << 0;
        QTest::newRow("null delivered never counts")
            << QList<Movement>{{"In", "4", "Yes"}, {"In", "9", QVariant()}} << "4.00"
            << QVariant("10.00") << 1;
        QTest::newRow("newest cost empty")
            << QList<Movement>{{"In", "2", "Yes", "8.00"}, {"In", "1", "No", QVariant()}} << "2.00"
            << QVariant("0.00") << 1;
    }
    // A100 is added as a second item, so the list shows two records and selectItem has to move off
    // the first row. Reopening the query after the inserts lets the window see rows written
    // directly to the database.
    void stockOnHand()
    {
        QFETCH(QList<Movement>, movements);
        QFETCH(QString, onHand);
        QFETCH(QVariant, lastCost);
        QFETCH(int, transactionRows);
        AppFixture app;
        addItem(app, "A100");
        const int item = addItem(app, "B200");
        const int store = addLocation(app, "Main Store");
        for (const Movement& m : movements)
            addMovement(app, item, store, m);
        reopen(app.data.qry_Inventory);

        Tfrm_Inventory window(app.context);
        window.show();
        // The window opens on the list tab; Act_New switches to tab 1, the detail tab.
        QCOMPARE(window.tabs()->currentIndex(), 0);
        QCOMPARE(window.itemList()->footerText(), "2 Records");
        selectItem(window, item);

        // Stock on hand is checked twice, once as the query field's display text and once as the
        // text of the detail box bound to it.
        QCOMPARE(app.data.qry_Inventory->field("QOH").displayText(), onHand);
        QCOMPARE(window.quantityOnHandEdit()->text(), onHand);
        const Field& last = app.data.qry_Inventory->field("LAST_COST_PRICE");
        // Null-ness is compared first, and the text is compared only when a cost is expected. The
        // "no movements" row expects a null last cost, not 0.00.
        QCOMPARE(last.isNull(), lastCost.isNull());
        if (!lastCost.isNull())
            QCOMPARE(last.displayText(), lastCost.toString());
        QCOMPARE(window.itemMovements()->recordCount(), transactionRows);
        QCOMPARE(window.transactionList()->footerText(),
                 QString::number(transactionRows) + " Records");
    }

    // Each row leaves one required value missing. The expected focus is the object name of that
    // box. The first row shows that a code of blanks counts as missing.
    void saveIsRefused_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("cost");
        QTest::addColumn<QString>("selling");
        QTest::addColumn<QString>("warning");
        QTest::addColumn<QString>("focus");

        QTest::newRow("stock code of blanks") << "   "
                                              << "Elbow"
                                              << "1.00"
                                              << "2.00"
                                              << "Please insert a stock code"
                                              << "STOCK_CODE";
        QTest::newRow("no description") << "E15"
                                        << ""
                                        << "1.00"
                                        << "2.00"
                                        << "Please insert a description"
                                        << "DESCRIPTION";
        QTest::newRow("no cost price") << "E15"
                                       << "Elbow"
                                       << ""
                                       << "2.00"
                                       << "Please insert a cost price"
                                       << "COST_PRICE";
        QTest::newRow("no selling price") << "E15"
                                          << "Elbow"
                                          << "1.00"
                                          << ""
                                          << "Please insert a selling price"
                                          << "SELLING_PRICE";
    }
    // After a refused save, the window stays in Edit with its dataset still editing, so the user
    // can correct the box that took focus. Nothing reaches the table, and no audit row is written.
    void saveIsRefused()
    {
        QFETCH(QString, code);
        QFETCH(QString, description);
        QFETCH(QString, cost);
        QFETCH(QString, selling);
        QFETCH(QString, warning);
        QFETCH(QString, focus);
        AppFixture app;
        Tfrm_Inventory window(app.context);
        window.show();
        window.Act_New->trigger();
        QCOMPARE(window.tabs()->currentIndex(), 1);
        fillItem(window, code, description, cost, selling);
        window.act_Save->trigger();

        QCOMPARE(app.messages.texts(), QStringList{warning});
        QCOMPARE(app.messages.shown[0].kind, MessageKind::Warning);
        QCOMPARE(window.focusWidget()->objectName(), focus);
        QCOMPARE(window.mode(), RecordWindow::Mode::Edit);
        QVERIFY(window.editable()->isEditing());
        QCOMPARE(itemCount(app), 0);
        QVERIFY(auditRows(app).isEmpty());
    }

    // Z900 exists first, so the list count after saving is 2, and the query excludes it when
    // reading back the new row. The stored code and description have their outer blanks removed,
    // and the code keeps its lower case.
    void newSaveEditCancel()
    {
        AppFixture app;
        addItem(app, "Z900");
        reopen(app.data.qry_Inventory);
        Tfrm_Inventory window(app.context);
        window.show();

        window.Act_New->trigger();
        QCOMPARE(window.mode(), RecordWindow::Mode::Edit);
        QCOMPARE(window.focusWidget(), window.stockCodeEdit());
        fillItem(window, "  cu15 ", " Copper pipe 15mm  ", "35.50", "52.00");
        window.typeBox()->setCurrentText("Material");
        window.act_Save->trigger();
        QVERIFY2(app.messages.shown.isEmpty(), qPrintable(app.messages.last()));
        QCOMPARE(window.mode(), RecordWindow::Mode::Browse);
        QCOMPARE(app.column("SELECT STOCK_CODE || '|' || DESCRIPTION || '|' || COST_PRICE || '|' "
                            "|| SELLING_PRICE || '|' || INVENTORY_TYPE FROM TBL_INVENTORY "
                            "WHERE STOCK_CODE <> 'Z900'"),
                 QStringList{"cu15|Copper pipe 15mm|35.50|52.00|Material"});
        // the list comes back to the item just saved
        QCOMPARE(window.itemList()->footerText(), "2 Records");
        // After Save, the dataset's current record is the newly saved item, not Z900.
        QCOMPARE(app.data.qry_Inventory->field("STOCK_CODE").asString(), "cu15");
        // A new item has no movements, so its stock on hand shows as 0.00.
        QCOMPARE(window.quantityOnHandEdit()->text(), "0.00");

        // Cancel throws away the typed description; the box reads the stored value again.
        window.act_Edit->trigger();
        type(window.descriptionEdit(), "Changed my mind");
        window.act_Cancel->trigger();
        QCOMPARE(window.mode(), RecordWindow::Mode::Browse);
        QCOMPARE(window.descriptionEdit()->text(), "Copper pipe 15mm");

        // Prepending '' makes the server return the price as text, so it can be compared with
        // "55.00". The audit holds one created and one edited entry; the cancelled edit writes
        // none.
        window.act_Edit->trigger();
        type(window.sellingPriceEdit(), "55.00");
        window.act_Save->trigger();
        QVERIFY2(app.messages.shown.isEmpty(), qPrintable(app.messages.last()));
        QCOMPARE(
            app.column("SELECT '' || SELLING_PRICE FROM TBL_INVENTORY WHERE STOCK_CODE = 'cu15'"),
            QStringList{"55.00"});
        QCOMPARE(app.data.qry_Inventory->field("STOCK_CODE").asString(), "cu15");
        QCOMPARE(auditRows(app), (QStringList{"created inventory|cu15", "edited inventory|cu15"}));
    }

    // With no records, Delete shows only a note and asks nothing. Later steps preload the answer
    // to the confirmation question.
    void deleteAsksFirst()
    {
        AppFixture app;
        Tfrm_Inventory window(app.context);
        window.show();
        window.act_Delete->trigger();
        QCOMPARE(app.messages.texts(), QStringList{"There are no records to delete."});

        const int item = addItem(app, "E15");
        reopen(app.data.qry_Inventory);
        app.messages.clear();
        // With the answer No, the confirmation is shown and the item stays in the table.
        app.messages.answer({MessageAnswer::No});
        window.act_Delete->trigger();
        QCOMPARE(app.messages.texts(), QStringList{"Are you sure you want to delete this record?"});
        QCOMPARE(itemCount(app), 1);

        app.messages.clear();
        app.messages.answer({MessageAnswer::Yes});
        // With the answer Yes, the selected item is deleted, the list empties, and one audit row
        // names its code.
        selectItem(window, item);
        window.act_Delete->trigger();
        QCOMPARE(app.messages.texts(), QStringList{"Are you sure you want to delete this record?"});
        QCOMPARE(itemCount(app), 0);
        QCOMPARE(window.itemList()->footerText(), "0 Records");
        QCOMPARE(auditRows(app), QStringList{"deleted inventory|E15"});
    }

    // The job card and purchase numbers go into the first movement. When both are null, the
    // message names an adjustment by its movement number, which is 1 in a fresh database.
    void referencedItemIsKept_data()
    {
        QTest::addColumn<QVariant>("jobCard");
        QTest::addColumn<QVariant>("purchase");
        QTest::addColumn<QString>("message");

        QTest::newRow("purchase line")
            << QVariant() << QVariant(12)
            << "This inventory item is part of purchase no. 12, please delete the purchase first";
        QTest::newRow("job line")
            << QVariant(34) << QVariant()
            << "This inventory item is part of job card no. 34, please delete the job card first";
        // movement 1: the adjustment list shows adjustments by their movement number
        QTest::newRow("adjustment") << QVariant() << QVariant()
                                    << "This inventory item is part of adjustment no. 1, please "
                                       "delete the adjustment first";
    }
    // The second movement has job card 99, but the expected message names only the first
    // movement's reference. The item is kept, the note is Information rather than an error, and no
    // audit row is written.
    void referencedItemIsKept()
    {
        QFETCH(QVariant, jobCard);
        QFETCH(QVariant, purchase);
        QFETCH(QString, message);
        AppFixture app;
        const int item = addItem(app, "E15");
        const int store = addLocation(app, "Main Store");
        addMovement(app, item, store, {"In", "2", "No", "1.00", jobCard, purchase});
        // a later movement of another kind: the first one is named
        addMovement(app, item, store, {"Out", "1", "Yes", "1.00", 99, QVariant()});
        reopen(app.data.qry_Inventory);
        Tfrm_Inventory window(app.context);
        window.show();
        selectItem(window, item);

        app.messages.answer({MessageAnswer::Yes});
        window.act_Delete->trigger();
        QCOMPARE(app.messages.texts(),
                 (QStringList{"Are you sure you want to delete this record?", message}));
        QCOMPARE(app.messages.shown[1].kind, MessageKind::Information);
        QCOMPARE(itemCount(app), 1);
        QVERIFY(auditRows(app).isEmpty());
    }

    // A second connection holds an uncommitted update on the item's row, so the delete is refused
    // by the server rather than by the reference check.
    void lockedItemIsNotDeleted()
    {
        AppFixture app;
        const int item = addItem(app, "E15");
        // Committing first lets the second connection see the row it is about to update.
        app.data.commit();
        reopen(app.data.qry_Inventory);
        Tfrm_Inventory window(app.context);
        window.show();
        selectItem(window, item);

        // another workstation is changing the item and has not committed yet
        db::Connection other = db::Connection::attach(app.database.params());
        db::Transaction otherTransaction(other);
        otherTransaction.start();
        db::Query(other, otherTransaction)
            .execute("UPDATE TBL_INVENTORY SET DESCRIPTION = 'Busy' WHERE INVENTORY_ID = :ID",
                     {{"ID", item}});

        // a lock is no reference: the user reads the server's own words, whose last line
        // names a transaction number that varies
        app.messages.answer({MessageAnswer::Yes});
        window.act_Delete->trigger();
        // Exactly two boxes appear: the confirmation and the server's error.
        QCOMPARE(app.messages.shown.size(), 2);
        QCOMPARE(app.messages.texts()[0], "Are you sure you want to delete this record?");
        // Only the first two lines are compared, because the line after them names a transaction
        // number that changes from run to run.
        QCOMPARE(app.messages.texts()[1].section(u'\n', 0, 1),
                 "deadlock\n-update conflicts with concurrent update");
        QCOMPARE(app.messages.shown[1].kind, MessageKind::Error);
        QCOMPARE(itemCount(app), 1);
        QVERIFY(auditRows(app).isEmpty());
        // Rolling back releases the other connection's row lock.
        otherTransaction.rollback();
    }

    // openInventoryForNewEntry shows the window inside a dialog, and the desktop hook runs while
    // that dialog is open. The hook records whether the window began in Edit on the detail tab,
    // fills in and saves V22, and then reports the dialog as accepted.
    void dropDownNewEntryStartsANewItem()
    {
        AppFixture app;
        bool startedNew = false;
        app.desktop.onDialog = [&](QDialog& dialog) {
            auto* window = dialog.findChild<Tfrm_Inventory*>();
            startedNew = window && window->mode() == RecordWindow::Mode::Edit &&
                         window->tabs()->currentIndex() == 1;
            if (window) {
                fillItem(*window, "V22", "Valve 22mm", "80.00", "120.00");
                window->act_Save->trigger();
            }
            return int(QDialog::Accepted);
        };
        openInventoryForNewEntry(app.context);
        QCOMPARE(app.desktop.dialogs, QStringList{"Inventory"});
        QVERIFY(startedNew);
        // The request flag is cleared after use, so a later opening of the window starts in browse
        // mode instead of with a new item.
        QVERIFY(!app.context.openWithNew);
        QVERIFY(app.data.qry_Inventory->locate("STOCK_CODE", "V22"));
    }

    // Column widths set in the first window, which is closed at the end of its scope, are read
    // back by a second window before it is shown. Neither grid stores a filter.
    void layoutsAreKeptWithoutFilter()
    {
        AppFixture app;
        {
            Tfrm_Inventory window(app.context);
            window.show();
            window.itemList()->setColumnWidth("DESCRIPTION", 333);
            window.transactionList()->setColumnWidth("LOCATION", 222);
            window.close();
        }
        Tfrm_Inventory window(app.context);
        QCOMPARE(window.itemList()->columnWidth("DESCRIPTION"), 333);
        QCOMPARE(window.transactionList()->columnWidth("LOCATION"), 222);
        QVERIFY(!window.itemList()->storesFilter());
        QVERIFY(!window.transactionList()->storesFilter());
    }
};

KESTRIN_TEST_MAIN(TestInventoryWindow)
#include "tst_inventory_window.moc"
