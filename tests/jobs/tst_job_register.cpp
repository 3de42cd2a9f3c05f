// The job register on "Cases": quick filters, status colours, the row limit, the search,
// the crew under each job and double-clicking a job.

#include "job_test_support.h"
#include "support/test_main.h"

#include "data/workstation_settings.h"
#include "jobs/job_card_window.h"
#include "jobs/job_register.h"
#include "jobs/job_register_panel.h"

#include "dataset/dataset.h"
#include "grid/data_grid.h"
#include "grid/filter_editor_dialog.h"
#include "grid/grouping_model.h"
#include "shell/query_filter.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QPalette>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

using namespace kestrin;

namespace {

// Drives the job register panel against a test database. Helpers insert clients, jobs and crew
// rows, and then each test shows a JobRegisterPanel over the shared qry_Job_Card dataset and
// clicks its actions the way a user does. Results are read back from the dataset itself: its SQL
// lines show which WHERE condition is in force, and its rows show which job ids are listed. Job
// describes one seeded job: its cancelled, completed and paid flags as stored text, its crew
// count, a server expression for the booked day so that day filters work relative to the current
// date, and a complaint flag that defaults to No. Messages the program would show are gathered by
// the fixture; they are checked to stay empty unless a question is expected.
struct Job {
    int id;
    const char* cancelled;
    const char* completed;
    const char* paid;
    int crew;
    const char* docType;
    const char* bookedDate; // server expression
    const char* complaint = "No";
};

// One job per colour, each with its own document type and booked day.
const Job statusJobs[] = {
    {1, "No", "No", "No", 0, "Job Card", "CURRENT_DATE"},             // unallocated
    {2, "No", "No", "No", 1, "Quote", "CURRENT_DATE - 1"},            // allocated
    {3, "No", "Yes", "No", 2, "Invoice", "CURRENT_DATE + 1"},         // completed
    {4, "No", "Yes", "Yes", 1, "Invoice", "CURRENT_DATE - 7", "Yes"}, // paid
    {5, "Yes", "Yes", "Yes", 1, "Job Card", "CURRENT_DATE - 7"},      // cancelled
};

// Each job gets its own client with the same id and a name built from that id, so client and job
// keys line up. The default city lets the search tests tell jobs apart by city.
void addJob(test::AppFixture& app, const Job& job, const char* city = "Paarl")
{
    test::sql(app).execute(
        QString("INSERT INTO TBL_CLIENT (CLIENT_ID, NAME, CITY) VALUES (%1, 'Client %1', "
                "'%2')")
            .arg(job.id)
            .arg(city));
    // BOOKED_DATE is spliced in without quotes, so expressions such as CURRENT_DATE - 1 are
    // evaluated by the server, whereas the flags and document type go in as quoted text.
    test::sql(app).execute(
        QString("INSERT INTO TBL_JOB_CARD (JOB_CARD_ID, CLIENT_ID, CANCELLED, COMPLETED, "
                "PAID, DOC_TYPE, BOOKED_DATE, COMPLAINT) VALUES (%1, %1, '%2', '%3', '%4', "
                "'%5', %6, '%7')")
            .arg(job.id)
            .arg(job.cancelled, job.completed, job.paid, job.docType, job.bookedDate,
                 job.complaint));
    // Crew rows take ids job*10+member and employees from 101 upwards. For example, job 3 with a
    // crew of 2 adds rows 30 and 31 for employees 101 and 102, the two that addCrew inserts.
    for (int member = 0; member < job.crew; ++member)
        test::sql(app).execute(
            QString("INSERT INTO TBL_JOB_CARD_EMPLOYEE (JOB_CARD_EMPLOYEE_ID, EMPLOYEE_ID, "
                    "JOB_CARD_ID) VALUES (%1, %2, %3)")
                .arg(job.id * 10 + member)
                .arg(member + 101)
                .arg(job.id));
}

void addCrew(test::AppFixture& app)
{
    test::sql(app).execute("INSERT INTO TBL_EMPLOYEE (EMPLOYEE_ID, NAME, SURNAME, VEHICLE_REG) "
                           "VALUES (101, 'Sipho', 'Dlamini', 'CA 1')");
    test::sql(app).execute("INSERT INTO TBL_EMPLOYEE (EMPLOYEE_ID, NAME, SURNAME, VEHICLE_REG) "
                           "VALUES (102, 'Piet', 'Botha', 'CA 2')");
}

// Reads JOB_CARD_ID for every record in the dataset's current order, so comparisons against these
// lists also check the sort.
QStringList shownJobs(const Dataset& jobs)
{
    QStringList ids;
    for (int row = 0; row < jobs.recordCount(); ++row)
        ids << jobs.rowValue(row, jobs.field("JOB_CARD_ID").index()).toString();
    return ids;
}

// The filter lines of the list query: every WHERE line, and where it stands.
QStringList whereLines(const Dataset& jobs)
{
    return jobs.sql().filter(QRegularExpression("^WHERE"));
}

// When no button shows the action, qFatal ends the run instead of returning null, so callers never
// have to check the result.
QToolButton* buttonOf(QWidget& panel, QAction* action)
{
    for (QToolButton* button : panel.findChildren<QToolButton*>())
        if (button->defaultAction() == action)
            return button;
    qFatal("no button for %s", qPrintable(action->objectName()));
}

void click(QWidget& panel, QAction* action)
{
    QTest::mouseClick(buttonOf(panel, action), Qt::LeftButton);
}

// Picks an entry of a combo box the way the user does: from its list, with Enter.
void choose(QComboBox* box, const QString& text)
{
    // Setting the highlighted entry in the open popup and pressing Return lets the box take the
    // choice through its own activation handling, as it does for a user, rather than through a
    // direct setCurrentIndex.
    box->showPopup();
    box->view()->setCurrentIndex(box->model()->index(box->findText(text), 0));
    QTest::keyClick(box->view(), Qt::Key_Return);
}

// app is declared before panel, so the reference is bound before panel's initialiser reads
// app.context. The fixture must outlive the panel. The panel is sized and shown so that its grid
// lays out real rows for clicks and colours.
struct ShownPanel {
    test::AppFixture& app;
    JobRegisterPanel panel{app.context};

    explicit ShownPanel(test::AppFixture& fixture) : app(fixture)
    {
        panel.resize(1000, 600);
        panel.show();
        // A panel that is never exposed only triggers a warning, so the test goes on and fails at
        // its own checks instead.
        if (!QTest::qWaitForWindowExposed(&panel))
            qWarning("panel not exposed");
    }
    // This is the application's shared job query, the same Dataset the panel filters, so tests
    // read results straight from it.
    Dataset& jobs() const { return *app.data.qry_Job_Card; }
};

} // namespace

class TestJobRegister : public QObject {
    Q_OBJECT

private slots:
    // The four status filters share one template that differs only in the crew-count comparison
    // and the Completed and Paid values. Cancelled, Complaint and the document types are single
    // comparisons, and the day filters compare Booked_Date with the words TODAY, Yesterday and
    // Tomorrow.
    void conditions_data()
    {
        QTest::addColumn<JobListFilter>("filter");
        QTest::addColumn<QString>("condition");
        const QString status =
            "WHERE (Cancelled = 'No' AND (SELECT COUNT(EMPLOYEE_ID) FROM TBL_JOB_CARD_EMPLOYEE "
            "WHERE TBL_JOB_CARD.JOB_CARD_ID = TBL_JOB_CARD_EMPLOYEE.JOB_CARD_ID) %1 AND "
            "Completed = '%2' AND PAID = '%3')";
        QTest::newRow("unallocated") << JobListFilter::Unallocated << status.arg("= 0", "No", "No");
        QTest::newRow("allocated") << JobListFilter::Allocated << status.arg("> 0", "No", "No");
        QTest::newRow("completed") << JobListFilter::Completed << status.arg("> 0", "Yes", "No");
        QTest::newRow("paid") << JobListFilter::Paid << status.arg("> 0", "Yes", "Yes");
        QTest::newRow("cancelled") << JobListFilter::Cancelled << "WHERE (Cancelled = 'Yes')";
        QTest::newRow("complaint") << JobListFilter::Complaint << "WHERE (Complaint = 'Yes')";
        QTest::newRow("job card") << JobListFilter::JobCard << "WHERE (DOC_TYPE = 'Job Card')";
        QTest::newRow("quote") << JobListFilter::Quote << "WHERE (DOC_TYPE = 'Quote')";
        QTest::newRow("invoice") << JobListFilter::Invoice << "WHERE (DOC_TYPE = 'Invoice')";
        QTest::newRow("today") << JobListFilter::Today << "WHERE (Booked_Date = 'TODAY')";
        QTest::newRow("yesterday")
            << JobListFilter::Yesterday << "WHERE (Booked_Date = 'Yesterday')";
        QTest::newRow("tomorrow") << JobListFilter::Tomorrow << "WHERE (Booked_Date = 'Tomorrow')";
    }
    void conditions()
    {
        QFETCH(JobListFilter, filter);
        QFETCH(QString, condition);
        QCOMPARE(jobFilterCondition(filter), condition);
    }

    // Cancelled wins over every other flag, and a job without crew is unallocated even when it is
    // completed and paid. A paid flag without completion leaves a job allocated, trailing blanks
    // on the flags are ignored, and a null crew count counts as no crew.
    void statusColours_data()
    {
        QTest::addColumn<QVariant>("cancelled");
        QTest::addColumn<QVariant>("crew");
        QTest::addColumn<QVariant>("completed");
        QTest::addColumn<QVariant>("paid");
        QTest::addColumn<JobStatus>("status");
        QTest::addColumn<QColor>("colour");
        // Paid takes the palette's Text colour rather than a fixed one, so an unusual colour is
        // set here to tell it apart from the others; it must match the colour set on the palette
        // below.
        const QColor text(0x12, 0x34, 0x56);
        QTest::newRow("cancelled, completed and paid")
            << QVariant("Yes") << QVariant(2) << QVariant("Yes") << QVariant("Yes")
            << JobStatus::Cancelled << QColor(0x80, 0x80, 0x80);
        QTest::newRow("completed without crew")
            << QVariant("No") << QVariant(0) << QVariant("Yes") << QVariant("Yes")
            << JobStatus::Unallocated << QColor(0xFF, 0, 0);
        QTest::newRow("no crew count") << QVariant() << QVariant() << QVariant() << QVariant()
                                       << JobStatus::Unallocated << QColor(0xFF, 0, 0);
        QTest::newRow("crew") << QVariant("No") << QVariant(1) << QVariant("No") << QVariant("Yes")
                              << JobStatus::Allocated << QColor(0, 0, 0xFF);
        QTest::newRow("completed") << QVariant("No") << QVariant(3) << QVariant("Yes ")
                                   << QVariant("No") << JobStatus::Completed << QColor(0, 0x80, 0);
        QTest::newRow("paid") << QVariant("No ") << QVariant(1) << QVariant("Yes")
                              << QVariant("Yes ") << JobStatus::Paid << text;
    }
    void statusColours()
    {
        QFETCH(QVariant, cancelled);
        QFETCH(QVariant, crew);
        QFETCH(QVariant, completed);
        QFETCH(QVariant, paid);
        QFETCH(JobStatus, status);
        QFETCH(QColor, colour);
        QPalette palette;
        palette.setColor(QPalette::Text, QColor(0x12, 0x34, 0x56));
        QCOMPARE(jobStatus(cancelled, crew, completed, paid), status);
        QCOMPARE(jobStatusColour(status, palette), colour);
    }

    // One job per status, so every quick filter can be checked against a known set of ids.
    void filterButtonsShowTheirJobs()
    {
        test::AppFixture app;
        addCrew(app);
        for (const Job& job : statusJobs)
            addJob(app, job);
        ShownPanel shown(app);
        JobRegisterPanel& panel = shown.panel;
        Dataset& jobs = shown.jobs();
        // The list comes back with the highest job id first.
        QCOMPARE(shownJobs(jobs), (QStringList{"5", "4", "3", "2", "1"}));

        // Each row in its status colour; the paid one in the list's own text colour.
        const QColor colours[] = {QColor(0x80, 0x80, 0x80), panel.palette().color(QPalette::Text),
                                  QColor(0, 0x80, 0), QColor(0, 0, 0xFF), QColor(0xFF, 0, 0)};
        // colours[] follows the row order of ids 5 down to 1: cancelled, paid, completed,
        // allocated, unallocated. Each is checked in columns 0 and 3, so the colour covers the
        // whole row and not just one cell.
        for (int row = 0; row < 5; ++row)
            for (int column : {0, 3})
                QCOMPARE(panel.grid()
                             ->viewIndex(row)
                             .siblingAtColumn(column)
                             .data(Qt::ForegroundRole)
                             .value<QBrush>()
                             .color(),
                         colours[row]);

        // Yesterday and Tomorrow are not buttons of their own but the two entries of the Today
        // button's menu, in that order.
        const QList<QAction*> days = buttonOf(panel, panel.act_Today)->menu()->actions();
        QCOMPARE(days, (QList<QAction*>{panel.act_Yesterday, panel.act_Tomorrow}));

        // The unfiltered SQL is kept so each filter can be checked to leave the first SELECT line
        // alone.
        const QStringList original = jobs.sql();
        const struct {
            QAction* action;
            JobListFilter filter;
            QStringList ids;
        } buttons[] = {
            {panel.act_Job_Card, JobListFilter::JobCard, {"5", "1"}},
            {panel.act_Quote, JobListFilter::Quote, {"2"}},
            {panel.act_Invoice, JobListFilter::Invoice, {"4", "3"}},
            {panel.act_Unallocated, JobListFilter::Unallocated, {"1"}},
            {panel.act_Allocated, JobListFilter::Allocated, {"2"}},
            {panel.act_Completed, JobListFilter::Completed, {"3"}},
            {panel.act_Paid, JobListFilter::Paid, {"4"}},
            {panel.act_Cancelled, JobListFilter::Cancelled, {"5"}},
            {panel.act_Complaint, JobListFilter::Complaint, {"4"}},
            {panel.act_Today, JobListFilter::Today, {"1"}},
            {panel.act_Yesterday, JobListFilter::Yesterday, {"2"}},
            {panel.act_Tomorrow, JobListFilter::Tomorrow, {"3"}},
        };
        // Each filter replaces the previous one. After every click exactly one WHERE line is
        // present, and only the jobs expected for that filter are listed.
        for (const auto& [action, filter, ids] : buttons) {
            if (action == panel.act_Yesterday || action == panel.act_Tomorrow)
                action->trigger(); // entries of the Today button's menu
            else
                click(panel, action);
            const QString condition = jobFilterCondition(filter);
            QCOMPARE(whereLines(jobs), QStringList{condition});
            // The condition must sit on the line directly above ORDER BY; for example, a condition
            // at index 5 puts ORDER BY at index 6.
            QCOMPARE(jobs.sql().indexOf(condition) + 1, jobs.sql().indexOf("ORDER BY"));
            QCOMPARE(jobs.sql().first(), original.first());
            QCOMPARE(shownJobs(jobs), ids);
        }
        // None of the twelve filters raised a message.
        QVERIFY(app.messages.shown.isEmpty());

        // Reset removes the WHERE line. A filter applied afterwards yields exactly the lines
        // filteredQueryLines builds from the original query, so nothing from earlier filters is
        // left behind.
        click(panel, panel.act_Reset);
        QVERIFY(whereLines(jobs).isEmpty());
        QCOMPARE(shownJobs(jobs).size(), 5);
        click(panel, panel.act_Paid);
        QCOMPARE(jobs.sql(), filteredQueryLines(original, jobFilterCondition(JobListFilter::Paid)));
    }

    // Fifteen unallocated jobs and one cancelled job, all booked today, so the Unallocated filter
    // selects fifteen and a limit of ten visibly cuts the list.
    void rowLimitKeepsTheFilter()
    {
        test::AppFixture app;
        addCrew(app);
        for (int id = 1; id <= 15; ++id)
            addJob(app, {id, "No", "No", "No", 0, "Job Card", "CURRENT_DATE"});
        addJob(app, {16, "Yes", "No", "No", 0, "Job Card", "CURRENT_DATE"});
        ShownPanel shown(app);
        JobRegisterPanel& panel = shown.panel;
        Dataset& jobs = shown.jobs();
        QComboBox* box = panel.showBox();
        // The box starts at 100 with eight choices, and the query's first line carries the limit
        // as SELECT FIRST n.
        QCOMPARE(box->currentText(), "100");
        QCOMPARE(box->count(), 8);
        QCOMPARE(jobs.sql().first().trimmed(), "SELECT FIRST 100");

        click(panel, panel.act_Unallocated);
        QCOMPARE(jobs.recordCount(), 15);
        choose(box, "10");
        // After a change the first line is expected with a leading blank; the check before the
        // change hid any leading blank by trimming.
        QCOMPARE(jobs.sql().first(), " SELECT FIRST 10");
        QCOMPARE(whereLines(jobs), QStringList{jobFilterCondition(JobListFilter::Unallocated)});
        // Job 15 comes first, so the ten jobs kept are the highest ids, and the Unallocated
        // condition survives the change of limit.
        QCOMPARE(shownJobs(jobs).first(), "15");
        QCOMPARE(jobs.recordCount(), 10);
        QVERIFY(app.messages.shown.isEmpty()); // up to 1000 rows need no question

        // A limit above 1000 is asked about first. With a No answer the old limit and the ten rows
        // stay, although the box itself still reads 2000.
        app.messages.answer({MessageAnswer::No});
        choose(box, "2000");
        QCOMPARE(app.messages.texts(), QStringList{jobManyRecordsQuestion});
        QCOMPARE(app.messages.shown[0].buttons, MessageButtons::YesNo);
        QCOMPARE(jobs.sql().first(), " SELECT FIRST 10");
        QCOMPARE(jobs.recordCount(), 10);
        QCOMPARE(box->currentText(), "2000");

        // Choosing 2000 again asks a second time; with Yes the limit is applied and all fifteen
        // unallocated jobs show.
        app.messages.answer({MessageAnswer::Yes});
        choose(box, "2000");
        QCOMPARE(app.messages.shown.size(), 2);
        QCOMPARE(jobs.sql().first(), " SELECT FIRST 2000");
        QCOMPARE(jobs.recordCount(), 15);
    }

    // Two jobs in different cities, so a search by city must narrow the list to one.
    void searchGoesToTheServer()
    {
        test::AppFixture app;
        addCrew(app);
        addJob(app, statusJobs[0], "Paarl");
        addJob(app, statusJobs[1], "Ceres");
        ShownPanel shown(app);
        JobRegisterPanel& panel = shown.panel;
        Dataset& jobs = shown.jobs();
        // Opens the grid's filter editor and sets its first condition to field equals value,
        // picking the column by its item data rather than by its shown text.
        const auto search = [&](const QString& field, const QString& value) {
            click(panel, panel.act_Filter);
            FilterEditorDialog* editor = panel.grid()->filterEditor();
            QVERIFY(editor);
            editor->columnBox(0)->setCurrentIndex(editor->columnBox(0)->findData(field));
            editor->operatorBox(0)->setCurrentIndex(editor->operatorBox(0)->findText("equals"));
            // keyClicks appends to whatever the box holds, so it is cleared first to keep an
            // earlier value out of the new search.
            editor->valueEdit(0)->clear();
            QTest::keyClicks(editor->valueEdit(0), value);
            QTest::mouseClick(editor->okButton(), Qt::LeftButton);
        };

        search("CLIENT_CITY", "Paarl");
        // A column from the client table is searched under its qualified name, TBL_CLIENT.CITY,
        // and the condition goes into the server query as a WHERE line.
        QCOMPARE(whereLines(jobs), QStringList{"WHERE ((TBL_CLIENT.CITY = 'Paarl'))"});
        QCOMPARE(shownJobs(jobs), QStringList{"1"});
        QVERIFY(app.messages.shown.isEmpty());

        click(panel, panel.act_Reset);
        QCOMPARE(shownJobs(jobs).size(), 2);
        // Reset also empties the grid's own filter SQL, not just the query.
        QCOMPARE(panel.grid()->filterSql(), "");

        // A name worked out in the select list is searched by its expression.
        search("EMPLOYEE_NAME", "Sipho Dlamini");
        // The last message is printed on failure, so a server error from searching by the
        // expression shows in the test output.
        QVERIFY2(app.messages.shown.isEmpty(), qPrintable(app.messages.last()));
        QCOMPARE(shownJobs(jobs), QStringList{"2"});
        QCOMPARE(whereLines(jobs).size(), 1);
    }

    // Only the list's own Search filter is kept with its layout; a quick filter is not,
    // so the next start shows every job again.
    void layoutKeepsOnlyTheSearch()
    {
        test::AppFixture app;
        addCrew(app);
        for (const Job& job : statusJobs)
            addJob(app, job, job.id == 2 ? "Ceres" : "Paarl");
        Dataset& jobs = *app.data.qry_Job_Card;
        // The query as first built; it is restored before each start, so only the kept layout can
        // change what the next window shows.
        const QStringList started = jobs.sql();
        // Opens the window as a fresh start of the program would: the list's select as
        // it ships, then the layout the user left.
        const auto start = [&](auto&& use) {
            jobs.close();
            jobs.setSql(started);
            // Each start builds, shows and closes its own window, which is destroyed when the
            // lambda returns; the next start sees only what this one left behind.
            Tfrm_Job_Card window(app.context);
            window.resize(1280, 760);
            window.show();
            use(*window.registerPanel());
            window.close();
        };
        const auto searchCity = [](JobRegisterPanel& panel, const QString& city) {
            click(panel, panel.act_Filter);
            FilterEditorDialog* editor = panel.grid()->filterEditor();
            QVERIFY(editor);
            editor->columnBox(0)->setCurrentIndex(editor->columnBox(0)->findData("CLIENT_CITY"));
            editor->operatorBox(0)->setCurrentIndex(editor->operatorBox(0)->findText("equals"));
            QTest::keyClicks(editor->valueEdit(0), city);
            QTest::mouseClick(editor->okButton(), Qt::LeftButton);
        };
        const QString ceres = "WHERE ((TBL_CLIENT.CITY = 'Ceres'))";

        // The starts run in a chain. The first applies a quick filter and the second must open
        // unfiltered. The second searches by city and the third must open with that search. The
        // third replaces it with a quick filter, and the fourth must open unfiltered again.
        start([&](JobRegisterPanel& panel) {
            click(panel, panel.act_Paid);
            QCOMPARE(shownJobs(jobs), QStringList{"4"});
        });
        start([&](JobRegisterPanel& panel) {
            QVERIFY(whereLines(jobs).isEmpty());
            QCOMPARE(shownJobs(jobs).size(), 5);
            searchCity(panel, "Ceres");
            QCOMPARE(shownJobs(jobs), QStringList{"2"});
        });
        start([&](JobRegisterPanel& panel) {
            QCOMPARE(whereLines(jobs), QStringList{ceres});
            QCOMPARE(shownJobs(jobs), QStringList{"2"});
            // a quick filter replaces the search, and is not kept either
            click(panel, panel.act_Cancelled);
            QCOMPARE(shownJobs(jobs), QStringList{"5"});
        });
        start([&](JobRegisterPanel&) {
            QVERIFY(whereLines(jobs).isEmpty());
            QCOMPARE(shownJobs(jobs).size(), 5);
        });
        // A quick filter an older build kept as bare text is not applied either.
        {
            // The settings object is destroyed at the end of this block, so the value is written
            // before the next start reads it. The key is where the window keeps the list's filter,
            // and a raw WHERE line stored there must be ignored.
            std::unique_ptr<QSettings> settings(newKestrinSettings());
            settings->setValue("Columns/Job_Card/Job_Card/Filter", "WHERE (Cancelled = 'Yes')");
        }
        start([&](JobRegisterPanel&) {
            QVERIFY(whereLines(jobs).isEmpty());
            QCOMPARE(shownJobs(jobs).size(), 5);
        });
        // Across all five starts no message was shown; if one was, the last one is printed.
        QVERIFY2(app.messages.shown.isEmpty(), qPrintable(app.messages.last()));
    }

    void crewUnderEachJob()
    {
        test::AppFixture app;
        addCrew(app);
        addJob(app, statusJobs[0]); // no crew
        addJob(app, statusJobs[2]); // Sipho and Piet
        ShownPanel shown(app);
        JobRegisterPanel& panel = shown.panel;
        QTreeView* view = panel.grid()->view();
        GroupingModel& model = *panel.grid()->viewModel();
        QCOMPARE(shownJobs(shown.jobs()), (QStringList{"3", "1"}));
        // The crew count column that decides a job's status is hidden from view.
        QVERIFY(!panel.grid()->isColumnVisible("EMPLOYEE_COUNT"));

        const QModelIndex job = panel.grid()->viewIndex(0).siblingAtColumn(0);
        // Job 1 has no crew rows, so its row has no children to expand.
        QVERIFY(!model.hasChildren(panel.grid()->viewIndex(1).siblingAtColumn(0)));
        // The job row is selected first, so the Plus key expands that row.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(job).center());
        QTest::keyClick(view, Qt::Key_Plus);
        QVERIFY(view->isExpanded(job));
        QCOMPARE(model.rowCount(job), 3); // the heading line and two men
        QCOMPARE(model.index(0, 0, job).data().toString(), "Name");
        QStringList crew;
        // Row 0 is the heading, so crew rows start at 1; columns 1 and 4 hold each man's surname
        // and vehicle registration.
        for (int row = 1; row < model.rowCount(job); ++row)
            crew << model.index(row, 1, job).data().toString() + " " +
                        model.index(row, 4, job).data().toString();
        QCOMPARE(crew, (QStringList{"Dlamini CA 1", "Botha CA 2"}));

        // Double-clicking a job asks for it to be edited; a crew row is not a job.
        QSignalSpy edits(&panel, &JobRegisterPanel::editRequested);
        // Piet's crew row is clicked and double-clicked, and no edit request may follow.
        const QModelIndex piet = model.index(2, 0, job);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(piet).center());
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(piet).center());
        QCOMPARE(edits.count(), 0);
        // The second top-level row is job 1; double-clicking it sends one edit request and moves
        // the dataset to that job.
        const QRect second = view->visualRect(panel.grid()->viewIndex(1));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, second.center());
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, second.center());
        QCOMPARE(edits.count(), 1);
        QCOMPARE(shown.jobs().value("JOB_CARD_ID").toInt(), 1);

        // Read again on the same row: a man added since shows up.
        test::sql(app).execute(
            "INSERT INTO TBL_JOB_CARD_EMPLOYEE (JOB_CARD_EMPLOYEE_ID, EMPLOYEE_ID, "
            "JOB_CARD_ID) VALUES (99, 102, 1)");
        // refreshKeepingPosition reads the list again, and the current record stays at recNo 1.
        // Job 1 now has one crew row, so with the heading line it shows two children.
        panel.refreshKeepingPosition();
        QCOMPARE(shown.jobs().recNo(), 1);
        QCOMPARE(model.rowCount(panel.grid()->viewIndex(1).siblingAtColumn(0)), 2);
    }

    // Export is reached through the pm_Jobs menu under the text &Export, and triggering it shows
    // exactly one information message with the given text.
    void exportFromTheListMenu()
    {
        test::AppFixture app;
        JobRegisterPanel panel(app.context);
        auto* menu = panel.findChild<QMenu*>("pm_Jobs");
        QVERIFY(menu && menu->actions().contains(panel.act_ExportToExcel));
        QCOMPARE(panel.act_ExportToExcel->text(), "&Export");
        panel.act_ExportToExcel->trigger();
        QCOMPARE(app.messages.texts(),
                 QStringList{"Exporting is not available in this version of Kestrin yet"});
        QCOMPARE(app.messages.shown[0].kind, MessageKind::Information);
    }
};

KESTRIN_TEST_MAIN(TestJobRegister)
#include "tst_job_register.moc"
