// The employee window driven as a user drives it: typing into its fields and using its
// toolbar, with the messages the user sees.

#include "grid/data_grid.h"
#include "grid/lookup_drop_down.h"
#include "masters/plumber_drop_down.h"
#include "masters/plumber_window.h"
#include "support/app_fixture.h"
#include "support/test_main.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

using namespace kestrin;

namespace {

// Types the way a user would. A non-editable combo is set to the item whose text matches, an
// editable combo is typed into through its line edit, and empty text clears the box with Delete
// after selecting all.
void type(QWidget* field, const QString& text)
{
    if (auto* combo = qobject_cast<QComboBox*>(field)) {
        if (!combo->isEditable()) {
            combo->setCurrentIndex(combo->findText(text));
            return;
        }
        field = combo->lineEdit();
    }
    auto* edit = qobject_cast<QLineEdit*>(field);
    edit->selectAll();
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Delete);
    else
        QTest::keyClicks(edit, text);
}

// 'Unallocated' comes with the database; Botha is the main employee of job card 7, Zulu only of
// its crew.
void seedEmployees(test::AppFixture& app, Tfrm_Plumber& window)
{
    // Adds Botha (11) and Zulu (12), job card 7 with Botha as main employee, and Zulu as crew of
    // card 7. The refresh shows them in the list, which then holds three rows with Unallocated.
    test::sql(app).execute("INSERT INTO TBL_EMPLOYEE (EMPLOYEE_ID, NAME, SURNAME, CELL) "
                           "VALUES (11, 'Piet', 'Botha', '0821111111')");
    test::sql(app).execute("INSERT INTO TBL_EMPLOYEE (EMPLOYEE_ID, NAME, SURNAME, CELL) "
                           "VALUES (12, 'Sipho', 'Zulu', '0822222222')");
    test::sql(app).execute("INSERT INTO TBL_JOB_CARD (JOB_CARD_ID, EMPLOYEE_ID) VALUES (7, 11)");
    test::sql(app).execute("INSERT INTO TBL_JOB_CARD_EMPLOYEE (JOB_CARD_EMPLOYEE_ID, EMPLOYEE_ID, "
                           "JOB_CARD_ID) VALUES (1, 12, 7)");
    window.refreshList();
}

} // namespace

class TestPlumberWindow : public QObject {
    Q_OBJECT
private slots:
    // A new employee's text is tidied on Save. The name is trimmed and each word capitalised,
    // "SMIT" becomes "Smit", the cell keeps digits only ("(082) 555-1234" becomes "0825551234"),
    // the registration is upper-cased, and an untouched FAX stays null.
    void newEmployeeIsNormalisedAndAudited()
    {
        test::AppFixture app;
        Tfrm_Plumber window(app.context);
        window.show();
        QCOMPARE(window.tabs()->tabText(window.tabs()->currentIndex()), "Main");
        window.Act_New->trigger();
        QCOMPARE(window.mode(), RecordWindow::Mode::Edit);
        // New switches from the Main tab to Primary Information.
        QCOMPARE(window.tabs()->tabText(window.tabs()->currentIndex()), "Primary Information");
        type(window.fieldWidget("NAME"), "  jan van der merwe ");
        type(window.fieldWidget("SURNAME"), "SMIT");
        type(window.fieldWidget("CELL"), "(082) 555-1234");
        type(window.fieldWidget("VEHICLE_REG"), "ca 123 456");
        window.act_Save->trigger();

        QVERIFY2(app.messages.shown.isEmpty(), qPrintable(app.messages.last()));
        QCOMPARE(window.mode(), RecordWindow::Mode::Browse);
        QCOMPARE(
            app.column("SELECT NAME || '|' || SURNAME || '|' || CELL || '|' || VEHICLE_REG "
                       "|| '|' || COALESCE(FAX, 'null') FROM TBL_EMPLOYEE WHERE EMPLOYEE_ID > 1"),
            QStringList{"Jan Van Der Merwe|Smit|0825551234|CA 123 456|null"});
        // The audit record number joins the tidied name and surname with a space.
        QCOMPARE(app.column("SELECT DESCRIPTION || '|' || RECORD_NO FROM TBL_AUDIT"),
                 QStringList{"created employee|Jan Van Der Merwe Smit"});
        QCOMPARE(window.grid()->footerText(), "2 Records");
    }

    // Each row fails exactly one check, with the rows shaped to show the order. An empty surname
    // and cell still yield only the name warning, so NAME is checked before SURNAME, and SURNAME
    // before CELL.
    void checksRefuseInOrder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("surname");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("warning");
        QTest::addColumn<QString>("field");
        QTest::newRow("no name") << "   "
                                 << ""
                                 << ""
                                 << "Please insert a name."
                                 << "NAME";
        QTest::newRow("no surname") << "Jan"
                                    << " "
                                    << "082"
                                    << "Please insert a surname."
                                    << "SURNAME";
        // Four blanks in CELL count as no cell number.
        QTest::newRow("cell of blanks") << "Jan"
                                        << "Smit"
                                        << "    "
                                        << "Please insert a cell number"
                                        << "CELL";
    }
    void checksRefuseInOrder()
    {
        QFETCH(QString, name);
        QFETCH(QString, surname);
        QFETCH(QString, cell);
        QFETCH(QString, warning);
        QFETCH(QString, field);
        test::AppFixture app;
        Tfrm_Plumber window(app.context);
        window.show();
        // Waiting for activation matters because Qt grants focus only inside the active window,
        // and hasFocus is checked below.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        window.Act_New->trigger();
        type(window.fieldWidget("NAME"), name);
        type(window.fieldWidget("SURNAME"), surname);
        type(window.fieldWidget("CELL"), cell);
        // Tab 0 is shown before Save, so the test proves that a refusal brings back Primary
        // Information.
        window.tabs()->setCurrentIndex(0);
        window.act_Save->trigger();

        QCOMPARE(app.messages.texts(), QStringList{warning});
        QCOMPARE(app.messages.shown[0].kind, MessageKind::Warning);
        QCOMPARE(app.messages.shown[0].buttons, MessageButtons::Ok);
        QCOMPARE(window.tabs()->tabText(window.tabs()->currentIndex()), "Primary Information");
        // The refusal moves focus into the failing box.
        QVERIFY(window.fieldWidget(field)->hasFocus());
        QCOMPARE(window.mode(), RecordWindow::Mode::Edit);
        QVERIFY(window.editable()->isEditing());
        // Only the seeded employee remains, and no audit row was written.
        QCOMPARE(app.column("SELECT COUNT(*) FROM TBL_EMPLOYEE"), QStringList{"1"});
        QCOMPARE(app.column("SELECT COUNT(*) FROM TBL_AUDIT"), QStringList{"0"});
    }

    void editCancelAndSave()
    {
        test::AppFixture app;
        Tfrm_Plumber window(app.context);
        window.show();
        seedEmployees(app, window);
        QCOMPARE(window.grid()->footerText(), "3 Records");

        // Edit acts on the current row, which is Botha here. Cancel must restore the box to
        // "Botha" and leave all three surnames in the table unchanged.
        window.act_Edit->trigger();
        type(window.fieldWidget("SURNAME"), "Changed");
        window.act_Cancel->trigger();
        QCOMPARE(window.mode(), RecordWindow::Mode::Browse);
        QCOMPARE(qobject_cast<QLineEdit*>(window.fieldWidget("SURNAME"))->text(), "Botha");
        QCOMPARE(app.column("SELECT SURNAME FROM TBL_EMPLOYEE ORDER BY EMPLOYEE_ID"),
                 (QStringList{"Unallocated", "Botha", "Zulu"}));

        // The second edit saves "pieter" as "Pieter" and audits it under the full name "Pieter
        // Botha".
        window.act_Edit->trigger();
        type(window.fieldWidget("NAME"), "pieter");
        window.act_Save->trigger();
        QVERIFY2(app.messages.shown.isEmpty(), qPrintable(app.messages.last()));
        QCOMPARE(app.column("SELECT NAME FROM TBL_EMPLOYEE WHERE EMPLOYEE_ID = 11"),
                 QStringList{"Pieter"});
        QCOMPARE(app.column("SELECT DESCRIPTION || '|' || RECORD_NO FROM TBL_AUDIT"),
                 QStringList{"edited employee|Pieter Botha"});
        // the same list row is selected again
        QCOMPARE(window.editable()->value("EMPLOYEE_ID").toInt(), 11);
    }

    void deleteAsksFirst()
    {
        test::AppFixture app;
        // With the table emptied, Delete only reports that there is nothing to delete.
        test::sql(app).execute("DELETE FROM TBL_EMPLOYEE");
        Tfrm_Plumber window(app.context);
        window.show();
        window.refreshList();
        window.act_Delete->trigger();
        QCOMPARE(app.messages.texts(), QStringList{"There are no records to delete."});
        // Unallocated is put back so that seeding gives three rows again. Answering No to the
        // question then leaves all three in place.
        test::sql(app).execute(
            "INSERT INTO TBL_EMPLOYEE (EMPLOYEE_ID, SURNAME) VALUES (1, 'Unallocated')");

        seedEmployees(app, window);
        app.messages.clear();
        app.messages.answer({MessageAnswer::No});
        window.act_Delete->trigger();
        QCOMPARE(app.messages.texts(), QStringList{"Are you sure you want to delete this record?"});
        QCOMPARE(app.column("SELECT COUNT(*) FROM TBL_EMPLOYEE"), QStringList{"3"});
    }

    // Job cards, crews and stock locations keep their employee: a refused delete deletes
    // nothing and writes no audit row.
    void referencedEmployeeIsKept_data()
    {
        // Employee 11 is card 7's main employee, 12 is on its crew, 13 owns location Van 3, and 14
        // is referenced nowhere.
        QTest::addColumn<int>("employee");
        QTest::addColumn<QString>("refusal"); // empty: the employee goes
        QTest::newRow("main employee")
            << 11 << "This employee is part of job card no. 7, please delete the job card first";
        QTest::newRow("crew member") << 12
                                     << "This employee is part of job card no. 7, please remove "
                                        "the employee from the job card first";
        QTest::newRow("location owner") << 13
                                        << "This employee owns location Van 3, please give the "
                                           "location to another employee first";
        QTest::newRow("free") << 14 << QString();
    }
    void referencedEmployeeIsKept()
    {
        QFETCH(int, employee);
        QFETCH(QString, refusal);
        test::AppFixture app;
        Tfrm_Plumber window(app.context);
        window.show();
        test::sql(app).execute("INSERT INTO TBL_EMPLOYEE (EMPLOYEE_ID, NAME, SURNAME, CELL) "
                               "VALUES (13, 'Lee', 'Naidoo', '0823333333')");
        test::sql(app).execute("INSERT INTO TBL_EMPLOYEE (EMPLOYEE_ID, NAME, SURNAME, CELL) "
                               "VALUES (14, 'Ann', 'Free', '0824444444')");
        test::sql(app).execute("INSERT INTO TBL_LOCATION (LOCATION_ID, EMPLOYEE_ID, LOCATION, "
                               "DEFAULT_LOCATION) VALUES (1, 13, 'Van 3', 'No')");
        seedEmployees(app, window);
        QVERIFY(window.grid()->dataset()->locate("EMPLOYEE_ID", employee));

        // Yes is answered to the question. A referenced employee then gets an Information refusal
        // naming what holds it, and only the free employee is deleted and audited.
        app.messages.answer({MessageAnswer::Yes});
        window.act_Delete->trigger();
        QStringList expected{"Are you sure you want to delete this record?"};
        if (!refusal.isEmpty())
            expected << refusal;
        QCOMPARE(app.messages.texts(), expected);
        const QString left = app.column("SELECT COUNT(*) FROM TBL_EMPLOYEE WHERE EMPLOYEE_ID = " +
                                        QString::number(employee))
                                 .first();
        QCOMPARE(left, refusal.isEmpty() ? "0" : "1");
        // The crew link and the location row remain in every case, so deleting the employee never
        // removes its references.
        QCOMPARE(app.column("SELECT COUNT(*) FROM TBL_JOB_CARD_EMPLOYEE"), QStringList{"1"});
        QCOMPARE(app.column("SELECT COUNT(*) FROM TBL_LOCATION"), QStringList{"1"});
        if (refusal.isEmpty()) {
            QCOMPARE(app.column("SELECT DESCRIPTION || '|' || RECORD_NO FROM TBL_AUDIT"),
                     QStringList{"deleted employee|Ann Free"});
        } else {
            QCOMPARE(app.messages.shown.last().kind, MessageKind::Information);
            QCOMPARE(app.column("SELECT COUNT(*) FROM TBL_AUDIT"), QStringList{"0"});
        }
    }

    // The seeded "Unallocated" employee has a surname only and is still offered by name.
    void unallocatedIsOfferedByName()
    {
        test::AppFixture app;
        // The drop-down reads the shared qry_Employee. Setting the key to Unallocated's id must
        // show "Unallocated" even though that row has no NAME.
        LookupDropDown dropDown(app.data.qry_Employee, sharedLookupView(SharedLookup::Employee));
        dropDown.show();
        QVERIFY(app.data.qry_Employee->locate("SURNAME", "Unallocated"));
        dropDown.setKeyValue(app.data.qry_Employee->value("EMPLOYEE_ID"));
        QCOMPARE(dropDown.text(), "Unallocated");
    }

    void ellipsisAddsACityThatIsOfferedAtOnce()
    {
        test::AppFixture app;
        Tfrm_Plumber window(app.context);
        window.show();
        window.Act_New->trigger();
        // The stub answers the city list opened by the ellipsis button: it types "george" into
        // CITY and saves. The employee's CITY combo must then offer "George" at once, while the
        // new employee stays in editing.
        app.desktop.onDialog = [](QDialog& dialog) {
            auto* city = dialog.findChild<QLineEdit*>("CITY");
            QTest::keyClicks(city, "george");
            dialog.findChild<QAction*>("act_Save")->trigger();
            return int(QDialog::Accepted);
        };
        window.cityButton()->click();
        QCOMPARE(app.desktop.dialogs, QStringList{"City"});
        QVERIFY(!app.context.openWithNew);
        auto* city = qobject_cast<QComboBox*>(window.findChild<QComboBox*>("CITY"));
        QVERIFY(city->findText("George") >= 0);
        // still editing the new employee
        QVERIFY(window.editable()->isEditing());
        QVERIFY(app.messages.shown.isEmpty());
    }

    void dropDownRowShowsOneRememberedWindow()
    {
        test::AppFixture app;
        // Each call must return the same window. After a minimized window is closed, the next call
        // shows it again restored to normal.
        RecordWindow* first = showEmployeeWindowFromDropDown(app.context);
        QVERIFY(first);
        QVERIFY(first->isVisible());
        QVERIFY(first->isWindow());
        QCOMPARE(first->mode(), RecordWindow::Mode::Browse);
        first->showMinimized();
        first->close();
        QVERIFY(!first->isVisible());
        QCOMPARE(showEmployeeWindowFromDropDown(app.context), first);
        QVERIFY(first->isVisible());
        QVERIFY(!first->isMinimized());
        QVERIFY(!app.context.openWithNew);

        // the drop-down's new-entry row brings the same window back
        LookupDropDown dropDown(app.data.qry_Employee, sharedLookupView(SharedLookup::Employee));
        // Choosing popup row 0, the drop-down's new-entry row, must show the same remembered
        // window again and close the popup.
        connectEmployeeDropDown(&dropDown, app.context);
        dropDown.show();
        first->hide();
        dropDown.showPopup();
        dropDown.choosePopupRow(0);
        QVERIFY(first->isVisible());
        QVERIFY(!dropDown.isPopupVisible());
    }
};

KESTRIN_TEST_MAIN(TestPlumberWindow)
#include "tst_plumber_window.moc"
