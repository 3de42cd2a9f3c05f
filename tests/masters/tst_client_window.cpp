// The client window driven through its commands, as the office drives it.

#include "data/workstation_settings.h"
#include "grid/data_grid.h"
#include "masters/client_window.h"
#include "masters/geyser_window.h"
#include "masters/lookup_window.h"
#include "support/app_fixture.h"
#include "support/test_main.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

#include <memory>

using namespace kestrin;

namespace {

// Selecting the whole text first makes the typed keys replace what the field holds instead of
// appending to it. With empty text no key is sent, so the field keeps its old contents, selected.
void type(QLineEdit* edit, const QString& text)
{
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// Looks the entry up by its shown text. A missing entry fails the verification with that text as
// the message, rather than setting index -1 and leaving the combo blank.
void pick(QComboBox* combo, const QString& text)
{
    const int index = combo->findText(text);
    QVERIFY2(index >= 0, qPrintable(text));
    combo->setCurrentIndex(index);
}

// Suburbs and cities to pick from, as the lookup lists would hold them.
void addPlaces(test::AppFixture& app)
{
    test::sql(app).execute("INSERT INTO TBL_SUBURB (SUBURB_ID, SUBURB) VALUES (1, 'Sea Point')");
    test::sql(app).execute("INSERT INTO TBL_CITY (CITY_ID, CITY) VALUES (1, 'Cape Town')");
    // The rows were written straight to the database, behind the datasets' backs. Closing and
    // reopening the two lookups makes them read the new rows, so pick() can find "Sea Point" and
    // "Cape Town".
    for (Dataset* lookup : {app.data.dt_Suburb, app.data.dt_City}) {
        lookup->close();
        lookup->open();
    }
}

// A stored client, and the list re-read so the window sees it.
void addClient(test::AppFixture& app, int id, const QString& surname,
               const QString& province = "NULL")
{
    // The province argument is pasted into the SQL unquoted. The default "NULL" therefore stores
    // SQL NULL, and a real value must be passed with its own quotes, as in "'Western Cape'".
    test::sql(app).execute(
        QString("INSERT INTO TBL_CLIENT (CLIENT_ID, NAME, SURNAME, ADDRESS, SUBURB, CITY, "
                "CELL, PROVINCE) VALUES (%1, 'Ann', '%2', '1 Main Rd', 'Sea Point', "
                "'Cape Town', '0825551234', %3)")
            .arg(id)
            .arg(surname, province));
    // Reopening the client query makes the window's list include the row just inserted.
    app.data.qry_Client->close();
    app.data.qry_Client->open();
}

QString count(test::AppFixture& app, const QString& sql)
{
    // The argument follows "SELECT COUNT(*) FROM ", so it is a table name, optionally with a WHERE
    // clause. The first cell comes back as text, for example "0".
    return app.column("SELECT COUNT(*) FROM " + sql).first();
}

bool buttonEnabled(Tfrm_Client& window, QAction* action)
{
    // Reads the state of the toolbar button that shows the action, the control the user actually
    // clicks.
    return window.toolBar()->widgetForAction(action)->isEnabled();
}

} // namespace

// Every slot builds its own AppFixture and window, so the records, messages and dialogs one slot
// checks are not reused by another.
class TestClientWindow : public QObject {
    Q_OBJECT
private slots:
    // A company and a cell number are enough to pass the save checks, with no name and no home
    // number. The test also expects the Geyser command to be off while the new client is unsaved
    // and on after it is stored.
    void companyAndCellAloneSave()
    {
        test::AppFixture app;
        addPlaces(app);
        Tfrm_Client window(app.context);
        window.show();
        // The window opens on the list tab. New switches to the detail tab and puts focus on
        // Title.
        QCOMPARE(window.tabs()->tabText(window.tabs()->currentIndex()), "Main");

        window.Act_New->trigger();
        QCOMPARE(window.tabs()->tabText(window.tabs()->currentIndex()), "Primary Information");
        QCOMPARE(window.focusWidget(), window.form().Title);
        QVERIFY(!buttonEnabled(window, window.act_Geyser));
        type(window.form().Company, "  Acme Plumbing  ");
        type(window.form().Cell, "082-555-1234");
        type(window.form().Address, "12 main road");
        pick(window.form().Suburb, "Sea Point");
        pick(window.form().City, "Cape Town");
        window.act_Save->trigger();

        QVERIFY2(app.messages.shown.isEmpty(), qPrintable(app.messages.last()));
        QCOMPARE(window.mode(), RecordWindow::Mode::Browse);
        QVERIFY(buttonEnabled(window, window.act_Geyser));
        // Expects the company trimmed, the cell reduced to digits ("082-555-1234" becomes
        // "0825551234") and the address capitalised per word ("12 main road" becomes "12 Main
        // Road").
        QCOMPARE(app.column("SELECT COMPANY || '|' || CELL || '|' || ADDRESS || '|' || SUBURB || "
                            "'|' || CITY FROM TBL_CLIENT"),
                 QStringList{"Acme Plumbing|0825551234|12 Main Road|Sea Point|Cape Town"});
        QCOMPARE(app.column("SELECT COUNT(*) FROM TBL_CLIENT WHERE NAME IS NULL AND "
                            "TELEPHONE_HOME IS NULL"),
                 QStringList{"1"});
        // The audit's record text is name and surname joined by a space. With neither given, it is
        // that single space.
        QCOMPARE(
            app.column("SELECT DESCRIPTION || '|' || RECORD_NO || '|' || USER_NAME FROM TBL_AUDIT"),
            QStringList{"created client| |Admin"});
        QCOMPARE(window.clientList()->footerText(), "1 Records");
        // the list shows the stored digits through the cell mask
        QCOMPARE(app.data.qry_Client->field("CELL").displayText(), "082-555-1234");
    }

    // Each row fills the form only far enough for one check to fail, and names the warning and the
    // field that should get focus. The rows follow the order of the checks: name, contact number,
    // address, suburb, city. A name of spaces still counts as a name, a fax does not count as a
    // contact number, and an address of one space passes the address check.
    void checksRunInOrder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("fax");
        QTest::addColumn<QString>("work");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("suburb");
        QTest::addColumn<QString>("city");
        QTest::addColumn<QString>("warning");
        QTest::addColumn<QString>("focus");
        QTest::newRow("nothing") << ""
                                 << ""
                                 << ""
                                 << ""
                                 << ""
                                 << ""
                                 << "Please insert a name, surname or company name"
                                 << "NAME";
        QTest::newRow("blank name passes, no number")
            << "   "
            << ""
            << ""
            << ""
            << ""
            << ""
            << "Please insert a contact number (home, work or cell)"
            << "TELEPHONE_HOME";
        QTest::newRow("fax does not count") << "Ann"
                                            << "0215551234"
                                            << ""
                                            << "1 Main Rd"
                                            << "Sea Point"
                                            << "Cape Town"
                                            << "Please insert a contact number (home, work or cell)"
                                            << "TELEPHONE_HOME";
        QTest::newRow("no address") << "Ann"
                                    << ""
                                    << "0215551234"
                                    << ""
                                    << "Sea Point"
                                    << "Cape Town"
                                    << "Please insert an address"
                                    << "ADDRESS";
        QTest::newRow("blank address passes") << "Ann"
                                              << ""
                                              << "0215551234"
                                              << " "
                                              << ""
                                              << ""
                                              << "Please insert a suburb"
                                              << "SUBURB";
        QTest::newRow("no city") << "Ann"
                                 << ""
                                 << "0215551234"
                                 << "1 Main Rd"
                                 << "Sea Point"
                                 << ""
                                 << "Please insert a city"
                                 << "CITY";
    }
    // Suburb and city are picked only when the row gives one, because pick() fails on an empty
    // text.
    void checksRunInOrder()
    {
        QFETCH(QString, name);
        QFETCH(QString, fax);
        QFETCH(QString, work);
        QFETCH(QString, address);
        QFETCH(QString, suburb);
        QFETCH(QString, city);
        QFETCH(QString, warning);
        QFETCH(QString, focus);
        test::AppFixture app;
        addPlaces(app);
        Tfrm_Client window(app.context);
        window.show();
        window.Act_New->trigger();
        type(window.form().Name, name);
        type(window.form().Fax, fax);
        type(window.form().TelephoneWork, work);
        type(window.form().Address, address);
        if (!suburb.isEmpty())
            pick(window.form().Suburb, suburb);
        if (!city.isEmpty())
            pick(window.form().City, city);
        // Leaving the form tab before saving lets the test see the failed check switch back to
        // Primary Information.
        window.tabs()->setCurrentIndex(2);
        window.act_Save->trigger();

        // Exactly one OK-only warning is expected. The record stays in insert, and neither the
        // client nor an audit row is written.
        QCOMPARE(app.messages.texts(), QStringList{warning});
        QCOMPARE(app.messages.shown[0].kind, MessageKind::Warning);
        QCOMPARE(app.messages.shown[0].buttons, MessageButtons::Ok);
        QCOMPARE(window.focusWidget()->objectName(), focus);
        QCOMPARE(window.tabs()->tabText(window.tabs()->currentIndex()), "Primary Information");
        QCOMPARE(window.mode(), RecordWindow::Mode::Edit);
        QCOMPARE(window.editable()->state(), DatasetState::Insert);
        QCOMPARE(count(app, "TBL_CLIENT"), "0");
        QCOMPARE(count(app, "TBL_AUDIT"), "0");
    }

    // Traces the normalisation on save. A name of only spaces is stored as NULL. The surname is
    // title-cased per word, while the company is trimmed with its case kept. The email is
    // lower-cased. Each phone number keeps only its digits, so "+27 82 555 1234" becomes
    // "27825551234" and "021 555 9876 ext" becomes "0215559876".
    void textsAreNormalisedOnSave()
    {
        test::AppFixture app;
        addPlaces(app);
        Tfrm_Client window(app.context);
        window.show();
        window.Act_New->trigger();
        type(window.form().Name, "   ");
        type(window.form().Surname, "  van der merwe ");
        type(window.form().Company, "  the Geyser co  ");
        type(window.form().TelephoneHome, "(021) 555-1234");
        type(window.form().TelephoneWork, "021 555 9876 ext");
        type(window.form().Fax, "(021)555-0000");
        type(window.form().Cell, "+27 82 555 1234");
        type(window.form().Email, "John.Smith@EXAMPLE.CO.ZA");
        type(window.form().Address, " 4 beach road ");
        type(window.form().IdNumber, "8001015009087");
        pick(window.form().Suburb, "Sea Point");
        pick(window.form().City, "Cape Town");
        window.act_Save->trigger();
        QVERIFY2(app.messages.shown.isEmpty(), qPrintable(app.messages.last()));

        QCOMPARE(app.column("SELECT COALESCE(NAME, '<null>') || '|' || SURNAME || '|' || COMPANY "
                            "|| '|' || ADDRESS || '|' || EMAIL || '|' || ID_NO FROM TBL_CLIENT"),
                 QStringList{"<null>|Van Der Merwe|the Geyser co|4 Beach Road|"
                             "john.smith@example.co.za|8001015009087"});
        QCOMPARE(app.column("SELECT TELEPHONE_HOME || '|' || TELEPHONE_WORK || '|' || FAX || '|' "
                            "|| CELL FROM TBL_CLIENT"),
                 QStringList{"0215551234|0215559876|0215550000|27825551234"});
        // The name is NULL, so the audit text starts with the joining space: " Van Der Merwe".
        QCOMPARE(app.column("SELECT RECORD_NO FROM TBL_AUDIT"), QStringList{" Van Der Merwe"});
        // the edit fields show what was stored
        QCOMPARE(window.form().Email->text(), "john.smith@example.co.za");
        // The stored "0215551234" comes back through the phone mask as "(021)555-1234", not as
        // typed.
        QCOMPARE(window.form().TelephoneHome->text(), "(021)555-1234");
    }

    void editReturnsToTheSameClient()
    {
        test::AppFixture app;
        addClient(app, 1, "Adams");
        addClient(app, 2, "Brown");
        addClient(app, 3, "Cloete");
        Tfrm_Client window(app.context);
        window.show();
        // Row 1 is Brown, the second of the three clients, so the test works on a client in the
        // middle of the list.
        app.data.qry_Client->moveTo(1);
        QCOMPARE(window.form().Surname->text(), "Brown");

        window.act_Edit->trigger();
        QCOMPARE(window.mode(), RecordWindow::Mode::Edit);
        QCOMPARE(window.tabs()->tabText(window.tabs()->currentIndex()), "Primary Information");
        // The client list is switched off while a record is being edited.
        QVERIFY(!window.clientList()->isEnabled());
        type(window.form().Name, "beatrix");
        window.act_Save->trigger();
        QVERIFY2(app.messages.shown.isEmpty(), qPrintable(app.messages.last()));
        // After the save the cursor is expected to stay on Brown's row, and the typed "beatrix" to
        // be stored capitalised.
        QCOMPARE(app.data.qry_Client->recNo(), 1);
        QCOMPARE(window.form().Name->text(), "Beatrix");
        QCOMPARE(app.column("SELECT DESCRIPTION || '|' || RECORD_NO FROM TBL_AUDIT"),
                 QStringList{"edited client|Beatrix Brown"});

        window.act_Edit->trigger();
        type(window.form().Name, "Bea");
        // Cancel drops the unsaved "Bea" and shows the stored "Beatrix" again. It writes no audit
        // row, so the count stays at the one from the save.
        window.act_Cancel->trigger();
        QCOMPARE(window.mode(), RecordWindow::Mode::Browse);
        QCOMPARE(window.form().Name->text(), "Beatrix");
        QCOMPARE(app.column("SELECT NAME FROM TBL_CLIENT WHERE CLIENT_ID = 2"),
                 QStringList{"Beatrix"});
        QCOMPARE(count(app, "TBL_AUDIT"), "1");
    }

    // Cancelling a new record must store nothing and must not ask for confirmation.
    void newThenCancelLeavesNothing()
    {
        test::AppFixture app;
        Tfrm_Client window(app.context);
        window.show();
        window.Act_New->trigger();
        type(window.form().Company, "Nobody");
        window.act_Cancel->trigger();
        QCOMPARE(window.mode(), RecordWindow::Mode::Browse);
        QCOMPARE(count(app, "TBL_CLIENT"), "0");
        QVERIFY(app.messages.shown.isEmpty());
    }

    void deleteFromAnEmptyList()
    {
        test::AppFixture app;
        Tfrm_Client window(app.context);
        window.show();
        // With no clients, Delete gives only an OK notice and no yes/no question.
        window.act_Delete->trigger();
        QCOMPARE(app.messages.texts(), QStringList{"There are no records to delete."});
        QCOMPARE(app.messages.shown[0].buttons, MessageButtons::Ok);
    }

    void deleteTakesTheGeysersAlong()
    {
        test::AppFixture app;
        addClient(app, 1, "Adams");
        addClient(app, 2, "Brown");
        test::sql(app).execute(
            "INSERT INTO TBL_GEYSER (GEYSER_ID, GEYSER, LOCATION, CLIENT_ID) VALUES "
            "(1, 'S1', 'Roof', 2)");
        test::sql(app).execute(
            "INSERT INTO TBL_GEYSER (GEYSER_ID, GEYSER, LOCATION, CLIENT_ID) VALUES "
            "(2, 'S2', 'Garage', 2)");
        test::sql(app).execute(
            "INSERT INTO TBL_GEYSER (GEYSER_ID, GEYSER, LOCATION, CLIENT_ID) VALUES "
            "(3, 'S3', 'Roof', 1)");
        Tfrm_Client window(app.context);
        window.show();
        app.data.qry_Client->moveTo(1);
        // The geyser list follows the selected client: Brown (row 1) has two geysers, while S3
        // belongs to Adams.
        QCOMPARE(window.geyserList()->footerText(), "2 Records");

        // The queued No answers the confirmation, so the client must survive.
        app.messages.answer({MessageAnswer::No});
        window.act_Delete->trigger();
        QCOMPARE(app.messages.texts(), QStringList{"Are you sure you want to delete this record?"});
        QCOMPARE(count(app, "TBL_CLIENT"), "2");

        // Reselects Brown before the second attempt, which this time is answered Yes.
        app.data.qry_Client->moveTo(1);
        app.messages.clear();
        app.messages.answer({MessageAnswer::Yes});
        window.act_Delete->trigger();
        QCOMPARE(app.messages.texts(), QStringList{"Are you sure you want to delete this record?"});
        // Deleting Brown also removes both of Brown's geysers, keeps Adams's S3 and audits the
        // name as "Ann Brown". The cursor ends on row 0, the only row left.
        QCOMPARE(app.column("SELECT SURNAME FROM TBL_CLIENT"), QStringList{"Adams"});
        QCOMPARE(app.column("SELECT GEYSER FROM TBL_GEYSER"), QStringList{"S3"});
        QCOMPARE(app.column("SELECT DESCRIPTION || '|' || RECORD_NO FROM TBL_AUDIT"),
                 QStringList{"deleted client|Ann Brown"});
        QCOMPARE(window.clientList()->footerText(), "1 Records");
        QCOMPARE(app.data.qry_Client->recNo(), 0);
    }

    void aClientWithJobsIsKept()
    {
        test::AppFixture app;
        addClient(app, 5, "Brown");
        test::sql(app).execute(
            "INSERT INTO TBL_GEYSER (GEYSER_ID, GEYSER, CLIENT_ID) VALUES (1, 'S1', 5)");
        test::sql(app).execute(
            "INSERT INTO TBL_JOB_CARD (JOB_CARD_ID, CLIENT_ID) VALUES (1042, 5)");
        test::sql(app).execute(
            "INSERT INTO TBL_JOB_CARD (JOB_CARD_ID, CLIENT_ID) VALUES (1077, 5)");
        Tfrm_Client window(app.context);
        window.show();
        // Even after Yes, a client with job cards is kept. The notice names card 1042, not 1077,
        // and nothing is removed or audited.
        app.messages.answer({MessageAnswer::Yes});
        window.act_Delete->trigger();
        QCOMPARE(app.messages.texts(),
                 (QStringList{"Are you sure you want to delete this record?",
                              "This client is part of job card no. 1042, please delete the job "
                              "card first"}));
        QCOMPARE(app.messages.shown[1].kind, MessageKind::Information);
        QCOMPARE(app.messages.shown[1].buttons, MessageButtons::Ok);
        QCOMPARE(count(app, "TBL_CLIENT"), "1");
        QCOMPARE(count(app, "TBL_GEYSER"), "1");
        QCOMPARE(count(app, "TBL_AUDIT"), "0");
    }

    void copyFillsThePostalAddress()
    {
        test::AppFixture app;
        addPlaces(app);
        Tfrm_Client window(app.context);
        window.show();
        window.Act_New->trigger();
        type(window.form().Name, "Ann");
        type(window.form().Cell, "0825551234");
        type(window.form().Address, "12 Main Rd");
        pick(window.form().Suburb, "Sea Point");
        pick(window.form().City, "Cape Town");
        // Text already in the postal address is expected to be replaced, not added to.
        window.form().PostalAddress->setPlainText("PO Box 1");
        // The form button and the toolbar action carry different captions and accelerators.
        QCOMPARE(window.form().Copy->text(), "Co&py");
        QCOMPARE(window.act_Copy->text(), "&Copy");
        QTest::mouseClick(window.form().Copy, Qt::LeftButton);
        // Address, suburb and city each end with a newline. That trailing newline is why splitting
        // gives four parts, the last one empty.
        QCOMPARE(window.form().PostalAddress->toPlainText(), "12 Main Rd\nSea Point\nCape Town\n");
        QCOMPARE(window.form().PostalAddress->toPlainText().split('\n').size(), 4);
        // only the field changed: nothing is stored before Save
        QCOMPARE(count(app, "TBL_CLIENT"), "0");
        // The copied text reaches the record field only through the save.
        window.act_Save->trigger();
        QCOMPARE(window.editable()->field("POSTAL_ADDRESS").asString(),
                 "12 Main Rd\nSea Point\nCape Town\n");
    }

    void dropDownsOfferStoredValuesOnEntry()
    {
        test::AppFixture app;
        // Three stored provinces, two of them "Western Cape", to test how duplicates are offered.
        addClient(app, 1, "Adams", "'Western Cape'");
        addClient(app, 2, "Brown", "'Gauteng'");
        addClient(app, 3, "Cloete", "'Western Cape'");
        Tfrm_Client window(app.context);
        window.show();
        // Edit without moving the cursor opens the first client.
        window.act_Edit->trigger();
        QComboBox* province = window.form().Province;
        const QString before = province->currentText();
        // A tab-focus event is what makes the combo load its entries, so the test sends one
        // directly.
        QFocusEvent focusIn(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(province, &focusIn);
        QStringList items;
        for (int i = 0; i < province->count(); ++i)
            items << province->itemText(i);
        // Expects the distinct stored provinces in sorted order, with the duplicate shown once and
        // the current value left as it was.
        QCOMPARE(items, (QStringList{"Gauteng", "Western Cape"}));
        QCOMPARE(province->currentText(), before);
        // The title list holds five entries, none of them taken from stored clients.
        QCOMPARE(window.form().Title->count(), 5);
    }

    void ellipsisAddsASuburbThatIsOfferedAtOnce()
    {
        test::AppFixture app;
        Tfrm_Client window(app.context);
        window.show();
        window.Act_New->trigger();
        // Stands in for the user of the modal lookup. It types and saves only when the lookup has
        // opened in insert mode, and otherwise rejects.
        app.desktop.onDialog = [](QDialog& dialog) {
            auto* list = dialog.findChild<LookupWindow*>();
            if (!list || list->editable()->state() != DatasetState::Insert)
                return int(QDialog::Rejected);
            QTest::keyClicks(list->editor(), "hout bay");
            list->act_Save->trigger();
            return int(QDialog::Accepted);
        };
        QTest::mouseClick(window.form().SuburbEllipsis, Qt::LeftButton);
        QCOMPARE(app.desktop.dialogs, QStringList{"Suburb"});
        // The new suburb is offered in the client's combo at once, in title case ("hout bay"
        // becomes "Hout Bay"). The client being entered stays in insert, and the shared
        // openWithNew flag is left false.
        QVERIFY(window.form().Suburb->findText("Hout Bay") >= 0);
        QCOMPARE(window.editable()->state(), DatasetState::Insert);
        QVERIFY(!app.context.openWithNew);
    }

    void openWithNewStartsAClient()
    {
        test::AppFixture app;
        // The flag set before construction makes the window start a new client and then clear the
        // flag, so a later window does not start one too.
        app.context.openWithNew = true;
        Tfrm_Client window(app.context);
        window.show();
        QVERIFY(!app.context.openWithNew);
        QCOMPARE(window.editable()->state(), DatasetState::Insert);
        QCOMPARE(window.tabs()->tabText(window.tabs()->currentIndex()), "Primary Information");
    }

    void geyserCommandOpensTheClientsGeysers()
    {
        test::AppFixture app;
        addClient(app, 7, "Brown");
        Tfrm_Client window(app.context);
        window.show();
        // Fills the geyser window the way a user would. The geyser is expected to be stored under
        // client 7, with "roof" capitalised to "Roof".
        app.desktop.onDialog = [](QDialog& dialog) {
            auto* geysers = dialog.findChild<Tfrm_Geyser*>();
            geysers->Act_New->trigger();
            QTest::keyClicks(geysers->Location->lineEdit(), "roof");
            QTest::keyClicks(geysers->Serial, "G-1");
            geysers->act_Save->trigger();
            return int(QDialog::Accepted);
        };
        window.act_Geyser->trigger();
        QCOMPARE(app.desktop.dialogs, QStringList{"Geyser Installation"});
        QVERIFY2(app.messages.shown.isEmpty(), qPrintable(app.messages.last()));
        QCOMPARE(app.column("SELECT CLIENT_ID || '|' || LOCATION FROM TBL_GEYSER"),
                 QStringList{"7|Roof"});
        // After the dialog closes, the client window's own geyser list shows the new row.
        QCOMPARE(window.geyserList()->footerText(), "1 Records");
    }

    void listMenuAndLayouts()
    {
        test::AppFixture app;
        {
            Tfrm_Client window(app.context);
            window.show();
            QStringList entries;
            // Disabled entries would carry " (off)". The expected list has none, so all three
            // entries must be enabled.
            for (QAction* action : window.clientList()->view()->actions())
                entries << action->text() + (action->isEnabled() ? "" : " (off)");
            QCOMPARE(entries, (QStringList{"&Export", "&SMS", "&Statement"}));
            QCOMPARE(window.act_Filter->text(), "&Search");
            QCOMPARE(window.act_Reset->text(), "S&how All");
            window.close();
        }
        std::unique_ptr<QSettings> settings(newKestrinSettings());
        settings->beginGroup("Columns");
        for (const char* list : {"Client", "Job_Client", "Geyser"})
            QVERIFY2(settings->childGroups().contains(list), list);
    }
};

KESTRIN_TEST_MAIN(TestClientWindow)
#include "tst_client_window.moc"
