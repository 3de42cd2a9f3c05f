/*
 * Writes test rows straight into the database through test::sql and hands back their keys, so a
 * test can build items, employees, locations and stock movements before it opens a window. Each
 * helper except addMovement takes its key from a named generator before the insert, which is how
 * it can return that key. reopen closes and opens a dataset so that lists read before the rows
 * existed can see them; call it after inserting. type and auditRows serve the window tests that
 * follow.
 */
#pragma once

// Items, locations, employees and stock movements written straight into a test database,
// for the inventory and location window tests.

#include "support/app_fixture.h"

#include <QLineEdit>
#include <QTest>

namespace kestrin::test {

// Each field is bound as a parameter by addMovement; costPrice is a fixed string unless set, and a
// purchase or job card is left empty unless set.
struct Movement {
    QString inOut;
    QString quantity;
    QVariant delivered; // "Yes", "No" or null
    QVariant costPrice = QStringLiteral("10.00");
    QVariant jobCardId = {};
    QVariant purchaseId = {};
};

inline int addItem(AppFixture& app, const QString& stockCode)
{
    const int id = int(app.data.generatorValue(QStringLiteral("GEN_INVENTORY_ID")));
    // Every item gets the same description, prices and type, so only the stock code and key tell
    // two items apart.
    test::sql(app).execute(
        QStringLiteral("INSERT INTO TBL_INVENTORY (INVENTORY_ID, STOCK_CODE, DESCRIPTION, "
                       "COST_PRICE, SELLING_PRICE, INVENTORY_TYPE) VALUES (:ID, :CODE, "
                       "'Copper elbow 15mm', 12.50, 20.00, 'Material')"),
        {{"ID", id}, {"CODE", stockCode}});
    return id;
}

inline int addEmployee(AppFixture& app, const QString& name, const QString& surname)
{
    const int id = int(app.data.generatorValue(QStringLiteral("GEN_EMPLOYEE_ID")));
    test::sql(app).execute(QStringLiteral("INSERT INTO TBL_EMPLOYEE (EMPLOYEE_ID, NAME, SURNAME) "
                                          "VALUES (:ID, :NAME, :SURNAME)"),
                           {{"ID", id}, {"NAME", name}, {"SURNAME", surname}});
    return id;
}

inline int addLocation(AppFixture& app, const QString& name, const QVariant& employeeId = {})
{
    const int id = int(app.data.generatorValue(QStringLiteral("TBL_LOCATION_LOCATION_ID_GEN")));
    test::sql(app).execute(
        QStringLiteral("INSERT INTO TBL_LOCATION (LOCATION_ID, EMPLOYEE_ID, LOCATION, "
                       "DEFAULT_LOCATION) VALUES (:ID, :EMPLOYEE, :NAME, 'No')"),
        {{"ID", id}, {"EMPLOYEE", employeeId}, {"NAME", name}});
    return id;
}

inline void addMovement(AppFixture& app, int itemId, int locationId, const Movement& m)
{
    // The key is drawn by GEN_ID inside the statement itself, so this helper cannot return it, and
    // DATE_TIME is the server's current timestamp.
    test::sql(app).execute(
        QStringLiteral(
            "INSERT INTO TBL_INV_TRANS (INV_TRANS_ID, INVENTORY_ID, IN_OUT, DESCRIPTION, "
            "QUANTITY, LOCATION_ID, COST_PRICE, PURCHASE_ID, JOB_CARD_ID, DATE_TIME, USER_NAME, "
            "DELIVERED) VALUES (GEN_ID(TBL_INV_TRANS_INV_TRANS_ID_GEN, 1), :ITEM, :IN_OUT, "
            "'Adjustment', :QUANTITY, :LOCATION, :COST, :PURCHASE, :JOB, CURRENT_TIMESTAMP, "
            "'Admin', :DELIVERED)"),
        {{"ITEM", itemId},
         {"IN_OUT", m.inOut},
         {"QUANTITY", m.quantity},
         {"LOCATION", locationId},
         {"COST", m.costPrice},
         {"PURCHASE", m.purchaseId},
         {"JOB", m.jobCardId},
         {"DELIVERED", m.delivered}});
}

// What the login did: the shared lists read once, after the rows above exist.
inline void reopen(Dataset* dataset)
{
    dataset->close();
    dataset->open();
}

inline void type(QLineEdit* edit, const QString& text)
{
    // Selecting everything and pressing Delete clears the edit as a user would; an empty text
    // leaves it cleared.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    if (!text.isEmpty())
        QTest::keyClicks(edit, text);
}

inline QStringList auditRows(AppFixture& app)
{
    // Each row reads "description|record number", oldest first because of the ORDER BY on
    // AUDIT_ID.
    return app.column(
        QStringLiteral("SELECT DESCRIPTION || '|' || RECORD_NO FROM TBL_AUDIT ORDER BY AUDIT_ID"));
}

} // namespace kestrin::test
