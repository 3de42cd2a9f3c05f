// Kestrin: the desktop program. Creates the data module and the main window, shows the
// login window, then runs until the exit sequence ends it.
//
//   kestrin             the database this workstation is set up for
//   kestrin [host:]path that database for this run (the demo script passes its file)
//   --user=NAME         log in as NAME with the password given on the first line of the
//                       standard input, for unattended starts; a wrong password stops at
//                       the login window as when typed
//   --version           prints the version and ends, without a window system
//   --quit-at-login     shows the login window, prints "login window shown" with the
//                       processor time used once it is painted, and ends (the start-up
//                       benchmark times it)

#include "administration/administration_windows.h"
#include "data/data_access.h"
#include "database/engine_signals.h"
#include "jobs/job_windows_registration.h"
#include "jobs/reminder_window.h"
#include "masters/master_windows.h"
#include "messaging/error_report_sender.h"
#include "messaging/messaging_windows.h"
#include "platform/qt_desktop_services.h"
#include "platform/qt_message_service.h"
#include "platform/termination_signal.h"
#include "reports/report_windows_registration.h"
#include "shell/app_context.h"
#include "shell/connection_recovery.h"
#include "shell/event_log.h"
#include "shell/help_files.h"
#include "shell/kestrin_application.h"
#include "shell/main_window.h"
#include "shell/shell_resources.h"
#include "shell/splash_screen.h"
#include "stock/stock_windows_registration.h"

#include <QAction>
#include <QEvent>
#include <QFile>
#include <QIcon>
#include <QLineEdit>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>

namespace {

// The Help button of a message box opens the guide.
void openGuideFromMessage(int)
{
    kestrin::QtDesktopServices desktop;
    const QString guide = kestrin::helpGuidePath();
    if (!guide.isEmpty())
        desktop.openExternally(guide);
}

QString databaseArgument(const QStringList& arguments)
{
    for (const QString& argument : arguments.mid(1))
        if (!argument.startsWith(u'-'))
            return argument;
    return {};
}

QString userArgument(const QStringList& arguments)
{
    const QString option = QStringLiteral("--user=");
    for (const QString& argument : arguments.mid(1))
        if (argument.startsWith(option))
            return argument.mid(option.size());
    return {};
}

// The password comes on the standard input, never on the command line or in the
// environment, where other processes could read it.
QString passwordFromInput()
{
    QFile input;
    if (!input.open(stdin, QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QByteArray line = input.readLine();
    if (line.endsWith('\n'))
        line.chop(1);
    return QString::fromUtf8(line);
}

// Ends the login window once it has been painted, telling the start-up benchmark so.
class QuitAfterFirstPaint : public QObject {
public:
    explicit QuitAfterFirstPaint(QDialog* login) : QObject(login), m_login(login)
    {
        login->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_login && event->type() == QEvent::Paint && !m_painted) {
            m_painted = true;
            // After the paint and whatever it queued.
            QTimer::singleShot(0, m_login, [login = m_login] {
                std::printf("login window shown, processor %.0f ms\n",
                            double(std::clock()) * 1e3 / CLOCKS_PER_SEC);
                std::fflush(stdout);
                login->reject();
            });
        }
        return false;
    }

private:
    QDialog* m_login;
    bool m_painted = false;
};

} // namespace

int main(int argc, char** argv)
{
    using namespace kestrin;
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("Kestrin %s\n", KESTRIN_VERSION);
        return 0;
    }
    KestrinApplication app(argc, argv);
    initShellResources();
    QIcon::setThemeName(QStringLiteral("oxygen"));
    QApplication::setWindowIcon(QIcon(shellPixmap(QStringLiteral("kestrin_logo.png"))));

    QtMessageService messages;
    messages.setHelpHandler(&openGuideFromMessage);
    app.setMessageService(&messages);
    QtDesktopServices desktop;
    installErrorReportSender();

    std::unique_ptr<DataAccess> data;
    std::unique_ptr<AppContext> context;
    std::unique_ptr<Tfrm_Main> mainWindow;
    try {
        data = std::make_unique<DataAccess>();
        context = std::make_unique<AppContext>(AppContext{*data, messages, desktop});
        mainWindow = std::make_unique<Tfrm_Main>(*context);
        registerMasterWindows(*mainWindow);
        registerStockWindows(*mainWindow);
        registerJobWindows(*mainWindow);
        registerReportWindows(*mainWindow);
        registerMessagingWindows(*mainWindow);
        registerAdministrationWindows(*mainWindow);
    } catch (...) {
        // Without the data module or the main window there is nothing to log in to.
        showCurrentException(messages);
        if (data)
            data->db_Kestrin.forceClose();
        return 1;
    }
    // A server gone away mid-session is reported and may be reconnected to in place.
    ConnectionRecovery recovery(*data);
    // Asked to end, the program ends as when closed, without the questions.
    TerminationSignal termination;
    // Without this, the database library answers the same signal by shutting the engine
    // down on a thread of its own, racing the orderly end below.
    if (termination.isInstalled())
        db::leaveSignalsToProgram();
    QObject::connect(&termination, &TerminationSignal::received, mainWindow.get(),
                     [&] { runCommand(messages, [&] { mainWindow->endWithoutQuestions(); }); });
    mainWindow->showFirstStartGuide();

    int loginResult = QDialog::Rejected;
    {
        Tfrm_Splash_Screen login(*context, EventLog(EventLog::defaultPath()),
                                 databaseArgument(QCoreApplication::arguments()));
        if (QCoreApplication::arguments().contains(QStringLiteral("--quit-at-login")))
            new QuitAfterFirstPaint(&login);
        const QString user = userArgument(QCoreApplication::arguments());
        if (!user.isEmpty() && !mainWindow->isEnding()) {
            login.edt_User->setText(user);
            login.edt_Password->setText(passwordFromInput());
            QMetaObject::invokeMethod(login.act_OK, &QAction::trigger, Qt::QueuedConnection);
        }
        loginResult = login.exec();
    }
    if (loginResult != QDialog::Accepted || mainWindow->isEnding()) {
        data->shutdown();
        return loginResult == Tfrm_Splash_Screen::EndApplication ? 1 : 0;
    }
    mainWindow->applyLogin(context->login.userType);
    mainWindow->showMaximized();
    // Booked jobs remind while the program runs, whichever window is open.
    const Clock clock;
    auto reminders = std::make_unique<ReminderService>(*context, clock);
    reminders->start();
    const int result = app.exec();
    reminders.reset();
    mainWindow.reset();
    data->shutdown();
    return result;
}
