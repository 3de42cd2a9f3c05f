// Asked to end by the system (SIGTERM) or by Ctrl+C (SIGINT), Kestrin ends as when closed,
// without the questions: pending edits are cancelled and the database is left closed and whole.

#include "database/engine_signals.h"
#include "masters/lookup_window.h"
#include "masters/master_windows.h"
#include "platform/termination_signal.h"
#include "shell/main_window.h"
#include "support/app_fixture.h"
#include "support/test_main.h"

#include <QAction>
#include <QLineEdit>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <csignal>
#include <memory>

using namespace kestrin;

namespace {

// The user name the login stores once it has succeeded.
QString storedUserName(const QString& configFolder)
{
    QSettings settings(configFolder + QStringLiteral("/Kestrin.conf"), QSettings::IniFormat);
    return settings.value(QStringLiteral("User/User_Name")).toString();
}

// The two signals that end the program: SIGTERM, and SIGINT (Ctrl+C in a terminal).
void addSignalRows()
{
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT, Ctrl+C in a terminal") << int(SIGINT);
}

} // namespace

class TestTermination : public QObject {
    Q_OBJECT
private slots:
    // Installed once, before the first attachment, as the program does: the database
    // library then puts its own handlers in front of it and passes the signals on.
    void initTestCase()
    {
        m_termination = std::make_unique<TerminationSignal>();
        db::leaveSignalsToProgram();
    }

    void cleanupTestCase() { m_termination.reset(); }

    void signalCancelsThePendingEdit_data() { addSignalRows(); }

    void signalCancelsThePendingEdit()
    {
#ifndef Q_OS_UNIX
        QSKIP("Windows ends a program through its window messages, not a signal");
#endif
        QFETCH(int, signalNumber);
        try {
            test::AppFixture app;
            Tfrm_Main main(app.context);
            registerMasterWindows(main);
            QVERIFY(m_termination->isInstalled());
            const QMetaObject::Connection ending =
                connect(m_termination.get(), &TerminationSignal::received, &main,
                        &Tfrm_Main::endWithoutQuestions);
            const auto disconnect = qScopeGuard([&] { QObject::disconnect(ending); });
            main.show();

            auto* city = qobject_cast<LookupWindow*>(main.embed(QStringLiteral("Tfrm_City"), true));
            QVERIFY(city && city->editable()->isEditing());
            QTest::keyClicks(city->editor(), QStringLiteral("Muizenberg"));

            QCOMPARE(::raise(signalNumber), 0);
            QTRY_VERIFY(main.isEnding());
            QVERIFY(app.messages.shown.isEmpty());
            QVERIFY(!app.data.isConnected());
            QVERIFY(!main.isVisible());

            app.data.connectTo(app.database.params());
            QCOMPARE(
                test::sql(app.data).scalar<int>(QStringLiteral("SELECT COUNT(*) FROM TBL_CITY")),
                0);
            QCOMPARE(
                test::sql(app.data).scalar<int>(QStringLiteral("SELECT COUNT(*) FROM TBL_AUDIT")),
                0);
        } catch (const std::exception& error) {
            QFAIL(error.what());
        }
    }

    // The database library catches these signals too and, left alone, shuts the engine down
    // on a thread of its own: the connections die under the program, and its libraries are
    // unloaded while the program may be exiting. The program ends itself instead.
    void libraryLeavesTheEngineRunning_data()
    {
        addSignalRows();
    }

    void libraryLeavesTheEngineRunning()
    {
#ifndef Q_OS_UNIX
        QSKIP("Windows ends a program through its window messages, not a signal");
#endif
        QFETCH(int, signalNumber);
        try {
            test::AppFixture app;
            QVERIFY(m_termination->isInstalled());
            QSignalSpy received(m_termination.get(), &TerminationSignal::received);
            const int refusedBefore = db::refusedSignalShutdowns();

            QCOMPARE(::raise(signalNumber), 0);
            QTRY_COMPARE(received.size(), 1);
            QTRY_VERIFY(db::refusedSignalShutdowns() > refusedBefore);
            QCOMPARE(
                test::sql(app.data).scalar<int>(QStringLiteral("SELECT COUNT(*) FROM TBL_USER")),
                1);

            DataAccess other;
            other.connectTo(app.database.params());
            QCOMPARE(test::sql(other).scalar<int>(QStringLiteral("SELECT COUNT(*) FROM TBL_USER")),
                     1);
            other.shutdown();
        } catch (const std::exception& error) {
            QFAIL(error.what());
        }
    }

    // The program itself, logged in to a fresh database: SIGTERM ends it normally and the
    // database opens again afterwards, whether it comes while the login hands over to the
    // main window or once the main window runs.
    void signalEndsTheProgram_data()
    {
        QTest::addColumn<int>("pauseMs");
        QTest::newRow("as the login is accepted") << 0;
        QTest::newRow("while the main window opens") << 20;
        QTest::newRow("in the main window") << 200;
    }

    void signalEndsTheProgram()
    {
#ifndef Q_OS_UNIX
        QSKIP("Windows ends a program through its window messages, not a signal");
#endif
        QFETCH(int, pauseMs);
        try {
            test::TestDatabase file;
            QTemporaryDir home;
            QVERIFY(home.isValid());
            const QString config = home.filePath(QStringLiteral("config"));
            {
                // Not the first start: no guide question waits for an answer.
                QSettings settings(config + QStringLiteral("/Kestrin.conf"), QSettings::IniFormat);
                settings.setValue(QStringLiteral("FirstTime/FirstTime"), QStringLiteral("1"));
            }
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
            env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
            env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
            env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));

            QProcess kestrin;
            kestrin.setProcessEnvironment(env);
            kestrin.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            kestrin.start(QStringLiteral(KESTRIN_PROGRAM),
                          {QStringLiteral("--user=Admin"), u':' + file.path()});
            QVERIFY2(kestrin.waitForStarted(10000), qPrintable(kestrin.errorString()));
            kestrin.write("qorvu\n");
            kestrin.closeWriteChannel();
            const auto stop = qScopeGuard([&] {
                kestrin.kill();
                kestrin.waitForFinished(10000);
            });

            QTRY_VERIFY_WITH_TIMEOUT(storedUserName(config) == QStringLiteral("Admin") ||
                                         kestrin.state() == QProcess::NotRunning,
                                     60000);
            QCOMPARE(kestrin.state(), QProcess::Running);
            if (pauseMs > 0)
                QTest::qWait(pauseMs);

            kestrin.terminate();
            QVERIFY(kestrin.waitForFinished(30000));
            QCOMPARE(kestrin.exitStatus(), QProcess::NormalExit);
            QCOMPARE(kestrin.exitCode(), 0);

            DataAccess data;
            data.connectTo(file.params());
            data.openAll();
            QCOMPARE(test::sql(data).scalar<int>(QStringLiteral("SELECT COUNT(*) FROM TBL_USER")),
                     1);
            QCOMPARE(test::sql(data).scalar<int>(QStringLiteral("SELECT COUNT(*) FROM TBL_AUDIT")),
                     0);
            data.shutdown();
        } catch (const std::exception& error) {
            QFAIL(error.what());
        }
    }

private:
    std::unique_ptr<TerminationSignal> m_termination;
};

KESTRIN_TEST_MAIN(TestTermination)
#include "tst_termination.moc"
