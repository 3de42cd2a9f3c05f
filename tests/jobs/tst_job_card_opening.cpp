// The job card as the main window opens it: "New Job" starts a job, "View Jobs" shows the
// register, and moving to another window drops an unsaved job.

#include "jobs/job_card_window.h"
#include "jobs/job_windows_registration.h"
#include "support/app_fixture.h"
#include "support/test_main.h"

#include "shell/main_window.h"

#include <QAction>
#include <QTabWidget>
#include <QTest>

using namespace kestrin;
using test::AppFixture;

class TestJobCardOpening : public QObject {
    Q_OBJECT
private slots:
    void mainWindowEntriesOpenTheJobCard()
    {
        AppFixture app;
        Tfrm_Main main(app.context);
        registerJobWindows(main);
        main.applyLogin(QStringLiteral("Admin"));
        main.show();
        QVERIFY(main.action(QStringLiteral("act_Job_Card_New"))->isEnabled());

        main.action(QStringLiteral("act_Job_Card"))->trigger();
        auto* jobs = qobject_cast<Tfrm_Job_Card*>(main.embeddedWindow());
        QVERIFY(jobs);
        QCOMPARE(jobs->mode(), Tfrm_Job_Card::Mode::Browse);
        QCOMPARE(jobs->tabs()->tabText(jobs->tabs()->currentIndex()), "Cases");
        QCOMPARE(main.windowTitle(), "Kestrin - Job Card");

        main.action(QStringLiteral("act_Job_Card_New"))->trigger();
        jobs = qobject_cast<Tfrm_Job_Card*>(main.embeddedWindow());
        QVERIFY(jobs);
        QCOMPARE(jobs->mode(), Tfrm_Job_Card::Mode::Edit);
        QCOMPARE(app.data.dt_Job_Card->state(), DatasetState::Insert);
        QCOMPARE(jobs->tabs()->tabText(jobs->tabs()->currentIndex()), "Pre Job");
        QVERIFY(!app.context.openWithNew);

        // Another window closes the job card; the unsaved job and its number go back.
        main.action(QStringLiteral("act_Job_Card"))->trigger();
        jobs = qobject_cast<Tfrm_Job_Card*>(main.embeddedWindow());
        QVERIFY(jobs);
        QCOMPARE(jobs->mode(), Tfrm_Job_Card::Mode::Browse);
        QVERIFY(!app.data.dt_Job_Card->isEditing());
        QCOMPARE(app.data.generatorValue(QStringLiteral("GEN_JOB_CARD_ID"), 0), qint64(0));
        QCOMPARE(app.column("SELECT COUNT(*) FROM TBL_JOB_CARD"), QStringList{"0"});
    }
};

KESTRIN_TEST_MAIN(TestJobCardOpening)
#include "tst_job_card_opening.moc"
