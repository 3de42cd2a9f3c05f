// Two workstations on one server editing the same job: no waiting on the other's lock, and
// what the refused store held is kept.

#include "grid/editable_grid.h"
#include "jobs/job_card_window.h"
#include "support/scripted_services.h"
#include "support/test_main.h"
#include "support/test_server.h"

#include "data/data_access.h"
#include "data/database_creator.h"
#include "shell/app_context.h"
#include "support/sql.h"

#include <QAction>
#include <QLineEdit>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace kestrin;

namespace {

// One workstation: its own DataAccess connection to the shared server, scripted message and
// desktop services, and an Admin login.
struct Workstation {
    DataAccess data;
    test::ScriptedMessageService messages;
    test::ScriptedDesktopServices desktop;
    // Members are built in declaration order, so data, messages and desktop already exist when
    // context takes them.
    AppContext context{data, messages, desktop, {}, false};

    explicit Workstation(const db::ConnectionParams& params)
    {
        // Connects to the shared server before opening every dataset, which needs the connection.
        data.connectTo(params);
        data.openAll();
        context.login.userName = QStringLiteral("Admin");
        context.login.userType = QStringLiteral("Admin");
    }
    // Shuts the data access down when the workstation leaves scope at the end of each slot.
    ~Workstation() { data.shutdown(); }

    // Reads one value through this workstation's own connection and gives it back as text.
    QString one(const QString& sql) { return variantToText(test::sql(data).value(sql)); }
};

} // namespace

class TestJobCardWorkstations : public QObject {
    Q_OBJECT
    QTemporaryDir m_settings;
    std::unique_ptr<test::TestServer> m_server;
    db::ConnectionParams m_params;

private slots:
    void initTestCase()
    {
        // Test mode keeps QStandardPaths out of the user's real folders. Settings are redirected
        // to the temporary folder.
        QStandardPaths::setTestModeEnabled(true);
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path());
        m_server = std::make_unique<test::TestServer>();
        m_params = m_server->params("jobs.fdb");
        createKestrinDatabase(m_params);
        Workstation office(m_params);
        for (const char* sql :
             {"INSERT INTO TBL_CLIENT (CLIENT_ID, SURNAME) VALUES (1, 'Adams')",
              "EXECUTE PROCEDURE ADD_JOB_TYPE('Geyser')",
              "INSERT INTO TBL_JOB_CARD (JOB_CARD_ID, CLIENT_ID, INSURER_ID, JOB_TYPE, DOC_TYPE, "
              "INVOICE_NO) VALUES (1, 1, 1, 'Geyser', 'Job Card', '1')",
              "INSERT INTO TBL_JOB_CARD (JOB_CARD_ID, CLIENT_ID, INSURER_ID, JOB_TYPE, DOC_TYPE, "
              "INVOICE_NO) VALUES (2, 1, 1, 'Geyser', 'Job Card', '2')",
              "INSERT INTO TBL_LOCATION (LOCATION_ID, LOCATION, DEFAULT_LOCATION) "
              "VALUES (20, 'Store', 'Yes')",
              "INSERT INTO TBL_JOB_CARD (JOB_CARD_ID, CLIENT_ID, INSURER_ID, JOB_TYPE, DOC_TYPE, "
              "INVOICE_NO) VALUES (3, 1, 1, 'Geyser', 'Job Card', '3')",
              "INSERT INTO TBL_INVENTORY (INVENTORY_ID, STOCK_CODE, DESCRIPTION, COST_PRICE, "
              "SELLING_PRICE, INVENTORY_TYPE) VALUES (30, 'GEY150', 'Geyser 150l', 150, 200, "
              "'Material')",
              "INSERT INTO TBL_INV_TRANS (INV_TRANS_ID, JOB_CARD_ID, INVENTORY_ID, IN_OUT, "
              "QUANTITY, SELLING_PRICE, ITEM_DISCOUNT, COST_PRICE, LOCATION_ID) "
              "VALUES (900, 3, 30, 'Out', 1, 200, 0, 150, 20)"})
            test::sql(office.data).execute(QString::fromLatin1(sql));
        // Committed so that both workstations in every slot see the seed.
        office.data.commit();
    }
    // The server is stopped only after every slot has finished.
    void cleanupTestCase() { m_server.reset(); }

    void secondStoreFailsAtOnceWhileTheFirstIsUncommitted()
    {
        Workstation first(m_params), second(m_params);
        // The first workstation has stored a change of job 1 but not committed it yet.
        Dataset& firstJob = *first.data.dt_Job_Card;
        for (Dataset* dataset : {first.data.qry_Job_Card, &firstJob})
            if (!dataset->isActive())
                dataset->open();
        QVERIFY(first.data.qry_Job_Card->locate("JOB_CARD_ID", 1));
        // Posting without a commit leaves job 1's change uncommitted on the first workstation.
        firstJob.edit();
        firstJob.field("CLAIM_NO").setValue(QStringLiteral("FIRST"));
        firstJob.post();

        Tfrm_Job_Card window(second.context);
        window.show();
        QVERIFY(second.data.qry_Job_Card->locate("JOB_CARD_ID", 1));
        window.act_Edit->trigger();
        auto* claim = window.findChild<QLineEdit*>("CLAIM_NO");
        QTest::keyClicks(claim, QStringLiteral("SECOND"));
        // The second store is refused at once, instead of waiting for the first workstation's
        // commit.
        window.act_Save->trigger();
        QCOMPARE(second.messages.last(),
                 "This job card is being changed on another workstation.  Please save again "
                 "once that change has been saved");
        // nothing lost: still editing, the typed value kept
        QCOMPARE(window.mode(), Tfrm_Job_Card::Mode::Edit);
        QCOMPARE(second.data.dt_Job_Card->state(), DatasetState::Edit);
        QCOMPARE(second.data.dt_Job_Card->field("CLAIM_NO").asString(), "SECOND");

        // once the first commits, the next store wins
        first.data.commit();
        second.messages.clear();
        window.act_Save->trigger();
        QCOMPARE(second.messages.texts(), QStringList{});
        // Read through the first workstation, "SECOND" shows that the second Save committed.
        QCOMPARE(first.one("SELECT CLAIM_NO FROM TBL_JOB_CARD WHERE JOB_CARD_ID = 1"), "SECOND");
    }

    // The line itself is stored; the job record, typed into, is held by the other
    // workstation. The user is told in Save's words, the line keeps its place and key, the
    // record its edit, and Save stores both once the other change is saved.
    void lineStoredWhileTheJobIsHeldElsewhere()
    {
        Workstation first(m_params), second(m_params);
        // Job 2 is held just as job 1 was in the previous slot.
        holdJob(first, 2);

        Tfrm_Job_Card window(second.context);
        window.show();
        QVERIFY(second.data.qry_Job_Card->locate("JOB_CARD_ID", 2));
        window.act_Edit->trigger();
        // The job record itself now has an edit of its own.
        QTest::keyClicks(window.findChild<QLineEdit*>("CLAIM_NO"), QStringLiteral("MINE"));
        Dataset& lines = *second.data.dt_Job_Card_Inventory;
        window.itemGrid()->startNewRow();
        lines.field("INVENTORY_ID").setValue(30);
        // The line store reports failure, because the edited job record cannot be stored while the
        // other workstation holds it.
        QVERIFY(!window.itemGrid()->storePendingRow());
        QCOMPARE(second.messages.texts(), QStringList{jobHeldText});

        QCOMPARE(window.mode(), Tfrm_Job_Card::Mode::Edit);
        QCOMPARE(second.data.dt_Job_Card->state(), DatasetState::Edit);
        QCOMPARE(second.data.dt_Job_Card->field("CLAIM_NO").asString(), "MINE");
        // One line, already given its key and still holding item 30.
        QCOMPARE(lines.recordCount(), 1);
        QVERIFY(!lines.field("INV_TRANS_ID").isNull());
        QCOMPARE(lines.field("INVENTORY_ID").asInt(), 30);

        first.data.commit();
        second.messages.clear();
        // After the other commit, one Save stores the record and the line together.
        window.act_Save->trigger();
        QCOMPARE(second.messages.texts(), QStringList{});
        QCOMPARE(first.one("SELECT CLAIM_NO FROM TBL_JOB_CARD WHERE JOB_CARD_ID = 2"), "MINE");
        QCOMPARE(first.one("SELECT COUNT(*) FROM TBL_INV_TRANS WHERE JOB_CARD_ID = 2 AND "
                           "INVENTORY_ID = 30"),
                 "1");
    }

    // The line is held: its own store is refused and it stays in its edit with what was
    // typed, to be stored once the other change is saved.
    void lineHeldElsewhereStaysInItsEdit()
    {
        Workstation first(m_params), second(m_params);
        test::sql(first.data)
            .execute(
                QStringLiteral("UPDATE TBL_INV_TRANS SET QUANTITY = 5 WHERE INV_TRANS_ID = 900"));

        Tfrm_Job_Card window(second.context);
        window.show();
        QVERIFY(second.data.qry_Job_Card->locate("JOB_CARD_ID", 3));
        window.act_Edit->trigger();
        Dataset& lines = *second.data.dt_Job_Card_Inventory;
        QVERIFY(lines.locate("INV_TRANS_ID", 900));
        lines.edit();
        lines.field("QUANTITY").setValue(3);
        // The line's own store fails, and the message is the same one Save uses.
        QVERIFY(!window.itemGrid()->storePendingRow());
        QCOMPARE(second.messages.texts(), QStringList{jobHeldText});
        QCOMPARE(lines.state(), DatasetState::Edit);
        QCOMPARE(lines.field("QUANTITY").asString(), "3");

        first.data.commit();
        second.messages.clear();
        // After the commit, the same pending line is stored.
        QVERIFY(window.itemGrid()->storePendingRow());
        window.act_Save->trigger();
        QCOMPARE(second.messages.texts(), QStringList{});
        // The quantity read back is 3, stored with two decimals.
        QCOMPARE(first.one("SELECT QUANTITY FROM TBL_INV_TRANS WHERE INV_TRANS_ID = 900"), "3.00");
    }

private:
    // The one message text that every refused store in this class is checked against.
    static inline const QString jobHeldText = QStringLiteral(
        "This job card is being changed on another workstation.  Please save again once that "
        "change has been saved");

    // The workstation has stored a change of the job without committing it yet.
    static void holdJob(Workstation& workstation, int jobId)
    {
        // The same steps as the first slot: open the job lists if needed, move to the job, change
        // CLAIM_NO, and post without a commit.
        Dataset& job = *workstation.data.dt_Job_Card;
        for (Dataset* dataset : {workstation.data.qry_Job_Card, &job})
            if (!dataset->isActive())
                dataset->open();
        QVERIFY(workstation.data.qry_Job_Card->locate("JOB_CARD_ID", jobId));
        job.edit();
        job.field("CLAIM_NO").setValue(QStringLiteral("HELD"));
        job.post();
    }
};

KESTRIN_TEST_MAIN(TestJobCardWorkstations)
#include "tst_job_card_workstations.moc"
