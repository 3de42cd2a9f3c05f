/*
 * Empties the data tables and reports which ones kept rows. Every listed table is purged in one
 * commit unit, then each is probed with a one-row query. Non-empty tables go into the audit entry
 * and the returned list, and clearDatabaseOutcome turns that list into the closing message.
 */
#include "database_clearing.h"

#include "data/data_access.h"
#include "data/data_query.h"
#include "database/database_error.h"
#include "shell/app_context.h"
#include "shell/audit_writer.h"
#include "shell/database_helpers.h"

namespace kestrin {

namespace {

bool hasRows(DataAccess& data, const QString& table)
{
    try {
        // For example, "SELECT FIRST 1 1 FROM TBL_CITY" yields a row only when TBL_CITY still has
        // one, so no value means empty.
        return queryIn(data).row(QStringLiteral("SELECT FIRST 1 1 FROM ") + table).has_value();
    } catch (const db::DatabaseError&) {
        // A table we cannot even read is not known to be empty.
        return true;
    }
}

} // namespace

const QStringList& clearedTables()
{
    // clearDatabase purges in this order, from TBL_JOB_CARD first to TBL_CLIENT last.
    static const QStringList tables = {
        QStringLiteral("TBL_JOB_CARD"),
        QStringLiteral("TBL_ADVERT"),
        QStringLiteral("TBL_ASSISTANT"),
        QStringLiteral("TBL_AUDIT"),
        QStringLiteral("TBL_CITY"),
        QStringLiteral("TBL_EMPLOYEE"),
        QStringLiteral("TBL_EMPLOYEE_TYPE"),
        QStringLiteral("TBL_GEYSER"),
        QStringLiteral("TBL_IMAGES"),
        QStringLiteral("TBL_INSURER"),
        QStringLiteral("TBL_INVENTORY"),
        QStringLiteral("TBL_INV_TRANS"),
        QStringLiteral("TBL_JOB_CARD_EMPLOYEE"),
        QStringLiteral("TBL_JOB_CARD_INVENTORY"),
        QStringLiteral("TBL_JOB_TYPE"),
        QStringLiteral("TBL_LOCATION"),
        QStringLiteral("TBL_PAYMENT_TYPE"),
        QStringLiteral("TBL_PURCHASES"),
        QStringLiteral("TBL_PURCHASE_INVENTORY"),
        QStringLiteral("TBL_SUBURB"),
        QStringLiteral("TBL_SUPPLIER"),
        QStringLiteral("TBL_CLIENT"),
    };
    return tables;
}

QStringList clearDatabase(AppContext& context)
{
    DataAccess& data = context.data;
    QStringList kept;
    // Purging, checking and the audit row share one commit unit, so they are committed together.
    data.commitUnit([&] {
        for (const QString& table : clearedTables())
            purgeTable(data, table);
        // The check runs only after every purge, so a table emptied late in the order is not
        // reported as kept.
        for (const QString& table : clearedTables())
            if (hasRows(data, table))
                kept << table;
        // The audit row is written after TBL_AUDIT was purged and checked, so it survives the
        // clear and does not mark TBL_AUDIT as kept. Its detail reads like "kept TBL_CITY
        // TBL_SUBURB", or is empty when everything was emptied.
        writeAudit(context, QStringLiteral("Cleared the database"),
                   kept.isEmpty() ? QString() : QStringLiteral("kept ") + kept.join(u' '));
    });
    return kept;
}

QString clearDatabaseOutcome(const QStringList& keptTables)
{
    if (keptTables.isEmpty())
        return databaseClearedMessage;
    // For example, kept {TBL_CITY, TBL_SUBURB} is listed as "TBL_CITY, TBL_SUBURB".
    return QStringLiteral("The database was not cleared completely. These tables kept their "
                          "rows, perhaps because another workstation is using them: ") +
           keptTables.join(QStringLiteral(", ")) +
           QStringLiteral(
               ". Close Kestrin on the other workstations and clear the database again.");
}

} // namespace kestrin
