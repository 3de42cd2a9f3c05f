// Rows of another dataset under each row of a list, and rows coloured by their record.

#include "grid_test_support.h"
#include "support/test_main.h"

#include "grid/data_grid.h"
#include "grid/grouping_model.h"

#include <QAbstractItemModelTester>
#include <QBrush>
#include <QSignalSpy>

using namespace kestrin;
using namespace kestrin::test;

namespace {

// CLIENT_NAME is never inserted, so it is empty for every job.
const QStringList jobFields{"JOB_CARD_ID", "JOB_TYPE", "CLIENT_NAME", "PAID"};
// Detail columns, filled into the first two shown list columns.
const QStringList crewFields{"NAME", "SURNAME"};

// Jobs 1 (two men), 2 (nobody) and 3 (one man); 1 and 3 are geysers, 2 a leak.
void addJobs(DataAccess& data)
{
    // All three jobs are inserted with PAID set to 'No'.
    for (const auto& [id, type] : {std::pair{1, "Geyser"}, {2, "Leak"}, {3, "Geyser"}})
        test::sql(data).execute(
            "INSERT INTO TBL_JOB_CARD (JOB_CARD_ID, JOB_TYPE, PAID) VALUES (:ID, :T, 'No')",
            {{"ID", id}, {"T", type}});
    for (const auto& [id, name, surname] :
         {std::tuple{11, "Sipho", "Dlamini"}, {12, "Piet", "Botha"}, {13, "Ann", "Lee"}})
        test::sql(data).execute(
            "INSERT INTO TBL_EMPLOYEE (EMPLOYEE_ID, NAME, SURNAME) VALUES (:ID, :N, :S)",
            {{"ID", id}, {"N", name}, {"S", surname}});
    // Link keys run 1 to 3, which leaves 4 free for the row added in
    // detailsAreReadAgainWithTheirDataset.
    int key = 1;
    // Employees 11 and 12 go to job 1 and 13 to job 3; job 2 gets no link rows.
    for (const auto& [employee, job] : {std::pair{11, 1}, {12, 1}, {13, 3}})
        test::sql(data).execute(
            "INSERT INTO TBL_JOB_CARD_EMPLOYEE (JOB_CARD_EMPLOYEE_ID, EMPLOYEE_ID, "
            "JOB_CARD_ID) VALUES (:K, :E, :J)",
            {{"K", key++}, {"E", employee}, {"J", job}});
}

// The children of a list row as "NAME SURNAME" lines, read in the columns given.
QStringList childLines(const QAbstractItemModel& model, const QModelIndex& row, int first,
                       int second)
{
    // The first line is the detail heading row, so job 1 gives three lines for its two men.
    QStringList lines;
    for (int r = 0; r < model.rowCount(row); ++r)
        lines << model.index(r, first, row).data().toString() + u' ' +
                     model.index(r, second, row).data().toString();
    return lines;
}

} // namespace

class TestDataGridDetails : public QObject {
    Q_OBJECT
    std::unique_ptr<Workspace> m_space;
    // The list's dataset; detail rows come from m_crew, matched on JOB_CARD_ID.
    Dataset* m_jobs = nullptr;
    Dataset* m_crew = nullptr;

    // The view row of a job, flat or under its heading.
    static QModelIndex rowOfJob(DataGrid& grid, int jobCardId)
    {
        // Scans the dataset rows for the id and maps the match through viewIndex, so the result is
        // right whether the row is flat or under a group heading. It takes column 0 because only
        // that column carries detail children, and returns an invalid index when no row has the
        // id.
        Dataset* jobs = grid.dataset();
        for (int row = 0; row < jobs->recordCount(); ++row)
            if (jobs->rowValue(row, jobs->field("JOB_CARD_ID").index()).toInt() == jobCardId)
                return grid.viewIndex(row).siblingAtColumn(0);
        return {};
    }

private slots:
    void init()
    {
        m_space = std::make_unique<Workspace>();
        m_jobs = m_space->data->qry_Job_Card;
        m_crew = m_space->data->qry_Job_Card_Employee;
        // Jobs are added before any dataset opens, so each open reads the full set.
        addJobs(*m_space->data);
    }
    void cleanup() { m_space.reset(); }

    void detailRowsFollowTheirRow_data()
    {
        QTest::addColumn<QString>("sortField");
        QTest::addColumn<QString>("groupField");
        QTest::newRow("flat") << ""
                              << "";
        QTest::newRow("sorted") << "JOB_CARD_ID"
                                << "";
        QTest::newRow("grouped") << "JOB_CARD_ID"
                                 << "JOB_TYPE";
    }
    void detailRowsFollowTheirRow()
    {
        QFETCH(QString, sortField);
        QFETCH(QString, groupField);
        DataGrid grid(m_jobs, jobFields);
        QAbstractItemModelTester tester(grid.viewModel(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Detail rows, sort and grouping are all set before either dataset opens, so they must
        // take effect as the rows arrive.
        grid.setDetailRows(m_crew, "JOB_CARD_ID", crewFields);
        grid.sortBy(sortField, Qt::AscendingOrder);
        grid.groupBy(groupField);
        m_jobs->open();
        m_crew->open();
        GroupingModel& model = *grid.viewModel();

        const QModelIndex first = rowOfJob(grid, 1);
        // One heading row plus Sipho and Piet.
        QCOMPARE(model.rowCount(first), 3);
        QCOMPARE(childLines(model, first, 0, 1),
                 (QStringList{"Name Surname", "Sipho Dlamini", "Piet Botha"}));
        // The heading row is marked as a detail heading and drawn bold.
        QVERIFY(model.isDetailHeading(model.index(0, 0, first)));
        QCOMPARE(model.index(0, 0, first).data(Qt::FontRole).value<QFont>().bold(), true);
        QCOMPARE(childLines(model, rowOfJob(grid, 3), 0, 1),
                 (QStringList{"Name Surname", "Ann Lee"}));
        // A job without crew shows no expander.
        QVERIFY(!model.hasChildren(rowOfJob(grid, 2)));
        // Only the first column carries children.
        QCOMPARE(model.rowCount(first.siblingAtColumn(1)), 0);

        // A detail row is never the list's record.
        const QModelIndex sipho = model.index(1, 0, first);
        // A crew row's parent is its job row. It maps to no list row (-1), cannot be selected, and
        // detailDatasetRow gives its row in m_crew.
        QCOMPARE(model.parent(sipho), first);
        QCOMPARE(grid.datasetRow(sipho), -1);
        QVERIFY(!(model.flags(sipho) & Qt::ItemIsSelectable));
        QCOMPARE(m_crew->rowValue(model.detailDatasetRow(sipho), m_crew->field("NAME").index())
                     .toString(),
                 "Sipho");
    }

    void detailsFillTheColumnsShown()
    {
        m_jobs->open();
        m_crew->open();
        DataGrid grid(m_jobs, jobFields);
        grid.setDetailRows(m_crew, "JOB_CARD_ID", crewFields);
        // Reads job 3's first crew row (row 0 is the heading) in every column, following the
        // column order.
        const auto shown = [&] {
            const QModelIndex job = rowOfJob(grid, 3);
            QStringList cells;
            for (const QString& field : grid.columnOrder())
                cells << grid.viewModel()
                             ->index(1, grid.viewModel()->columnOf(field), job)
                             .data()
                             .toString();
            return cells;
        };
        // Crew fields fill the first two columns in order; the rest stay empty.
        QCOMPARE(shown(), (QStringList{"Ann", "Lee", "", ""}));
        grid.setColumnVisible("JOB_CARD_ID", false);
        // With JOB_CARD_ID hidden and PAID moved first, PAID and JOB_TYPE now carry Ann Lee.
        grid.moveColumn("PAID", 0);
        // The hidden column comes last in the order and shows nothing.
        QCOMPARE(grid.columnOrder(),
                 (QStringList{"PAID", "JOB_TYPE", "CLIENT_NAME", "JOB_CARD_ID"}));
        QCOMPARE(shown(), (QStringList{"Ann", "Lee", "", ""}));
    }

    void detailsAreReadAgainWithTheirDataset()
    {
        m_jobs->open();
        m_crew->open();
        auto grid = std::make_unique<DataGrid>(m_jobs, jobFields);
        grid->setDetailRows(m_crew, "JOB_CARD_ID", crewFields);
        grid->resize(600, 300);
        grid->show();
        // With detail rows set, the view draws expanders at the root.
        QVERIFY(grid->view()->rootIsDecorated());

        grid->view()->expand(rowOfJob(*grid, 3));
        QVERIFY(grid->view()->isExpanded(rowOfJob(*grid, 3)));
        // Job 2 gets Piet (employee 12) as its first crew member.
        test::sql(*m_space->data)
            .execute("INSERT INTO TBL_JOB_CARD_EMPLOYEE (JOB_CARD_EMPLOYEE_ID, "
                     "EMPLOYEE_ID, JOB_CARD_ID) VALUES (4, 12, 2)");
        // Refreshing only the detail dataset is enough to rebuild the children under the list
        // rows.
        m_crew->refresh();
        QCOMPARE(childLines(*grid->viewModel(), rowOfJob(*grid, 2), 0, 1),
                 (QStringList{"Name Surname", "Piet Botha"}));
        // Closing the detail dataset removes every child, including job 1's two men.
        m_crew->close();
        QVERIFY(!grid->viewModel()->hasChildren(rowOfJob(*grid, 1)));
    }

    void rowsTakeTheirRecordsColour()
    {
        m_jobs->open();
        DataGrid grid(m_jobs, jobFields);
        QSignalSpy changes(grid.viewModel(), &QAbstractItemModel::dataChanged);
        const int typeField = m_jobs->field("JOB_TYPE").index();
        // The callback gets a dataset row and returns a brush, or an invalid QVariant for no
        // colour.
        grid.setRowForeground([&](int row) -> QVariant {
            if (m_jobs->rowValue(row, typeField).toString() == "Leak")
                return QBrush(Qt::red);
            return {};
        });
        // Setting the callback emits dataChanged for the rows already shown.
        QVERIFY(!changes.isEmpty()); // rows already shown are painted again

        GroupingModel& model = *grid.viewModel();
        const QModelIndex leak = rowOfJob(grid, 2);
        // Every column of the Leak row takes the colour, not only the first.
        for (int column = 0; column < model.columnCount(); ++column)
            QCOMPARE(leak.siblingAtColumn(column).data(Qt::ForegroundRole).value<QBrush>().color(),
                     QColor(Qt::red));
        QVERIFY(!rowOfJob(grid, 1).data(Qt::ForegroundRole).isValid());

        // Once grouped, the colour still follows the record, while the group heading above it gets
        // none.
        grid.groupBy("JOB_TYPE");
        const QModelIndex heading = model.parent(rowOfJob(grid, 2));
        QVERIFY(model.isGroupRow(heading));
        QVERIFY(!heading.data(Qt::ForegroundRole).isValid());
        QCOMPARE(rowOfJob(grid, 2).data(Qt::ForegroundRole).value<QBrush>().color(),
                 QColor(Qt::red));
    }
};

KESTRIN_TEST_MAIN(TestDataGridDetails)
#include "tst_data_grid_details.moc"
