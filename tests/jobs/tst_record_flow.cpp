// Every record window's Save and Delete as one committed unit with its audit row, the
// commands following the window's mode, and a second show leaving an edit alone. It sits
// with the job tests because the Cancel that must not undo another window's work is the
// job card's.

#include "job_test_support.h"
#include "support/test_main.h"

#include "jobs/job_card_window.h"
#include "masters/client_window.h"
#include "masters/geyser_window.h"
#include "masters/insurer_window.h"
#include "masters/lookup_window.h"
#include "masters/plumber_window.h"
#include "masters/supplier_window.h"
#include "stock/inventory_window.h"
#include "stock/location_window.h"

#include "database/query.h"
#include "database/transaction.h"

#include <QAction>
#include <QTest>

#include <memory>

using namespace kestrin;
using namespace kestrin::test;

namespace {

// A window of the class on the fixture's data module.
RecordWindow* makeWindow(AppContext& context, const QString& className)
{
    // Only these classes have their own window types. Any other name is looked up as a lookup list
    // and built as a generic LookupWindow, and an unknown name aborts the run. The caller owns the
    // returned window.
    if (className == u"Tfrm_Client")
        return new Tfrm_Client(context);
    if (className == u"Tfrm_Geyser")
        return new Tfrm_Geyser(context);
    if (className == u"Tfrm_Plumber")
        return new Tfrm_Plumber(context);
    if (className == u"Tfrm_Insurer")
        return new Tfrm_Insurer(context);
    if (className == u"Tfrm_Supplier")
        return new Tfrm_Supplier(context);
    if (className == u"Tfrm_Inventory")
        return new Tfrm_Inventory(context);
    if (className == u"Tfrm_Location")
        return new Tfrm_Location(context);
    if (const LookupList* list = findLookupList(className))
        return new LookupWindow(context, *list);
    qFatal("no window %s", qPrintable(className));
}

// "FIELD=value" pairs; the first names the record in its list.
using Fields = QStringList;

// A fixture with one shown record window. As a member, window is destroyed before the AppFixture
// base whose context it uses.
struct Flow : AppFixture {
    std::unique_ptr<RecordWindow> window;

    explicit Flow(const QString& className)
    {
        // A geyser belongs to the client the client list stands on.
        if (className == u"Tfrm_Geyser") {
            // The geyser window needs a current client, so one is committed and the client query
            // refreshed before the window opens.
            test::sql(*this).execute(
                "INSERT INTO TBL_CLIENT (CLIENT_ID, SURNAME) VALUES (1, 'Adams')");
            data.commit();
            data.qry_Client->refresh();
        }
        window.reset(makeWindow(context, className));
        // The window is sized and shown before any step, so every test acts on a visible window.
        window->resize(1000, 700);
        window->show();
    }

    // The dataset the window edits. fill and typed go through it, so they see values that are not
    // posted yet.
    Dataset& record() { return *window->editable(); }
    void fill(const Fields& fields)
    {
        // Each pair is split at its first '=': "CITY=Cape Town" sets CITY to "Cape Town", and a
        // value holding '=' keeps it.
        for (const QString& pair : fields)
            record().field(pair.section(u'=', 0, 0)).setValue(pair.section(u'=', 1));
    }
    // The naming field's current value in the window's dataset, whether posted or not.
    QString typed(const Fields& fields) { return record().field(name(fields)).asString(); }
    static QString name(const Fields& fields) { return fields.first().section(u'=', 0, 0); }
    static QString value(const Fields& fields) { return fields.first().section(u'=', 1); }

    // Rows of the table holding the record, as this workstation's transaction sees them.
    QString count(const QString& table, const Fields& fields)
    {
        // Counts through the fixture's own transaction, so rows that are posted but not committed
        // are included.
        return one(*this, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = '%3'")
                              .arg(table, name(fields), value(fields)));
    }
    // The same, and the audit rows, as another workstation sees them: only what is committed.
    QStringList committed(const QString& table, const Fields& fields)
    {
        // A separate connection and transaction see only committed data. The result is the count
        // followed by every audit row in AUDIT_ID order as "DESCRIPTION|RECORD_NO". After a save
        // and a delete it therefore holds the count, the created row and the deleted row.
        db::Connection other = db::Connection::attach(database.params());
        db::Transaction transaction(other);
        QStringList seen;
        for (const QString& sql :
             {QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = '%3'")
                  .arg(table, name(fields), value(fields)),
              QStringLiteral(
                  "SELECT DESCRIPTION || '|' || RECORD_NO FROM TBL_AUDIT ORDER BY AUDIT_ID")}) {
            for (const QVariant& value : db::Query(other, transaction).column(sql))
                seen << value.toString();
        }
        return seen;
    }
    // A database rule that refuses every new row of the table, in the server's words.
    void refuseInserts(const QString& table)
    {
        // The exception carries the text the tests look for in the error message. Committing makes
        // the trigger apply to the window's later post.
        test::sql(*this).execute("CREATE EXCEPTION E_REFUSED 'refused by the test'");
        test::sql(*this).execute(QStringLiteral("CREATE TRIGGER T_REFUSE FOR %1 BEFORE INSERT AS "
                                                "BEGIN EXCEPTION E_REFUSED; END")
                                     .arg(table));
        data.commit();
    }
    // The job card's New and Cancel, which takes back only its own rows.
    void newJobThenCancel()
    {
        // A job card window on the same context, living only for this call. Its New and Cancel run
        // after the record window's work is already committed.
        Tfrm_Job_Card jobs(context);
        jobs.show();
        jobs.Act_New->trigger();
        jobs.act_Cancel->trigger();
    }
};

// Shared data for every test below: the window class, its table, the fields to type with the
// naming one first, and the audit descriptions expected at save and at delete. These are compared
// as prefixes up to '|', so a trailing space in an expectation is part of the stored text it must
// match.
void everyWindow()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("table");
    QTest::addColumn<Fields>("fields");
    QTest::addColumn<QString>("created");
    QTest::addColumn<QString>("deleted");
    QTest::newRow("client") << "Tfrm_Client"
                            << "TBL_CLIENT"
                            << Fields{"SURNAME=Adams",     "NAME=Ann",         "CELL=0821234567",
                                      "ADDRESS=1 Main Rd", "SUBURB=Claremont", "CITY=Cape Town"}
                            << "created client"
                            << "deleted client";
    QTest::newRow("geyser") << "Tfrm_Geyser"
                            << "TBL_GEYSER" << Fields{"GEYSER=SN-1", "LOCATION=Roof"}
                            << "created geyser"
                            << "deleted geyser ";
    QTest::newRow("employee") << "Tfrm_Plumber"
                              << "TBL_EMPLOYEE"
                              << Fields{"SURNAME=Dube", "NAME=Sipho", "CELL=0821234567"}
                              << "created employee"
                              << "deleted employee";
    QTest::newRow("insurer") << "Tfrm_Insurer"
                             << "TBL_INSURER" << Fields{"COMPANY=Santam"} << "created insurer"
                             << "deleted insurer";
    QTest::newRow("supplier") << "Tfrm_Supplier"
                              << "TBL_SUPPLIER"
                              << Fields{"COMPANY=Pipes", "TELEPHONE=0211234567",
                                        "ADDRESS=2 Dock Rd", "SUBURB=Paarden Eiland",
                                        "CITY=Cape Town"}
                              << "created supplier"
                              << "deleted supplier";
    QTest::newRow("inventory") << "Tfrm_Inventory"
                               << "TBL_INVENTORY"
                               << Fields{"STOCK_CODE=ELB15", "DESCRIPTION=Elbow", "COST_PRICE=5",
                                         "SELLING_PRICE=8", "INVENTORY_TYPE=Material"}
                               << "created inventory"
                               << "deleted inventory";
    QTest::newRow("location") << "Tfrm_Location"
                              << "TBL_LOCATION" << Fields{"LOCATION=Van 9", "EMPLOYEE_ID=1"}
                              << "created stock location"
                              << "deleted stock location ";
    QTest::newRow("job type") << "Tfrm_Job_Type"
                              << "TBL_JOB_TYPE" << Fields{"JOB_TYPE=Leak"} << "created job type"
                              << "deleted job type";
    QTest::newRow("suburb") << "Tfrm_Suburb"
                            << "TBL_SUBURB" << Fields{"SUBURB=Sea Point"} << "created suburb"
                            << "deleted suburb";
    QTest::newRow("city") << "Tfrm_City"
                          << "TBL_CITY" << Fields{"CITY=Paarl"} << "created city"
                          << "deleted city ";
    QTest::newRow("employee type")
        << "Tfrm_Emp_Type"
        << "TBL_EMPLOYEE_TYPE" << Fields{"EMPLOYEE_TYPE=Plumber"} << "created employee type"
        << "deleted employee type ";
    QTest::newRow("advert type") << "Tfrm_Advert_Type"
                                 << "TBL_ADVERT" << Fields{"ADVERT=Radio"} << "created advert type"
                                 << "deleted advert";
    QTest::newRow("payment type") << "Tfrm_Payment_Type"
                                  << "TBL_PAYMENT_TYPE" << Fields{"PAYMENT_TYPE=Cash"}
                                  << "created payment type"
                                  << "deleted payment type";
}

} // namespace

class TestRecordFlow : public QObject {
    Q_OBJECT
private slots:
    void saveAndDeleteCommitWithTheirAuditRows_data() { everyWindow(); }
    void saveAndDeleteCommitWithTheirAuditRows()
    {
        QFETCH(QString, className);
        QFETCH(QString, table);
        QFETCH(Fields, fields);
        QFETCH(QString, created);
        QFETCH(QString, deleted);
        // Exceptions from the fixture or the windows become a failure carrying their message,
        // instead of ending the run.
        try {
            Flow app(className);
            app.window->Act_New->trigger();
            app.fill(fields);
            // A clean save shows no message and returns the window to Browse.
            app.window->act_Save->trigger();
            QCOMPARE(app.messages.texts(), QStringList{});
            QCOMPARE(app.window->mode(), RecordWindow::Mode::Browse);
            QStringList seen = app.committed(table, fields);
            // Another workstation sees exactly one record, and the "created" audit row comes
            // first.
            QCOMPARE(seen.value(0), "1");
            QVERIFY2(seen.value(1).startsWith(created + u'|'), qPrintable(seen.join(u',')));
            // another window's Cancel cannot take the saved record back
            app.newJobThenCancel();
            QCOMPARE(app.committed(table, fields).value(0), "1");

            // The record is found in the window's own dataset or, failing that, in the query named
            // after the table without its "TBL_" prefix: "TBL_CLIENT" gives "qry_CLIENT". typed
            // then confirms that it is the current row.
            QVERIFY(app.window->editable()->locate(Flow::name(fields), Flow::value(fields)) ||
                    app.data.dataset(QStringLiteral("qry_") + table.mid(4))
                        ->locate(Flow::name(fields), Flow::value(fields)));
            QCOMPARE(app.typed(fields), Flow::value(fields));
            // The Yes answer is queued before Delete asks for its confirmation.
            app.messages.answer({MessageAnswer::Yes});
            app.window->act_Delete->trigger();
            QCOMPARE(app.messages.texts(),
                     QStringList{"Are you sure you want to delete this record?"});
            seen = app.committed(table, fields);
            QCOMPARE(seen.value(0), "0");
            // Exactly three entries: the count, the created row and the deleted row, so no other
            // audit row was written.
            QCOMPARE(seen.size(), 3);
            QVERIFY2(seen.value(2).startsWith(deleted + u'|'), qPrintable(seen.join(u',')));
            // nor bring the deleted record back
            app.newJobThenCancel();
            QCOMPARE(app.committed(table, fields).value(0), "0");
        } catch (const std::exception& e) {
            QFAIL(e.what());
        }
    }

    void refusedPostKeepsTheEditWithoutAuditRow_data() { everyWindow(); }
    void refusedPostKeepsTheEditWithoutAuditRow()
    {
        QFETCH(QString, className);
        QFETCH(QString, table);
        QFETCH(Fields, fields);
        try {
            Flow app(className);
            // The trigger rejects the post itself, before any audit row is written.
            app.refuseInserts(table);
            app.window->Act_New->trigger();
            app.fill(fields);
            app.window->act_Save->trigger();
            // Exactly one error appears, carrying the server's text. The window stays in Edit,
            // with the insert and its typed value kept.
            QCOMPARE(app.messages.shown.size(), 1);
            QCOMPARE(app.messages.shown[0].kind, MessageKind::Error);
            QVERIFY2(app.messages.last().contains("refused by the test"),
                     qPrintable(app.messages.last()));
            QCOMPARE(app.window->mode(), RecordWindow::Mode::Edit);
            QCOMPARE(app.record().state(), DatasetState::Insert);
            QCOMPARE(app.typed(fields), Flow::value(fields));
            QCOMPARE(app.count(table, fields), "0");
            QCOMPARE(one(app, "SELECT COUNT(*) FROM TBL_AUDIT"), "0");
        } catch (const std::exception& e) {
            QFAIL(e.what());
        }
    }

    // The post went through but its audit row did not: the save is undone as a whole.
    void refusedAuditRowUndoesTheSave_data() { everyWindow(); }
    void refusedAuditRowUndoesTheSave()
    {
        QFETCH(QString, className);
        QFETCH(QString, table);
        QFETCH(Fields, fields);
        try {
            Flow app(className);
            // The record's own insert is allowed here; only the audit insert fails.
            app.refuseInserts("TBL_AUDIT");
            app.window->Act_New->trigger();
            app.fill(fields);
            app.window->act_Save->trigger();
            QCOMPARE(app.messages.shown.size(), 1);
            QVERIFY2(app.messages.last().contains("refused by the test"),
                     qPrintable(app.messages.last()));
            QCOMPARE(app.window->mode(), RecordWindow::Mode::Edit);
            QCOMPARE(app.record().state(), DatasetState::Insert);
            QCOMPARE(app.typed(fields), Flow::value(fields));
            // Even in this workstation's transaction the record row is gone, so the failed audit
            // undid the post as well as the commit.
            QCOMPARE(app.count(table, fields), "0");
            // the user gives up: nothing was stored
            app.window->act_Cancel->trigger();
            QCOMPARE(app.window->mode(), RecordWindow::Mode::Browse);
            QCOMPARE(app.committed(table, fields).value(0), "0");
        } catch (const std::exception& e) {
            QFAIL(e.what());
        }
    }

    void commandsFollowTheMode_data() { everyWindow(); }
    void commandsFollowTheMode()
    {
        QFETCH(QString, className);
        QFETCH(QString, table);
        QFETCH(Fields, fields);
        try {
            Flow app(className);
            RecordWindow& w = *app.window;
            w.activateWindow();
            // Key shortcuts reach the window only once it is active.
            QVERIFY(QTest::qWaitForWindowActive(&w));
            // Returns the enabled state of New, Edit, Delete, Save and Cancel, in that order, as
            // '1' or '0' characters.
            auto enabled = [&w] {
                QString on;
                for (QAction* action :
                     {w.Act_New, w.act_Edit, w.act_Delete, w.act_Save, w.act_Cancel})
                    on += action->isEnabled() ? u'1' : u'0';
                return on;
            };
            // Browse allows New, Edit and Delete, while Edit mode allows only Save and Cancel.
            QCOMPARE(enabled(), "11100");
            QTest::keyClick(&w, Qt::Key_S, Qt::ControlModifier); // nothing to save
            QCOMPARE(app.messages.texts(), QStringList{});
            QTest::keyClick(&w, Qt::Key_N, Qt::ControlModifier);
            QCOMPARE(w.mode(), RecordWindow::Mode::Edit);
            QCOMPARE(enabled(), "00011");
            app.fill(fields);
            // a second New would post the record past its checks and its audit row
            QTest::keyClick(&w, Qt::Key_N, Qt::ControlModifier);
            // The second Ctrl+N leaves the insert pending and stores nothing.
            QCOMPARE(app.record().state(), DatasetState::Insert);
            QCOMPARE(app.typed(fields), Flow::value(fields));
            QCOMPARE(app.count(table, fields), "0");
            // Save still works afterwards and commits exactly one row.
            QTest::keyClick(&w, Qt::Key_S, Qt::ControlModifier);
            QCOMPARE(app.messages.texts(), QStringList{});
            QCOMPARE(w.mode(), RecordWindow::Mode::Browse);
            QCOMPARE(app.committed(table, fields).value(0), "1");
        } catch (const std::exception& e) {
            QFAIL(e.what());
        }
    }

    // The main window restored from minimised shows its record window again.
    void showingAgainLeavesTheEditAlone_data() { everyWindow(); }
    void showingAgainLeavesTheEditAlone()
    {
        QFETCH(QString, className);
        QFETCH(Fields, fields);
        try {
            Flow app(className);
            app.window->Act_New->trigger();
            app.fill(fields);
            // Hiding, showing, minimising and restoring must neither cancel the edit nor start a
            // new one, and Save stays enabled.
            app.window->hide();
            app.window->show();
            app.window->showMinimized();
            app.window->showNormal();
            QCOMPARE(app.window->mode(), RecordWindow::Mode::Edit);
            QCOMPARE(app.record().state(), DatasetState::Insert);
            QCOMPARE(app.typed(fields), Flow::value(fields));
            QVERIFY(app.window->act_Save->isEnabled());
        } catch (const std::exception& e) {
            QFAIL(e.what());
        }
    }
};

KESTRIN_TEST_MAIN(TestRecordFlow)
#include "tst_record_flow.moc"
