// The job card's edit as one unit of work: its lines and crew are stored as they are
// entered, Save commits them with the job and its audit row, Cancel takes back only them.
// Also what a store records and reads meanwhile: the first crew member as the job's
// employee, the settings row as it stands now, the job number handed back only while no
// other workstation has drawn one since.

#include "job_test_support.h"
#include "support/test_main.h"

#include "jobs/job_card_window.h"
#include "jobs/job_register_panel.h"
#include "masters/lookup_window.h"

#include "database/query.h"
#include "database/transaction.h"
#include "grid/editable_grid.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <memory>

using namespace kestrin;
using namespace kestrin::test;

namespace {

// Another workstation on the same database: sees only what is committed.
struct OtherWorkstation {
    // Declared before the transaction so that it is built first. The transaction's initialiser
    // uses it.
    db::Connection connection;
    db::Transaction transaction{connection};
    explicit OtherWorkstation(const db::ConnectionParams& params)
        : connection(db::Connection::attach(params))
    {
    }
    // Reads the first column of the first row as text through this connection's own transaction,
    // which sees only rows committed elsewhere. It returns "(no row)" when the query yields
    // nothing.
    QString one(const QString& sql)
    {
        const std::optional<db::Row> row = db::Query(connection, transaction).row(sql);
        return row ? variantToText(row->value(0)) : QStringLiteral("(no row)");
    }
    // Runs the statement and commits at once, so the app's connection can read the change.
    void commit(const QString& sql)
    {
        db::Query(connection, transaction).execute(sql);
        transaction.commit();
    }
};

// Starts every test with client 1, job type Geyser, job 1 with claim C-1, employees 10 and 11,
// default location 20 and item 30. Job 1 has one committed line and no crew, so the baseline is
// "1/0". The card is open with job 1 current.
struct JobEdit : AppFixture {
    std::unique_ptr<Tfrm_Job_Card> window;

    JobEdit()
    {
        for (const char* sql :
             {"INSERT INTO TBL_CLIENT (CLIENT_ID, NAME, SURNAME) VALUES (1, 'Ann', 'Adams')",
              "EXECUTE PROCEDURE ADD_JOB_TYPE('Geyser')",
              "INSERT INTO TBL_JOB_CARD (JOB_CARD_ID, CLIENT_ID, INSURER_ID, JOB_TYPE, DOC_TYPE, "
              "INVOICE_NO, CLAIM_NO, DISCOUNT, EXCESS, INSURANCE_PAYMENT) "
              "VALUES (1, 1, 1, 'Geyser', 'Job Card', '1', 'C-1', 0, 0, 0)",
              "INSERT INTO TBL_EMPLOYEE (EMPLOYEE_ID, NAME, SURNAME) VALUES (10, 'Sipho', 'Dube')",
              "INSERT INTO TBL_EMPLOYEE (EMPLOYEE_ID, NAME, SURNAME) VALUES (11, 'Piet', 'Botha')",
              "INSERT INTO TBL_LOCATION (LOCATION_ID, LOCATION, DEFAULT_LOCATION) "
              "VALUES (20, 'Store', 'Yes')",
              "INSERT INTO TBL_INVENTORY (INVENTORY_ID, STOCK_CODE, DESCRIPTION, COST_PRICE, "
              "SELLING_PRICE, INVENTORY_TYPE) VALUES (30, 'GEY150', 'Geyser 150l', 150, 200, "
              "'Material')",
              // a line stored and committed before any edit
              "INSERT INTO TBL_INV_TRANS (INV_TRANS_ID, JOB_CARD_ID, INVENTORY_ID, IN_OUT, "
              "QUANTITY, SELLING_PRICE, ITEM_DISCOUNT, COST_PRICE, LOCATION_ID) "
              "VALUES (NEXT VALUE FOR TBL_INV_TRANS_INV_TRANS_ID_GEN, 1, 30, 'Out', 1, 100, 0, 50, "
              "20)"})
            test::sql(*this).execute(QString::fromLatin1(sql));
        // The generator is set to 1 so that the next new job draws number 2. The new-job tests
        // expect job 2 for exactly this reason.
        data.db_Kestrin.setGenerator(data.tr_Default, "GEN_JOB_CARD_ID", 1);
        data.commit();
        // Each lookup dataset is read again so that it holds the rows just committed.
        for (Dataset* dataset : {data.qry_Client, data.dt_Job_Type, data.qry_Employee,
                                 data.dt_Location, data.qry_Inventory})
            dataset->refresh();
        window = std::make_unique<Tfrm_Job_Card>(context);
        window->resize(1280, 760);
        window->show();
        // The register panel is refreshed so that job 1 is listed. Every test assumes job 1 is
        // current, so the run stops if it cannot be located.
        window->registerPanel()->refresh();
        if (!data.qry_Job_Card->locate("JOB_CARD_ID", 1))
            qFatal("job 1 not listed");
    }
    Tfrm_Job_Card& w() { return *window; }

    // Enters a crew row through the crew grid as a user would. If the grid refuses the row, the
    // run stops with all message texts joined by '|'.
    void addCrew(int employee)
    {
        w().crewGrid()->startNewRow();
        data.dt_Job_Card_Employee->field("EMPLOYEE_ID").setValue(employee);
        if (!w().crewGrid()->storePendingRow())
            qFatal("crew row refused: %s", qPrintable(messages.texts().join(u'|')));
    }
    // Enters a line for item 30 through the item grid. If the grid refuses the line, the run stops
    // with the messages.
    void addLine()
    {
        w().itemGrid()->startNewRow();
        data.dt_Job_Card_Inventory->field("INVENTORY_ID").setValue(30);
        if (!w().itemGrid()->storePendingRow())
            qFatal("line refused: %s", qPrintable(messages.texts().join(u'|')));
    }
    // Lines and crew of job 1, as "lines/crew".
    QString rowsOfJob(const std::function<QString(const QString&)>& ask)
    {
        // The same two counts can be read through the app's connection or the other workstation's.
        // For example, "2/1" means two lines and one crew row.
        return ask("SELECT COUNT(*) FROM TBL_INV_TRANS WHERE JOB_CARD_ID = 1") + u'/' +
               ask("SELECT COUNT(*) FROM TBL_JOB_CARD_EMPLOYEE WHERE JOB_CARD_ID = 1");
    }
    // Reads through the app's own connection, so it also sees rows the edit has stored but not
    // committed.
    QString here(const QString& sql) { return one(*this, sql); }
    // A city saved in its own window while the job is being edited.
    void saveCityElsewhere(const QString& city)
    {
        // Saves a city through the city lookup window while the job card stays in its edit.
        LookupWindow cities(context, *findLookupList("Tfrm_City"));
        cities.show();
        cities.Act_New->trigger();
        cities.editable()->field("CITY").setValue(city);
        cities.act_Save->trigger();
    }
};

} // namespace

class TestJobEditFlow : public QObject {
    Q_OBJECT
private slots:
    void cancelTakesBackOnlyWhatTheEditStored()
    {
        try {
            JobEdit app;
            OtherWorkstation other(app.database.params());
            app.w().act_Edit->trigger();
            app.addCrew(10);
            app.addLine();
            typeIntoClaim(app, "C-9");
            // Both new rows are already in the database for the app's connection: the committed
            // line plus the new one, and one crew member.
            QCOMPARE(app.rowsOfJob([&](const QString& q) { return app.here(q); }), "2/1");
            // other windows' saves meanwhile are their own, and committed
            app.saveCityElsewhere("Paarl");
            // This line is stored after the city save, so it is the only row that Cancel should
            // take back.
            app.addLine();
            QCOMPARE(app.messages.texts(), QStringList{});

            app.w().act_Cancel->trigger();
            QCOMPARE(app.w().mode(), Tfrm_Job_Card::Mode::Browse);
            // the rows stored since that commit are gone; the city stays, and so does what
            // that commit made permanent, the line from before any edit among it
            QCOMPARE(app.rowsOfJob([&](const QString& q) { return app.here(q); }), "2/1");
            QCOMPARE(app.here("SELECT COUNT(*) FROM TBL_CITY WHERE CITY = 'Paarl'"), "1");
            QCOMPARE(other.one("SELECT COUNT(*) FROM TBL_CITY WHERE CITY = 'Paarl'"), "1");
            QCOMPARE(app.here("SELECT CLAIM_NO FROM TBL_JOB_CARD WHERE JOB_CARD_ID = 1"), "C-1");
            QCOMPARE(app.data.dt_Job_Card_Inventory->recordCount(), 2);

            // without a commit from elsewhere, everything the edit stored goes
            app.w().act_Edit->trigger();
            app.addCrew(11);
            app.addLine();
            app.w().act_Cancel->trigger();
            // Both the crew row for employee 11 and the extra line are gone, back to "2/1", and
            // the crew dataset holds a single record.
            QCOMPARE(app.rowsOfJob([&](const QString& q) { return app.here(q); }), "2/1");
            QCOMPARE(app.data.dt_Job_Card_Employee->recordCount(), 1);
            // Neither Cancel wrote an audit row for the job.
            QCOMPARE(app.here("SELECT COUNT(*) FROM TBL_AUDIT WHERE DESCRIPTION LIKE '%job%'"),
                     "0");
        } catch (const std::exception& e) {
            QFAIL(e.what());
        }
    }

    void saveCommitsTheEditWithItsAuditRow()
    {
        try {
            JobEdit app;
            OtherWorkstation other(app.database.params());
            app.w().act_Edit->trigger();
            app.addCrew(11);
            app.addCrew(10);
            app.addLine();
            // Before the save, the other workstation sees only the committed baseline. The stored
            // crew and line are uncommitted.
            QCOMPARE(app.rowsOfJob([&](const QString& q) { return other.one(q); }), "1/0");
            app.w().act_Save->trigger();
            QCOMPARE(app.messages.texts(), QStringList{});
            QCOMPARE(app.w().mode(), Tfrm_Job_Card::Mode::Browse);
            // After Save, the other connection sees both lines and both crew rows, plus one audit
            // row whose record number is the job's id.
            QCOMPARE(app.rowsOfJob([&](const QString& q) { return other.one(q); }), "2/2");
            QCOMPARE(other.one("SELECT DESCRIPTION || '|' || RECORD_NO FROM TBL_AUDIT"),
                     "edited job card|1");
            // the first crew member stands as the job's employee
            QCOMPARE(other.one("SELECT EMPLOYEE_ID FROM TBL_JOB_CARD WHERE JOB_CARD_ID = 1"), "11");
            // a later Cancel of a new job takes nothing of it back
            app.w().Act_New->trigger();
            app.w().act_Cancel->trigger();
            // Cancelling the new job leaves job 1's saved rows as they were.
            QCOMPARE(app.rowsOfJob([&](const QString& q) { return app.here(q); }), "2/2");
        } catch (const std::exception& e) {
            QFAIL(e.what());
        }
    }

    void firstCrewMemberBecomesTheEmployee_data()
    {
        QTest::addColumn<QString>("recorded"); // EMPLOYEE_ID before the save; empty: none
        QTest::addColumn<QList<int>>("crew");
        QTest::addColumn<QString>("stored");
        // The first crew member is taken only when no employee is recorded. With no crew, the
        // job's employee stays NULL, and an employee recorded before the save is kept.
        QTest::newRow("none, crew of two") << "" << QList<int>{10, 11} << "10";
        QTest::newRow("none, no crew") << "" << QList<int>{} << "";
        QTest::newRow("recorded stays") << "11" << QList<int>{10} << "11";
    }
    void firstCrewMemberBecomesTheEmployee()
    {
        QFETCH(QString, recorded);
        QFETCH(QList<int>, crew);
        QFETCH(QString, stored);
        try {
            JobEdit app;
            // a new job, stored by its Save
            app.w().Act_New->trigger();
            // "Adams, Ann" is client 1's text, built from name and surname with no company.
            pick(app.w(), "CLIENT_ID", "Adams, Ann");
            pick(app.w(), "JOB_TYPE", "Geyser");
            Dataset& job = *app.data.dt_Job_Card;
            if (!recorded.isEmpty())
                job.field("EMPLOYEE_ID").setValue(recorded.toInt());
            for (int employee : crew)
                app.addCrew(employee);
            app.w().act_Save->trigger();
            QCOMPARE(app.messages.texts(), QStringList{});
            // The new job is number 2 because of the generator set in the fixture. COALESCE turns
            // a NULL employee into the empty string the data row expects.
            QCOMPARE(
                app.here("SELECT COALESCE(CAST(EMPLOYEE_ID AS VARCHAR(10)), '') FROM TBL_JOB_CARD "
                         "WHERE JOB_CARD_ID = 2"),
                stored);
        } catch (const std::exception& e) {
            QFAIL(e.what());
        }
    }

    // Another workstation holds the job: the delete is refused as a whole, so its lines
    // and crew are still there once anything is committed later.
    void refusedDeleteLeavesTheJobWhole()
    {
        try {
            JobEdit app;
            // A crew row for job 1 is committed, so the baseline becomes "1/1".
            test::sql(app).execute(
                "INSERT INTO TBL_JOB_CARD_EMPLOYEE (JOB_CARD_EMPLOYEE_ID, EMPLOYEE_ID, "
                "JOB_CARD_ID) VALUES (NEXT VALUE FOR GEN_JOB_CARD_EMPLOYEE_ID, 10, 1)");
            app.data.commit();
            OtherWorkstation other(app.database.params());
            // The other workstation updates job 1 without committing, which keeps that row held.
            db::Query(other.connection, other.transaction)
                .execute("UPDATE TBL_JOB_CARD SET CLAIM_NO = 'Busy' WHERE JOB_CARD_ID = 1");
            // The queued Yes answers the delete confirmation.
            app.messages.answer({MessageAnswer::Yes});
            app.w().act_Delete->trigger();
            // Two messages appear: the confirmation and the database's error. Only the error's
            // first two lines are compared.
            QCOMPARE(app.messages.shown.size(), 2);
            QCOMPARE(app.messages.texts()[1].section(u'\n', 0, 1),
                     "deadlock\n-update conflicts with concurrent update");
            // The other transaction is rolled back to release the row. Then the app commits, so
            // anything the refused delete left pending would become permanent and be counted.
            other.transaction.rollback();
            app.data.commit();
            QCOMPARE(app.rowsOfJob([&](const QString& q) { return app.here(q); }), "1/1");
            QCOMPARE(app.here("SELECT COUNT(*) FROM TBL_JOB_CARD"), "1");
        } catch (const std::exception& e) {
            QFAIL(e.what());
        }
    }

    // The audit row is part of the save: when the database refuses it, the job is not
    // stored either, and the edit is still there to correct or cancel.
    void refusedAuditRowKeepsTheEdit()
    {
        try {
            JobEdit app;
            OtherWorkstation other(app.database.params());
            // Every audit insert now raises E_REFUSED. The commit is what makes the exception and
            // trigger take effect for the save.
            test::sql(app).execute("CREATE EXCEPTION E_REFUSED 'refused by the test'");
            test::sql(app).execute("CREATE TRIGGER T_REFUSE FOR TBL_AUDIT BEFORE INSERT AS "
                                   "BEGIN EXCEPTION E_REFUSED; END");
            app.data.commit();
            app.w().act_Edit->trigger();
            app.addCrew(10);
            typeIntoClaim(app, "C-9");
            app.w().act_Save->trigger();
            // The single message is an error that carries the exception's text.
            QCOMPARE(app.messages.shown.size(), 1);
            QCOMPARE(app.messages.shown[0].kind, MessageKind::Error);
            QVERIFY2(app.messages.last().contains("refused by the test"),
                     qPrintable(app.messages.last()));
            // The card, the job record and the typed claim all stay in their edit, so the user can
            // correct the job or cancel.
            QCOMPARE(app.w().mode(), Tfrm_Job_Card::Mode::Edit);
            QCOMPARE(app.data.dt_Job_Card->state(), DatasetState::Edit);
            QCOMPARE(app.data.dt_Job_Card->field("CLAIM_NO").asString(), "C-9");
            // The other workstation sees nothing of the failed save: still C-1, and the crew row
            // added in the edit is not committed.
            QCOMPARE(other.one("SELECT CLAIM_NO FROM TBL_JOB_CARD WHERE JOB_CARD_ID = 1"), "C-1");
            QCOMPARE(app.rowsOfJob([&](const QString& q) { return other.one(q); }), "1/0");
            app.w().act_Cancel->trigger();
            // Cancel takes back the crew row stored during the edit, so the app's own connection
            // is back to "1/0".
            QCOMPARE(app.rowsOfJob([&](const QString& q) { return app.here(q); }), "1/0");
        } catch (const std::exception& e) {
            QFAIL(e.what());
        }
    }

    // Restoring the main window from minimised shows the job card again.
    void showingAgainAndShortcutsLeaveTheEditAlone()
    {
        try {
            JobEdit app;
            Tfrm_Job_Card& w = app.w();
            // The window must be active before key clicks are sent, or the shortcuts would not
            // reach it.
            w.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&w));
            w.act_Edit->trigger();
            typeIntoClaim(app, "C-9");
            // Hiding, showing, minimising and restoring the window in turn must not end or reset
            // the edit.
            w.hide();
            w.show();
            w.showMinimized();
            w.showNormal();
            QCOMPARE(w.mode(), Tfrm_Job_Card::Mode::Edit);
            QCOMPARE(app.data.dt_Job_Card->state(), DatasetState::Edit);
            QCOMPARE(app.data.dt_Job_Card->field("CLAIM_NO").asString(), "C-9");
            // New is off while the job is edited, its shortcut too
            QVERIFY(!w.Act_New->isEnabled());
            // Ctrl+N adds nothing: the record stays in its edit and there is still one job.
            QTest::keyClick(&w, Qt::Key_N, Qt::ControlModifier);
            QCOMPARE(app.data.dt_Job_Card->state(), DatasetState::Edit);
            QCOMPARE(app.here("SELECT COUNT(*) FROM TBL_JOB_CARD"), "1");
            // Ctrl+S performs the save: the card returns to browse mode and C-9 is stored.
            QTest::keyClick(&w, Qt::Key_S, Qt::ControlModifier);
            QCOMPARE(w.mode(), Tfrm_Job_Card::Mode::Browse);
            QCOMPARE(app.here("SELECT CLAIM_NO FROM TBL_JOB_CARD WHERE JOB_CARD_ID = 1"), "C-9");
        } catch (const std::exception& e) {
            QFAIL(e.what());
        }
    }

    // Another workstation changes the tax rate: opening the job for editing and refreshing
    // the job list use the new one.
    void changedTaxRateIsReadOnEditAndRefresh()
    {
        try {
            JobEdit app;
            auto* tax = app.w().findChild<QLineEdit*>("TAX");
            QVERIFY(tax);
            // 15.00 is the tax rate the fixture's settings row holds at the start.
            QCOMPARE(tax->text(), "15.00");
            OtherWorkstation other(app.database.params());
            other.commit("UPDATE TBL_SETTINGS SET TAX_PERCENTAGE = 20");
            // Entering the edit reads the settings row again and picks up the 20 committed
            // elsewhere.
            app.w().act_Edit->trigger();
            QCOMPARE(tax->text(), "20.00");
            app.w().act_Cancel->trigger();

            other.commit("UPDATE TBL_SETTINGS SET TAX_PERCENTAGE = 10");
            // Refreshing the register reads the settings again, so the job list's TAX field shows
            // 10.00.
            app.w().registerPanel()->refresh();
            app.data.qry_Job_Card->locate("JOB_CARD_ID", 1);
            QCOMPARE(app.data.qry_Job_Card->field("TAX").asString(), "10.00");
        } catch (const std::exception& e) {
            QFAIL(e.what());
        }
    }

    void cancelledNewJobGivesItsNumberBackOnlyWhileItIsTheLast_data()
    {
        QTest::addColumn<bool>("otherDraws");
        QTest::addColumn<qint64>("generatorAfter");
        // The number goes back only when the generator still stands at the cancelled job's number.
        // Once another workstation has drawn 3, Cancel leaves the generator at 3.
        QTest::newRow("nobody drew since") << false << qint64(1);
        QTest::newRow("another workstation drew") << true << qint64(3);
    }
    void cancelledNewJobGivesItsNumberBackOnlyWhileItIsTheLast()
    {
        QFETCH(bool, otherDraws);
        QFETCH(qint64, generatorAfter);
        try {
            JobEdit app;
            OtherWorkstation other(app.database.params());
            app.w().Act_New->trigger();
            // The new job draws 2 from the generator, which was set to 1.
            QCOMPARE(app.data.dt_Job_Card->field("JOB_CARD_ID").asString(), "2");
            if (otherDraws)
                QCOMPARE(other.one("SELECT GEN_ID(GEN_JOB_CARD_ID, 1) FROM RDB$DATABASE"), "3");
            app.w().act_Cancel->trigger();
            // A step of 0 reads the generator's current value without changing it.
            QCOMPARE(other.one("SELECT GEN_ID(GEN_JOB_CARD_ID, 0) FROM RDB$DATABASE"),
                     QString::number(generatorAfter));
        } catch (const std::exception& e) {
            QFAIL(e.what());
        }
    }

private:
    // Finds a combo box by its object name and selects the entry with the given text. The run
    // stops if the box is missing or the text is not offered.
    static void pick(QWidget& window, const char* name, const QString& text)
    {
        auto* combo = window.findChild<QComboBox*>(QString::fromLatin1(name));
        if (!combo || combo->findText(text) < 0)
            qFatal("'%s' is not offered in %s", qPrintable(text), name);
        combo->setCurrentIndex(combo->findText(text));
    }
    // Selecting all text first makes the typed keys replace the existing claim instead of being
    // added to it.
    static void typeIntoClaim(JobEdit& app, const QString& text)
    {
        auto* claim = app.w().findChild<QLineEdit*>("CLAIM_NO");
        if (!claim)
            qFatal("no claim box");
        claim->selectAll();
        QTest::keyClicks(claim, text);
    }
};

KESTRIN_TEST_MAIN(TestJobEditFlow)
#include "tst_job_edit_flow.moc"
