// The job card window driven as the office uses it: New, Save with its checks, Edit with
// the invoice rules, Cancel, Delete, the Convert entries and the totals on "Items".

#include "job_test_support.h"
#include "support/test_main.h"

#include "jobs/job_card_window.h"
#include "jobs/job_register_panel.h"

#include "grid/data_grid.h"
#include "grid/editable_grid.h"
#include "grid/lookup_drop_down.h"
#include "grid/new_entry_model.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using namespace kestrin;
using namespace kestrin::test;

namespace {

// A client, the job type Geyser and stored jobs of the given document types (ids 1, 2, ...).
void addJobs(AppFixture& app, const QStringList& docTypes)
{
    // Client 1 is the only client every seeded job points at. Its city, George, is what
    // CLIENT_CITY later shows once "Adams, Ann" is picked.
    test::sql(app).execute("INSERT INTO TBL_CLIENT (CLIENT_ID, NAME, SURNAME, CITY) "
                           "VALUES (1, 'Ann', 'Adams', 'George')");
    // The job type goes in through the stored procedure. After dt_Job_Type is refreshed below, the
    // JOB_TYPE combo can offer "Geyser".
    test::sql(app).execute("EXECUTE PROCEDURE ADD_JOB_TYPE('Geyser')");
    // Job i+1 gets docTypes[i] and uses its own id as INVOICE_NO. For example, {"Job Card",
    // "Quote"} gives job 1 as a Job Card numbered '1' and job 2 as a Quote numbered '2'.
    for (int i = 0; i < docTypes.size(); ++i)
        test::sql(app).execute(
            QStringLiteral("INSERT INTO TBL_JOB_CARD (JOB_CARD_ID, CLIENT_ID, INSURER_ID, "
                           "JOB_TYPE, DOC_TYPE, INVOICE_NO, PAID, CANCELLED, COMPLETED) "
                           "VALUES (%1, 1, 1, 'Geyser', '%2', '%1', 'No', 'No', 'No')")
                .arg(i + 1)
                .arg(docTypes[i]));
    // The generator is set to the count of rows inserted with explicit ids, so New takes the next
    // id after them. With one seeded job, New numbers its job 2, and lbl_Doc_No shows "2".
    app.data.db_Kestrin.setGenerator(app.data.tr_Default, "GEN_JOB_CARD_ID", docTypes.size());
    // The seed is committed so that Cancel, which takes back uncommitted work, cannot remove these
    // rows.
    app.data.commit();
    // These lookups list clients and job types. Refreshing them makes the combos offer the rows
    // just inserted.
    for (Dataset* dataset : {app.data.qry_Client, app.data.dt_Job_Type})
        dataset->refresh();
}

// Finds a widget by object name. A missing name stops the whole run with qFatal instead of failing
// a single check, so a renamed widget is reported by name.
template <typename T> T* child(QWidget& window, const char* name)
{
    T* found = window.findChild<T*>(QString::fromLatin1(name));
    if (!found)
        qFatal("no widget %s", name);
    return found;
}

// Chooses a combo entry by its shown text. If the entry is not offered, the run stops, because
// every later check depends on that choice.
void pick(QComboBox* combo, const QString& text)
{
    const int index = combo->findText(text);
    if (index < 0)
        qFatal("'%s' is not offered", qPrintable(text));
    combo->setCurrentIndex(index);
}

// Selecting first makes the typed keys replace the field's text instead of adding to it. For
// example, typing "0" into a DISCOUNT of "5" leaves "0", not "50".
void typeInto(QLineEdit* edit, const QString& text)
{
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// AppFixture plus one job card window. The user type passed in is what the edit rules in
// editRulesFollowTheUserTypeAndDocument are checked against.
struct JobCardFixture : AppFixture {
    explicit JobCardFixture(const QString& userType = QStringLiteral("Admin"))
        : AppFixture(userType)
    {
    }
    // As a member, the window is destroyed before the AppFixture base and its data access.
    std::unique_ptr<Tfrm_Job_Card> window;
    Tfrm_Job_Card& open()
    {
        // On a second open(), the new window is built first, and the old one is destroyed only
        // when the unique_ptr takes the new one.
        window = std::make_unique<Tfrm_Job_Card>(context);
        window->resize(1280, 760);
        window->show();
        return *window;
    }
    // Moves the job register query onto the given job, which is how the window's selection is
    // changed here. A job that is not listed stops the run.
    void select(int jobId)
    {
        if (!data.qry_Job_Card->locate("JOB_CARD_ID", jobId))
            qFatal("job %d not listed", jobId);
    }
};

} // namespace

class TestJobCardWindow : public QObject {
    Q_OBJECT
private slots:
    // Save checks the client first and the job type second. Each refused Save leaves the insert
    // pending with what was already chosen.
    void newJobIsBookedWithItsChecksInOrder()
    {
        JobCardFixture app;
        addJobs(app, {"Job Card"});
        Tfrm_Job_Card& w = app.open();
        w.Act_New->trigger();
        QCOMPARE(w.mode(), Tfrm_Job_Card::Mode::Edit);
        QCOMPARE(w.tabs()->tabText(w.tabs()->currentIndex()), "Pre Job");
        QCOMPARE(child<QLabel>(w, "lbl_Doc_Type")->text(), "Job Card");
        // "2" follows from the generator left at 1 by addJobs.
        QCOMPARE(child<QLabel>(w, "lbl_Doc_No")->text(), "2");
        // With no insurer chosen yet, New starts the job on the "Private" insurer.
        QCOMPARE(child<QComboBox>(w, "INSURER_ID")->currentText(), "Private");
        QVERIFY(!w.Act_New->isEnabled() && w.act_Save->isEnabled());
        // While a job is being inserted, the register grid cannot be used, so the selected job
        // cannot change under the edit.
        QVERIFY(!w.registerPanel()->grid()->isEnabled());
        QVERIFY(!app.data.dt_Calendar->isActive()); // back once the job is stored

        w.act_Save->trigger();
        // The client check comes first; the dataset stays in Insert, so nothing is lost.
        QCOMPARE(app.messages.last(), "Please insert a client");
        QCOMPARE(app.data.dt_Job_Card->state(), DatasetState::Insert);
        pick(child<QComboBox>(w, "CLIENT_ID"), "Adams, Ann");
        // Picking the client fills CLIENT_CITY from client 1's row at once, before any Save.
        QCOMPARE(child<QLineEdit>(w, "CLIENT_CITY")->text(), "George");
        w.act_Save->trigger();
        QCOMPARE(app.messages.last(), "Please insert a job type");
        QCOMPARE(w.mode(), Tfrm_Job_Card::Mode::Edit);

        pick(child<QComboBox>(w, "JOB_TYPE"), "Geyser");
        // Cleared so that texts() holds only what this third Save reports. An empty list means
        // every check passed.
        app.messages.clear();
        w.act_Save->trigger();
        QCOMPARE(app.messages.texts(), QStringList{});
        QCOMPARE(w.mode(), Tfrm_Job_Card::Mode::Browse);
        QVERIFY(app.data.dt_Calendar->isActive());
        // empty money boxes stored as 0; the job dated when first stored; the audit entry
        QCOMPARE(one(app, "SELECT DISCOUNT || '/' || EXCESS || '/' || INSURANCE_PAYMENT || '/' "
                          "|| PAYMENT_AMOUNT || '/' || DOC_TYPE FROM TBL_JOB_CARD WHERE "
                          "JOB_CARD_ID = 2"),
                 "0/0.00/0.00/0.00/Job Card");
        // DATE_TIME is set and USER_NAME is the Admin login of the fixture.
        QCOMPARE(one(app, "SELECT COUNT(*) FROM TBL_JOB_CARD WHERE JOB_CARD_ID = 2 AND "
                          "DATE_TIME IS NOT NULL AND USER_NAME = 'Admin'"),
                 "1");
        QCOMPARE(one(app, "SELECT DESCRIPTION FROM TBL_AUDIT ORDER BY AUDIT_ID DESC"),
                 "created job card");
        // the new job is listed and stays selected
        QCOMPARE(app.data.qry_Job_Card->field("JOB_CARD_ID").asInt(), 2);
        // committed: a rollback elsewhere keeps it
        app.data.tr_Default.rollbackRetaining();
        // The seeded job 1 plus the new job 2 are both still there after the rollback.
        QCOMPARE(one(app, "SELECT COUNT(*) FROM TBL_JOB_CARD"), "2");
    }

    // Deleting the insurer, employee, location and inventory rows checks that New recreates them.
    // Repeated New and Cancel must not add them a second time.
    void newOnAnEmptyDatabaseMakesTheBaseRowsOnce()
    {
        JobCardFixture app;
        for (const char* table : {"TBL_INSURER", "TBL_EMPLOYEE", "TBL_LOCATION", "TBL_INVENTORY"})
            test::sql(app).execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        // Committed so that the Cancel below cannot bring the deleted rows back; only what New
        // itself added is at stake.
        app.data.commit();
        Tfrm_Job_Card& w = app.open();
        w.Act_New->trigger();
        // With TBL_INSURER empty, New has created the insurer shown in the combo.
        QCOMPARE(child<QComboBox>(w, "INSURER_ID")->currentText(), "Private (Private, Private)");
        w.act_Cancel->trigger();
        // Cancel takes the base rows back with everything else uncommitted
        QCOMPARE(one(app, "SELECT COUNT(*) FROM TBL_INSURER"), "0");
        // One more cancelled New, then a New left open. Any base row made twice would show as a
        // count of 2.
        w.Act_New->trigger();
        w.act_Cancel->trigger();
        w.Act_New->trigger();
        // Each subquery gives a count, and || joins them into one string from the single
        // RDB$DATABASE row. "1111" means exactly one insurer, employee, location and inventory
        // row.
        const QString counts = "SELECT (SELECT COUNT(*) FROM TBL_INSURER WHERE COMPANY = "
                               "'Private') || (SELECT COUNT(*) FROM TBL_EMPLOYEE WHERE NAME = "
                               "'Joe') || (SELECT COUNT(*) FROM TBL_LOCATION WHERE LOCATION = "
                               "'Primary Storeroom') || (SELECT COUNT(*) FROM TBL_INVENTORY "
                               "WHERE STOCK_CODE = 'SAM01') FROM RDB$DATABASE";
        QCOMPARE(one(app, counts), "1111");
    }

    void newThenCancelOrCloseLeavesNothingBehind()
    {
        JobCardFixture app;
        addJobs(app, {"Job Card"});
        Tfrm_Job_Card& w = app.open();
        // New takes job number 2 from the generator; the client pick makes the job unsaved work.
        w.Act_New->trigger();
        pick(child<QComboBox>(w, "CLIENT_ID"), "Adams, Ann");
        w.act_Cancel->trigger();
        QCOMPARE(w.mode(), Tfrm_Job_Card::Mode::Browse);
        // The generator is back at 1, so the number New took has been given back by Cancel.
        QCOMPARE(app.data.generatorValue("GEN_JOB_CARD_ID", 0), qint64(1));
        w.Act_New->trigger();
        // Closing the window during a second New gives the number back and stores nothing, just as
        // Cancel does.
        w.close();
        QCOMPARE(app.data.generatorValue("GEN_JOB_CARD_ID", 0), qint64(1));
        // Only the seeded job 1 remains.
        QCOMPARE(one(app, "SELECT COUNT(*) FROM TBL_JOB_CARD"), "1");
    }

    // Rows give the login's user type, job 1's document type, Edit's expected message (empty when
    // Edit goes ahead), whether edit mode is entered, and whether the client, crew, insurer and
    // item parts open.
    void editRulesFollowTheUserTypeAndDocument_data()
    {
        QTest::addColumn<QString>("userType");
        QTest::addColumn<QString>("docType");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("editing");
        QTest::addColumn<bool>("clientOpen"); // client, crew, insurer and items editable
        QTest::newRow("user, job card") << "User"
                                        << "Job Card"
                                        << "" << true << true;
        // A plain user is refused an invoice outright: only the message, and no edit mode.
        QTest::newRow("user, invoice")
            << "User"
            << "Invoice"
            << "Your account type does not allow you to edit invoices" << false << false;
        // Accounts may edit an invoice, but only its payment; client, crew, insurer and items stay
        // closed.
        QTest::newRow("accounts, invoice") << "Accounts"
                                           << "Invoice"
                                           << "" << true << false;
        // Admin may edit an invoice fully, the same as a plain job card.
        QTest::newRow("admin, invoice") << "Admin"
                                        << "Invoice"
                                        << "" << true << true;
    }
    void editRulesFollowTheUserTypeAndDocument()
    {
        QFETCH(QString, userType);
        QFETCH(QString, docType);
        QFETCH(QString, message);
        QFETCH(bool, editing);
        QFETCH(bool, clientOpen);
        JobCardFixture app(userType);
        addJobs(app, {docType});
        Tfrm_Job_Card& w = app.open();
        app.select(1);
        w.act_Edit->trigger();
        // For the rows where Edit goes ahead, the expected message is the empty string.
        QCOMPARE(app.messages.last(), message);
        QCOMPARE(w.mode() == Tfrm_Job_Card::Mode::Edit, editing);
        // A refused edit has no groups or payment to check.
        if (!editing)
            return;
        QCOMPARE(child<QGroupBox>(w, "grp_Client")->isEnabled(), clientOpen);
        QCOMPARE(child<QGroupBox>(w, "grp_Employees")->isEnabled(), clientOpen);
        QCOMPARE(child<QGroupBox>(w, "grp_Insurer")->isEnabled(), clientOpen);
        QCOMPARE(w.itemGrid()->isEnabled(), clientOpen);
        // Every row that reaches edit mode opens the payment group, whatever the other groups do.
        QVERIFY(child<QGroupBox>(w, "grp_Payment")->isEnabled());
        // the payment can be changed and stored under the lock
        typeInto(child<QLineEdit>(w, "PAYMENT_AMOUNT"), "120.50");
        w.act_Save->trigger();
        // There is only one job, so the unfiltered select reads job 1. The stored amount is the
        // typed 120.50.
        QCOMPARE(one(app, "SELECT PAYMENT_AMOUNT FROM TBL_JOB_CARD"), "120.50");
        QCOMPARE(one(app, "SELECT DESCRIPTION FROM TBL_AUDIT ORDER BY AUDIT_ID DESC"),
                 "edited job card");
    }

    void cancelledJobIsNotedBeforeEditing()
    {
        JobCardFixture app;
        addJobs(app, {"Job Card"});
        // The flag is set after addJobs, so the register is refreshed below to read CANCELLED =
        // 'Yes'.
        test::sql(app).execute("UPDATE TBL_JOB_CARD SET CANCELLED = 'Yes'");
        Tfrm_Job_Card& w = app.open();
        w.registerPanel()->refresh();
        emit w.registerPanel()->editRequested(); // a double-click on the row
        // Exactly one message: the note is shown, and editing still goes ahead.
        QCOMPARE(app.messages.texts(), QStringList{"Please note that this record was cancelled"});
        QCOMPARE(w.mode(), Tfrm_Job_Card::Mode::Edit);
        // Editing a cancelled job from the register opens the "Pre Job" tab, as New does.
        QCOMPARE(w.tabs()->tabText(w.tabs()->currentIndex()), "Pre Job");
    }

    void convertEntriesFollowTheSelectedDocument()
    {
        JobCardFixture app;
        addJobs(app, {"Job Card", "Quote", "Invoice"});
        // Quote numbers take QUOTE_LETTER as a prefix. dt_Settings is refreshed so the window
        // reads the new letter.
        test::sql(app).execute("UPDATE TBL_SETTINGS SET QUOTE_LETTER = 'Q'");
        app.data.db_Kestrin.setGenerator(app.data.tr_Default, "GEN_QUOTE_NO", 40);
        app.data.dt_Settings->refresh();
        Tfrm_Job_Card& w = app.open();
        // For each job: whether the Convert button is enabled, and which of the three targets is
        // offered.
        struct Expected {
            int job;
            bool enabled, toJobCard, toQuote, toInvoice;
        };
        // Job 1 (Job Card) can become a quote or an invoice. Job 2 (Quote) can become a job card
        // or an invoice. Job 3 (Invoice) cannot be converted at all.
        for (const Expected& e :
             {Expected{1, true, false, true, true}, Expected{2, true, true, false, true},
              Expected{3, false, false, false, false}}) {
            app.select(e.job);
            QCOMPARE(w.convertButton()->isEnabled(), e.enabled);
            if (!e.enabled)
                continue;
            QCOMPARE(w.act_Convert_To_Job_Card->isVisible(), e.toJobCard);
            QCOMPARE(w.act_Convert_To_Quote->isVisible(), e.toQuote);
            QCOMPARE(w.act_Convert_To_Invoice->isVisible(), e.toInvoice);
        }
        app.select(1);
        // The confirmation question asked by Convert is answered Yes ahead of time.
        app.messages.answer({MessageAnswer::Yes});
        w.act_Convert_To_Quote->trigger();
        // The quote number is the letter plus the generator's next value: GEN_QUOTE_NO at 40 gives
        // "Q41".
        QCOMPARE(one(app, "SELECT INVOICE_NO FROM TBL_JOB_CARD WHERE JOB_CARD_ID = 1"), "Q41");
        // the list keeps the converted job selected, now a quote
        QCOMPARE(app.data.qry_Job_Card->field("JOB_CARD_ID").asInt(), 1);
        QVERIFY(w.act_Convert_To_Job_Card->isVisible());
        QVERIFY(!w.act_Convert_To_Quote->isVisible());

        // an invoice needs items: refused without asking
        app.messages.clear();
        // Job 1 has no TBL_INV_TRANS lines, so the invoice check refuses it.
        w.act_Convert_To_Invoice->trigger();
        QCOMPARE(app.messages.texts(),
                 QStringList{"This record has no items.  Please add at least 1 item before "
                             "converting it to an invoice"});
        // The refusal changes nothing: job 1 is still the quote made above.
        QCOMPARE(one(app, "SELECT DOC_TYPE FROM TBL_JOB_CARD WHERE JOB_CARD_ID = 1"), "Quote");
    }

    void deleteAsksAndTakesLinesCrewAndPictures()
    {
        JobCardFixture app;
        addJobs(app, {"Job Card", "Job Card"});
        // Job 2 gets one stock line, one crew link and one picture, so the delete must take all
        // three with it.
        test::sql(app).execute(
            "INSERT INTO TBL_INV_TRANS (INV_TRANS_ID, JOB_CARD_ID, IN_OUT, QUANTITY) "
            "VALUES (1, 2, 'Out', 1)");
        test::sql(app).execute(
            "INSERT INTO TBL_JOB_CARD_EMPLOYEE (JOB_CARD_EMPLOYEE_ID, EMPLOYEE_ID, "
            "JOB_CARD_ID) VALUES (1, 1, 2)");
        test::sql(app).execute("INSERT INTO TBL_IMAGES (IMAGE_ID, JOB_CARD_ID) VALUES (1, 2)");
        app.data.commit();
        Tfrm_Job_Card& w = app.open();
        app.select(2);
        // Answering No leaves both jobs in place.
        app.messages.answer({MessageAnswer::No});
        w.act_Delete->trigger();
        QCOMPARE(one(app, "SELECT COUNT(*) FROM TBL_JOB_CARD"), "2");
        app.select(2);
        app.messages.answer({MessageAnswer::Yes});
        w.act_Delete->trigger();
        // The last message is the confirmation itself; a confirmed delete shows nothing after it.
        QCOMPARE(app.messages.last(), "Are you sure you want to delete this record?");
        // Each count is joined into one string. "1000" means job 1 is left, and job 2's line, crew
        // link and picture are all gone.
        QCOMPARE(one(app, "SELECT (SELECT COUNT(*) FROM TBL_JOB_CARD) || (SELECT COUNT(*) FROM "
                          "TBL_INV_TRANS) || (SELECT COUNT(*) FROM TBL_JOB_CARD_EMPLOYEE) || "
                          "(SELECT COUNT(*) FROM TBL_IMAGES) FROM RDB$DATABASE"),
                 "1000");
        QCOMPARE(app.data.qry_Job_Card->recordCount(), 1);
        // The register's footer follows the new record count.
        QCOMPARE(w.registerPanel()->grid()->footerText(), "1 Records");
    }

    void itemsTabWorksOutTheMoney()
    {
        JobCardFixture app;
        addJobs(app, {"Job Card"});
        // One line: quantity 2 at 200 with a 10 percent item discount.
        test::sql(app).execute(
            "INSERT INTO TBL_INV_TRANS (INV_TRANS_ID, JOB_CARD_ID, IN_OUT, QUANTITY, "
            "SELLING_PRICE, ITEM_DISCOUNT, COST_PRICE) VALUES (1, 1, 'Out', 2, 200, 10, 50)");
        // A 5 percent job discount and an excess of 100, with no insurance payment.
        test::sql(app).execute(
            "UPDATE TBL_JOB_CARD SET DISCOUNT = 5, EXCESS = 100, INSURANCE_PAYMENT = 0");
        app.data.commit();
        Tfrm_Job_Card& w = app.open();
        w.registerPanel()->refresh();
        app.select(1);
        // The shown figures fit: 2 × 200 = 400 less 10% is 360.00. 360 less 5% is 342, tax at 15%
        // is 51.30, giving 393.30 incl, and 393.30 − 100 excess gives 293.30 due.
        QCOMPARE(child<QLineEdit>(w, "INVOICE_PRICE_EXCL")->text(), "360.00");
        QCOMPARE(child<QLineEdit>(w, "TAX")->text(), "51.30");
        QCOMPARE(child<QLineEdit>(w, "INVOICE_PRICE_INCL")->text(), "393.30");
        QCOMPARE(child<QLineEdit>(w, "AMOUNT_DUE")->text(), "293.30");

        w.act_Edit->trigger();
        // a discount typed changes the totals at once
        typeInto(child<QLineEdit>(w, "DISCOUNT"), "0");
        // Without the job discount: 360 + 54.00 tax = 414.00, less the 100 excess, is 314.00.
        QCOMPARE(child<QLineEdit>(w, "AMOUNT_DUE")->text(), "314.00");
        QCheckBox* paid = child<QCheckBox>(w, "PAID");
        // Ticking PAID fills PAYMENT_AMOUNT with the amount due.
        paid->click();
        QCOMPARE(app.data.dt_Job_Card->field("PAYMENT_AMOUNT").asString(), "314.00");
        // Unticking sets the payment back to "0" and PAID to "No".
        paid->click();
        QCOMPARE(app.data.dt_Job_Card->field("PAYMENT_AMOUNT").asString(), "0");
        QCOMPARE(app.data.dt_Job_Card->field("PAID").asString(), "No");
        // Cancelled, so none of these changes is stored.
        w.act_Cancel->trigger();
    }

    void crewAndLinesThroughTheGrids()
    {
        JobCardFixture app;
        addJobs(app, {"Job Card", "Invoice"});
        // Two employees earning 10 and 5 percent commission, each with their own van, and a
        // Material item costing 150 and selling for 200.
        for (const char* sql :
             {"INSERT INTO TBL_EMPLOYEE (EMPLOYEE_ID, NAME, SURNAME, COMMISSION) "
              "VALUES (10, 'Sipho', 'Dube', 10)",
              "INSERT INTO TBL_EMPLOYEE (EMPLOYEE_ID, NAME, SURNAME, COMMISSION) "
              "VALUES (11, 'Piet', 'Botha', 5)",
              "INSERT INTO TBL_LOCATION (LOCATION_ID, LOCATION, EMPLOYEE_ID, DEFAULT_LOCATION) "
              "VALUES (20, 'Van 1', 10, 'No')",
              "INSERT INTO TBL_LOCATION (LOCATION_ID, LOCATION, EMPLOYEE_ID, DEFAULT_LOCATION) "
              "VALUES (21, 'Van 2', 11, 'No')",
              "INSERT INTO TBL_INVENTORY (INVENTORY_ID, STOCK_CODE, DESCRIPTION, COST_PRICE, "
              "SELLING_PRICE, INVENTORY_TYPE) VALUES (30, 'GEY150', 'Geyser 150l', 150, 200, "
              "'Material')"})
            test::sql(app).execute(QString::fromLatin1(sql));
        app.data.commit();
        // Refreshed so the crew, location and item lookups list the rows just added.
        for (Dataset* dataset :
             {app.data.qry_Employee, app.data.dt_Location, app.data.qry_Inventory})
            dataset->refresh();
        Tfrm_Job_Card& w = app.open();
        w.registerPanel()->refresh();
        app.select(1);
        w.act_Edit->trigger();

        // a crew of two, typed into the crew grid
        Dataset& crew = *app.data.dt_Job_Card_Employee;
        // Each member is stored straight from the grid while the job is still in edit.
        // storePendingRow reports whether the row was stored.
        for (int employee : {10, 11}) {
            w.crewGrid()->startNewRow();
            crew.field("EMPLOYEE_ID").setValue(employee);
            QVERIFY(w.crewGrid()->storePendingRow());
        }
        // Both crew rows are in the table before any Save of the job.
        QCOMPARE(app.column("SELECT EMPLOYEE_ID FROM TBL_JOB_CARD_EMPLOYEE WHERE JOB_CARD_ID = 1 "
                            "ORDER BY EMPLOYEE_ID"),
                 (QStringList{"10", "11"}));

        // a line: the second member's van, the item's prices, quantity 1
        Dataset& lines = *app.data.dt_Job_Card_Inventory;
        w.itemGrid()->startNewRow();
        QCOMPARE(lines.field("LOCATION_ID").asInt(), 21);
        lines.field("INVENTORY_ID").setValue(30);
        QCOMPARE(lines.field("QUANTITY").asString(), "1");
        lines.field("QUANTITY").setValue(2);
        lines.field("ITEM_DISCOUNT").setValue(10);
        // 2 × 200 = 400, less the 10% item discount, is 360.00.
        QCOMPARE(lines.field("Line_Total").asString(), "360.00");
        QVERIFY(w.itemGrid()->storePendingRow());
        // Commission comes from the line totals: 10% and 5% of 360.00 give 36.00 and 18.00.
        QCOMPARE(app.column("SELECT COMMISSION FROM TBL_JOB_CARD_EMPLOYEE ORDER BY EMPLOYEE_ID"),
                 (QStringList{"36.00", "18.00"}));
        QCOMPARE(child<QLineEdit>(w, "INVOICE_PRICE_EXCL")->text(), "360.00");
        // MATERIAL counts the cost of Material items: 2 × 150 = 300.00.
        QCOMPARE(child<QLineEdit>(w, "MATERIAL")->text(), "300.00");
        // a job card's line takes no stock yet
        QCOMPARE(one(app, "SELECT COUNT(*) FROM TBL_INV_TRANS WHERE DELIVERED = 'Yes'"), "0");

        // a line without a quantity is refused and keeps the save waiting
        w.itemGrid()->startNewRow();
        lines.field("INVENTORY_ID").setValue(30);
        lines.field("QUANTITY").setValue(0);
        app.messages.clear();
        // Save first checks the pending line, refuses quantity 0, and stays in edit mode.
        w.act_Save->trigger();
        QCOMPARE(app.messages.texts(), QStringList{"Please enter a quantity"});
        QCOMPARE(w.mode(), Tfrm_Job_Card::Mode::Edit);
        // A fractional quantity is accepted. Once corrected, the same Save goes through.
        lines.field("QUANTITY").setValue(QStringLiteral("0.5"));
        app.messages.clear();
        w.act_Save->trigger();
        QCOMPARE(app.messages.texts(), QStringList{});
        QCOMPARE(w.mode(), Tfrm_Job_Card::Mode::Browse);
        // The first line plus the corrected one.
        QCOMPARE(one(app, "SELECT COUNT(*) FROM TBL_INV_TRANS WHERE JOB_CARD_ID = 1"), "2");

        // the crew's delete button removes a member stored a moment ago
        w.act_Edit->trigger();
        // Reopening the edit lists both crew rows stored earlier.
        QCOMPARE(crew.recordCount(), 2);
        crew.last();
        w.crewGrid()->navigatorDeleteButton()->click();
        w.act_Save->trigger();
        QCOMPARE(one(app, "SELECT COUNT(*) FROM TBL_JOB_CARD_EMPLOYEE WHERE JOB_CARD_ID = 1"), "1");
    }

    void anItemLineTypedAsTheOfficeDoes()
    {
        JobCardFixture app;
        addJobs(app, {"Job Card"});
        test::sql(app).execute(
            "INSERT INTO TBL_INVENTORY (INVENTORY_ID, STOCK_CODE, DESCRIPTION, COST_PRICE, "
            "SELLING_PRICE, INVENTORY_TYPE) VALUES (30, 'GEY150', 'Geyser 150l', 150, 200, "
            "'Material')");
        test::sql(app).execute(
            "INSERT INTO TBL_LOCATION (LOCATION_ID, LOCATION, DEFAULT_LOCATION) VALUES "
            "(1, 'Storeroom', 'Yes')");
        app.data.commit();
        app.data.qry_Inventory->refresh();
        app.data.dt_Location->refresh();
        Tfrm_Job_Card& w = app.open();
        // The later focus move is what stores the line, so the window must be active for it to
        // count.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.registerPanel()->refresh();
        app.select(1);
        w.act_Edit->trigger();
        // The Items tab is shown so the item grid has a visible, clickable viewport.
        w.tabs()->setCurrentIndex(w.tabs()->indexOf(child<QWidget>(w, "tab_Items")));

        // click "Click here to add a new item", pick the item from the drop-down
        QTableView* view = w.itemGrid()->view();
        // newRowLine() is the grid row that holds the "Click here to add a new item" placeholder.
        const QModelIndex newLine = view->model()->index(w.itemGrid()->newRowLine(), 0);
        QCOMPARE(newLine.data().toString(), "Click here to add a new item");
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(newLine).center());
        LookupDropDown* items = nullptr;
        // The click opened an item editor. It is the visible LookupDropDown among the viewport's
        // children.
        for (QObject* editor : view->viewport()->children())
            if (auto* box = qobject_cast<LookupDropDown*>(editor); box && box->isVisible())
                items = box;
        QVERIFY(items);
        items->showPopup();
        int row = -1;
        for (int i = 0; i < items->popupModel()->rowCount(); ++i)
            if (items->popupModel()->index(i, 0).data().toString() == "GEY150")
                row = i;
        QVERIFY(row > 0);
        items->choosePopupRow(row);
        Dataset& line = *app.data.dt_Job_Card_Inventory;
        QCOMPARE(line.field("QUANTITY").asString(), "1");
        QCOMPARE(line.field("SELLING_PRICE").asString(), "200.00");
        QCOMPARE(line.field("LOCATION_ID").asInt(), 1); // the default storeroom

        // leaving the grid stores the line; the totals take it in
        child<QLineEdit>(w, "CHEQUE_NO")->setFocus();
        // Storing on focus loss happens later, so QTRY_COMPARE waits until the line is back in
        // Browse.
        QTRY_COMPARE(line.state(), DatasetState::Browse);
        QCOMPARE(one(app, "SELECT COUNT(*) FROM TBL_INV_TRANS WHERE JOB_CARD_ID = 1"), "1");
        // 1 × 200 = 200.00, taken in once the line is stored.
        QCOMPARE(child<QLineEdit>(w, "INVOICE_PRICE_EXCL")->text(), "200.00");
        w.act_Save->trigger();
        QCOMPARE(w.mode(), Tfrm_Job_Card::Mode::Browse);
    }

    void settingsSwitchesShowTheirTabs()
    {
        JobCardFixture app;
        // Finds a tab by its text. A text with no tab counts as hidden.
        auto visible = [&app](const QString& text) {
            QTabWidget* tabs = app.window->tabs();
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->tabText(i) == text)
                    return tabs->isTabVisible(i);
            return false;
        };
        app.open();
        QVERIFY(!visible("Outsurance") && !visible("Unit Booked In"));
        // The first window is closed before the settings change, and a new window is opened after
        // it.
        app.window->close();
        // Both switches are set, and dt_Settings is refreshed so the next window reads them.
        test::sql(app).execute("UPDATE TBL_SETTINGS SET OUTSURANCE = 'Yes', UNIT_BOOK_IN = 'Yes'");
        app.data.dt_Settings->refresh();
        app.open();
        QVERIFY(visible("Outsurance") && visible("Unit Booked In"));
    }
};

KESTRIN_TEST_MAIN(TestJobCardWindow)
#include "tst_job_card_window.moc"
