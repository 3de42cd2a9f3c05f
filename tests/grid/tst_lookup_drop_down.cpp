// Drop-down lists with a new-entry row over the data module's shared datasets.

#include "grid_test_support.h"
#include "support/test_main.h"

#include "grid/lookup_drop_down.h"
#include "grid/new_entry_model.h"

#include <QAbstractItemModelTester>
#include <QLineEdit>
#include <QSignalSpy>
#include <QToolButton>

#include <stdexcept>

using namespace kestrin;
using namespace kestrin::test;

// Registers SharedLookup as a metatype, which QTest::addColumn<SharedLookup> and QFETCH need
// before the lookup can be a data column.
Q_DECLARE_METATYPE(kestrin::SharedLookup)

namespace {

// Fills the tables behind the four shared lookups with two or three rows each. The data-driven
// rows below pick and filter by these exact texts. Keys come from each table's generator, so the
// tests read keys back with SQL instead of assuming numbers.
void addLookupRows(DataAccess& data)
{
    for (const auto& [code, description] :
         {std::pair{"P100", "Copper pipe 15mm"}, std::pair{"V200", "Ball valve"}})
        insertRow(data, "TBL_INVENTORY", "INVENTORY_ID", "GEN_INVENTORY_ID",
                  {{"STOCK_CODE", code}, {"DESCRIPTION", description}});
    for (const auto& [name, surname] : {std::pair{"Sam", "Dube"}, std::pair{"Zola", "Mkhize"}})
        insertRow(data, "TBL_EMPLOYEE", "EMPLOYEE_ID", "GEN_EMPLOYEE_ID",
                  {{"NAME", name}, {"SURNAME", surname}});
    for (const char* location : {"Store", "Van 1"})
        insertRow(data, "TBL_LOCATION", "LOCATION_ID", "TBL_LOCATION_LOCATION_ID_GEN",
                  {{"LOCATION", location}});
    // Adverts go in through a stored procedure rather than insertRow. The lower-case "radio
    // jingle" gives the case-insensitive filter a second match for "RADIO" and gives the keyboard
    // test a row below "Radio".
    for (const char* advert : {"Radio", "Newspaper", "radio jingle"})
        test::sql(data).execute("EXECUTE PROCEDURE ADD_ADVERT(:A)", {{"A", advert}});
}

// The texts of the list's data rows (the new-entry row left out).
QStringList listedTexts(const LookupDropDown& box)
{
    // Row 0 of the popup model is the new-entry row, so both helpers start at row 1.
    QStringList texts;
    const QAbstractItemModel* rows = box.popupModel();
    for (int row = 1; row < rows->rowCount(); ++row)
        texts << rows->index(row, 0).data().toString();
    return texts;
}

// Returns the first data row whose first column equals the text, or -1 if none matches. Because it
// never returns 0, callers can check for a data row with row > 0.
int rowWithText(const LookupDropDown& box, const QString& text)
{
    const QAbstractItemModel* rows = box.popupModel();
    for (int row = 1; row < rows->rowCount(); ++row)
        if (rows->index(row, 0).data().toString() == text)
            return row;
    return -1;
}

void openList(LookupDropDown& box)
{
    // findChild returns the first QToolButton under the box, which this helper treats as the drop
    // button.
    QTest::mouseClick(box.findChild<QToolButton*>(), Qt::LeftButton);
}

void clickListRow(LookupDropDown& box, int row)
{
    // Clicks column 0 of the given popup row. A click on row 0 requests a new entry; any other row
    // chooses that row's key.
    clickRow(*box.popupList(), box.popupModel()->index(row, 0));
}

} // namespace

// Each test function gets a fresh Workspace from init(), and cleanup() destroys it. Rows added or
// changed by one test therefore never reach the next.
class TestLookupDropDown : public QObject {
    Q_OBJECT
    std::unique_ptr<Workspace> m_space;

    // Opens the shared dataset named by the lookup's view before building the box, so the popup
    // model already has rows. The box is then sized to a width of 260 and shown. The code waits
    // until the window is exposed so that simulated clicks and keys reach it; a failed wait only
    // warns.
    std::unique_ptr<LookupDropDown> shownBox(SharedLookup lookup)
    {
        const LookupView view = sharedLookupView(lookup);
        Dataset* dataset = m_space->data->dataset(view.datasetName);
        dataset->open();
        auto box = std::make_unique<LookupDropDown>(dataset, view);
        box->resize(260, box->sizeHint().height());
        box->show();
        if (!QTest::qWaitForWindowExposed(box.get()))
            qWarning("drop-down not exposed");
        return box;
    }

private slots:
    void init()
    {
        m_space = std::make_unique<Workspace>();
        addLookupRows(*m_space->data);
    }
    void cleanup() { m_space.reset(); }

    // Columns: the lookup, the expected text of the new-entry row, the text of a data row to pick,
    // and SQL that returns that row's key. The employee row is picked by its "name surname" text,
    // while its key query matches the name alone.
    void newEntryRowAndDataRows_data()
    {
        QTest::addColumn<SharedLookup>("lookup");
        QTest::addColumn<QString>("invitation");
        QTest::addColumn<QString>("pick");
        QTest::addColumn<QString>("keyQuery");
        QTest::newRow("inventory")
            << SharedLookup::Inventory << "Add a new row"
            << "V200"
            << "SELECT INVENTORY_ID FROM TBL_INVENTORY WHERE STOCK_CODE = 'V200'";
        QTest::newRow("employee") << SharedLookup::Employee << "Click here to add a new employee"
                                  << "Zola Mkhize"
                                  << "SELECT EMPLOYEE_ID FROM TBL_EMPLOYEE WHERE NAME = 'Zola'";
        QTest::newRow("location")
            << SharedLookup::Location << "Click here to add a new location"
            << "Van 1"
            << "SELECT LOCATION_ID FROM TBL_LOCATION WHERE LOCATION = 'Van 1'";
        QTest::newRow("advert") << SharedLookup::Advert << "New Entry"
                                << "Newspaper"
                                << "SELECT ADVERT FROM TBL_ADVERT WHERE ADVERT = 'Newspaper'";
    }
    // Checks two paths. Clicking row 0 emits only newEntryRequested and closes the list. Picking a
    // data row emits keyChosen once with the key and the row's text, then sets keyValue and the
    // shown text without another new-entry request.
    void newEntryRowAndDataRows()
    {
        QFETCH(SharedLookup, lookup);
        QFETCH(QString, invitation);
        QFETCH(QString, pick);
        QFETCH(QString, keyQuery);
        auto box = shownBox(lookup);
        // The tester watches the popup model for as long as it exists and turns any inconsistency
        // into a QtTest failure.
        QAbstractItemModelTester tester(box->popupModel(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Both spies are created before the first click, so they count every emission in the test.
        QSignalSpy chosen(box.get(), &LookupDropDown::keyChosen);
        QSignalSpy newEntries(box.get(), &LookupDropDown::newEntryRequested);

        openList(*box);
        QVERIFY(box->isPopupVisible());
        QCOMPARE(box->popupModel()->index(0, 0).data().toString(), invitation);
        clickListRow(*box, 0);
        QCOMPARE(newEntries.count(), 1);
        QCOMPARE(chosen.count(), 0);
        QVERIFY(!box->isPopupVisible());

        openList(*box);
        const int row = rowWithText(*box, pick);
        QVERIFY(row > 0);
        clickListRow(*box, row);
        const QVariant key = test::sql(*m_space->data).value(keyQuery);
        QCOMPARE(chosen.count(), 1);
        // Keys are compared through variantToText, so the signal's variant type need not match the
        // type the query returns.
        QCOMPARE(variantToText(chosen.first().at(0)), variantToText(key));
        QCOMPARE(chosen.first().at(1).toString(), pick);
        QCOMPARE(variantToText(box->keyValue()), variantToText(key));
        QCOMPARE(box->text(), pick);
        QCOMPARE(newEntries.count(), 1);
        QVERIFY(!box->isPopupVisible());
        // The shared dataset stays where the maintenance window left it.
        QCOMPARE(box->dataset()->recNo(), 0);
    }

    // The inventory popup has four columns, with the first two at widths 100 and 200, and it
    // selects whole rows. Row 2, column 1 is the second data row's description, because row 0 is
    // the new-entry row and row 1 holds P100.
    void inventoryShowsItsColumns()
    {
        auto box = shownBox(SharedLookup::Inventory);
        openList(*box);
        QTreeView* list = box->popupList();
        QCOMPARE(box->popupModel()->columnCount(), 4);
        QCOMPARE(list->columnWidth(0), 100);
        QCOMPARE(list->columnWidth(1), 200);
        QCOMPARE(list->selectionBehavior(), QAbstractItemView::SelectRows);
        QCOMPARE(box->popupModel()->index(2, 1).data().toString(), "Ball valve");
    }

    // The handler throws from inside the newEntryRequested emission. The test passes only if the
    // list still closes and a later pick of "Store" emits keyChosen and shows its text.
    void aFailingNewEntryWindowLeavesTheListUsable()
    {
        auto box = shownBox(SharedLookup::Location);
        connect(box.get(), &LookupDropDown::newEntryRequested, this,
                [] { throw std::runtime_error("the location window failed"); });
        QSignalSpy chosen(box.get(), &LookupDropDown::keyChosen);
        openList(*box);
        clickListRow(*box, 0);
        QVERIFY(!box->isPopupVisible());
        openList(*box);
        clickListRow(*box, rowWithText(*box, "Store"));
        QCOMPARE(chosen.count(), 1);
        QCOMPARE(box->text(), "Store");
    }

    // Columns: the lookup, the text typed into the line edit, and the data-row texts expected
    // afterwards. Adverts filter without regard to case, employees with regard to case, and
    // inventory matches the description while listing the stock code.
    void typingFilters_data()
    {
        QTest::addColumn<SharedLookup>("lookup");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("advert ignores case")
            << SharedLookup::Advert << "RADIO" << QStringList{"Radio", "radio jingle"};
        QTest::newRow("employee minds case") << SharedLookup::Employee << "sam" << QStringList{};
        QTest::newRow("employee") << SharedLookup::Employee << "Sam" << QStringList{"Sam Dube"};
        QTest::newRow("inventory by description")
            << SharedLookup::Inventory << "valve" << QStringList{"V200"};
    }
    // Typing alone opens the popup. The new-entry row stays on top even when no data row matches,
    // as in the "sam" case.
    void typingFilters()
    {
        QFETCH(SharedLookup, lookup);
        QFETCH(QString, typed);
        QFETCH(QStringList, listed);
        auto box = shownBox(lookup);
        QAbstractItemModelTester tester(box->popupModel(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QTest::keyClicks(box->lineEdit(), typed);
        QVERIFY(box->isPopupVisible());
        QCOMPARE(listedTexts(*box), listed);
        QCOMPARE(box->popupModel()->index(0, 0).data().toString(),
                 sharedLookupView(lookup).newEntryText);

        // Leaving without a choice shows the whole list again next time, and no
        // text.
        QTest::keyClick(box->popupList(), Qt::Key_Escape);
        QVERIFY(!box->isPopupVisible());
        QCOMPARE(box->text(), "");
        // After Escape the filter is gone. For adverts that is 1 + 3 records = 4 rows.
        QCOMPARE(box->popupModel()->rowCount(), 1 + box->dataset()->recordCount());
    }

    // With the list filtered, the first matching data row is highlighted. Return, Enter, Tab and
    // Backtab take the highlighted row. "Radio" matches "Radio" and "radio jingle" (advert
    // filtering ignores case), so one Down moves to "radio jingle". Escape chooses nothing.
    void keyboardPicksTheRow_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("downs"); // Down keys once the list is open
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("chosen"); // empty: nothing chosen
        QTest::newRow("return") << "news" << 0 << int(Qt::Key_Return) << "Newspaper";
        QTest::newRow("enter") << "news" << 0 << int(Qt::Key_Enter) << "Newspaper";
        QTest::newRow("tab takes the highlighted row")
            << "news" << 0 << int(Qt::Key_Tab) << "Newspaper";
        QTest::newRow("tab after moving down")
            << "Radio" << 1 << int(Qt::Key_Tab) << "radio jingle";
        QTest::newRow("backtab") << "Radio" << 0 << int(Qt::Key_Backtab) << "Radio";
        QTest::newRow("escape") << "news" << 0 << int(Qt::Key_Escape) << "";
    }
    // Uses the advert lookup because its key is the advert text itself. The first argument of
    // keyChosen can therefore be compared with the chosen text directly.
    void keyboardPicksTheRow()
    {
        QFETCH(QString, typed);
        QFETCH(int, downs);
        QFETCH(int, key);
        QFETCH(QString, chosen);
        auto box = shownBox(SharedLookup::Advert);
        QSignalSpy chosenKeys(box.get(), &LookupDropDown::keyChosen);
        QSignalSpy newEntries(box.get(), &LookupDropDown::newEntryRequested);
        QTest::keyClicks(box->lineEdit(), typed);
        QVERIFY(box->isPopupVisible());
        for (int i = 0; i < downs; ++i)
            QTest::keyClick(box->popupList(), Qt::Key_Down);
        QTest::keyClick(box->popupList(), Qt::Key(key),
                        key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        QVERIFY(!box->isPopupVisible());
        QCOMPARE(chosenKeys.count(), chosen.isEmpty() ? 0 : 1);
        if (!chosen.isEmpty())
            QCOMPARE(chosenKeys.first().at(0).toString(), chosen);
        QCOMPARE(box->text(), chosen);
        QCOMPARE(newEntries.count(), 0);
    }

    // Up from the first data row makes the new-entry row current. Tab there only closes the list,
    // unlike a mouse click on that row, which requests a new entry.
    void tabOnTheNewEntryRowOnlyClosesTheList()
    {
        auto box = shownBox(SharedLookup::Advert);
        QSignalSpy chosen(box.get(), &LookupDropDown::keyChosen);
        QSignalSpy newEntries(box.get(), &LookupDropDown::newEntryRequested);
        openList(*box);
        QTest::keyClick(box->popupList(), Qt::Key_Up);
        QVERIFY(NewEntryRowModel::isNewEntryRow(box->popupList()->currentIndex()));
        QTest::keyClick(box->popupList(), Qt::Key_Tab);
        QVERIFY(!box->isPopupVisible());
        QCOMPARE(chosen.count(), 0);
        QCOMPARE(newEntries.count(), 0);
    }

    // The shown text follows the key's row in the shared dataset. After the row is renamed in the
    // database and the dataset is refreshed, the text changes without setting the key again. A
    // null key shows empty text.
    void showsTheKeysCurrentText()
    {
        auto box = shownBox(SharedLookup::Location);
        const QVariant store =
            test::sql(*m_space->data)
                .value("SELECT LOCATION_ID FROM TBL_LOCATION WHERE LOCATION = 'Store'");
        box->setKeyValue(store);
        QCOMPARE(box->text(), "Store");
        // Renamed in the location window: the same shared dataset, re-read.
        test::sql(*m_space->data)
            .execute("UPDATE TBL_LOCATION SET LOCATION = 'Main Store' WHERE LOCATION_ID = "
                     ":ID",
                     {{"ID", store}});
        box->dataset()->refresh();
        QCOMPARE(box->text(), "Main Store");
        box->setKeyValue(QVariant());
        QCOMPARE(box->text(), "");
    }
};

KESTRIN_TEST_MAIN(TestLookupDropDown)
#include "tst_lookup_drop_down.moc"
