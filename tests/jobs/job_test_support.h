#pragma once

// Small helpers the job tests share: SQL on the fixture's database, jobs typed in,
// a job opened the way selecting it in the list opens it, and stock as the item
// list shows it.

#include "support/app_fixture.h"

#include "dataset/dataset.h"

namespace kestrin::test {

// The first value of a one-column query; "(no row)" when there is none.
inline QString one(AppFixture& app, const QString& sql)
{
    return app.column(sql).value(0, QStringLiteral("(no row)"));
}

// Client 1 ('Adams', typed in once) and a job of the given document type for it on the
// 'Private' insurer, job type Geyser.
inline void addJob(AppFixture& app, int id, const QString& docType, const QString& number)
{
    if (one(app, "SELECT COUNT(*) FROM TBL_CLIENT WHERE CLIENT_ID = 1") == "0")
        test::sql(app).execute("INSERT INTO TBL_CLIENT (CLIENT_ID, SURNAME) VALUES (1, 'Adams')");
    test::sql(app).execute(
        QStringLiteral("INSERT INTO TBL_JOB_CARD (JOB_CARD_ID, CLIENT_ID, INSURER_ID, "
                       "JOB_TYPE, DOC_TYPE, INVOICE_NO) VALUES (%1, 1, 1, 'Geyser', '%2', '%3')")
            .arg(id)
            .arg(docType, number));
}

// Selects the job in the list (read again first), which loads it into the job record.
inline Dataset& openJob(AppFixture& app, int id)
{
    Dataset& list = *app.data.qry_Job_Card;
    list.close();
    list.open();
    if (!list.locate("JOB_CARD_ID", id))
        qFatal("job %d not listed", id);
    Dataset& job = *app.data.dt_Job_Card;
    if (!job.isActive())
        job.open();
    return job;
}

// An item's stock on hand as the shared item list shows it now, without reading it
// again.
inline QString listedStock(AppFixture& app, int inventoryId)
{
    Dataset& items = *app.data.qry_Inventory;
    if (!items.locate("INVENTORY_ID", inventoryId))
        return QStringLiteral("(no item)");
    return items.field("QOH").asDecimal().toString(2);
}

// The same after reading the item list again.
inline QString stockOnHand(AppFixture& app, int inventoryId)
{
    Dataset& items = *app.data.qry_Inventory;
    items.close();
    items.open();
    return listedStock(app, inventoryId);
}

} // namespace kestrin::test
