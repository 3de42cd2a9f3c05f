// kestrin-screenshots: draws the windows on a scratch database and saves pictures of
// them, for looking at layouts without clicking through the program.
//
//   xvfb-run -a -s "-screen 0 1280x800x24" build/tools/kestrin-screenshots /tmp/shots

#include "data/data_access.h"
#include "database/statement.h"
#include "grid/data_grid.h"
#include "grid/filter_editor_dialog.h"
#include "masters/lookup_window.h"
#include "masters/master_windows.h"
#include "stock/stock_windows_registration.h"
#include "platform/qt_desktop_services.h"
#include "shell/app_context.h"
#include "shell/db_setup.h"
#include "shell/event_log.h"
#include "shell/kestrin_application.h"
#include "shell/main_window.h"
#include "shell/shell_resources.h"
#include "shell/splash_screen.h"
#include "support/scripted_services.h"
#include "support/test_database.h"

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace kestrin;

namespace {

QString g_folder;

void shot(const QString& name)
{
    for (int i = 0; i < 10; ++i) {
        QCoreApplication::processEvents();
        QTest::qWait(30);
    }
    QGuiApplication::primaryScreen()->grabWindow(0).save(QDir(g_folder).filePath(name + ".png"));
}

} // namespace

int main(int argc, char** argv)
{
    KestrinApplication app(argc, argv);
    g_folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots");
    QDir().mkpath(g_folder);
    QTemporaryDir settingsDir;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.path());
    QStandardPaths::setTestModeEnabled(true);
    initShellResources();
    QIcon::setThemeName(QStringLiteral("oxygen"));

    test::TestDatabase file;
    test::ScriptedMessageService messages;
    QtDesktopServices desktop;
    DataAccess data;
    AppContext context{data, messages, desktop};

    {
        Tfrm_Splash_Screen login(context, EventLog(settingsDir.filePath("log.txt")),
                                 u':' + file.path());
        login.edt_User->setText(QStringLiteral("Admin"));
        login.edt_Password->setText(QStringLiteral("qorvu"));
        login.show();
        shot(QStringLiteral("login"));
        Tfrm_DB_Setup setup(context, &login);
        setup.show();
        shot(QStringLiteral("db_setup"));
        setup.hide();
        login.act_OK->trigger();
    }
    for (const char* city : {"Cape Town", "Durban", "Johannesburg", "Pretoria", "Port Elizabeth",
                             "Bloemfontein", "Stellenbosch"}) {
        db::Statement add(data.db_Kestrin, data.tr_Default, QStringLiteral("EXECUTE PROCEDURE ADD_CITY(:CITY)"));
        add.setParam(QStringLiteral("CITY"), QString::fromLatin1(city));
        add.execute();
    }
    data.commit();
    data.dt_City->refresh();

    Tfrm_Main main(context);
    registerMasterWindows(main);
    registerStockWindows(main);
    main.applyLogin(QStringLiteral("Admin"));
    main.showMaximized();
    main.setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    shot(QStringLiteral("main"));

    auto* city = qobject_cast<LookupWindow*>(main.embed(QStringLiteral("Tfrm_City")));
    shot(QStringLiteral("main_city"));
    city->act_Edit->trigger();
    shot(QStringLiteral("main_city_edit"));
    city->act_Cancel->trigger();

    for (const char* className : {"Tfrm_Client", "Tfrm_Plumber", "Tfrm_Insurer", "Tfrm_Supplier", "Tfrm_Inventory", "Tfrm_Location"}) {
        auto* window = qobject_cast<RecordWindow*>(main.embed(QString::fromLatin1(className)));
        if (!window)
            continue;
        const QString name = QString::fromLatin1(className).mid(5).toLower();
        shot(QStringLiteral("main_") + name);
        window->Act_New->trigger();
        shot(QStringLiteral("main_") + name + QStringLiteral("_new"));
        window->act_Cancel->trigger();
    }

    city = qobject_cast<LookupWindow*>(main.embed(QStringLiteral("Tfrm_City")));
    city->grid()->editFilter();
    if (FilterEditorDialog* editor = city->grid()->filterEditor()) {
        editor->addCondition();
        editor->valueEdit(0)->setText(QStringLiteral("Cape"));
        shot(QStringLiteral("filter_editor"));
        editor->reject();
    }
    return 0;
}
