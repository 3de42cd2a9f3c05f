// kestrin-screenshots: draws the windows on a scratch database and saves pictures of
// them, for looking at layouts without clicking through the program.
//
//   xvfb-run -a -s "-screen 0 1280x800x24" build/tools/kestrin-screenshots /tmp/shots

#include "administration/administration_windows.h"
#include "administration/export_wizard.h"
#include "administration/import_window.h"
#include "administration/import_wizard.h"
#include "shell/export_rows.h"
#include "data/data_access.h"
#include "database/statement.h"
#include "grid/data_grid.h"
#include "grid/filter_editor_dialog.h"
#include "masters/lookup_window.h"
#include "jobs/job_card_window.h"
#include "jobs/job_register_panel.h"
#include "jobs/job_windows_registration.h"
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
#include <QFile>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeView>
#include <QDir>
#include <QLineEdit>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace kestrin;

namespace {

// Output folder for the pictures; main sets it before the first shot call, and shot builds every
// file path from it.
QString g_folder;

// Gives pending layout and paint events time to settle (ten rounds of processing plus a 30 ms
// wait, about 300 ms in all), then grabs the whole primary screen (window id 0) and saves it as
// name.png in g_folder.
void shot(const QString& name)
{
    for (int i = 0; i < 10; ++i) {
        QCoreApplication::processEvents();
        QTest::qWait(30);
    }
    QGuiApplication::primaryScreen()->grabWindow(0).save(QDir(g_folder).filePath(name + ".png"));
}

// Tools - Import with the wizard's pages over it, and the export wizard of the job list.
void shootTransfers(Tfrm_Main& main, AppContext& context, const QString& scratch)
{
    // embed opens a window by its registered class name; if the result is not an import window the
    // cast yields null and no transfer pictures are taken.
    auto* import = qobject_cast<Tfrm_Import*>(main.embed(QStringLiteral("Tfrm_Import")));
    if (!import)
        return;
    import->choices.at(1)->setChecked(true);
    shot(QStringLiteral("import"));
    // Writes a header and one client row with CRLF line ends into the scratch folder, so the
    // wizard has a real file to read on its columns page.
    const QString csv = QDir(scratch).filePath(QStringLiteral("clients.csv"));
    QFile file(csv);
    if (file.open(QIODevice::WriteOnly))
        file.write("SURNAME,NAME,Town,CELL\r\nSmith,Ann,Durban,0825551234\r\n");
    file.close();
    // The wizard takes the import window as parent and the target chosen there.
    transfer::ImportWizard wizard(context, *import->chosenTarget(), import);
    wizard.ed_File->setText(csv);
    wizard.show();
    shot(QStringLiteral("import_wizard_source"));
    // Each next() advances one page (source, columns, ready), and each page is pictured; reject()
    // closes the wizard without importing.
    wizard.next();
    shot(QStringLiteral("import_wizard_columns"));
    wizard.next();
    shot(QStringLiteral("import_wizard_ready"));
    wizard.reject();

    // The export runs over the job card dataset under the label "Jobs".
    transfer::ExportWizard exporter(context, exportRowsOf(*context.data.qry_Job_Card, "Jobs"), &main);
    exporter.show();
    shot(QStringLiteral("export_wizard_format"));
    exporter.next();
    // The file name is filled in after the move to the second page, so that page's picture shows
    // it.
    exporter.ed_File->setText(QDir(scratch).filePath(QStringLiteral("jobs.csv")));
    shot(QStringLiteral("export_wizard_file"));
    exporter.reject();
}

// Runs one statement at once on the default transaction without committing; addSampleJobs commits
// everything at its end.
void execute(DataAccess& data, const QString& sql)
{
    data.db_Kestrin.executeImmediate(data.tr_Default, sql);
}

// A small firm's week: clients, a crew, stock and jobs in every state of the list.
void addSampleJobs(DataAccess& data)
{
    // Lookup rows first: job types, an advert, insurer 2, employees 10 and 11, location 20
    // belonging to employee 10, and stock items 30 to 32. The jobs and stock lines below refer to
    // these ids. The doubled quote is SQL's escape for an apostrophe.
    const char* setup[] = {
        "EXECUTE PROCEDURE ADD_JOB_TYPE('Geyser replacement')",
        "EXECUTE PROCEDURE ADD_JOB_TYPE('Burst pipe')",
        "EXECUTE PROCEDURE ADD_JOB_TYPE('Blocked drain')",
        "EXECUTE PROCEDURE ADD_ADVERT('Yellow Pages')",
        "INSERT INTO TBL_INSURER (INSURER_ID, COMPANY, NAME, TELEPHONE, EMAIL) VALUES (2, "
        "'Santam', 'Claims', '0215551234', 'claims@santam.example')",
        "INSERT INTO TBL_EMPLOYEE (EMPLOYEE_ID, NAME, SURNAME, CELL, COMMISSION, VEHICLE_REG, "
        "NORMAL_RATE) VALUES (10, 'Sipho', 'Dube', '0825551111', 10, 'CA 123 456', 250)",
        "INSERT INTO TBL_EMPLOYEE (EMPLOYEE_ID, NAME, SURNAME, CELL, COMMISSION) VALUES (11, "
        "'Piet', 'Botha', '0835552222', 5)",
        "INSERT INTO TBL_LOCATION (LOCATION_ID, LOCATION, EMPLOYEE_ID, DEFAULT_LOCATION) VALUES "
        "(20, 'Sipho''s van', 10, 'No')",
        "INSERT INTO TBL_INVENTORY (INVENTORY_ID, STOCK_CODE, DESCRIPTION, COST_PRICE, "
        "SELLING_PRICE, INVENTORY_TYPE) VALUES (30, 'GEY150', 'Geyser 150 litre', 2100, 2950, "
        "'Material')",
        "INSERT INTO TBL_INVENTORY (INVENTORY_ID, STOCK_CODE, DESCRIPTION, COST_PRICE, "
        "SELLING_PRICE, INVENTORY_TYPE) VALUES (31, 'LAB01', 'Labour per hour', 150, 380, "
        "'Labour')",
        "INSERT INTO TBL_INVENTORY (INVENTORY_ID, STOCK_CODE, DESCRIPTION, COST_PRICE, "
        "SELLING_PRICE, INVENTORY_TYPE) VALUES (32, 'CALL', 'Call-out fee', 0, 450, 'Callout')",
    };
    for (const char* sql : setup)
        execute(data, QString::fromLatin1(sql));
    // Each row is name, surname, company, suburb; an empty company becomes NULL through NULLIF in
    // the insert.
    const char* clients[][4] = {{"Ann", "Adams", "", "Rondebosch"},
                                {"Ben", "Botha", "Botha Motors", "Bellville"},
                                {"Carla", "Cloete", "", "Claremont"},
                                {"Dawid", "du Toit", "", "Durbanville"},
                                {"Eve", "Essop", "Essop Trading", "Observatory"},
                                {"Frank", "Fourie", "", "Fish Hoek"}};
    // Values are spliced in as text, so none may hold a single quote. The first arg fills every %1
    // and the four-string arg then fills %2 to %5; client 3, for example, gets id 3, '3 Main Road'
    // and cell '082555003'.
    for (int i = 0; i < 6; ++i)
        execute(data, QStringLiteral("INSERT INTO TBL_CLIENT (CLIENT_ID, TITLE, NAME, SURNAME, "
                                     "COMPANY, ADDRESS, SUBURB, CITY, CELL) VALUES (%1, 'Mr', "
                                     "'%2', '%3', NULLIF('%4', ''), '%1 Main Road', '%5', "
                                     "'Cape Town', '08255500%1')")
                          .arg(i + 1)
                          .arg(QLatin1String(clients[i][0]), QLatin1String(clients[i][1]),
                               QLatin1String(clients[i][2]), QLatin1String(clients[i][3])));
    // id, client, insurer, type, doc, number, paid, cancelled, completed, crew
    struct Job {
        // Client ids match the six clients above; insurer ids 1 and 2 are used, of which only 2 is
        // inserted here.
        int id, client, insurer;
        const char* type;
        const char* doc;
        const char* number;
        const char* paid;
        const char* cancelled;
        const char* completed;
        // Employee ids linked to the job; empty means no crew rows.
        QList<int> crew;
    };
    // Six jobs cover a paid invoice, an unpaid invoice, a quote, a cancelled job card and open job
    // cards with and without a crew.
    const Job jobs[] = {
        {1, 1, 2, "Geyser replacement", "Invoice", "INV1", "Yes", "No", "Yes", {10, 11}},
        {2, 2, 1, "Burst pipe", "Invoice", "INV2", "No", "No", "Yes", {10}},
        {3, 3, 1, "Blocked drain", "Quote", "Q1", "No", "No", "No", {11}},
        {4, 4, 2, "Geyser replacement", "Job Card", "4", "No", "Yes", "No", {}},
        {5, 5, 1, "Burst pipe", "Job Card", "5", "No", "No", "No", {}},
        {6, 6, 2, "Geyser replacement", "Job Card", "6", "No", "No", "No", {10, 11}},
    };
    for (const Job& job : jobs) {
        // The three number args fill %1 to %3 and the six-string arg fills %4 to %9. %1 also
        // offsets the logged and booked times by the job id, so job 3 is logged three steps back
        // and booked three ahead, and its claim number becomes 'CL-203'.
        execute(data, QStringLiteral("INSERT INTO TBL_JOB_CARD (JOB_CARD_ID, CLIENT_ID, INSURER_ID, "
                                     "JOB_TYPE, DOC_TYPE, INVOICE_NO, PAID, CANCELLED, COMPLETED, "
                                     "COMPLAINT, PRINTED, USER_NAME, ADVERT, DATE_TIME, BOOKED_TIME, "
                                     "BOOKED_DATE, DISCOUNT, EXCESS, INSURANCE_PAYMENT, "
                                     "PAYMENT_AMOUNT, CLAIM_NO, TIME_START, TIME_FINISH) VALUES "
                                     "(%1, %2, %3, '%4', '%5', '%6', '%7', '%8', '%9', 'No', "
                                     "'No', 'Admin', 'Yellow Pages', CURRENT_TIMESTAMP - %1, "
                                     "CURRENT_TIMESTAMP + %1, CURRENT_DATE + %1, 0, 500, 0, 0, "
                                     "'CL-20%1', '2026-12-11 08:00', '2026-12-11 10:30')")
                          .arg(job.id)
                          .arg(job.client)
                          .arg(job.insurer)
                          .arg(QLatin1String(job.type), QLatin1String(job.doc),
                               QLatin1String(job.number), QLatin1String(job.paid),
                               QLatin1String(job.cancelled), QLatin1String(job.completed)));
        // Crew rows take their ids from a generator, so repeated runs on the scratch file never
        // hand-pick colliding keys.
        for (int employee : job.crew)
            execute(data, QStringLiteral("INSERT INTO TBL_JOB_CARD_EMPLOYEE (JOB_CARD_EMPLOYEE_ID, "
                                         "EMPLOYEE_ID, JOB_CARD_ID, COMMISSION) VALUES "
                                         "(GEN_ID(GEN_JOB_CARD_EMPLOYEE_ID, 1), %1, %2, 0)")
                              .arg(employee)
                              .arg(job.id));
        // Every job gets the same three lines as {inventory id, quantity, discount step}; the
        // discount is step times 5, so the first item gets 5 and the others 0. Each insert copies
        // cost and selling price from the stock row and books the movement as 'Out' from location
        // 20.
        const int lines[][3] = {{30, 1, 1}, {31, 2, 0}, {32, 1, 0}};
        for (const auto& line : lines)
            execute(data, QStringLiteral("INSERT INTO TBL_INV_TRANS (INV_TRANS_ID, INVENTORY_ID, "
                                         "IN_OUT, DESCRIPTION, QUANTITY, LOCATION_ID, COST_PRICE, "
                                         "SELLING_PRICE, ITEM_DISCOUNT, JOB_CARD_ID, USER_NAME) "
                                         "SELECT GEN_ID(TBL_INV_TRANS_INV_TRANS_ID_GEN, 1), "
                                         "INVENTORY_ID, 'Out', 'Sale', %2, 20, COST_PRICE, "
                                         "SELLING_PRICE, %3, %4, 'Admin' FROM TBL_INVENTORY WHERE "
                                         "INVENTORY_ID = %1")
                              .arg(line[0])
                              .arg(line[1])
                              .arg(line[2] * 5)
                              .arg(job.id));
    }
    // Moves the job card generator to 6, the highest hand-inserted id, so a job created through
    // the program afterwards does not reuse 1 to 6.
    data.db_Kestrin.setGenerator(data.tr_Default, QStringLiteral("GEN_JOB_CARD_ID"), 6);
    // One commit at the end makes all sample rows visible together.
    data.commit();
}

} // namespace

int main(int argc, char** argv)
{
    KestrinApplication app(argc, argv);
    // The first argument names the output folder; without one a relative "screenshots" folder is
    // used, created with any missing parents.
    g_folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots");
    QDir().mkpath(g_folder);
    // Settings go into a temporary folder that is removed when main returns, so a run neither
    // reads nor changes the user's own settings.
    QTemporaryDir settingsDir;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.path());
    QStandardPaths::setTestModeEnabled(true);
    initShellResources();
    QIcon::setThemeName(QStringLiteral("oxygen"));

    // The context built here bundles the data access, message and desktop services handed to every
    // window below; it is declared after them, so it is destroyed before them.
    test::TestDatabase file;
    test::ScriptedMessageService messages;
    QtDesktopServices desktop;
    DataAccess data;
    AppContext context{data, messages, desktop};

    {
        // The database is named by a leading colon before the file path, the host:path form with
        // no host.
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
        // OK is triggered only after the setup dialog is hidden; the logged-in connection it sets
        // up is what every later statement and window uses.
        login.act_OK->trigger();
    }
    // Each city is added through the procedure with a bound parameter; one commit follows the
    // loop, and dt_City is refreshed so the lookup window lists them.
    for (const char* city : {"Cape Town", "Durban", "Johannesburg", "Pretoria", "Port Elizabeth",
                             "Bloemfontein", "Stellenbosch"}) {
        db::Statement add(data.db_Kestrin, data.tr_Default, QStringLiteral("EXECUTE PROCEDURE ADD_CITY(:CITY)"));
        add.setParam(QStringLiteral("CITY"), QString::fromLatin1(city));
        add.execute();
    }
    data.commit();
    data.dt_City->refresh();

    Tfrm_Main main(context);
    // Windows must be registered before any embed call, since embed finds them by class name.
    registerMasterWindows(main);
    registerStockWindows(main);
    registerJobWindows(main);
    registerAdministrationWindows(main);
    main.applyLogin(QStringLiteral("Admin"));
    main.showMaximized();
    // The explicit geometry keeps the window at full screen size even when nothing on the screen
    // honours the maximize request.
    main.setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    shot(QStringLiteral("main"));

    auto* city = qobject_cast<LookupWindow*>(main.embed(QStringLiteral("Tfrm_City")));
    shot(QStringLiteral("main_city"));
    // Edit followed by Cancel pictures the edit state and leaves the record unchanged.
    city->act_Edit->trigger();
    shot(QStringLiteral("main_city_edit"));
    city->act_Cancel->trigger();

    for (const char* className : {"Tfrm_Client", "Tfrm_Plumber", "Tfrm_Insurer", "Tfrm_Supplier", "Tfrm_Inventory", "Tfrm_Location"}) {
        auto* window = qobject_cast<RecordWindow*>(main.embed(QString::fromLatin1(className)));
        if (!window)
            continue;
        // Drops the five-character class prefix and lowercases, so "Tfrm_Client" gives
        // main_client.png and main_client_new.png.
        const QString name = QString::fromLatin1(className).mid(5).toLower();
        shot(QStringLiteral("main_") + name);
        window->Act_New->trigger();
        shot(QStringLiteral("main_") + name + QStringLiteral("_new"));
        window->act_Cancel->trigger();
    }

    // Sample jobs are added only after the master windows are pictured; the refreshes let the open
    // datasets see the committed rows.
    addSampleJobs(data);
    for (Dataset* dataset : {data.qry_Client, data.qry_Insurer, data.qry_Employee, data.dt_Location,
                             data.qry_Inventory, data.dt_Job_Type, data.dt_Advert})
        dataset->refresh();
    if (auto* jobs = qobject_cast<Tfrm_Job_Card*>(main.embed(QStringLiteral("Tfrm_Job_Card")))) {
        jobs->registerPanel()->refresh();
        jobs->registerPanel()->grid()->view()->expandAll();
        shot(QStringLiteral("job_card_list"));
        // Job 6, an open job card with two crew, is made current before its tabs are pictured.
        data.qry_Job_Card->locate(QStringLiteral("JOB_CARD_ID"), 6);
        jobs->tabs()->setCurrentIndex(1);
        shot(QStringLiteral("job_card_pre_job"));
        jobs->act_Edit->trigger();
        shot(QStringLiteral("job_card_pre_job_edit"));
        jobs->tabs()->setCurrentIndex(3);
        shot(QStringLiteral("job_card_items_edit"));
        jobs->act_Cancel->trigger();
        shot(QStringLiteral("job_card_items"));
        for (int tab : {2, 4, 5, 6}) {
            // These tabs are forced visible first, so each one can be selected and pictured
            // whatever the current job would normally show.
            jobs->tabs()->setTabVisible(tab, true);
            jobs->tabs()->setCurrentIndex(tab);
            shot(QStringLiteral("job_card_tab%1").arg(tab));
        }
        jobs->Act_New->trigger();
        shot(QStringLiteral("job_card_new"));
        jobs->act_Cancel->trigger();
    }

    // Embeds the city window again to get its current pointer before opening the filter editor.
    city = qobject_cast<LookupWindow*>(main.embed(QStringLiteral("Tfrm_City")));
    city->grid()->editFilter();
    if (FilterEditorDialog* editor = city->grid()->filterEditor()) {
        // One condition with the value "Cape" is added for the picture, then reject discards it.
        editor->addCondition();
        editor->valueEdit(0)->setText(QStringLiteral("Cape"));
        shot(QStringLiteral("filter_editor"));
        editor->reject();
    }
    // The settings folder doubles as scratch space, so the written CSV files vanish with it.
    shootTransfers(main, context, settingsDir.path());
    // No event loop is run; events are processed only inside shot.
    return 0;
}
