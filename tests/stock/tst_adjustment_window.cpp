// The adjustment window driven as a user drives it: what a saved adjustment does to the
// quantity on hand, what its list shows and never shows, its checks, its row count and
// the record its deletion leaves.

#include "inventory_test_support.h"
#include "support/test_main.h"

#include "grid/data_grid.h"
#include "grid/filter_editor_dialog.h"
#include "grid/lookup_drop_down.h"
#include "shell/main_window.h"
#include "stock/adjustment_window.h"
#include "stock/inventory_window.h"
#include "stock/stock_windows_registration.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QTabWidget>
#include <QToolButton>

using namespace kestrin;
using namespace kestrin::test;

namespace {

// Reads QOH from the shared inventory dataset after locating the item there, and returns "missing"
// when the locate fails.
QString onHand(AppFixture& app, int itemId)
{
    Dataset* items = app.data.qry_Inventory;
    if (!items->locate("INVENTORY_ID", itemId))
        return QStringLiteral("missing");
    return items->field("QOH").displayText();
}

// Any movement, as purchases, job cards and adjustments leave them.
int addMovementAs(AppFixture& app, int itemId, const QVariant& locationId, const QString& inOut,
                  const QString& quantity, const QString& description,
                  const QVariant& purchaseId = {}, const QVariant& jobCardId = {})
{
    // The key is drawn from the generator first so that it can be returned. Every movement is
    // stored as delivered 'Yes' by 'Admin', and an empty QVariant location stands for a movement
    // with no location.
    const int id = int(app.data.generatorValue(QStringLiteral("TBL_INV_TRANS_INV_TRANS_ID_GEN")));
    test::sql(app).execute(
        "INSERT INTO TBL_INV_TRANS (INV_TRANS_ID, INVENTORY_ID, IN_OUT, DESCRIPTION, QUANTITY, "
        "LOCATION_ID, PURCHASE_ID, JOB_CARD_ID, USER_NAME, DELIVERED) VALUES (:ID, :ITEM, "
        ":IN_OUT, :DESCRIPTION, :QUANTITY, :LOCATION, :PURCHASE, :JOB, 'Admin', 'Yes')",
        {{"ID", id},
         {"ITEM", itemId},
         {"IN_OUT", inOut},
         {"DESCRIPTION", description},
         {"QUANTITY", quantity},
         {"LOCATION", locationId},
         {"PURCHASE", purchaseId},
         {"JOB", jobCardId}});
    return id;
}

void reopenStockLists(AppFixture& app)
{
    // These shared lists are read once, so each is reopened after rows are written; otherwise a
    // window opened next would not see those rows.
    for (Dataset* list : {app.data.qry_Inventory, app.data.qry_Inv_Trans, app.data.qry_Inv_Adj,
                          app.data.dt_Location})
        reopen(list);
}

// Picks the row whose text holds `text`, as a click in the open list does.
void pick(LookupDropDown* box, const QString& text)
{
    // The filter narrows the popup list before a row is chosen from it.
    box->setFilterText(text);
    box->showPopup();
    box->choosePopupRow(1);
}

QStringList listed(Tfrm_Inv_Adj& window)
{
    QStringList rows;
    Dataset* list = window.listQuery();
    const int description = list->field("DESCRIPTION").index();
    const int quantity = list->field("QUANTITY").index();
    // Each row is read by column index through rowValue rather than by stepping the cursor. The
    // quantity passes through variantToText, so a typed 2 is listed as "Movement 2.00".
    for (int row = 0; row < list->recordCount(); ++row)
        rows << list->rowValue(row, description).toString() + u' ' +
                    variantToText(list->rowValue(row, quantity));
    return rows;
}

void search(Tfrm_Inv_Adj& window, const QString& column, const QString& value)
{
    window.act_Filter->trigger();
    FilterEditorDialog* editor = window.adjustmentList()->filterEditor();
    // QVERIFY here returns from this helper only, so a missing editor fails the test without
    // running the steps below.
    QVERIFY(editor);
    // A condition is added only when none exists, so a second search replaces condition 0 rather
    // than adding to it. That is why, in the search test, the Quantity 1 search still lists
    // "Adjustment 1.00", an Out row that an In/Out = In condition would hide.
    if (editor->conditionCount() == 0)
        editor->addCondition();
    // The column is chosen by the text the box shows, such as "In/Out", not by field name.
    editor->columnBox(0)->setCurrentIndex(editor->columnBox(0)->findText(column));
    editor->valueEdit(0)->setText(value);
    editor->accept();
}

void chooseShow(Tfrm_Inv_Adj& window, const QString& count)
{
    QComboBox* box = window.showBox();
    const int index = box->findText(count);
    QVERIFY(index >= 0);
    box->setCurrentIndex(index);
    // setCurrentIndex does not emit activated, which Qt sends only for a user's choice, so the
    // helper emits it by hand for the window to react as to a click.
    emit box->activated(index);
}

struct Stock {
    int item;
    int store;
};

Stock itemWithFiveInStore(AppFixture& app)
{
    // A Stock Take movement of 5 In gives item E15 a QOH of 5.00 in Main Store. It is committed
    // and the lists are reopened, so a window opened next sees it.
    const Stock stock{addItem(app, "E15"), addLocation(app, "Main Store")};
    addMovementAs(app, stock.item, stock.store, "In", "5", "Stock Take");
    app.data.commit();
    reopenStockLists(app);
    return stock;
}

} // namespace

// Each test slot builds its own AppFixture, so no rows or messages carry over between tests.
class TestAdjustmentWindow : public QObject {
    Q_OBJECT
private slots:
    void savedOutShowsOnHandAtOnce_data()
    {
        QTest::addColumn<QString>("description");
        QTest::addColumn<QStringList>("listed");
        // Both rows save Out 2 on top of the 5 in stock, so QOH falls to 3.00 either way; only the
        // list differs, because a row described "Purchase" stays out of it.
        QTest::newRow("listed") << "Movement" << QStringList{"Movement 2.00", "Stock Take 5.00"};
        // typed as a purchase line's text: it still moves stock, but is not listed here
        QTest::newRow("typed as Purchase") << "Purchase" << QStringList{"Stock Take 5.00"};
    }
    void savedOutShowsOnHandAtOnce()
    {
        QFETCH(QString, description);
        QFETCH(QStringList, listed);
        AppFixture app;
        const Stock stock = itemWithFiveInStore(app);
        Tfrm_Inv_Adj window(app.context);
        window.show();
        QCOMPARE(window.windowTitle(), "Inventory Adjustment");
        // The single Stock Take movement is the one record.
        QCOMPARE(window.adjustmentList()->footerText(), "1 Records");
        QCOMPARE(onHand(app, stock.item), "5.00");

        window.Act_New->trigger();
        // New switches to the second tab and puts focus in the stock code's line edit.
        QCOMPARE(window.tabs()->currentIndex(), 1);
        QCOMPARE(window.focusWidget(), window.stockCodeBox()->lineEdit());
        pick(window.stockCodeBox(), "E15");
        QCOMPARE(window.itemDescriptionEdit()->text(), "Copper elbow 15mm");
        type(window.quantityEdit(), "2");
        window.inOutBox()->setCurrentText("Out");
        window.descriptionBox()->setCurrentText(description);
        pick(window.locationBox(), "Main Store");
        window.act_Save->trigger();

        QVERIFY2(app.messages.shown.isEmpty(), qPrintable(app.messages.last()));
        QCOMPARE(window.mode(), RecordWindow::Mode::Browse);
        // 5 in less 2 out gives 3.00. No reopen precedes this check, so the save itself brought
        // the shared inventory list up to date.
        QCOMPARE(onHand(app, stock.item), "3.00");
        // newest first, the first row selected
        QCOMPARE(::listed(window), listed);
        QCOMPARE(window.listQuery()->recNo(), 0);
        // COALESCE yields 'none' only when purchase, job card and cost price are all null, so
        // "none" shows the adjustment stored none of them.
        const QStringList stored = app.column(
            "SELECT IN_OUT || '|' || QUANTITY || '|' || USER_NAME || '|' || DELIVERED || '|' || "
            "COALESCE(PURCHASE_ID, JOB_CARD_ID, COST_PRICE, 'none') FROM TBL_INV_TRANS "
            "WHERE INV_TRANS_ID = (SELECT MAX(INV_TRANS_ID) FROM TBL_INV_TRANS)");
        QCOMPARE(stored, QStringList{"Out|2.00|Admin|Yes|none"});
        // A created adjustment is audited under its stock code; edits and deletions are audited
        // under the movement's key, as the later tests expect.
        QCOMPARE(auditRows(app), QStringList{"created inventory adjustment|E15"});
        QCOMPARE(window.itemDescriptionEdit()->text(), "Copper elbow 15mm");
        // what the save wrote is committed, not left to a later commit
        app.data.tr_Default.rollbackRetaining();
        QCOMPARE(app.column("SELECT COUNT(*) FROM TBL_INV_TRANS"), QStringList{"2"});
    }

    void editingTheDirectionMovesTwiceTheQuantity_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        // From 5 in stock, an In 3 adjustment gives 8.00 and an Out 3 gives 2.00. Turning it
        // around moves 2 × 3 = 6, taking 8.00 to 2.00 or 2.00 to 8.00.
        QTest::newRow("In to Out") << "In"
                                   << "Out"
                                   << "8.00"
                                   << "2.00";
        QTest::newRow("Out to In") << "Out"
                                   << "In"
                                   << "2.00"
                                   << "8.00";
    }
    void editingTheDirectionMovesTwiceTheQuantity()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, before);
        QFETCH(QString, after);
        AppFixture app;
        const Stock stock = itemWithFiveInStore(app);
        const int adjustment = addMovementAs(app, stock.item, stock.store, from, "3", "Adjustment");
        reopenStockLists(app);
        QCOMPARE(onHand(app, stock.item), before);

        Tfrm_Inv_Adj window(app.context);
        window.show();
        // Selecting the row in the list fills the form from it, as the checks below show.
        QVERIFY(window.listQuery()->locate("INV_TRANS_ID", adjustment));
        // the selected adjustment's fields, the item's description with them
        QCOMPARE(window.stockCodeBox()->text(), "E15");
        QCOMPARE(window.itemDescriptionEdit()->text(), "Copper elbow 15mm");
        QCOMPARE(window.inOutBox()->currentText(), from);
        window.act_Edit->trigger();
        window.inOutBox()->setCurrentText(to);
        window.act_Save->trigger();

        QVERIFY2(app.messages.shown.isEmpty(), qPrintable(app.messages.last()));
        QCOMPARE(onHand(app, stock.item), after);
        // The edited row is still the selected one after the save.
        QCOMPARE(window.listQuery()->field("INV_TRANS_ID").asInt(), adjustment);
        QCOMPARE(auditRows(app),
                 QStringList{"edited inventory adjustment|" + QString::number(adjustment)});
    }

    // Searching rewrites the list's own statement; neither a search nor its clearing may
    // bring purchase lines or job lines into it.
    void searchAndClearListOnlyAdjustments()
    {
        AppFixture app;
        const Stock stock = itemWithFiveInStore(app);
        // Of these rows, the list is expected to show only Adjustment 1 Out and the earlier Stock
        // Take. The purchase line, the job line and the movement without a location stay out,
        // giving the two rows checked below.
        addMovementAs(app, stock.item, stock.store, "Out", "1", "Adjustment");
        addMovementAs(app, stock.item, stock.store, "In", "7", "Purchase", 1);
        addMovementAs(app, stock.item, stock.store, "Out", "4", "Sale", {}, 1);
        addMovementAs(app, stock.item, {}, "In", "9", "Adjustment"); // no location
        reopenStockLists(app);
        Tfrm_Inv_Adj window(app.context);
        window.show();
        const QStringList adjustments{"Adjustment 1.00", "Stock Take 5.00"};
        QCOMPARE(listed(window), adjustments);

        // In/Out = In keeps Stock Take 5 and drops the Out adjustment.
        search(window, "In/Out", "In");
        QVERIFY2(app.messages.shown.isEmpty(), qPrintable(app.messages.last()));
        QCOMPARE(listed(window), QStringList{"Stock Take 5.00"});
        search(window, "Quantity", "1");
        QCOMPARE(listed(window), QStringList{"Adjustment 1.00"});
        // A new show count keeps the search in place.
        chooseShow(window, "10");
        QCOMPARE(listed(window), QStringList{"Adjustment 1.00"});
        // Reset drops the search but not the base rule of the list, so the purchase and job lines
        // stay out.
        window.act_Reset->trigger();
        QCOMPARE(listed(window), adjustments);
        // Searching for the Purchase description directly still finds nothing.
        search(window, "Description", "Purchase");
        QCOMPARE(listed(window), QStringList{});
        window.act_Reset->trigger();
        QCOMPARE(listed(window), adjustments);
        QVERIFY2(app.messages.shown.isEmpty(), qPrintable(app.messages.last()));
        // the pick lists elsewhere keep every adjustment
        QCOMPARE(app.data.qry_Inv_Adj->recordCount(), 2);
    }

    // The list keeps its search with its layout, and the kept search narrows the
    // adjustments only.
    void keptSearchComesBackOnReopen()
    {
        AppFixture app;
        const Stock stock = itemWithFiveInStore(app);
        addMovementAs(app, stock.item, stock.store, "Out", "1", "Adjustment");
        addMovementAs(app, stock.item, stock.store, "In", "7", "Purchase", 1);
        reopenStockLists(app);
        {
            Tfrm_Inv_Adj window(app.context);
            window.show();
            search(window, "In/Out", "In");
            QCOMPARE(listed(window), QStringList{"Stock Take 5.00"});
            window.close();
        }
        Tfrm_Inv_Adj window(app.context);
        window.show();
        // The Purchase In 7 row matches In/Out = In but is still not listed.
        QCOMPARE(listed(window), QStringList{"Stock Take 5.00"});
        window.act_Reset->trigger();
        QCOMPARE(listed(window), (QStringList{"Adjustment 1.00", "Stock Take 5.00"}));
        QVERIFY2(app.messages.shown.isEmpty(), qPrintable(app.messages.last()));
    }

    void saveIsRefused_data()
    {
        QTest::addColumn<bool>("withItem");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("warning");
        QTest::addColumn<QString>("focus");
        // Each row leaves one thing missing and names the expected warning and the object name of
        // the widget that should take focus.
        QTest::newRow("no item") << false << "2"
                                 << "Adjustment"
                                 << "Please insert an item"
                                 << "INVENTORY_ID";
        QTest::newRow("no quantity") << true << ""
                                     << "Adjustment"
                                     << "Please insert a quantity"
                                     << "QUANTITY";
        // an empty description would hide the row here while it still moved stock
        QTest::newRow("blank description") << true << "2"
                                           << "   "
                                           << "Please insert a description"
                                           << "DESCRIPTION";
    }
    void saveIsRefused()
    {
        QFETCH(bool, withItem);
        QFETCH(QString, quantity);
        QFETCH(QString, description);
        QFETCH(QString, warning);
        QFETCH(QString, focus);
        AppFixture app;
        const Stock stock = itemWithFiveInStore(app);
        Tfrm_Inv_Adj window(app.context);
        window.show();
        window.Act_New->trigger();
        if (withItem)
            pick(window.stockCodeBox(), "E15");
        type(window.quantityEdit(), quantity);
        window.inOutBox()->setCurrentText("Out");
        window.descriptionBox()->setCurrentText(description);
        pick(window.locationBox(), "Main Store");
        window.act_Save->trigger();

        QCOMPARE(app.messages.texts(), QStringList{warning});
        QCOMPARE(app.messages.shown[0].kind, MessageKind::Warning);
        // The widget is found by object name. Focus may sit on a child of it, such as a combo
        // box's line edit, hence the isAncestorOf check.
        auto* field = window.findChild<QWidget*>(focus);
        QVERIFY(field);
        QVERIFY(window.focusWidget() == field || field->isAncestorOf(window.focusWidget()));
        QCOMPARE(window.mode(), RecordWindow::Mode::Edit);
        // nothing typed is lost
        QVERIFY(app.data.dt_Inv_Adj->isEditing());
        // A typed 2 comes back formatted as "2.00"; an empty quantity stays empty.
        QCOMPARE(window.quantityEdit()->text(), quantity.isEmpty() ? "" : "2.00");
        QCOMPARE(window.stockCodeBox()->text(), withItem ? "E15" : "");
        // Only the Stock Take row exists, so the refused save wrote nothing.
        QCOMPARE(app.column("SELECT COUNT(*) FROM TBL_INV_TRANS"), QStringList{"1"});
        QCOMPARE(onHand(app, stock.item), "5.00");
    }

    // The movement and its audit row are stored together or not at all; a refusal
    // leaves what was typed in its edit.
    void refusedSaveKeepsTheEdit_data()
    {
        QTest::addColumn<QString>("refusingTable");
        QTest::newRow("movement refused") << "TBL_INV_TRANS";
        QTest::newRow("audit row refused") << "TBL_AUDIT";
    }
    void refusedSaveKeepsTheEdit()
    {
        QFETCH(QString, refusingTable);
        AppFixture app;
        const Stock stock = itemWithFiveInStore(app);
        // The exception and the trigger make the database reject any insert into the named table.
        // They are committed so that the window's save meets them.
        test::sql(app).execute("CREATE EXCEPTION E_REFUSED 'refused by the test'");
        test::sql(app).execute(QStringLiteral("CREATE TRIGGER T_REFUSE FOR %1 BEFORE INSERT AS "
                                              "BEGIN EXCEPTION E_REFUSED; END")
                                   .arg(refusingTable));
        app.data.commit();
        Tfrm_Inv_Adj window(app.context);
        window.show();
        window.Act_New->trigger();
        pick(window.stockCodeBox(), "E15");
        type(window.quantityEdit(), "2");
        window.inOutBox()->setCurrentText("Out");
        window.descriptionBox()->setCurrentText("Movement");
        pick(window.locationBox(), "Main Store");
        window.act_Save->trigger();

        // Exactly one error is shown, and it carries the database exception's text.
        QCOMPARE(app.messages.shown.size(), 1);
        QCOMPARE(app.messages.shown[0].kind, MessageKind::Error);
        QVERIFY2(app.messages.last().contains("refused by the test"),
                 qPrintable(app.messages.last()));
        QCOMPARE(window.mode(), RecordWindow::Mode::Edit);
        QCOMPARE(app.data.dt_Inv_Adj->state(), DatasetState::Insert);
        QCOMPARE(window.stockCodeBox()->text(), "E15");
        QCOMPARE(window.descriptionBox()->currentText(), "Movement");
        QCOMPARE(window.locationBox()->text(), "Main Store");
        // Neither table gains a row in either case, so refusing the audit row also leaves the
        // movement unstored.
        QCOMPARE(app.column("SELECT COUNT(*) FROM TBL_INV_TRANS"), QStringList{"1"});
        QVERIFY(auditRows(app).isEmpty());
        QCOMPARE(onHand(app, stock.item), "5.00");
    }

    void deleteAsksThenRecordsTheDeletion_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QString>("onHand");
        // An Out 2 on top of 5 leaves 3.00. Deleting it brings back 5.00; declining leaves 3.00.
        QTest::newRow("Yes") << true << "5.00";
        QTest::newRow("No") << false << "3.00";
    }
    void deleteAsksThenRecordsTheDeletion()
    {
        QFETCH(bool, yes);
        QFETCH(QString, onHand);
        AppFixture app;
        const Stock stock = itemWithFiveInStore(app);
        const int adjustment = addMovementAs(app, stock.item, stock.store, "Out", "2", "Movement");
        app.data.commit();
        reopenStockLists(app);
        Tfrm_Inv_Adj window(app.context);
        window.show();
        QCOMPARE(window.listQuery()->field("INV_TRANS_ID").asInt(), adjustment);
        // The answer is queued before the action, because the question is asked while the action
        // runs.
        app.messages.answer({yes ? MessageAnswer::Yes : MessageAnswer::No});
        window.act_Delete->trigger();

        QCOMPARE(app.messages.texts(), QStringList{"Are you sure you want to delete this record?"});
        // The global scope is needed because the local QString onHand hides the helper.
        QCOMPARE(::onHand(app, stock.item), onHand);
        QCOMPARE(window.adjustmentList()->footerText(), yes ? "1 Records" : "2 Records");
        QCOMPARE(auditRows(app),
                 yes ? QStringList{"deleted inventory adjustment|" + QString::number(adjustment)}
                     : QStringList{});
        // After the rollback the counts still hold, so the deletion and its audit row were
        // committed together.
        app.data.tr_Default
            .rollbackRetaining(); // the deletion and its record are committed together
        QCOMPARE(app.column("SELECT COUNT(*) FROM TBL_INV_TRANS"), QStringList{yes ? "1" : "2"});
        QCOMPARE(auditRows(app).size(), yes ? 1 : 0);
    }

    void deleteFromAnEmptyList()
    {
        AppFixture app;
        Tfrm_Inv_Adj window(app.context);
        window.show();
        window.act_Delete->trigger();
        // With no rows in the list, Delete only shows this message and writes no audit row.
        QCOMPARE(app.messages.texts(), QStringList{"There are no records to delete."});
        QVERIFY(auditRows(app).isEmpty());
    }

    void showCount_data()
    {
        QTest::addColumn<QString>("count");
        QTest::addColumn<QList<MessageAnswer>>("answers");
        QTest::addColumn<QStringList>("asked");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("shown");
        const QString question = "Displaying many records can take time depending on the speed "
                                 "of your system. Continue?";
        // The list holds 12 rows, Stock Take plus 11 adjustments. "10" cuts it at once and "1000"
        // applies without a question. "5000" asks first, and after No the box goes back to "100"
        // with all 12 rows kept.
        QTest::newRow("10 limits at once")
            << "10" << QList<MessageAnswer>{} << QStringList{} << 10 << "10";
        QTest::newRow("1000 applies without asking")
            << "1000" << QList<MessageAnswer>{} << QStringList{} << 12 << "1000";
        QTest::newRow("5000 asks, Yes") << "5000" << QList<MessageAnswer>{MessageAnswer::Yes}
                                        << QStringList{question} << 12 << "5000";
        QTest::newRow("5000 asks, No") << "5000" << QList<MessageAnswer>{MessageAnswer::No}
                                       << QStringList{question} << 12 << "100";
    }
    void showCount()
    {
        QFETCH(QString, count);
        QFETCH(QList<MessageAnswer>, answers);
        QFETCH(QStringList, asked);
        QFETCH(int, rows);
        QFETCH(QString, shown);
        AppFixture app;
        const Stock stock = itemWithFiveInStore(app);
        // Quantities 1 to 11, so the newest row lists as "Adjustment 11.00".
        for (int i = 1; i <= 11; ++i)
            addMovementAs(app, stock.item, stock.store, "In", QString::number(i), "Adjustment");
        reopenStockLists(app);
        Tfrm_Inv_Adj window(app.context);
        window.show();
        QCOMPARE(window.showBox()->currentText(), "100");
        QCOMPARE(window.listQuery()->recordCount(), 12); // every adjustment until chosen

        // An empty answer list goes with an empty expected question list, since no question should
        // be asked.
        app.messages.answers = answers;
        chooseShow(window, count);
        QCOMPARE(app.messages.texts(), asked);
        QCOMPARE(window.listQuery()->recordCount(), rows);
        QCOMPARE(window.showBox()->currentText(), shown);
        // the newest first
        QCOMPARE(listed(window).first(), "Adjustment 11.00");
    }

    void newEntryFlagStartsANewAdjustment()
    {
        AppFixture app;
        itemWithFiveInStore(app);
        // The flag makes the window start a new adjustment when shown, and the window clears it so
        // it is used only once.
        app.context.openWithNew = true;
        Tfrm_Inv_Adj window(app.context);
        window.show();
        QVERIFY(!app.context.openWithNew);
        QCOMPARE(window.mode(), RecordWindow::Mode::Edit);
        QCOMPARE(app.data.dt_Inv_Adj->state(), DatasetState::Insert);
        // The list is disabled while a record is being entered and enabled again on Cancel, which
        // stores nothing.
        QVERIFY(!window.adjustmentList()->isEnabled());
        window.act_Cancel->trigger();
        QCOMPARE(window.mode(), RecordWindow::Mode::Browse);
        QVERIFY(window.adjustmentList()->isEnabled());
        QCOMPARE(app.column("SELECT COUNT(*) FROM TBL_INV_TRANS"), QStringList{"1"});
    }

    void mainWindowEntries_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("editing");
        // Each row gives an action's object name and whether the opened window should be
        // inserting.
        QTest::newRow("new") << "act_Inv_Adj_New" << true;
        QTest::newRow("view") << "act_Inv_Adj_View" << false;
    }
    void mainWindowEntries()
    {
        QFETCH(QString, entry);
        QFETCH(bool, editing);
        AppFixture app;
        Tfrm_Main main(app.context);
        registerStockWindows(main);
        main.applyLogin(app.context.login.userType);
        main.show();
        QAction* action = main.action(entry);
        QVERIFY(action);
        action->trigger();
        QVERIFY2(app.messages.shown.isEmpty(), qPrintable(app.messages.last()));
        // The window opens embedded in the main window; qobject_cast gives null if a window of
        // another kind is there.
        auto* window = qobject_cast<Tfrm_Inv_Adj*>(main.embeddedWindow());
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), "Inventory Adjustment");
        QCOMPARE(window->mode(), editing ? RecordWindow::Mode::Edit : RecordWindow::Mode::Browse);
        QCOMPARE(app.data.dt_Inv_Adj->state() == DatasetState::Insert, editing);
    }

    void newItemButtonStartsANewItemModally()
    {
        AppFixture app;
        itemWithFiveInStore(app);
        Tfrm_Inv_Adj window(app.context);
        window.show();
        bool startedNew = false;
        // This handler takes the place of running the modal dialog. It records whether the
        // inventory window inside is in Edit mode, then returns Rejected so nothing is saved.
        app.desktop.onDialog = [&](QDialog& dialog) {
            auto* items = dialog.findChild<Tfrm_Inventory*>();
            startedNew = items && items->mode() == RecordWindow::Mode::Edit;
            return int(QDialog::Rejected);
        };
        window.Act_New->trigger();
        window.newItemButton()->click();
        // Exactly one dialog, titled "Inventory", was opened.
        QCOMPARE(app.desktop.dialogs, QStringList{"Inventory"});
        QVERIFY(startedNew);
        // The new-entry flag is left cleared once the dialog has returned.
        QVERIFY(!app.context.openWithNew);
        // the adjustment being entered is still there
        QCOMPARE(app.data.dt_Inv_Adj->state(), DatasetState::Insert);
    }
};

KESTRIN_TEST_MAIN(TestAdjustmentWindow)
#include "tst_adjustment_window.moc"
