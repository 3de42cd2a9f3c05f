// The list filter: conditions written as SQL for the query filter helper,
// safely, and the editor dialog the user builds them in.

#include "grid_test_support.h"
#include "support/test_main.h"

#include "grid/data_grid.h"
#include "grid/filter_editor_dialog.h"
#include "grid/grid_filter.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>

using namespace kestrin;
using namespace kestrin::test;
using db::ColumnType;

// Registers GridFilter so rendersSql_data can carry whole filters as a column.
Q_DECLARE_METATYPE(kestrin::GridFilter)

namespace {

// The columns toSql checks conditions against. The type decides how a value is written: quoted for
// Text, bare and checked for Numeric and Integer, rewritten for Date, Timestamp and Time. Labels
// appear in refusal messages.
const QList<FilterColumn> jobColumns{
    {"CLIENT_CITY", "City", ColumnType::Text},
    {"PAID", "Paid", ColumnType::Text},
    {"SURNAME", "Surname", ColumnType::Text},
    {"QOH", "Quantity On Hand", ColumnType::Numeric},
    {"CLIENT_ID", "Client", ColumnType::Integer},
    {"INVOICE_DATE", "Invoice Date", ColumnType::Date},
    {"DATE_TIME", "Date", ColumnType::Timestamp},
    {"TIME_START", "Start", ColumnType::Time},
};

// Builds a filter whose conditions are all joined with AND.
GridFilter allOf(QList<FilterCondition> conditions)
{
    return {FilterJoin::And, std::move(conditions)};
}

// The qry_Client fields the test grids show; the filter dialog offers these names in its column
// boxes.
const QStringList clientFields{"SURNAME", "NAME", "CITY", "CLIENT_ID"};

// Where the query filter helper puts a filter in a list query without a WHERE
// of its own.
void placeFilter(Dataset& list, const QString& condition)
{
    // Edits the dataset's SQL lines in place through the reference sql() returns.
    QStringList& lines = list.sql();
    for (qsizetype i = lines.size() - 1; i > 0; --i)
        if (lines[i].contains("ORDER")) {
            lines.insert(i, condition);
            return;
        }
    lines.append(condition);
}

// Surnames of the fetched rows in query order, read by the SURNAME field's column index.
QStringList surnames(Dataset& list)
{
    QStringList names;
    for (int row = 0; row < list.recordCount(); ++row)
        names << list.rowValue(row, list.field("SURNAME").index()).toString();
    return names;
}

} // namespace

class TestGridFilter : public QObject {
    Q_OBJECT
    std::unique_ptr<Workspace> m_space;

    // Opens qry_Client under a visible grid over clientFields, for the tests that drive the filter
    // dialog.
    std::unique_ptr<DataGrid> clientGrid()
    {
        auto grid = std::make_unique<DataGrid>(m_space->data->qry_Client, clientFields);
        m_space->data->qry_Client->open();
        grid->resize(600, 300);
        grid->show();
        return grid;
    }

    // Selects an entry by its visible text, and fails with that text when the box does not list
    // it.
    static void pick(QComboBox* box, const QString& text)
    {
        const int index = box->findText(text);
        QVERIFY2(index >= 0, qPrintable(text));
        box->setCurrentIndex(index);
    }

    // Clears, then types key by key, so the edit sees the same text changes a user's typing would
    // cause.
    static void type(QLineEdit* edit, const QString& text)
    {
        edit->clear();
        QTest::keyClicks(edit, text);
    }

private slots:
    void init() { m_space = std::make_unique<Workspace>(); }
    void cleanup() { m_space.reset(); }

    // Each case holds a filter, the expected SQL and the expected refusal. Quotes inside values
    // are doubled, so O'Brien becomes 'O''Brien'. Number values are trimmed and left bare. A
    // yyyy/mm/dd date becomes 'yyyy-mm-dd', a timestamp is compared by its day through CAST, and
    // 8:30 becomes '08:30:00'.
    void rendersSql_data()
    {
        QTest::addColumn<GridFilter>("filter");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("refusal");
        using Op = FilterOperator;
        QTest::newRow("two conditions, AND")
            << allOf({{"CLIENT_CITY", Op::Equals, "Cape Town"}, {"PAID", Op::Equals, "Yes"}})
            << "WHERE ((CLIENT_CITY = 'Cape Town') AND (PAID = 'Yes'))"
            << "";
        QTest::newRow("two conditions, OR")
            << GridFilter{FilterJoin::Or,
                          {{"PAID", Op::NotEquals, "Yes"}, {"CLIENT_CITY", Op::IsBlank, ""}}}
            << "WHERE ((PAID <> 'Yes') OR (CLIENT_CITY IS NULL))"
            << "";
        QTest::newRow("quote in a name")
            << allOf({{"SURNAME", Op::Equals, "O'Brien"}}) << "WHERE ((SURNAME = 'O''Brien'))"
            << "";
        QTest::newRow("statement in a value")
            << allOf({{"SURNAME", Op::Equals, "'; DELETE FROM TBL_CLIENT; --"}})
            << "WHERE ((SURNAME = '''; DELETE FROM TBL_CLIENT; --'))"
            << "";
        QTest::newRow("contains") << allOf({{"SURNAME", Op::Contains, "bri"}})
                                  << "WHERE ((SURNAME CONTAINING 'bri'))"
                                  << "";
        QTest::newRow("begins with")
            << allOf({{"SURNAME", Op::BeginsWith, "O'"}}) << "WHERE ((SURNAME STARTING WITH 'O'''))"
            << "";
        QTest::newRow("is blank ignores a value")
            << allOf({{"CLIENT_CITY", Op::IsBlank, "x"}}) << "WHERE ((CLIENT_CITY IS NULL))"
            << "";
        QTest::newRow("is not blank")
            << allOf({{"PAID", Op::IsNotBlank, ""}}) << "WHERE ((PAID IS NOT NULL))"
            << "";
        QTest::newRow("number") << allOf({{"QOH", Op::Less, " 12.50 "}}) << "WHERE ((QOH < 12.50))"
                                << "";
        QTest::newRow("negative number")
            << allOf({{"QOH", Op::GreaterOrEqual, "-3"}}) << "WHERE ((QOH >= -3))"
            << "";
        QTest::newRow("whole number")
            << allOf({{"CLIENT_ID", Op::LessOrEqual, "7"}}) << "WHERE ((CLIENT_ID <= 7))"
            << "";
        QTest::newRow("digits for a text column stay text")
            << allOf({{"CLIENT_CITY", Op::Greater, "12"}}) << "WHERE ((CLIENT_CITY > '12'))"
            << "";
        QTest::newRow("text for a number column")
            << allOf({{"QOH", Op::Equals, "12 OR 1=1"}}) << ""
            << "'12 OR 1=1' is not a number. Quantity On Hand can only be compared "
               "with numbers.";
        QTest::newRow("date as shown") << allOf({{"INVOICE_DATE", Op::Greater, "2024/03/31"}})
                                       << "WHERE ((INVOICE_DATE > '2024-03-31'))"
                                       << "";
        QTest::newRow("date as ISO") << allOf({{"INVOICE_DATE", Op::Equals, "2024-03-31"}})
                                     << "WHERE ((INVOICE_DATE = '2024-03-31'))"
                                     << "";
        QTest::newRow("timestamp by its day") << allOf({{"DATE_TIME", Op::Equals, "2024/03/31"}})
                                              << "WHERE ((CAST(DATE_TIME AS DATE) = '2024-03-31'))"
                                              << "";
        QTest::newRow("not a date") << allOf({{"INVOICE_DATE", Op::Equals, "31/03/2024'"}}) << ""
                                    << "'31/03/2024'' is not a date. Enter dates for Invoice "
                                       "Date as yyyy/mm/dd.";
        QTest::newRow("time") << allOf({{"TIME_START", Op::GreaterOrEqual, "8:30"}})
                              << "WHERE ((TIME_START >= '08:30:00'))"
                              << "";
        // The field name is checked against jobColumns, so text that is not a listed column is
        // refused rather than written into the SQL.
        QTest::newRow("column not in the list")
            << allOf({{"SURNAME) OR (1=1", Op::Equals, "x"}}) << ""
            << "'SURNAME) OR (1=1' is not a column of this list.";
        QTest::newRow("no value") << allOf({{"SURNAME", Op::Equals, "  "}}) << ""
                                  << "Enter a value to compare Surname with.";
        // An empty filter renders as an empty string and is not refused.
        QTest::newRow("no conditions") << GridFilter{} << ""
                                       << "";
    }
    // A refusal arrives as a FilterError whose message must match. When toSql returns normally,
    // the case must not expect a refusal.
    void rendersSql()
    {
        QFETCH(GridFilter, filter);
        QFETCH(QString, sql);
        QFETCH(QString, refusal);
        try {
            QCOMPARE(filter.toSql(jobColumns), sql);
            QVERIFY2(refusal.isEmpty(), "refusal expected");
        } catch (const FilterError& error) {
            QCOMPARE(error.message(), refusal);
        }
    }

    // filterColumns keeps only the requested fields the server query can filter by. It takes each
    // label from the dataset (INVOICE_NO shows as "Doc No") and each type from its field.
    void pickerOffersTheServersColumns()
    {
        Dataset* jobs = m_space->data->qry_Job_Card;
        jobs->open();
        const QList<FilterColumn> columns =
            filterColumns(*jobs, {"CLIENT_CITY", "INVOICE_NO", "TAX", "DATE_TIME"});
        QStringList names, labels;
        for (const FilterColumn& column : columns) {
            names << column.fieldName;
            labels << column.label;
        }
        // TAX is worked out on the client, so the server cannot filter by it.
        QCOMPARE(names, (QStringList{"CLIENT_CITY", "INVOICE_NO", "DATE_TIME"}));
        QCOMPARE(labels.at(1), "Doc No");
        QCOMPARE(columns.at(2).type, ColumnType::Timestamp);
    }

    // Only a value equal to a stored surname finds a client. Values holding statements or
    // always-true tests match no row and do not change what the query does.
    void valuesCannotChangeTheStatement_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("quote in a name") << "O'Brien" << QStringList{"O'Brien"};
        QTest::newRow("statement, stored as a name")
            << "'; DELETE FROM TBL_CLIENT; --" << QStringList{"'; DELETE FROM TBL_CLIENT; --"};
        QTest::newRow("statement") << "x'; DELETE FROM TBL_CLIENT; --" << QStringList{};
        QTest::newRow("always true") << "' OR '1'='1" << QStringList{};
    }
    // Three clients are added, one whose surname is itself a statement. The grid's filter SQL is
    // placed into qry_Client before it opens.
    void valuesCannotChangeTheStatement()
    {
        QFETCH(QString, value);
        QFETCH(QStringList, found);
        DataAccess& data = *m_space->data;
        for (const char* surname : {"O'Brien", "Smith", "'; DELETE FROM TBL_CLIENT; --"})
            addClient(data, surname, "Pat", "Cape Town");

        Dataset* clients = data.qry_Client;
        DataGrid grid(clients, clientFields);
        grid.setFilter(allOf({{"SURNAME", FilterOperator::Equals, value}}));
        placeFilter(*clients, grid.filterSql());
        clients->open();
        QCOMPARE(surnames(*clients), found);
        // Still three clients, both in this session and, after the commit, from another
        // workstation's connection, so no value deleted anything.
        QCOMPARE(clientCount(data), 3);
        data.commit();
        QCOMPARE(clientCount(*m_space->otherWorkstation()), 3);
    }

    // The dialog opens with one blank condition. OK turns the two conditions built here into one
    // filterChanged emission that carries the new SQL.
    void dialogBuildsTheFilter()
    {
        auto grid = clientGrid();
        QSignalSpy changes(grid.get(), &DataGrid::filterChanged);
        grid->editFilter();
        FilterEditorDialog* editor = grid->filterEditor();
        QVERIFY(editor && editor->isVisible());
        QCOMPARE(editor->conditionCount(), 1);

        pick(editor->columnBox(0), "CITY");
        pick(editor->operatorBox(0), "equals");
        type(editor->valueEdit(0), "Cape Town");
        QTest::mouseClick(editor->addButton(), Qt::LeftButton);
        pick(editor->columnBox(1), "SURNAME");
        pick(editor->operatorBox(1), "begins with");
        type(editor->valueEdit(1), "O'B");
        pick(editor->joinBox(), "OR");
        QTest::mouseClick(editor->okButton(), Qt::LeftButton);

        const QString sql = "WHERE ((CITY = 'Cape Town') OR (SURNAME STARTING WITH 'O''B'))";
        QCOMPARE(changes.count(), 1);
        QCOMPARE(changes.first().first().toString(), sql);
        QCOMPARE(grid->filterSql(), sql);
        // The grid's editor pointer becomes null some time after OK, so QTRY polls for it.
        QTRY_VERIFY(!grid->filterEditor());

        // The editor shows the conditions again; removing one narrows the filter.
        grid->editFilter();
        editor = grid->filterEditor();
        QCOMPARE(editor->conditionCount(), 2);
        QCOMPARE(editor->columnBox(1)->currentText(), "SURNAME");
        QCOMPARE(editor->operatorBox(1)->currentText(), "begins with");
        QCOMPARE(editor->valueEdit(1)->text(), "O'B");
        QCOMPARE(editor->joinBox()->currentText(), "OR");
        QTest::mouseClick(editor->removeButton(1), Qt::LeftButton);
        QCOMPARE(editor->conditionCount(), 1);
        pick(editor->operatorBox(0), "is blank");
        QVERIFY(!editor->valueEdit(0)->isEnabled());
        QTest::mouseClick(editor->okButton(), Qt::LeftButton);
        QCOMPARE(changes.count(), 2);
        QCOMPARE(grid->filterSql(), "WHERE ((CITY IS NULL))");
    }

    // The messages use raw field names because the client grid's columns are labelled with them.
    void dialogRefusesWhatItCannotWrite_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message");
        QTest::newRow("text for a number") << "CLIENT_ID"
                                           << "abc"
                                           << "'abc' is not a number. CLIENT_ID "
                                              "can only be compared with numbers.";
        QTest::newRow("statement for a number")
            << "CLIENT_ID"
            << "1 OR 1=1"
            << "'1 OR 1=1' is not a number. CLIENT_ID can only be compared with "
               "numbers.";
        QTest::newRow("nothing to compare with") << "CITY"
                                                 << ""
                                                 << "Enter a value to compare CITY with.";
    }
    // A value the filter cannot write keeps the dialog open with a message and emits nothing.
    // Retyping clears the message, and "42" passes both the number column and the text column.
    void dialogRefusesWhatItCannotWrite()
    {
        QFETCH(QString, column);
        QFETCH(QString, value);
        QFETCH(QString, message);
        auto grid = clientGrid();
        QSignalSpy changes(grid.get(), &DataGrid::filterChanged);
        grid->editFilter();
        FilterEditorDialog* editor = grid->filterEditor();
        pick(editor->columnBox(0), column);
        type(editor->valueEdit(0), value);
        QTest::mouseClick(editor->okButton(), Qt::LeftButton);
        QVERIFY(editor->isVisible());
        QCOMPARE(editor->message(), message);
        QCOMPARE(changes.count(), 0);

        // Putting it right clears the message and OK goes through.
        type(editor->valueEdit(0), "42");
        QCOMPARE(editor->message(), "");
        QTest::mouseClick(editor->okButton(), Qt::LeftButton);
        QCOMPARE(changes.count(), 1);
        QVERIFY(grid->filterSql().startsWith("WHERE (("));
    }

    // clearFilter emits one change with empty SQL. The editor then starts again from one blank
    // condition.
    void showAllClearsTheFilter()
    {
        auto grid = clientGrid();
        grid->setFilter(allOf({{"CITY", FilterOperator::Equals, "Durban"}}));
        QSignalSpy changes(grid.get(), &DataGrid::filterChanged);
        grid->clearFilter();
        QCOMPARE(changes.count(), 1);
        QCOMPARE(changes.first().first().toString(), "");
        QVERIFY(grid->filter().isEmpty());
        grid->editFilter();
        QCOMPARE(grid->filterEditor()->conditionCount(), 1);
        QCOMPARE(grid->filterEditor()->valueEdit(0)->text(), "");
    }
};

KESTRIN_TEST_MAIN(TestGridFilter)
#include "tst_grid_filter.moc"
