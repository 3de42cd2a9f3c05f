// Two workstations on one server editing the same job: no waiting on the other's lock.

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

struct Workstation {
    DataAccess data;
    test::ScriptedMessageService messages;
    test::ScriptedDesktopServices desktop;
    AppContext context{data, messages, desktop, {}, false};

    explicit Workstation(const db::ConnectionParams& params)
    {
        data.connectTo(params);
        data.openAll();
        context.login.userName = QStringLiteral("Admin");
        context.login.userType = QStringLiteral("Admin");
    }
    ~Workstation() { data.shutdown(); }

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
              "INVOICE_NO) VALUES (1, 1, 1, 'Geyser', 'Job Card', '1')"})
            test::sql(office.data).execute(QString::fromLatin1(sql));
        office.data.commit();
    }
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
        firstJob.edit();
        firstJob.field("CLAIM_NO").setValue(QStringLiteral("FIRST"));
        firstJob.post();

        Tfrm_Job_Card window(second.context);
        window.show();
        QVERIFY(second.data.qry_Job_Card->locate("JOB_CARD_ID", 1));
        window.act_Edit->trigger();
        auto* claim = window.findChild<QLineEdit*>("CLAIM_NO");
        QTest::keyClicks(claim, QStringLiteral("SECOND"));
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
        QCOMPARE(first.one("SELECT CLAIM_NO FROM TBL_JOB_CARD WHERE JOB_CARD_ID = 1"), "SECOND");
    }
};

KESTRIN_TEST_MAIN(TestJobCardWorkstations)
#include "tst_job_card_workstations.moc"
