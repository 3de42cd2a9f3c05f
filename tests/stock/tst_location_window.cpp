// The location window driven as a user drives it, and what a location means for the
// quantities on hand that the item lists show.

#include "inventory_test_support.h"
#include "support/test_main.h"

#include "grid/data_grid.h"
#include "stock/location_window.h"
#include "stock/stock_windows_registration.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>

using namespace kestrin;
using namespace kestrin::test;

namespace {

QString onHand(AppFixture& app, int itemId)
{
    Dataset* items = app.data.qry_Inventory;
    if (!items->locate("INVENTORY_ID", itemId))
        return QStringLiteral("missing");
    return items->field("QOH").displayText();
}

// Reads the locations straight from the database in LOCATION_ID order, one "name|default|surname"
// string each, with "null" for an unset default flag and "nobody" when the left join finds no
// employee; no rows give an empty list.
QStringList storedLocations(AppFixture& app)
{
    return app.column("SELECT L.LOCATION || '|' || COALESCE(L.DEFAULT_LOCATION, 'null') || '|' || "
                      "COALESCE(E.SURNAME, 'nobody') FROM TBL_LOCATION L LEFT JOIN TBL_EMPLOYEE E "
                      "ON E.EMPLOYEE_ID = L.EMPLOYEE_ID ORDER BY L.LOCATION_ID");
}

} // namespace

class TestLocationWindow : public QObject {
    Q_OBJECT
private slots:
    // Looks the item up in the shared item list as that list was last read, not in the database,
    // and gives its QOH display text, or "missing" when the list holds no such row; locate also
    // moves that list's current row.
    void deletingALocationLowersStockOnHand()
    {
        AppFixture app;
        const int item = addItem(app, "E15");
        const int van = addLocation(app, "Van 1");
        const int store = addLocation(app, "Main Store");
        addMovement(app, item, van, {"In", "4", "Yes"});
        addMovement(app, item, store, {"In", "6", "Yes"});
        reopen(app.data.qry_Inventory);
        reopen(app.data.dt_Location);
        QCOMPARE(onHand(app, item), "10.00");

        Tfrm_Location window(app.context);
        window.show();
        QCOMPARE(window.list()->footerText(), "2 Records");
        QVERIFY(app.data.dt_Location->locate("LOCATION_ID", van));
        // The Yes is queued before Delete because Delete asks the confirmation question checked
        // below.
        app.messages.answer({MessageAnswer::Yes});
        window.act_Delete->trigger();

        QCOMPARE(app.messages.texts(), QStringList{"Are you sure you want to delete this record?"});
        QCOMPARE(window.list()->footerText(), "1 Records");
        // the item list is read again without anyone asking for it
        QCOMPARE(onHand(app, item), "6.00");
        QCOMPARE(auditRows(app), QStringList{"deleted stock location |Van 1"});
    }

    void saveIsRefused_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<bool>("withEmployee");
        QTest::addColumn<QString>("warning");
        QTest::addColumn<QString>("focus");

        // A location of spaces only is refused as if it were empty, while the employee is picked
        // so that only the location check fails.
        QTest::newRow("no location") << "   " << true << "Please insert a location"
                                     << "LOCATION";
        QTest::newRow("no employee")
            << "Van 2" << false << "Please insert an employee responsible for this stock location"
            << "EMPLOYEE_ID";
    }
    // Each refusal shows one warning, puts focus on the widget named after the missing field,
    // keeps the window in Edit and writes no location row.
    void saveIsRefused()
    {
        QFETCH(QString, location);
        QFETCH(bool, withEmployee);
        QFETCH(QString, warning);
        QFETCH(QString, focus);
        AppFixture app;
        addEmployee(app, "Sipho", "Dlamini");
        // Read again so the employee box offers the employee just added.
        reopen(app.data.qry_Employee);
        Tfrm_Location window(app.context);
        window.show();
        window.Act_New->trigger();
        type(window.locationEdit(), location);
        if (withEmployee)
            window.employeeBox()->setCurrentIndex(window.employeeBox()->findText("Sipho Dlamini"));
        window.act_Save->trigger();

        QCOMPARE(app.messages.texts(), QStringList{warning});
        QCOMPARE(app.messages.shown[0].kind, MessageKind::Warning);
        QCOMPARE(window.focusWidget()->objectName(), focus);
        QCOMPARE(window.mode(), RecordWindow::Mode::Edit);
        QVERIFY(storedLocations(app).isEmpty());
    }

    void newSaveEditCancel()
    {
        AppFixture app;
        addEmployee(app, "Sipho", "Dlamini");
        addEmployee(app, "Anna", "Botha");
        reopen(app.data.qry_Employee);
        Tfrm_Location window(app.context);
        window.show();
        // every employee, by surname; the jobs' "Unallocated" row has no first name
        QCOMPARE(window.employeeBox()->count(), 3);
        QCOMPARE(window.employeeBox()->itemText(0), "Anna Botha");
        const int sipho = window.employeeBox()->findText("Sipho Dlamini");
        // Greater than zero because the other employee's surname sorts first.
        QVERIFY(sipho > 0);

        window.Act_New->trigger();
        QCOMPARE(window.focusWidget(), window.locationEdit());
        QCOMPARE(window.defaultBox()->checkState(), Qt::Unchecked);
        // The spaces and case typed here are stored trimmed and capitalised per word, as the
        // stored row below shows.
        type(window.locationEdit(), "  back STORE ");
        window.employeeBox()->setCurrentIndex(sipho);
        window.act_Save->trigger();
        QVERIFY2(app.messages.shown.isEmpty(), qPrintable(app.messages.last()));
        QCOMPARE(window.mode(), RecordWindow::Mode::Browse);
        QCOMPARE(storedLocations(app), QStringList{"Back Store|No|Dlamini"});
        QCOMPARE(window.employeeBox()->currentText(), "Sipho Dlamini");

        // stock moved in by another workstation shows once a location is posted (the item
        // list has been read before, as a pick list reads it)
        app.data.qry_Inventory->recordCount();
        const int item = addItem(app, "E15");
        addMovement(app, item, app.data.dt_Location->field("LOCATION_ID").asInt(),
                    {"In", "3", "Yes"});
        // The item list was read before the item and its movement were added, so it does not hold
        // the item yet.
        QCOMPARE(onHand(app, item), QStringLiteral("missing"));

        window.act_Edit->trigger();
        type(window.locationEdit(), "Somewhere else");
        // Cancel throws away the typed name, and the edit shows the stored one again.
        window.act_Cancel->trigger();
        QCOMPARE(window.locationEdit()->text(), "Back Store");

        window.act_Edit->trigger();
        window.defaultBox()->setChecked(true);
        // Row 0 is the employee whose surname sorts first.
        window.employeeBox()->setCurrentIndex(0);
        window.act_Save->trigger();
        QVERIFY2(app.messages.shown.isEmpty(), qPrintable(app.messages.last()));
        QCOMPARE(storedLocations(app), QStringList{"Back Store|Yes|Botha"});
        // Posting the edit read the item list again, so the 3 moved in now shows.
        QCOMPARE(onHand(app, item), "3.00");
        // Only the save of the new location and the saved edit leave audit rows; the cancelled
        // edit leaves none.
        QCOMPARE(auditRows(app), (QStringList{"created stock location|Back Store",
                                              "edited stock location|Back Store"}));
    }

    void dropDownNewEntryOpensTheListModally()
    {
        AppFixture app;
        addLocation(app, "Main Store");
        reopen(app.data.dt_Location);
        bool browsing = false;
        // The stub stands in for the modal dialog: it notes whether the dialog holds a location
        // window in Browse mode and closes it as rejected.
        app.desktop.onDialog = [&](QDialog& dialog) {
            auto* window = dialog.findChild<Tfrm_Location*>();
            browsing = window && window->mode() == RecordWindow::Mode::Browse;
            return int(QDialog::Rejected);
        };
        openLocationForNewEntry(app.context);
        // Exactly one dialog, titled Location, was opened.
        QCOMPARE(app.desktop.dialogs, QStringList{"Location"});
        QVERIFY(browsing);
    }
};

KESTRIN_TEST_MAIN(TestLocationWindow)
#include "tst_location_window.moc"
