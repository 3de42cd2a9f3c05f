// Searching lists on the server: how a condition reaches the select, that every column a
// list's filter editor offers can be searched, and that a search narrows only the list it
// was typed in.

#include "shell/query_filter.h"
#include "support/app_fixture.h"
#include "support/test_main.h"

#include "data/workstation_settings.h"
#include "dataset/dataset.h"
#include "grid/data_grid.h"
#include "grid/filter_editor_dialog.h"
#include "jobs/job_card_window.h"
#include "jobs/job_register_panel.h"
#include "masters/client_window.h"
#include "masters/insurer_window.h"
#include "masters/plumber_window.h"
#include "masters/record_window.h"
#include "masters/supplier_window.h"
#include "stock/inventory_window.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <memory>

using namespace kestrin;

namespace {

// A list with a real prefixed column, a joined table's column under a list name, an
// expression, and a sub-select spread over lines of its own.
const QStringList itemLines = {
    "SELECT FIRST 100",
    "  CLIENT_ID,",
    "  CLIENT_CODE,",
    "  TBL_CLIENT.CITY AS CLIENT_CITY,",
    "  CAST(NAME || ' ' || SURNAME AS VARCHAR(101)) AS FULL_NAME,",
    "  COALESCE((SELECT SUM(M.QUANTITY)",
    "  FROM TBL_INV_TRANS M",
    "  WHERE M.INVENTORY_ID = TBL_INVENTORY.INVENTORY_ID), 0) AS QOH",
    "FROM",
    "  TBL_INVENTORY",
    "ORDER BY",
    "  STOCK_CODE",
};

// The QOH sub-select from itemLines joined into one line with single spaces; the expected filter
// lines put this text, in parentheses, wherever a condition names QOH.
const QString qohExpression = "COALESCE((SELECT SUM(M.QUANTITY) FROM TBL_INV_TRANS M WHERE "
                              "M.INVENTORY_ID = TBL_INVENTORY.INVENTORY_ID), 0)";

// Closes and opens again so the dataset reads rows that were inserted straight through SQL after
// it was first opened.
void reopen(Dataset* dataset)
{
    dataset->close();
    dataset->open();
}

// Two rows per list, every shown column filled and different between them: the first is
// the one searched for.
struct ListRows {
    // Name of the key column used to find each seeded row, e.g. "CLIENT_ID".
    QString key;
    // Key of the row a search must keep.
    int target;
    // Key of the row a search must drop whenever its value differs from the target's.
    int other;
};

// Inserts clients 1 and 2 with a different value in every column, then reopens qry_Client so the
// shared query lists them; client 1 is the target.
ListRows seedClients(test::AppFixture& app)
{
    test::sql(app).execute(
        "INSERT INTO TBL_CLIENT (CLIENT_ID, ADDRESS, SUBURB, CITY, TELEPHONE_HOME, "
        "TELEPHONE_WORK, FAX, CELL, NAME, SURNAME, COMPANY, EMAIL, ID_NO, VAT_REG, "
        "POSTAL_CODE, TITLE, PROVINCE, CLIENT_CODE) VALUES (1, '1 Main Rd', 'Sea Point', "
        "'Cape Town', '0215551111', '0215552222', '0215553333', '0825551234', 'Ann', "
        "'Adams', 'Acme', 'ann@acme.co.za', '8001015009087', '4001', '8001', 'Mrs', "
        "'Western Cape', 'C001')");
    test::sql(app).execute(
        "INSERT INTO TBL_CLIENT (CLIENT_ID, ADDRESS, SUBURB, CITY, TELEPHONE_HOME, "
        "TELEPHONE_WORK, FAX, CELL, NAME, SURNAME, COMPANY, EMAIL, ID_NO, VAT_REG, "
        "POSTAL_CODE, TITLE, PROVINCE, CLIENT_CODE) VALUES (2, '9 Long St', 'Gardens', "
        "'Paarl', '0216661111', '0216662222', '0216663333', '0836661234', 'Ben', 'Botha', "
        "'Bolt', 'ben@bolt.co.za', '7001015009087', '5001', '7646', 'Mr', 'Gauteng', "
        "'C002')");
    // Without this reopen, the shared client query would keep the rows it read before the inserts.
    reopen(app.data.qry_Client);
    return {"CLIENT_ID", 1, 2};
}

// Inserts insurers 101 and 102, each column different, and reopens qry_Insurer; 101 is the target.
ListRows seedInsurers(test::AppFixture& app)
{
    test::sql(app).execute(
        "INSERT INTO TBL_INSURER (INSURER_ID, COMPANY, NAME, SURNAME, TELEPHONE, FAX, "
        "CELL, EMAIL, POSTAL_ADDRESS, VAT_NO, VENDOR_NO) VALUES (101, 'Acme Insure', "
        "'Ann', 'Adams', '0215551111', '0215553333', '0825551234', 'claims@acme.co.za', "
        "'PO Box 1', '4001', 'V1')");
    test::sql(app).execute(
        "INSERT INTO TBL_INSURER (INSURER_ID, COMPANY, NAME, SURNAME, TELEPHONE, FAX, "
        "CELL, EMAIL, POSTAL_ADDRESS, VAT_NO, VENDOR_NO) VALUES (102, 'Bolt Cover', "
        "'Ben', 'Botha', '0216661111', '0216663333', '0836661234', 'claims@bolt.co.za', "
        "'PO Box 2', '5001', 'V2')");
    reopen(app.data.qry_Insurer);
    return {"INSURER_ID", 101, 102};
}

// One insert template whose %1 takes each row's values, so both employees fill the same columns in
// the same order, the rates and commission included.
ListRows seedEmployees(test::AppFixture& app)
{
    const QString insert =
        "INSERT INTO TBL_EMPLOYEE (EMPLOYEE_ID, TITLE, NAME, SURNAME, ADDRESS, SUBURB, CITY, "
        "PROVINCE, TELEPHONE_HOME, TELEPHONE_WORK, FAX, CELL, EMAIL, ID_NO, VEHICLE_REG, "
        "ASSISTANT1, ASSISTANT2, ASSISTANT3, EMP_TYPE, EMPLOYEE_CODE, COMMISSION, NORMAL_RATE, "
        "OVERTIME_RATE) VALUES (%1)";
    // Employee 201, the target, is a Plumber with rates 150.00 and 225.00.
    test::sql(app).execute(
        insert.arg("201, 'Mr', 'Sipho', 'Dlamini', '1 Main Rd', 'Sea Point', 'Cape Town', "
                   "'Western Cape', '0215551111', '0215552222', '0215553333', "
                   "'0825551234', 'sipho@firm.co.za', '8001015009087', 'CA 1', 'Thabo', "
                   "'Lebo', 'Zola', 'Plumber', 'E1', 10.50, 150.00, 225.00"));
    test::sql(app).execute(
        insert.arg("202, 'Ms', 'Piet', 'Botha', '9 Long St', 'Gardens', 'Paarl', "
                   "'Gauteng', '0216661111', '0216662222', '0216663333', '0836661234', "
                   "'piet@firm.co.za', '7001015009087', 'CA 2', 'Jan', 'Koos', 'Gert', "
                   "'Assistant', 'E2', 5.25, 90.00, 135.00"));
    // Reopened so the shared employee query holds both new rows.
    reopen(app.data.qry_Employee);
    return {"EMPLOYEE_ID", 201, 202};
}

// Inserts suppliers 301 and 302, each column different, and reopens qry_Supplier; 301 is the
// target.
ListRows seedSuppliers(test::AppFixture& app)
{
    const QString insert = "INSERT INTO TBL_SUPPLIER (SUPPLIER_ID, COMPANY, TELEPHONE, ADDRESS, "
                           "SUBURB, CITY, POSTAL_CODE, FAX, EMAIL, PROVINCE, VAT_REG, NOTES) "
                           "VALUES (%1)";
    test::sql(app).execute(insert.arg("301, 'Pipes Inc', '0215551111', '1 Main Rd', 'Sea Point', "
                                      "'Cape Town', '8001', '0215553333', 'sales@pipes.co.za', "
                                      "'Western Cape', '4001', 'Pays late'"));
    test::sql(app).execute(
        insert.arg("302, 'Valve Co', '0216661111', '9 Long St', 'Gardens', 'Paarl', "
                   "'7646', '0216663333', 'sales@valve.co.za', 'Gauteng', '5001', "
                   "'Pays early'"));
    reopen(app.data.qry_Supplier);
    return {"SUPPLIER_ID", 301, 302};
}

// Inserts two items and one stock movement each, so the QOH sub-select differs between them: 12
// for item 401 and 3 for item 402.
ListRows seedItems(test::AppFixture& app)
{
    // The stock movements below name LOCATION_ID 1, so the location is inserted first.
    test::sql(app).execute(
        "INSERT INTO TBL_LOCATION (LOCATION_ID, LOCATION, DEFAULT_LOCATION) VALUES "
        "(1, 'Main Store', 'Yes')");
    const QString item = "INSERT INTO TBL_INVENTORY (INVENTORY_ID, STOCK_CODE, DESCRIPTION, "
                         "COST_PRICE, SELLING_PRICE, INVENTORY_TYPE) VALUES (%1)";
    test::sql(app).execute(item.arg("401, 'CU15', 'Copper pipe', 35.50, 52.00, 'Material'"));
    test::sql(app).execute(item.arg("402, 'LAB1', 'Labour hour', 100.00, 250.00, 'Labour'"));
    const QString movement = "INSERT INTO TBL_INV_TRANS (INV_TRANS_ID, INVENTORY_ID, IN_OUT, "
                             "QUANTITY, LOCATION_ID, COST_PRICE, DELIVERED) VALUES (%1)";
    test::sql(app).execute(movement.arg("1, 401, 'In', 12, 1, 33.25, 'Yes'"));
    test::sql(app).execute(movement.arg("2, 402, 'In', 3, 1, 99.00, 'Yes'"));
    // Reopened after both items and movements exist, so QOH is read with the movements counted.
    reopen(app.data.qry_Inventory);
    return {"INVENTORY_ID", 401, 402};
}

// Job cards name clients 1 and 2, insurers 101 and 102 and employee 201, so those seeders run
// first; unlike them, this one reopens no dataset itself.
ListRows seedJobs(test::AppFixture& app)
{
    seedClients(app);
    seedInsurers(app);
    seedEmployees(app);
    // Every job card column is given, so that each one the job list shows holds a value.
    const QString job =
        "INSERT INTO TBL_JOB_CARD (JOB_CARD_ID, CLIENT_ID, INSURER_ID, JOB_TYPE, PAYMENT_TYPE, "
        "DATE_TIME, BOOKED_DATE, BOOKED_TIME, TIME_START, TIME_FINISH, ESTIMATED_TIME_FINISH, "
        "INVOICE_NO, CLAIM_NO, STD_CELL, STD_PETROL, PAID, CANCELLED, COMPLETED, PRINTED, "
        "COMPLAINT, USER_NAME, TRAVEL_TIME, CHEQUE_NO, ADVERT, EXCESS, INSURANCE_PAYMENT, "
        "PAYMENT_AMOUNT, POLICY_NO, REF_NO, DOC_TYPE, EXCESS_PAID, DISCOUNT, QUOTE_DATE, "
        "INVOICE_DATE, TIME_TAKEN, ADVISOR, ASSESSOR, COORDINATES) VALUES (%1)";
    // Job 1, the target: paid, completed and not cancelled; job 2 below reverses those flags.
    test::sql(app).execute(
        job.arg("1, 1, 101, 'Burst geyser', 'Cash', '2026-03-01 09:30:00', '2026-03-02', "
                "'2026-03-02 08:00:00', '2026-03-02 08:15:00', '2026-03-02 10:00:00', "
                "'2026-03-02 11:00:00', 'Q1', 'CL1', 10.00, 20.00, 'Yes', 'No', 'Yes', "
                "'Yes', 'No', 'Admin', 30, 'CH1', 'Radio', 500.00, 1000.00, 1500.00, "
                "'P1', 'R1', 'Quote', 'Yes', 10, '2026-03-03', '2026-03-04', 120, 'Vera', "
                "'Sam', '-33.9,18.4'"));
    test::sql(app).execute(
        job.arg("2, 2, 102, 'Leak', 'Card', '2026-04-01 09:30:00', '2026-04-02', "
                "'2026-04-02 08:00:00', '2026-04-02 08:15:00', '2026-04-02 10:00:00', "
                "'2026-04-02 11:00:00', 'J2', 'CL2', 11.00, 21.00, 'No', 'Yes', 'No', "
                "'No', 'Yes', 'Clerk', 45, 'CH2', 'Paper', 600.00, 1100.00, 1600.00, "
                "'P2', 'R2', 'Job Card', 'No', 5, '2026-04-03', '2026-04-04', 90, 'Walt', "
                "'Tom', '-26.2,28.0'"));
    // Only job 1 gets an assigned employee, so columns counted from this table differ between the
    // two jobs.
    test::sql(app).execute("INSERT INTO TBL_JOB_CARD_EMPLOYEE (JOB_CARD_EMPLOYEE_ID, EMPLOYEE_ID, "
                           "JOB_CARD_ID) VALUES (1, 201, 1)");
    // A sale line of quantity 2 at 100 with no stock item, tied to job 1, so job totals drawn from
    // stock lines differ too.
    test::sql(app).execute(
        "INSERT INTO TBL_INV_TRANS (INV_TRANS_ID, INVENTORY_ID, IN_OUT, QUANTITY, "
        "SELLING_PRICE, ITEM_DISCOUNT, JOB_CARD_ID) VALUES (1, NULL, 'Out', 2, 100, 0, 1)");
    return {"JOB_CARD_ID", 1, 2};
}

// A list as the user searches it: the window holding it, its Search and Show All.
struct SearchedList {
    // Owns the window; grid, search and showAll below point into it and are valid only while it
    // lives.
    std::unique_ptr<QWidget> window;
    DataGrid* grid = nullptr;
    QAction* search = nullptr;
    QAction* showAll = nullptr;
    Dataset* shared = nullptr; // the data module's query of the same rows
    Dataset* record = nullptr; // the record the window edits, if any
};

// The grid is reached through a member-function pointer because each window names its grid getter
// differently (clientList, grid, itemList).
template <typename Window>
SearchedList recordWindowList(test::AppFixture& app, DataGrid* (Window::*grid)() const,
                              Dataset* shared)
{
    auto window = std::make_unique<Window>(app.context);
    // Built with a null window first because the new window is still read for its grid, actions
    // and edited record; ownership moves in on the next line.
    SearchedList list{nullptr, (window.get()->*grid)(), window->act_Filter, window->act_Reset,
                      shared,  window->editable()};
    list.window = std::move(window);
    return list;
}

// Picks the window by list name; any name other than the five record lists opens the job register
// panel, which has no edited record, so record stays null there.
SearchedList openList(test::AppFixture& app, const QString& name)
{
    SearchedList list;
    if (name == "client")
        list = recordWindowList<Tfrm_Client>(app, &Tfrm_Client::clientList, app.data.qry_Client);
    else if (name == "insurer")
        list = recordWindowList<Tfrm_Insurer>(app, &Tfrm_Insurer::grid, app.data.qry_Insurer);
    else if (name == "employee")
        list = recordWindowList<Tfrm_Plumber>(app, &Tfrm_Plumber::grid, app.data.qry_Employee);
    else if (name == "supplier")
        list = recordWindowList<Tfrm_Supplier>(app, &Tfrm_Supplier::grid, app.data.qry_Supplier);
    else if (name == "inventory")
        list = recordWindowList<Tfrm_Inventory>(app, &Tfrm_Inventory::itemList,
                                                app.data.qry_Inventory);
    else {
        auto panel = std::make_unique<JobRegisterPanel>(app.context);
        list = {nullptr,          panel->grid(),         panel->act_Filter,
                panel->act_Reset, app.data.qry_Job_Card, nullptr};
        list.window = std::move(panel);
    }
    // Every list opens at 1100 by 700 and is shown before it is returned.
    list.window->resize(1100, 700);
    list.window->show();
    return list;
}

// Uses the same names as openList; any other name seeds jobs, which matches openList's fallback to
// the job register.
ListRows seed(test::AppFixture& app, const QString& name)
{
    if (name == "client")
        return seedClients(app);
    if (name == "insurer")
        return seedInsurers(app);
    if (name == "employee")
        return seedEmployees(app);
    if (name == "supplier")
        return seedSuppliers(app);
    if (name == "inventory")
        return seedItems(app);
    return seedJobs(app);
}

// Runs Search with one condition, through the list's filter editor; false (with the
// editor's reason) when the editor refuses it.
bool search(SearchedList& list, const QString& field, const QString& op, const QString& value,
            QString* refusal)
{
    // Triggering Search is what opens the editor; filterEditor() then returns it, and a null
    // result counts as a refusal. refusal must point to an empty string, because the result is
    // only refusal->isEmpty().
    list.search->trigger();
    FilterEditorDialog* editor = list.grid->filterEditor();
    if (!editor) {
        *refusal = "no filter editor";
        return false;
    }
    // Only the first condition row of the editor is filled.
    QComboBox* column = editor->columnBox(0);
    // The column is chosen by its item data, the field name, while the operator below is chosen by
    // its shown text, such as "equals" or "is blank".
    column->setCurrentIndex(column->findData(field));
    editor->operatorBox(0)->setCurrentIndex(editor->operatorBox(0)->findText(op));
    // The value is typed only when the operator leaves the box enabled, and it is typed key by key
    // as a user would, after any old text is cleared.
    if (editor->valueEdit(0)->isEnabled()) {
        editor->valueEdit(0)->clear();
        QTest::keyClicks(editor->valueEdit(0), value);
    }
    // If the editor is still visible after OK, it refused the condition: its message is kept as
    // the reason and the dialog is rejected so it closes.
    QTest::mouseClick(editor->okButton(), Qt::LeftButton);
    if (editor->isVisible()) {
        *refusal = editor->message();
        editor->reject();
    }
    // The editor goes once closed; the next Search opens a fresh one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return refusal->isEmpty();
}

// The value as the user types it into the filter editor.
QString typedValue(const Field& field)
{
    // Dates and timestamps are typed as yyyy/MM/dd, so a timestamp loses its time: '2026-03-01
    // 09:30:00' is typed as "2026/03/01". Every other type goes through variantToText.
    switch (field.type()) {
    case db::ColumnType::Date:
    case db::ColumnType::Timestamp:
        return field.asDate().toString("yyyy/MM/dd");
    default:
        return variantToText(field.value());
    }
}

} // namespace

// Qt Test class whose private slots are the tests; a slot ending in _data fills the rows its
// same-named test fetches.
class TestQueryFilter : public QObject {
    Q_OBJECT
private slots:
    void conditionReachesTheSelect_data()
    {
        // The condition as the filter editor produces it, and the line it must become in
        // itemLines.
        QTest::addColumn<QString>("condition");
        QTest::addColumn<QString>("filterLine");
        QTest::newRow("real prefixed column") << "WHERE ((CLIENT_CODE = 'C1'))"
                                              << "WHERE ((CLIENT_CODE = 'C1'))";
        QTest::newRow("the key") << "WHERE ((CLIENT_ID = 7))"
                                 << "WHERE ((CLIENT_ID = 7))";
        // Neither name is a column of itemLines, so each name's prefix becomes its table:
        // CLIENT_SUBURB becomes TBL_CLIENT.SUBURB and INSURER_ID becomes TBL_INSURER.ID.
        // CLIENT_CODE and CLIENT_ID in the rows above stay, because they are selected as they are.
        QTest::newRow("joined table's column by its prefix")
            << "WHERE ((CLIENT_SUBURB = 'x') OR (INSURER_ID = 1))"
            << "WHERE ((TBL_CLIENT.SUBURB = 'x') OR (TBL_INSURER.ID = 1))";
        // CLIENT_CITY is the alias of TBL_CLIENT.CITY in itemLines, so the source column replaces
        // it.
        QTest::newRow("joined table's column") << "WHERE ((CLIENT_CITY = 'Paarl'))"
                                               << "WHERE ((TBL_CLIENT.CITY = 'Paarl'))";
        // An alias of an expression is replaced by the whole expression in parentheses, because
        // the server cannot filter by a select alias.
        QTest::newRow("expression")
            << "WHERE ((FULL_NAME CONTAINING 'ann'))"
            << "WHERE (((CAST(NAME || ' ' || SURNAME AS VARCHAR(101))) CONTAINING 'ann'))";
        // The sub-select's three lines are joined into one before being put in place of QOH.
        QTest::newRow("sub-select on one line") << "WHERE ((QOH > 5))"
                                                << "WHERE (((" + qohExpression + ") > 5))";
        QTest::newRow("any letter case") << "WHERE ((qoh IS NULL))"
                                         << "WHERE (((" + qohExpression + ") IS NULL))";
        // Names inside quotes, after a dot, or followed by a dot are left as they stand.
        QTest::newRow("quoted text and qualified names stay")
            << "WHERE ((CITY = 'QOH') AND (M.QOH = 1) AND (CLIENT_CITY.X = 'it''s QOH'))"
            << "WHERE ((CITY = 'QOH') AND (M.QOH = 1) AND (CLIENT_CITY.X = 'it''s QOH'))";
        // A condition that already names full columns and holds a sub-select of its own passes
        // through unchanged.
        QTest::newRow("job list's status filter")
            << "WHERE (Cancelled = 'No' AND (SELECT COUNT(EMPLOYEE_ID) FROM TBL_JOB_CARD_EMPLOYEE "
               "WHERE TBL_JOB_CARD.JOB_CARD_ID = TBL_JOB_CARD_EMPLOYEE.JOB_CARD_ID) > 0)"
            << "WHERE (Cancelled = 'No' AND (SELECT COUNT(EMPLOYEE_ID) FROM TBL_JOB_CARD_EMPLOYEE "
               "WHERE TBL_JOB_CARD.JOB_CARD_ID = TBL_JOB_CARD_EMPLOYEE.JOB_CARD_ID) > 0)";
    }
    void conditionReachesTheSelect()
    {
        QFETCH(QString, condition);
        QFETCH(QString, filterLine);
        // The filter comes in as one new line where ORDER BY stood, pushing ORDER BY down, so the
        // list grows by one and the line sits at ORDER BY's old index (10).
        const QStringList first = filteredQueryLines(itemLines, condition);
        QCOMPARE(first.size(), itemLines.size() + 1);
        QCOMPARE(first[itemLines.indexOf("ORDER BY")], filterLine);

        // The next filter replaces this one, whatever its text holds; the row limit
        // stays; clearing gives the select back.
        const QStringList second = filteredQueryLines(first, "WHERE ((QOH > 1))");
        QCOMPARE(second.size(), first.size());
        QCOMPARE(second.first(), "SELECT FIRST 100");
        // Exactly one line may hold "WHERE ((", whatever the replaced filter's text was.
        QCOMPARE(second.filter("WHERE ((").size(), 1);
        // Clearing can leave empty lines behind, so they are removed before comparing with the
        // original select.
        QStringList cleared = filteredQueryLines(filteredQueryLines(first, {}), {});
        cleared.removeAll(QString());
        QCOMPARE(cleared, itemLines);

        // A select with a WHERE of its own gets the condition as its AND line.
        QStringList own = itemLines;
        own.insert(own.indexOf("ORDER BY"), "WHERE STOCK_CODE <> 'X'");
        const QStringList anded = filteredQueryLines(own, condition);
        // mid(5) drops "WHERE" and keeps the space, e.g. "WHERE ((CLIENT_ID = 7))" is expected as
        // "AND ((CLIENT_ID = 7))", at index 11, just after the inserted WHERE.
        QCOMPARE(anded[own.indexOf("ORDER BY")], "AND" + filterLine.mid(5));
        const QStringList again = filteredQueryLines(anded, "WHERE ((QOH > 1))");
        QCOMPARE(again.size(), anded.size());
        // After replacement, only one line may begin "AND (".
        QCOMPARE(again.filter(QRegularExpression("^AND \\(")).size(), 1);
    }

    void everyOfferedColumnIsSearchable_data()
    {
        QTest::addColumn<QString>("list");
        // e.g. 57 columns are offered for the job list; a change in that count fails here before
        // any search runs.
        QTest::addColumn<int>("columns"); // what the filter editor offers
        QTest::newRow("clients") << "client" << 17;
        QTest::newRow("insurers") << "insurer" << 10;
        QTest::newRow("employees") << "employee" << 22;
        QTest::newRow("suppliers") << "supplier" << 12;
        QTest::newRow("inventory") << "inventory" << 7;
        QTest::newRow("jobs") << "jobs" << 57;
    }
    void everyOfferedColumnIsSearchable()
    {
        QFETCH(QString, list);
        QFETCH(int, columns);
        test::AppFixture app;
        // Seeding comes before the window opens, so the window's first read includes the two rows.
        const ListRows rows = seed(app, list);
        SearchedList searched = openList(app, list);
        Dataset& shown = *searched.grid->dataset();
        const QList<FilterColumn> offered = searched.grid->filterColumns();
        QCOMPARE(offered.size(), columns);

        // Each offered column is searched on its own, for the target's value, and must keep the
        // target listed.
        for (const FilterColumn& column : offered) {
            const QString& name = column.fieldName;
            // Show All first, so the previous column's search does not hide the other row.
            searched.showAll->trigger();
            QVERIFY2(shown.locate(rows.key, rows.other), qPrintable(name));
            // Read while standing on the other row, before moving to the target.
            const QVariant otherValue = shown.field(name).value();
            QVERIFY2(shown.locate(rows.key, rows.target), qPrintable(name));
            const Field& field = shown.field(name);
            // A null target value is searched with "is blank", since there is nothing to type for
            // "equals".
            const bool blank = field.isNull();
            QString refusal;
            QVERIFY2(
                search(searched, name, blank ? "is blank" : "equals", typedValue(field), &refusal),
                qPrintable(name + ": " + refusal));
            // A column the server cannot filter by surfaces as a shown message, not as a refusal
            // from the editor.
            QVERIFY2(app.messages.shown.isEmpty(), qPrintable(name + ": " + app.messages.last()));
            QVERIFY2(shown.isActive() && shown.locate(rows.key, rows.target), qPrintable(name));
            // The other row must be gone only when both values are present and differ; with equal
            // values, both rows match the search.
            if (!blank && !otherValue.isNull() && otherValue != field.value())
                QVERIFY2(!shown.locate(rows.key, rows.other), qPrintable(name));
        }
        searched.showAll->trigger();
        QVERIFY(app.messages.shown.isEmpty());
    }

    // Searched by the client's key under its heading, the accounting code under its own.
    void clientNumberIsTheKey()
    {
        test::AppFixture app;
        seedClients(app);
        SearchedList searched = openList(app, "client");
        const Field& number = searched.grid->dataset()->field("CLIENT_ID");
        QCOMPARE(number.label(), "Client No.");
        QCOMPARE(searched.grid->dataset()->field("CLIENT_CODE").label(), "Code");
        QCOMPARE(searched.grid->fieldNames().last(), "CLIENT_ID");
        QString refusal;
        // Client 2 is Ben Botha, so one record and the surname Botha prove the key value reached
        // the select.
        QVERIFY2(search(searched, "CLIENT_ID", "equals", "2", &refusal), qPrintable(refusal));
        QCOMPARE(searched.grid->footerText(), "1 Records");
        QCOMPARE(searched.grid->dataset()->field("SURNAME").asString(), "Botha");
        QVERIFY(app.messages.shown.isEmpty());
    }

    void searchNarrowsOnlyItsOwnList_data()
    {
        // Each value matches only the row keyed by rows.other: Botha, Bolt Cover, Botha, Valve Co
        // and LAB1.
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::newRow("clients") << "client"
                                 << "SURNAME"
                                 << "Botha";
        QTest::newRow("insurers") << "insurer"
                                  << "COMPANY"
                                  << "Bolt Cover";
        QTest::newRow("employees") << "employee"
                                   << "SURNAME"
                                   << "Botha";
        QTest::newRow("suppliers") << "supplier"
                                   << "COMPANY"
                                   << "Valve Co";
        QTest::newRow("inventory") << "inventory"
                                   << "STOCK_CODE"
                                   << "LAB1";
    }
    void searchNarrowsOnlyItsOwnList()
    {
        QFETCH(QString, list);
        QFETCH(QString, field);
        QFETCH(QString, value);
        test::AppFixture app;
        const ListRows rows = seed(app, list);
        // Kept outside the block so it can be checked after the window is destroyed.
        Dataset* shared = nullptr;
        QStringList sharedSql;
        int sharedRows = 0;
        {
            // The window lives only inside this block, so the checks after it see the lists once
            // it is gone.
            SearchedList searched = openList(app, list);
            shared = searched.shared;
            sharedSql = shared->sql();
            sharedRows = shared->recordCount();
            // Both seeded rows must be in the shared query before searching.
            QVERIFY(sharedRows >= 2);
            QCOMPARE(searched.grid->footerText(), QString::number(sharedRows) + " Records");

            QString refusal;
            QVERIFY2(search(searched, field, "equals", value, &refusal), qPrintable(refusal));
            QVERIFY2(app.messages.shown.isEmpty(), qPrintable(app.messages.last()));
            QCOMPARE(searched.grid->footerText(), "1 Records");
            // the record shown is the one listed
            QCOMPARE(searched.record->field(rows.key).asInt(), rows.other);
            // the drop-downs' query keeps every row and its select
            QCOMPARE(shared->sql(), sharedSql);
            QCOMPARE(shared->recordCount(), sharedRows);

            // Once all rows are listed again, moving in the window's own list moves its record
            // each way.
            searched.showAll->trigger();
            QVERIFY(searched.grid->dataset()->locate(rows.key, rows.target));
            QCOMPARE(searched.record->field(rows.key).asInt(), rows.target);
            QVERIFY(searched.grid->dataset()->locate(rows.key, rows.other));
            QCOMPARE(searched.record->field(rows.key).asInt(), rows.other);
            // Searched again so that the window closes with its search still applied.
            QVERIFY2(search(searched, field, "equals", value, &refusal), qPrintable(refusal));
            searched.window->close();
        }
        // The window is gone: its record follows the shared list again, which is whole.
        QCOMPARE(shared->sql(), sharedSql);
        QCOMPARE(shared->recordCount(), sharedRows);
        // The edited record of each list is found by name, "dt_" plus the list name with a capital
        // first letter, e.g. "client" gives "dt_Client".
        Dataset* record =
            app.data.dataset(list == "inventory"  ? "dt_Inventory"
                             : list == "employee" ? "dt_Employee"
                                                  : "dt_" + list.left(1).toUpper() + list.mid(1));
        QVERIFY(record && record->isActive());
        // With the window gone, moving the shared list moves the record.
        QVERIFY(shared->locate(rows.key, rows.target));
        QCOMPARE(record->field(rows.key).asInt(), rows.target);

        // Opened again, the window's own stored search (where the list keeps one) narrows
        // its own list only.
        SearchedList again = openList(app, list);
        QCOMPARE(shared->sql(), sharedSql);
        QCOMPARE(shared->recordCount(), sharedRows);
        // The list may be narrowed by a stored search, but it must still show at least one row.
        QVERIFY(again.grid->dataset()->recordCount() >= 1);
        QVERIFY(app.messages.shown.isEmpty());
    }

    // Selecting a record in the shared list selects it in the window too, as long as the
    // window lists it and its record is not being edited; and the other way round.
    void listsStandOnTheSameRow_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("field");
        // Each value matches only the row keyed by rows.target.
        QTest::addColumn<QString>("value"); // a search that leaves the target only
        QTest::newRow("clients") << "client"
                                 << "SURNAME"
                                 << "Adams";
        QTest::newRow("insurers") << "insurer"
                                  << "COMPANY"
                                  << "Acme Insure";
        QTest::newRow("employees") << "employee"
                                   << "SURNAME"
                                   << "Dlamini";
        QTest::newRow("suppliers") << "supplier"
                                   << "COMPANY"
                                   << "Pipes Inc";
        QTest::newRow("inventory") << "inventory"
                                   << "STOCK_CODE"
                                   << "CU15";
    }
    void listsStandOnTheSameRow()
    {
        QFETCH(QString, list);
        QFETCH(QString, field);
        QFETCH(QString, value);
        test::AppFixture app;
        const ListRows rows = seed(app, list);
        // The moves below prove nothing unless the two keys differ.
        QVERIFY(rows.target != rows.other);
        SearchedList searched = openList(app, list);
        Dataset& shared = *searched.shared;
        Dataset& shown = *searched.grid->dataset();
        Dataset& record = *searched.record;
        // The five list names open record windows, and their edit, cancel actions are reached
        // through the RecordWindow base.
        auto* window = static_cast<RecordWindow*>(searched.window.get());

        // The other row is visited first, so each locate is a real move, and both the record and
        // the window's list must follow the shared list.
        for (int row : {rows.other, rows.target}) {
            QVERIFY(shared.locate(rows.key, row));
            QCOMPARE(record.field(rows.key).asInt(), row);
            QCOMPARE(shown.field(rows.key).asInt(), row);
        }
        // The other way round: moving in the window's list moves the shared list.
        QVERIFY(shown.locate(rows.key, rows.other));
        QCOMPARE(shared.field(rows.key).asInt(), rows.other);

        // While the record is being edited, moving the shared list must leave the record on its
        // row.
        window->act_Edit->trigger();
        QVERIFY(shared.locate(rows.key, rows.target));
        QCOMPARE(record.state(), DatasetState::Edit);
        QCOMPARE(record.field(rows.key).asInt(), rows.other);
        // Cancelled so the edit does not hold the record on the other row during the search.
        window->act_Cancel->trigger();

        QString refusal;
        // The search lists only the target, so moving the shared list to the other row must leave
        // the record on the target.
        QVERIFY2(search(searched, field, "equals", value, &refusal), qPrintable(refusal));
        QCOMPARE(shown.recordCount(), 1);
        QVERIFY(shared.locate(rows.key, rows.other)); // not listed in the window
        QCOMPARE(record.field(rows.key).asInt(), rows.target);
        QVERIFY(app.messages.shown.isEmpty());
    }

    // A window opens on the row the shared list stands on; what it saves is offered at
    // once by the shared list, and reading the shared list again reads the window's too.
    void sharedListKeepsUpWithTheWindow()
    {
        test::AppFixture app;
        const ListRows rows = seedInsurers(app);
        Dataset& shared = *app.data.qry_Insurer;
        // The shared list stands on insurer 102 before the window exists, so the record must open
        // on 102.
        QVERIFY(shared.locate(rows.key, rows.other));
        SearchedList insurers = openList(app, "insurer");
        auto* window = static_cast<RecordWindow*>(insurers.window.get());
        Dataset& record = *insurers.record;
        QCOMPARE(record.field(rows.key).asInt(), rows.other);

        // A new insurer saved through the window must be found in the shared list with no reopen.
        window->Act_New->trigger();
        record.field("COMPANY").setValue("Santam");
        window->act_Save->trigger();
        QVERIFY2(app.messages.shown.isEmpty(), qPrintable(app.messages.last()));
        QVERIFY(shared.locate("COMPANY", "Santam"));
        QCOMPARE(record.field("COMPANY").asString(), "Santam");

        // Inserted past the window, so only reopening the shared query can bring this row in.
        test::sql(app).execute(
            "INSERT INTO TBL_INSURER (INSURER_ID, COMPANY) VALUES (103, 'Zurich')");
        reopen(&shared);
        QVERIFY(insurers.grid->dataset()->locate("COMPANY", "Zurich"));
        QCOMPARE(record.field("COMPANY").asString(), "Zurich");
    }

    // The employee window also opens beside the job card, so two may stand at once: the
    // record follows the list of the one opened last, and the other's once that one goes.
    void twoWindowsOfOneList()
    {
        test::AppFixture app;
        const ListRows rows = seedEmployees(app);
        // Both employee windows edit this one record.
        Dataset& record = *app.data.dt_Employee;
        SearchedList first = openList(app, "employee");
        Dataset& firstList = *first.grid->dataset();
        {
            SearchedList second = openList(app, "employee");
            // Target, other, target again: each locate is a real move, and each must move the
            // record.
            for (int employee : {rows.target, rows.other, rows.target}) {
                QVERIFY(second.grid->dataset()->locate(rows.key, employee));
                QCOMPARE(record.field(rows.key).asInt(), employee);
            }
            second.window->close();
        }
        // With the second window closed, the first window's list moves the record again.
        QVERIFY(firstList.locate(rows.key, rows.target));
        QCOMPARE(record.field(rows.key).asInt(), rows.target);
        QVERIFY(firstList.locate(rows.key, rows.other));
        QCOMPARE(record.field(rows.key).asInt(), rows.other);
        first.window->close();
        // The first window is destroyed here; after that the shared employee query moves the
        // record.
        first.window.reset();
        QVERIFY(app.data.qry_Employee->locate(rows.key, rows.target));
        QCOMPARE(record.field(rows.key).asInt(), rows.target);
        QVERIFY(app.messages.shown.isEmpty());
    }

    // A client searched for in the client window, then a new job: every client is offered.
    void newJobOffersEveryClientAfterASearch()
    {
        test::AppFixture app;
        seedClients(app);
        {
            SearchedList clients = openList(app, "client");
            QString refusal;
            // Only client 2 lives in Paarl, so the window lists one record.
            QVERIFY2(search(clients, "CITY", "equals", "Paarl", &refusal), qPrintable(refusal));
            QCOMPARE(clients.grid->footerText(), "1 Records");

            // Meanwhile a new job offers both, and the search is still there afterwards.
            Tfrm_Job_Card jobs(app.context);
            jobs.resize(1280, 760);
            jobs.show();
            jobs.Act_New->trigger();
            // The job card's client box, found by object name, shows each client as "Company
            // (Surname, Name)" from the seeded rows.
            auto* client = jobs.findChild<QComboBox*>("CLIENT_ID");
            QVERIFY(client);
            QVERIFY(client->findText("Acme (Adams, Ann)") >= 0);
            QVERIFY(client->findText("Bolt (Botha, Ben)") >= 0);
            jobs.act_Cancel->trigger();
            jobs.close();
            // Opening and cancelling a job left the client window's search in place.
            QCOMPARE(clients.grid->footerText(), "1 Records");
            clients.window->close(); // the search is stored with the client list
        }
        // Opened after the client window has closed with its search stored; both clients must
        // still be offered.
        Tfrm_Job_Card jobs(app.context);
        jobs.resize(1280, 760);
        jobs.show();
        jobs.Act_New->trigger();
        auto* client = jobs.findChild<QComboBox*>("CLIENT_ID");
        QVERIFY(client->findText("Acme (Adams, Ann)") >= 0);
        QVERIFY(client->findText("Bolt (Botha, Ben)") >= 0);
        jobs.act_Cancel->trigger();
        QVERIFY2(app.messages.shown.isEmpty(), qPrintable(app.messages.last()));
    }
};

KESTRIN_TEST_MAIN(TestQueryFilter)
#include "tst_query_filter.moc"
