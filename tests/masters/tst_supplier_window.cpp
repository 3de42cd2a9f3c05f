// The supplier window driven through its toolbar, with the messages the user sees.

#include "grid/data_grid.h"
#include "masters/supplier_window.h"
#include "support/app_fixture.h"
#include "support/test_main.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

using namespace kestrin;

namespace {

// Enters text as a user would. A non-editable combo box is set by the item found with findText,
// and findText gives -1 when the text is absent, which clears the selection. An editable combo is
// typed into through its line edit. The line edit's text is selected first so the keys replace it.
// An empty text is entered as a Delete keypress on that selection, because typing no keys would
// leave the old text in place.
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

// Puts one suburb and one city in the database and reopens both lookup datasets so they hold the
// new rows. The tests fill SUBURB and CITY with exactly these two names.
void seedPlaces(test::AppFixture& app)
{
    test::sql(app).execute("INSERT INTO TBL_SUBURB (SUBURB_ID, SUBURB) VALUES (1, 'Sea Point')");
    test::sql(app).execute("INSERT INTO TBL_CITY (CITY_ID, CITY) VALUES (1, 'Cape Town')");
    for (Dataset* list : {app.data.dt_Suburb, app.data.dt_City}) {
        list->close();
        list->open();
    }
}

// Values pair by position with the five fields below, so every list passed in must hold at least
// five strings in this order.
void fillSupplier(Tfrm_Supplier& window, const QStringList& values)
{
    const QStringList fields{"COMPANY", "TELEPHONE", "ADDRESS", "SUBURB", "CITY"};
    for (int i = 0; i < fields.size(); ++i)
        type(window.fieldWidget(fields[i]), values[i]);
}

} // namespace

class TestSupplierWindow : public QObject {
    Q_OBJECT
private slots:
    // New moves the window from the Main tab to Primary Information. Save then stores normalised
    // values: " 1 main road " becomes "1 Main Road" and the company is put in title case, "(021)
    // 555-1234" is reduced to the digits "0215551234", and the e-mail is lower-cased. The
    // untouched FAX stays null, as the COALESCE shows. One audit row names the company, and the
    // grid holds the new row.
    void newSupplierIsNormalisedAndAudited()
    {
        test::AppFixture app;
        seedPlaces(app);
        Tfrm_Supplier window(app.context);
        window.show();
        QCOMPARE(window.tabs()->tabText(window.tabs()->currentIndex()), "Main");
        window.Act_New->trigger();
        QCOMPARE(window.tabs()->tabText(window.tabs()->currentIndex()), "Primary Information");
        fillSupplier(window, {"ACME PLUMBING supplies", "(021) 555-1234", " 1 main road ",
                              "Sea Point", "Cape Town"});
        type(window.fieldWidget("EMAIL"), "Info@ACME.co.za");
        window.act_Save->trigger();

        QVERIFY2(app.messages.shown.isEmpty(), qPrintable(app.messages.last()));
        QCOMPARE(window.mode(), RecordWindow::Mode::Browse);
        QCOMPARE(app.column("SELECT COMPANY || '|' || TELEPHONE || '|' || ADDRESS || '|' || "
                            "SUBURB || '|' || CITY || '|' || EMAIL || '|' || "
                            "COALESCE(FAX, 'null') FROM TBL_SUPPLIER"),
                 QStringList{"Acme Plumbing Supplies|0215551234|1 Main Road|Sea Point|Cape "
                             "Town|info@acme.co.za|null"});
        QCOMPARE(app.column("SELECT DESCRIPTION || '|' || RECORD_NO FROM TBL_AUDIT"),
                 QStringList{"created supplier|Acme Plumbing Supplies"});
        QCOMPARE(window.grid()->dataset()->recordCount(), 1);
    }

    // Each row leaves some required field blank and gives the single warning expected and the
    // field that must receive focus. The last four rows leave two fields empty so that the order
    // of the checks shows: telephone, then address, suburb and city.
    void checksRefuseInOrder_data()
    {
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("warning");
        QTest::addColumn<QString>("field");
        // A company made only of spaces counts as blank, so the value is trimmed before it is
        // checked.
        QTest::newRow("company of blanks")
            << QStringList{"   ", "", "", "", ""} << "Please insert a company name"
            << "COMPANY";
        QTest::newRow("telephone") << QStringList{"Acme", "", "1 Main Rd", "Sea Point", "Cape Town"}
                                   << "Please insert a contact number (home, work or cell)"
                                   << "TELEPHONE";
        QTest::newRow("address") << QStringList{"Acme", "021", "", "Sea Point", "Cape Town"}
                                 << "Please insert an address"
                                 << "ADDRESS";
        QTest::newRow("suburb") << QStringList{"Acme", "021", "1 Main Rd", "", "Cape Town"}
                                << "Please insert a suburb"
                                << "SUBURB";
        QTest::newRow("city") << QStringList{"Acme", "021", "1 Main Rd", "Sea Point", ""}
                              << "Please insert a city"
                              << "CITY";
        // With two fields empty, the earlier check wins.
        QTest::newRow("telephone before address")
            << QStringList{"Acme", "", "", "Sea Point", "Cape Town"}
            << "Please insert a contact number (home, work or cell)"
            << "TELEPHONE";
        QTest::newRow("address before suburb")
            << QStringList{"Acme", "021", "", "", "Cape Town"} << "Please insert an address"
            << "ADDRESS";
        QTest::newRow("address before city")
            << QStringList{"Acme", "021", "", "Sea Point", ""} << "Please insert an address"
            << "ADDRESS";
        QTest::newRow("suburb before city")
            << QStringList{"Acme", "021", "1 Main Rd", "", ""} << "Please insert a suburb"
            << "SUBURB";
    }
    // The first tab is selected before saving, so seeing "Primary Information" afterwards shows
    // that a refused save switches back to that tab. The save leaves one warning, the window stays
    // in Edit mode, and nothing is written to TBL_SUPPLIER.
    void checksRefuseInOrder()
    {
        QFETCH(QStringList, values);
        QFETCH(QString, warning);
        QFETCH(QString, field);
        test::AppFixture app;
        seedPlaces(app);
        Tfrm_Supplier window(app.context);
        window.show();
        // Focus only goes to widgets of the active window, so the hasFocus check at the end needs
        // the window active first.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        window.Act_New->trigger();
        fillSupplier(window, values);
        window.tabs()->setCurrentIndex(0);
        window.act_Save->trigger();

        QCOMPARE(app.messages.texts(), QStringList{warning});
        QCOMPARE(app.messages.shown[0].kind, MessageKind::Warning);
        QCOMPARE(window.tabs()->tabText(window.tabs()->currentIndex()), "Primary Information");
        QVERIFY(window.fieldWidget(field)->hasFocus());
        QCOMPARE(window.mode(), RecordWindow::Mode::Edit);
        QCOMPARE(app.column("SELECT COUNT(*) FROM TBL_SUPPLIER"), QStringList{"0"});
    }

    // Cancel throws away the typed company and shows the stored "Acme" again in Browse mode. A
    // second edit changes the telephone, which is saved as digits only. The only audit row is the
    // edit, so the cancelled edit wrote none.
    void editCancelAndSave()
    {
        test::AppFixture app;
        seedPlaces(app);
        test::sql(app).execute(
            "INSERT INTO TBL_SUPPLIER (SUPPLIER_ID, COMPANY, TELEPHONE, ADDRESS, SUBURB, "
            "CITY) VALUES (3, 'Acme', '021', '1 Main Rd', 'Sea Point', 'Cape Town')");
        Tfrm_Supplier window(app.context);
        window.show();
        window.refreshList();

        window.act_Edit->trigger();
        type(window.fieldWidget("COMPANY"), "Changed");
        window.act_Cancel->trigger();
        QCOMPARE(window.mode(), RecordWindow::Mode::Browse);
        QCOMPARE(qobject_cast<QLineEdit*>(window.fieldWidget("COMPANY"))->text(), "Acme");

        window.act_Edit->trigger();
        type(window.fieldWidget("TELEPHONE"), "021 444 5555");
        window.act_Save->trigger();
        QVERIFY2(app.messages.shown.isEmpty(), qPrintable(app.messages.last()));
        QCOMPARE(app.column("SELECT COMPANY || '|' || TELEPHONE FROM TBL_SUPPLIER"),
                 QStringList{"Acme|0214445555"});
        QCOMPARE(app.column("SELECT DESCRIPTION || '|' || RECORD_NO FROM TBL_AUDIT"),
                 QStringList{"edited supplier|Acme"});
    }

    // Delete on an empty list only reports that there is nothing to delete. With records present,
    // a No answer to the confirmation deletes nothing. A Yes for supplier 3, which has two
    // purchases, is refused with an information message naming purchase 1001, even though 1005 was
    // inserted first. Both suppliers remain, and no audit row is written.
    void supplierOfAPurchaseIsNotDeleted()
    {
        test::AppFixture app;
        Tfrm_Supplier window(app.context);
        window.show();
        window.act_Delete->trigger();
        QCOMPARE(app.messages.texts(), QStringList{"There are no records to delete."});

        test::sql(app).execute(
            "INSERT INTO TBL_SUPPLIER (SUPPLIER_ID, COMPANY) VALUES (3, 'Acme')");
        test::sql(app).execute(
            "INSERT INTO TBL_SUPPLIER (SUPPLIER_ID, COMPANY) VALUES (4, 'Builders')");
        test::sql(app).execute(
            "INSERT INTO TBL_PURCHASES (PURCHASE_ID, SUPPLIER_ID) VALUES (1005, 3)");
        test::sql(app).execute(
            "INSERT INTO TBL_PURCHASES (PURCHASE_ID, SUPPLIER_ID) VALUES (1001, 3)");
        window.refreshList();
        QVERIFY(window.grid()->dataset()->locate("SUPPLIER_ID", 3));

        app.messages.clear();
        app.messages.answer({MessageAnswer::No});
        window.act_Delete->trigger();
        QCOMPARE(app.messages.texts(), QStringList{"Are you sure you want to delete this record?"});

        app.messages.clear();
        app.messages.answer({MessageAnswer::Yes});
        window.act_Delete->trigger();
        QCOMPARE(app.messages.texts(),
                 (QStringList{"Are you sure you want to delete this record?",
                              "This supplier is part of purchase no. 1001, please delete the "
                              "purchase first"}));
        QCOMPARE(app.messages.shown.last().kind, MessageKind::Information);
        QCOMPARE(app.column("SELECT COUNT(*) FROM TBL_SUPPLIER"), QStringList{"2"});
        QCOMPARE(app.column("SELECT COUNT(*) FROM TBL_AUDIT"), QStringList{"0"});

        // Supplier 4 has no purchases, so after Yes it is deleted and audited under its company
        // name, and only Acme remains.
        QVERIFY(window.grid()->dataset()->locate("SUPPLIER_ID", 4));
        app.messages.clear();
        app.messages.answer({MessageAnswer::Yes});
        window.act_Delete->trigger();
        QCOMPARE(app.messages.texts(), QStringList{"Are you sure you want to delete this record?"});
        QCOMPARE(app.column("SELECT COMPANY FROM TBL_SUPPLIER"), QStringList{"Acme"});
        QCOMPARE(app.column("SELECT DESCRIPTION || '|' || RECORD_NO FROM TBL_AUDIT"),
                 QStringList{"deleted supplier|Builders"});
    }

    // The province box offers each province found on clients once, in alphabetical order here,
    // even though Western Cape appears twice and was inserted first. It also accepts a province
    // not in the list: "Free" stays as typed and reaches the edited record's PROVINCE field.
    void provinceOffersTheClientsProvinces()
    {
        test::AppFixture app;
        test::sql(app).execute(
            "INSERT INTO TBL_CLIENT (CLIENT_ID, PROVINCE) VALUES (1, 'Western Cape')");
        test::sql(app).execute(
            "INSERT INTO TBL_CLIENT (CLIENT_ID, PROVINCE) VALUES (2, 'Gauteng')");
        test::sql(app).execute(
            "INSERT INTO TBL_CLIENT (CLIENT_ID, PROVINCE) VALUES (3, 'Western Cape')");
        Tfrm_Supplier window(app.context);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        window.Act_New->trigger();
        auto* province = qobject_cast<QComboBox*>(window.fieldWidget("PROVINCE"));
        type(province, "Free");
        window.fieldWidget("PROVINCE")->setFocus();
        QStringList items;
        for (int i = 0; i < province->count(); ++i)
            items << province->itemText(i);
        QCOMPARE(items, (QStringList{"Gauteng", "Western Cape"}));
        QCOMPARE(province->currentText(), "Free");
        QCOMPARE(window.editable()->field("PROVINCE").asString(), "Free");
    }
};

KESTRIN_TEST_MAIN(TestSupplierWindow)
#include "tst_supplier_window.moc"
