// kestrin-bench-ui: the program's own windows on a firm, as a user meets them: Enter on
// the login window, View Jobs, "Show 100000", then the first Edit of a job; each timed from the key
// press or click to the moment the program has nothing left to do, with its resident memory after
// it. Run it under a window system (xvfb-run) on the benchmark's firm:
//
//   xvfb-run -a build/bench/kestrin-bench-ui build/bench-data/kestrin-100000-jobs.fdb
//
// The workstation's settings go to a temporary directory, so the user's are left alone.
// Questions ("Show 100000" asks first) are answered Yes, as the user would.

#include "process_memory.h"
#include "table_row.h"

#include "administration/administration_windows.h"
#include "data/data_access.h"
#include "dataset/dataset.h"
#include "jobs/job_card_window.h"
#include "jobs/job_windows_registration.h"
#include "masters/master_windows.h"
#include "messaging/messaging_windows.h"
#include "platform/message_service.h"
#include "platform/qt_desktop_services.h"
#include "reports/report_windows_registration.h"
#include "shell/app_context.h"
#include "shell/event_log.h"
#include "shell/kestrin_application.h"
#include "shell/main_window.h"
#include "shell/shell_resources.h"
#include "shell/splash_screen.h"
#include "stock/stock_windows_registration.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QThread>
#include <QTreeView>

#include <cstdio>
#include <memory>

using namespace kestrin;

namespace {

// Says Yes to every question and OK to everything else, and tells what was shown.
class AnsweringMessages : public MessageService {
public:
    MessageAnswer show(MessageKind, const QString& text, MessageButtons buttons, int) override
    {
        std::fprintf(stderr, "  message: %s\n", qPrintable(text));
        return buttons == MessageButtons::Ok ? MessageAnswer::Ok : MessageAnswer::Yes;
    }
};

// Runs the event loop until the program has been idle for a while; returns the time of
// the last work done before that quiet spell. A quiet spell shorter than a cursor's blink
// keeps the blinking out of the figure.
double untilIdle(const QElapsedTimer& clock)
{
    constexpr double quietMs = 150;
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    double lastWork = double(clock.nsecsElapsed()) / 1e6;
    for (;;) {
        if (dispatcher->processEvents(QEventLoop::AllEvents)) {
            lastWork = double(clock.nsecsElapsed()) / 1e6;
            continue;
        }
        if (double(clock.nsecsElapsed()) / 1e6 - lastWork >= quietMs)
            return lastWork;
        QThread::msleep(2);
    }
}

// The lists that wait for their first use and have been read by now.
QString readSoFar(const DataAccess& data)
{
    QStringList read;
    for (const Dataset* dataset : data.datasets())
        if (dataset->fetchOnFirstUse() && dataset->hasFetched())
            read << dataset->name();
    return read.isEmpty() ? QStringLiteral("none") : read.join(QStringLiteral(", "));
}

// The wall-clock time, and the processor time the step took beside it.
QString figure(const QString& step, double ms, double cpuMs, double goalMs, double goalMb)
{
    const double mb = bench::residentMb();
    QTextStream table(stdout);
    bench::tableRow(
        table, QStringLiteral("%1 as a user meets it").arg(step.chopped(1)),
        QStringLiteral("<= %1, <= %2 MB").arg(bench::seconds(goalMs)).arg(goalMb),
        QStringLiteral("%1, %2 MB").arg(bench::seconds(ms), QString::number(mb, 'f', 0)),
        bench::seconds(cpuMs), ms <= goalMs && mb <= goalMb);
    return QStringLiteral("%1 %2 ms, processor %8 ms (goal <= %3 ms: %4), resident %5 MB "
                          "(goal <= %6 MB: %7)")
        .arg(step, -14)
        .arg(QString::number(ms, 'f', 0), 6)
        .arg(goalMs)
        .arg(ms <= goalMs ? QStringLiteral("met") : QStringLiteral("MISSED"))
        .arg(QString::number(mb, 'f', 0), 4)
        .arg(goalMb)
        .arg(mb <= goalMb ? QStringLiteral("met") : QStringLiteral("MISSED"))
        .arg(QString::number(cpuMs, 'f', 0));
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toUtf8());
    KestrinApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 2) {
        QTextStream(stderr) << "usage: kestrin-bench-ui [host:]path [password]\n";
        return 2;
    }
    const QString database = args.at(1);
    const QString password = args.value(2, QStringLiteral("qorvu"));
    initShellResources();

    AnsweringMessages messages;
    app.setMessageService(&messages);
    QtDesktopServices desktop;
    DataAccess data;
    AppContext context{data, messages, desktop};
    Tfrm_Main mainWindow(context);
    registerMasterWindows(mainWindow);
    registerStockWindows(mainWindow);
    registerJobWindows(mainWindow);
    registerReportWindows(mainWindow);
    registerMessagingWindows(mainWindow);
    registerAdministrationWindows(mainWindow);

    QElapsedTimer clock;
    clock.start();
    out << "Kestrin as a user meets it: " << database << "\n";

    // Enter on the login window, to the main window shown and idle.
    {
        Tfrm_Splash_Screen login(context, EventLog(home.filePath(QStringLiteral("events.log"))),
                                 database);
        login.show();
        untilIdle(clock);
        login.edt_User->setText(QStringLiteral("Admin"));
        login.edt_Password->setFocus();
        QTest::keyClicks(login.edt_Password, password);
        untilIdle(clock);
        const double pressed = double(clock.nsecsElapsed()) / 1e6;
        const double pressedCpu = bench::processorMs();
        QTest::keyClick(login.edt_Password, Qt::Key_Return);
        if (login.result() != QDialog::Accepted) {
            out << "The login was refused.\n";
            return 1;
        }
        mainWindow.applyLogin(context.login.userType);
        mainWindow.showMaximized();
        const double idle = untilIdle(clock);
        out << figure(QStringLiteral("login:"), idle - pressed, bench::processorMs() - pressedCpu,
                      1000, 150)
            << "\n"
            << "  waiting lists read: " << readSoFar(data) << "\n";
    }

    // View Jobs, as its button does.
    double clicked = double(clock.nsecsElapsed()) / 1e6;
    double clickedCpu = bench::processorMs();
    mainWindow.action(QStringLiteral("act_Job_Card"))->trigger();
    double idle = untilIdle(clock);
    out << figure(QStringLiteral("View Jobs:"), idle - clicked, bench::processorMs() - clickedCpu,
                  500, 400)
        << "\n"
        << "  waiting lists read: " << readSoFar(data) << "\n";

    auto* show = mainWindow.findChild<QComboBox*>(QStringLiteral("cbo_Show"));
    const int all = show ? show->findData(100000) : -1;
    if (all < 0) {
        out << "No \"Show\" box with 100000 on the job window.\n";
        return 1;
    }
    clicked = double(clock.nsecsElapsed()) / 1e6;
    clickedCpu = bench::processorMs();
    show->setCurrentIndex(all);
    emit show->activated(all);
    idle = untilIdle(clock);
    out << figure(QStringLiteral("Show 100000:"), idle - clicked, bench::processorMs() - clickedCpu,
                  4000, 400)
        << "\n";
    out << "  jobs listed: " << data.qry_Job_Card->recordCount() << "\n";

    // The first Edit of a job offers every client in the job's client box.
    auto* jobs = mainWindow.findChild<Tfrm_Job_Card*>();
    if (!jobs) {
        out << "No job window after View Jobs.\n";
        return 1;
    }
    clicked = double(clock.nsecsElapsed()) / 1e6;
    clickedCpu = bench::processorMs();
    jobs->act_Edit->trigger();
    idle = untilIdle(clock);
    out << figure(QStringLiteral("Edit a job:"), idle - clicked, bench::processorMs() - clickedCpu,
                  500, 400)
        << "\n"
        << "  clients offered: " << data.qry_Client->recordCount() << "\n";
    jobs->act_Cancel->trigger();
    out.flush();
    data.shutdown();
    return 0;
}
