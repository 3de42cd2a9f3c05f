// The list every record window uses: footer, selection and the dataset's
// current row, sorting, grouping, the header menu and the layout kept per user.

#include "grid_test_support.h"
#include "support/test_main.h"

#include "dataset/dataset_model.h"
#include "grid/data_grid.h"
#include "grid/grouping_model.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace kestrin;
using namespace kestrin::test;

namespace {

// The fields the grid shows, in design order. columnOf maps a field to its model column, and that
// mapping stays put when columns are moved on screen, so model column 0 is SURNAME throughout.
const QStringList listFields{"SURNAME", "NAME", "CITY", "CLIENT_ID"};

// Keys chosen so that number order (2, 9, 10, 30) and text order ("10", "2",
// ...) differ; the list's own order is by surname.
void addClients(DataAccess& data)
{
    // Cole's city is null, so it sorts as a blank and groups under "(blank)". Brown and Dube share
    // Cape Town, so sorting by city shows whether ties keep the dataset's order.
    const QList<std::tuple<int, const char*, const char*, QVariant>> rows{
        {10, "Adams", "Ann", "Durban"},
        {2, "Brown", "Bob", "Cape Town"},
        {30, "Cole", "Cat", QVariant()},
        {9, "Dube", "Dan", "Cape Town"},
    };
    // Keys are inserted explicitly rather than drawn from the generator, so every test sees the
    // same ids 10, 2, 30 and 9.
    for (const auto& [id, surname, name, city] : rows)
        test::sql(data).execute("INSERT INTO TBL_CLIENT (CLIENT_ID, SURNAME, NAME, CITY) "
                                "VALUES (:ID, :SURNAME, :NAME, :CITY)",
                                {{"ID", id}, {"SURNAME", surname}, {"NAME", name}, {"CITY", city}});
}

// Returns the first action whose text matches exactly, or nullptr when none does; the tests call
// through the result directly.
QAction* menuAction(QMenu* menu, const QString& text)
{
    for (QAction* action : menu->actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

} // namespace

// Each test gets a fresh Workspace in init, so the tables start empty and addClients or addClient
// decide the rows.
class TestDataGrid : public QObject {
    Q_OBJECT
    std::unique_ptr<Workspace> m_space;
    // Points into m_space's data module and is not owned; cleanup clears it before the workspace
    // is destroyed.
    Dataset* m_clients = nullptr;

    // The grid is shown and given a fixed size so header and row rectangles are real and QTest
    // mouse clicks land on sections and rows. If the window is not exposed, it only warns and the
    // test goes on.
    std::unique_ptr<DataGrid> shownGrid()
    {
        auto grid = std::make_unique<DataGrid>(m_clients, listFields);
        grid->resize(700, 400);
        grid->show();
        if (!QTest::qWaitForWindowExposed(grid.get()))
            qWarning("grid window not exposed");
        return grid;
    }

    // Model column of the surname field, used to read surnames back whatever the visual order.
    int surnameColumn(const DataGrid& grid) const { return grid.viewModel()->columnOf("SURNAME"); }

private slots:
    // A new workspace per test means a fresh database, so row counts and keys never leak between
    // tests.
    void init()
    {
        m_space = std::make_unique<Workspace>();
        m_clients = m_space->data->qry_Client;
    }
    void cleanup()
    {
        m_clients = nullptr;
        m_space.reset();
    }

    // The footer reads "0 Records" before the first open and again after a close, even when the
    // table has rows.
    void footerCountsTheRows_data()
    {
        QTest::addColumn<bool>("withClients");
        QTest::addColumn<bool>("staysOpen");
        QTest::addColumn<QString>("footer");
        QTest::newRow("four rows") << true << true << "4 Records";
        QTest::newRow("no rows") << false << true << "0 Records";
        QTest::newRow("closed") << true << false << "0 Records";
    }
    // Both footerText and the child QLabel named "footer" are checked, so the label must follow
    // open and close without any explicit call on the grid.
    void footerCountsTheRows()
    {
        QFETCH(bool, withClients);
        QFETCH(bool, staysOpen);
        QFETCH(QString, footer);
        if (withClients)
            addClients(*m_space->data);
        DataGrid grid(m_clients, listFields);
        // The grid is built while the dataset is still closed.
        QCOMPARE(grid.footerText(), "0 Records");
        m_clients->open();
        if (!staysOpen)
            m_clients->close();
        QCOMPARE(grid.footerText(), footer);
        QCOMPARE(grid.findChild<QLabel*>("footer")->text(), footer);
    }

    // Here the dataset is opened before the grid exists, so the count must be taken when the grid
    // is built.
    void footerOfThreeRows()
    {
        for (const char* surname : {"Ash", "Bay", "Cox"})
            addClient(*m_space->data, surname, "X", "George");
        m_clients->open();
        DataGrid grid(m_clients, listFields);
        QCOMPARE(grid.findChild<QLabel*>("footer")->text(), "3 Records");
    }

    void clickingARowMovesTheDataset()
    {
        addClients(*m_space->data);
        m_clients->open();
        auto grid = shownGrid();
        // Sorted, so that a row of the view is not the same row of the dataset.
        grid->sortBy("CITY", Qt::DescendingOrder);
        QTreeView* view = grid->view();
        QSignalSpy doubleClicks(grid.get(), &DataGrid::rowDoubleClicked);
        // Every view row is clicked, from the last up to the first. After each click, the
        // dataset's current record must be the one shown in that row.
        for (int row = grid->viewModel()->rowCount() - 1; row >= 0; --row) {
            const QModelIndex index = grid->viewModel()->index(row, surnameColumn(*grid));
            clickRow(*view, index);
            QCOMPARE(m_clients->value("SURNAME").toString(), index.data().toString());
        }
        // View row 3 is the bottom row. The loop ended on row 0, so this single click moves the
        // record again before the double click, which must emit rowDoubleClicked exactly once.
        const QModelIndex last = grid->viewModel()->index(3, surnameColumn(*grid));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(last).center());
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(last).center());
        QCOMPARE(doubleClicks.count(), 1);
        QCOMPARE(m_clients->value("SURNAME").toString(), last.data().toString());
    }

    // An empty field means no sorting or no grouping. In the grouped row, the current index sits
    // under a city heading.
    void movingTheDatasetSelectsTheRow_data()
    {
        QTest::addColumn<QString>("sortField");
        QTest::addColumn<QString>("groupField");
        QTest::newRow("flat") << ""
                              << "";
        QTest::newRow("sorted") << "NAME"
                                << "";
        QTest::newRow("grouped") << "SURNAME"
                                 << "CITY";
    }
    // Moving the dataset must set the view's current index. datasetRow maps it back to the same
    // row, it is selected (checked against its parent, which is a heading when grouped), and its
    // surname cell matches the dataset.
    void movingTheDatasetSelectsTheRow()
    {
        QFETCH(QString, sortField);
        QFETCH(QString, groupField);
        addClients(*m_space->data);
        m_clients->open();
        auto grid = shownGrid();
        grid->sortBy(sortField, Qt::DescendingOrder);
        grid->groupBy(groupField);
        // The rows are visited out of sequence, so each move jumps rather than steps.
        for (int row : {3, 0, 2, 1}) {
            m_clients->moveTo(row);
            const QModelIndex current = grid->view()->currentIndex();
            QCOMPARE(grid->datasetRow(current), row);
            QVERIFY(grid->view()->selectionModel()->isRowSelected(current.row(), current.parent()));
            QCOMPARE(current.siblingAtColumn(surnameColumn(*grid)).data().toString(),
                     m_clients->value("SURNAME").toString());
        }
        // Re-reading the list keeps the selection on the dataset's row.
        m_clients->moveTo(2);
        // Re-reading the dataset rebuilds the rows, and the current index must come back to
        // dataset row 2.
        m_clients->refresh();
        QCOMPARE(grid->datasetRow(grid->view()->currentIndex()), 2);
    }

    // Surnames are listed top to bottom. An empty field means the dataset's own order, by surname.
    void sortingOrdersByValue_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<Qt::SortOrder>("order");
        QTest::addColumn<QStringList>("surnames");
        QTest::newRow("dataset order")
            << "" << Qt::AscendingOrder << QStringList{"Adams", "Brown", "Cole", "Dube"};
        // Blanks first; equal values keep the dataset's order.
        QTest::newRow("text ascending")
            << "CITY" << Qt::AscendingOrder << QStringList{"Cole", "Brown", "Dube", "Adams"};
        // Descending puts Durban, Cape Town, then blank. Brown still comes before Dube, so ties
        // are not reversed.
        QTest::newRow("text descending")
            << "CITY" << Qt::DescendingOrder << QStringList{"Adams", "Brown", "Dube", "Cole"};
        // Keys compare as numbers: 2 Brown, 9 Dube, 10 Adams, 30 Cole. Text order would put "10"
        // before "2".
        QTest::newRow("numbers ascending")
            << "CLIENT_ID" << Qt::AscendingOrder << QStringList{"Brown", "Dube", "Adams", "Cole"};
        QTest::newRow("numbers descending")
            << "CLIENT_ID" << Qt::DescendingOrder << QStringList{"Cole", "Adams", "Dube", "Brown"};
    }
    // The model tester is attached before sorting and opening, so every signal sent as rows arrive
    // is checked for consistency.
    void sortingOrdersByValue()
    {
        QFETCH(QString, field);
        QFETCH(Qt::SortOrder, order);
        QFETCH(QStringList, surnames);
        addClients(*m_space->data);
        DataGrid grid(m_clients, listFields);
        QAbstractItemModelTester tester(grid.viewModel(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        // The sort is chosen while the dataset is still closed and holds no rows.
        grid.sortBy(field, order);
        m_clients->open(); // the order holds for rows read after it was chosen
        QCOMPARE(shownTexts(*grid.viewModel(), surnameColumn(grid)), surnames);
        QCOMPARE(grid.sortField(), field);
        // A refresh reads the rows again, and the chosen order must be applied to them as well.
        m_clients->refresh();
        QCOMPARE(shownTexts(*grid.viewModel(), surnameColumn(grid)), surnames);
    }

    // Clicking the same header cycles through ascending, descending and no sort.
    void headerClicksSort()
    {
        addClients(*m_space->data);
        m_clients->open();
        auto grid = shownGrid();
        const int city = grid->viewModel()->columnOf("CITY");
        const auto surnames = [&] { return shownTexts(*grid->viewModel(), surnameColumn(*grid)); };

        // CITY ascending: blank Cole first, then Cape Town's Brown and Dube in dataset order, then
        // Durban's Adams.
        clickHeader(*grid->view(), city);
        QCOMPARE(grid->sortField(), "CITY");
        QCOMPARE(grid->sortOrder(), Qt::AscendingOrder);
        QCOMPARE(surnames(), (QStringList{"Cole", "Brown", "Dube", "Adams"}));
        clickHeader(*grid->view(), city);
        QCOMPARE(grid->sortOrder(), Qt::DescendingOrder);
        QCOMPARE(surnames(), (QStringList{"Adams", "Brown", "Dube", "Cole"}));
        // A third click gives the list's own order back.
        clickHeader(*grid->view(), city);
        QCOMPARE(grid->sortField(), "");
        QCOMPARE(surnames(), (QStringList{"Adams", "Brown", "Cole", "Dube"}));
    }

    // Headings read "FIELD: value (count)", with null shown as "(blank)". Headings run in
    // ascending value order while the sort is on another column, and rows under a heading follow
    // the sort, so Dube comes before Brown under SURNAME descending.
    void groupingShowsOneHeadingPerValue()
    {
        addClients(*m_space->data);
        m_clients->open();
        auto grid = shownGrid();
        QAbstractItemModelTester tester(grid->viewModel(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        grid->sortBy("SURNAME", Qt::DescendingOrder);
        QHeaderView* header = grid->view()->header();
        // Width of the surname section before grouping, when no indent is added.
        const int surnameWidth = header->sectionSize(surnameColumn(*grid));
        grid->groupBy("CITY");
        QCOMPARE(grid->groupField(), "CITY");
        // The indent of grouped rows comes on top of the first column, not out of
        // it.
        QCOMPARE(header->sectionSize(surnameColumn(*grid)),
                 surnameWidth + grid->view()->indentation());
        // columnWidth reports the width without the indent, which is what a stored layout would
        // keep.
        QCOMPARE(grid->columnWidth("SURNAME"), surnameWidth);
        QCOMPARE(shownTexts(*grid->viewModel(), surnameColumn(*grid)),
                 (QStringList{"[CITY: (blank) (1)]", "Cole", "[CITY: Cape Town (2)]", "Dube",
                              "Brown", "[CITY: Durban (1)]", "Adams"}));

        // Sorting by the grouped column turns the headings round.
        grid->sortBy("CITY", Qt::DescendingOrder);
        QCOMPARE(shownTexts(*grid->viewModel(), surnameColumn(*grid)),
                 (QStringList{"[CITY: Durban (1)]", "Adams", "[CITY: Cape Town (2)]", "Brown",
                              "Dube", "[CITY: (blank) (1)]", "Cole"}));

        // A row whose value changes moves to its new heading.
        m_clients->moveTo(1); // Brown
        m_clients->edit();
        m_clients->field("CITY").setValue("Durban");
        QCOMPARE(shownTexts(*grid->viewModel(), surnameColumn(*grid)),
                 (QStringList{"[CITY: Durban (2)]", "Adams", "Brown", "[CITY: Cape Town (1)]",
                              "Dube", "[CITY: (blank) (1)]", "Cole"}));
        // Cancel drops the edit, so Brown's city is back to Cape Town.
        m_clients->cancel();

        // A close empties the view, and reopening shows the three city headings at the top level.
        m_clients->close();
        QCOMPARE(grid->viewModel()->rowCount(), 0);
        m_clients->open();
        QCOMPARE(grid->viewModel()->rowCount(), 3);

        // An empty group field ends grouping: four flat rows, and the section loses its indent.
        grid->groupBy("");
        QCOMPARE(grid->viewModel()->rowCount(), 4);
        QCOMPARE(header->sectionSize(surnameColumn(*grid)), surnameWidth);
    }

    void headerMenuGroupsAndHidesColumns()
    {
        addClients(*m_space->data);
        m_clients->open();
        auto grid = shownGrid();
        QHeaderView* header = grid->view()->header();
        // The context menu is opened by sending a QContextMenuEvent 5 pixels into the field's
        // header section. The menu is then looked up as a child of the grid, and the test aborts
        // if none is found.
        const auto openMenuOn = [&](const QString& field) {
            const int logical = grid->viewModel()->columnOf(field);
            const QPoint at(header->sectionViewportPosition(logical) + 5, header->height() / 2);
            QContextMenuEvent event(QContextMenuEvent::Mouse, at, header->mapToGlobal(at));
            QApplication::sendEvent(header->viewport(), &event);
            auto* menu = grid->findChild<QMenu*>();
            if (!menu)
                qFatal("no header menu");
            return menu;
        };

        QMenu* menu = openMenuOn("CITY");
        // Ungroup is offered but disabled while nothing is grouped.
        QVERIFY(!menuAction(menu, "Ungroup")->isEnabled());
        menuAction(menu, "Group by this column")->trigger();
        QCOMPARE(grid->groupField(), "CITY");
        QCOMPARE(grid->viewModel()->rowCount(), 3);

        menu = openMenuOn("SURNAME");
        // The menu has one checkable action per field, named by the field and ticked while that
        // column is shown.
        QAction* cityTick = menuAction(menu, "CITY");
        QVERIFY(cityTick->isCheckable() && cityTick->isChecked());
        cityTick->trigger();
        QVERIFY(!grid->isColumnVisible("CITY"));
        // A hidden column moves to the end of the column order.
        QCOMPARE(grid->columnOrder(), (QStringList{"SURNAME", "NAME", "CLIENT_ID", "CITY"}));

        menu = openMenuOn("SURNAME");
        menuAction(menu, "Ungroup")->trigger();
        QCOMPARE(grid->groupField(), "");
        QCOMPARE(grid->viewModel()->rowCount(), 4);

        // The last column shown cannot be taken away.
        for (const char* field : {"NAME", "CLIENT_ID"})
            grid->setColumnVisible(field, false);
        menu = openMenuOn("SURNAME");
        QVERIFY(!menuAction(menu, "SURNAME")->isEnabled());
        QVERIFY(menuAction(menu, "CITY")->isEnabled());
        menuAction(menu, "CITY")->trigger();
        QVERIFY(grid->isColumnVisible("CITY"));
    }

    // The second argument to setListName decides whether the filter is written with the layout.
    void layoutComesBack_data()
    {
        QTest::addColumn<bool>("storeFilter");
        QTest::newRow("client list, filter kept") << true;
        QTest::newRow("insurer-like list, filter not kept") << false;
    }
    void layoutComesBack()
    {
        QFETCH(bool, storeFilter);
        addClients(*m_space->data);
        m_clients->open();
        QTemporaryDir dir;
        // An INI file in a temporary directory keeps the test off the user's own settings and is
        // removed with the directory.
        QSettings settings(dir.filePath("kestrin.ini"), QSettings::IniFormat);

        // Two conditions joined by Or. The apostrophe in "O'B" must come out doubled in the SQL.
        GridFilter filter{FilterJoin::Or,
                          {{"CITY", FilterOperator::Equals, "Cape Town"},
                           {"SURNAME", FilterOperator::BeginsWith, "O'B"}}};
        QStringList shownBefore;
        {
            auto grid = shownGrid();
            grid->setListName("Client", storeFilter);
            grid->moveColumn("CITY", 0);
            grid->setColumnWidth("SURNAME", 180);
            grid->setColumnWidth("CITY", 140);
            grid->setColumnWidth("CLIENT_ID", 70);
            grid->setColumnVisible("CLIENT_ID", false);
            grid->sortBy("SURNAME", Qt::DescendingOrder);
            grid->groupBy("CITY");
            grid->setFilter(filter);
            shownBefore = shownTexts(*grid->viewModel(), surnameColumn(*grid));
            grid->storeLayout(settings);
        }
        settings.sync();
        // Everything is written under the single top-level group "Columns", keyed by the list name
        // given to setListName.
        QCOMPARE(settings.childGroups(), QStringList{"Columns"});
        QCOMPARE(settings.value("Columns/Client/Client/SortField").toString(), "SURNAME");

        auto grid = shownGrid();
        grid->setListName("Client", storeFilter);
        QSignalSpy filterChanges(grid.get(), &DataGrid::filterChanged);
        // The spy is attached before restoring, so it counts filterChanged emissions from the
        // restore itself.
        grid->restoreLayout(settings);
        QCOMPARE(grid->columnOrder(), (QStringList{"CITY", "SURNAME", "NAME", "CLIENT_ID"}));
        QCOMPARE(grid->columnWidth("SURNAME"), 180);
        QCOMPARE(grid->columnWidth("CITY"), 140);
        QVERIFY(!grid->isColumnVisible("CLIENT_ID"));
        QCOMPARE(grid->sortField(), "SURNAME");
        QCOMPARE(grid->sortOrder(), Qt::DescendingOrder);
        QCOMPARE(grid->groupField(), "CITY");
        QCOMPARE(shownTexts(*grid->viewModel(), surnameColumn(*grid)), shownBefore);
        // The hidden column kept its stored width of 70 and gets it back once shown.
        grid->setColumnVisible("CLIENT_ID", true);
        QCOMPARE(grid->columnWidth("CLIENT_ID"), 70);

        // Equals becomes "=" and BeginsWith becomes STARTING WITH. Each condition is
        // parenthesised, joined by OR, wrapped again, and prefixed with WHERE.
        const QString sql = "WHERE ((CITY = 'Cape Town') OR (SURNAME STARTING WITH 'O''B'))";
        if (storeFilter) {
            QCOMPARE(grid->filterSql(), sql);
            QVERIFY(grid->filter() == filter);
            QCOMPARE(filterChanges.count(), 1);
            QCOMPARE(filterChanges.first().first().toString(), sql);
        } else {
            QCOMPARE(grid->filterSql(), "");
            QVERIFY(grid->filter().isEmpty());
            QCOMPARE(filterChanges.count(), 0);
            // When the filter is not kept, no Filter key is written at all.
            QVERIFY(!settings.contains("Columns/Client/Client/Filter"));
        }
    }

    // The settings hold a key only for another list, so restoring the "Client" layout must leave
    // every width, order, sort and filter set in code as it was.
    void absentLayoutLeavesTheDesign()
    {
        addClients(*m_space->data);
        m_clients->open();
        QTemporaryDir dir;
        QSettings settings(dir.filePath("kestrin.ini"), QSettings::IniFormat);
        settings.setValue("Columns/Insurer/Insurer/SortField", "COMPANY");

        auto grid = shownGrid();
        grid->setListName("Client", true);
        grid->setColumnWidth("SURNAME", 150);
        grid->moveColumn("NAME", 0);
        grid->sortBy("CITY", Qt::AscendingOrder);
        grid->setFilterSql("WHERE (CITY = 'Durban')");
        const QStringList order = grid->columnOrder();
        grid->restoreLayout(settings);
        QCOMPARE(grid->columnOrder(), order);
        QCOMPARE(grid->columnWidth("SURNAME"), 150);
        QCOMPARE(grid->sortField(), "CITY");
        QCOMPARE(grid->groupField(), "");
        QCOMPARE(grid->filterSql(), "WHERE (CITY = 'Durban')");
    }

    // Widths and moves made before the dataset first opens must still apply once its fields and
    // rows arrive.
    void columnsWaitForTheFirstOpen()
    {
        // A window may build its list before the dataset is first opened.
        addClients(*m_space->data);
        DataGrid grid(m_clients, listFields);
        QAbstractItemModelTester tester(grid.viewModel(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        grid.setColumnWidth("CITY", 123);
        grid.moveColumn("CLIENT_ID", 0);
        // The model's column 0 is still SURNAME after CLIENT_ID was moved to the front, since
        // moving changes only the visual order.
        QCOMPARE(grid.viewModel()->headerData(0, Qt::Horizontal).toString(), "SURNAME");
        m_clients->open();
        QCOMPARE(grid.columnWidth("CITY"), 123);
        QCOMPARE(grid.columnOrder().first(), "CLIENT_ID");
        QCOMPARE(grid.viewModel()->rowCount(), 4);
        // Model column 0 is SURNAME and row 0 is first in the dataset's surname order, so the cell
        // is Adams.
        QCOMPARE(grid.viewModel()->index(0, 0).data().toString(), "Adams");
    }
};

KESTRIN_TEST_MAIN(TestDataGrid)
#include "tst_data_grid.moc"
