// The main window's layout with the largest record window, the job card, embedded: the
// navigation bar keeps its width and the job card scrolls within the room that is left.

#include "jobs/job_windows_registration.h"
#include "masters/master_windows.h"
#include "shell/main_window.h"
#include "shell/navigation_bar.h"
#include "stock/stock_windows_registration.h"
#include "support/app_fixture.h"
#include "support/test_main.h"

#include <QAction>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>

using namespace kestrin;

class TestMainWindowLayout : public QObject {
    Q_OBJECT
private slots:
    void navigationKeepsItsWidth_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1024x768") << QSize(1024, 768);
        QTest::newRow("1280x800") << QSize(1280, 800);
    }

    void navigationKeepsItsWidth()
    {
        QFETCH(QSize, size);
        try {
            test::AppFixture app;
            Tfrm_Main main(app.context);
            registerMasterWindows(main);
            registerStockWindows(main);
            registerJobWindows(main);
            main.applyLogin(app.context.login.userType);
            main.resize(size);
            main.show();
            QVERIFY(QTest::qWaitForWindowExposed(&main));

            main.action(QStringLiteral("act_Job_Card_New"))->trigger();
            QWidget* jobCard = main.embeddedWindow();
            QVERIFY(jobCard);
            QCOMPARE(jobCard->windowTitle(), QStringLiteral("Job Card"));
            QCoreApplication::processEvents();

            NavigationBar* navigation = main.navigationBar();
            QVERIFY2(navigation->width() >= navigation->sizeHint().width(),
                     qPrintable(QStringLiteral("%1 < %2")
                                    .arg(navigation->width())
                                    .arg(navigation->sizeHint().width())));
            // Every group caption reads whole.
            for (auto* group : navigation->widget()->findChildren<NavigationGroup*>())
                QVERIFY2(group->header()->width() >= group->header()->sizeHint().width(),
                         qPrintable(group->header()->text()));
            // The window keeps its size; the job card scrolls instead of pushing it wider.
            QCOMPARE(main.size(), size);
            QVERIFY(jobCard->isVisible());
            QVERIFY(jobCard->width() >= jobCard->minimumSizeHint().width());

            main.action(QStringLiteral("act_Job_Card"))->trigger(); // cancels the new job
        } catch (const std::exception& error) {
            QFAIL(error.what());
        }
    }
};

KESTRIN_TEST_MAIN(TestMainWindowLayout)
#include "tst_main_window_layout.moc"
