#include "jobs/job_lines.h"

#include "data/data_access.h"
#include "data/data_query.h"
#include "database/database_error.h"
#include "dataset/dataset_error.h"
#include "jobs/job_crew.h"
#include "jobs/job_record.h"
#include "jobs/job_totals.h"
#include "jobs/rules/job_pricing.h"
#include "platform/message_service.h"
#include "shell/app_context.h"

#include <QDateTime>
#include <QScopedValueRollback>
#include <QSet>

#include <exception>
#include <functional>
#include <stdexcept>

namespace kestrin {

namespace {

const QString lineKey = QStringLiteral("INV_TRANS_ID");

QList<QVariant> crewEmployeeIds(const Dataset& crew)
{
    QList<QVariant> ids;
    const Field* employee =
        crew.isActive() ? crew.findField(QStringLiteral("EMPLOYEE_ID")) : nullptr;
    if (!employee)
        return ids;
    for (int row = 0; row < crew.recordCount(); ++row)
        ids << crew.rowValue(row, employee->index());
    return ids;
}

// The movement lists show the line; the item list is read again for its stock on hand
// and for the inventory window's movements, which follow it. Lists whose record someone
// is typing into are left as they are.
void refreshStockLists(DataAccess& data)
{
    if (data.qry_Inv_Trans->isActive() && !data.qry_Inv_Trans->isEditing())
        data.qry_Inv_Trans->refresh();
    if (data.qry_Inventory->isActive() && !data.dt_Inventory->isEditing())
        data.qry_Inventory->refresh();
}

// Steps that follow a stored line: a lock conflict, another workstation's uncommitted change
// of the same row, does not stop the steps after it; the first one is raised once all have
// run. Any other error stops at once, as before.
class LockConflicts {
public:
    void attempt(const std::function<void()>& step)
    {
        try {
            step();
        } catch (const db::DatabaseError& error) {
            if (error.kind() != db::ErrorKind::LockConflict)
                throw;
            if (!m_first)
                m_first = std::current_exception();
        }
    }
    void raise() const
    {
        if (m_first)
            std::rethrow_exception(m_first);
    }

private:
    std::exception_ptr m_first;
};

// A crew row being typed would be thrown away when the job is read again, and its
// list cannot be read again while it is open: store it, or drop it when untouched.
void settleCrewEdit(DataAccess& data)
{
    Dataset& crew = *data.dt_Job_Card_Employee;
    if (!crew.isEditing())
        return;
    if (crew.isModified())
        crew.post();
    else
        crew.cancel();
}

QSet<qint64> lineKeys(const Dataset& lines)
{
    QSet<qint64> keys;
    const int key = lines.field(lineKey).index();
    for (int row = 0; row < lines.recordCount(); ++row)
        if (const QVariant value = lines.rowValue(row, key); !value.isNull())
            keys.insert(value.toLongLong());
    return keys;
}

// The row read back for a new line: the one key the list did not hold before.
int newRow(const Dataset& lines, const QSet<qint64>& knownKeys)
{
    const int key = lines.field(lineKey).index();
    for (int row = lines.recordCount() - 1; row >= 0; --row)
        if (const QVariant value = lines.rowValue(row, key);
            !value.isNull() && !knownKeys.contains(value.toLongLong()))
            return row;
    return -1;
}

} // namespace

QVariant newLineLocation(DataAccess& data, const QList<QVariant>& crewEmployeeIds)
{
    const db::Query query = queryIn(data);
    const auto firstLocationId = [&](const QString& sql, const db::Params& params) {
        const std::optional<db::Row> row = query.row(sql, params);
        return row ? row->value(QStringLiteral("LOCATION_ID")) : QVariant();
    };
    QVariant location;
    for (const QVariant& employee : crewEmployeeIds)
        if (const QVariant id =
                firstLocationId(QStringLiteral(" SELECT * FROM TBL_LOCATION \n"
                                               " WHERE Employee_ID = :Employee_ID \n"
                                               " AND Employee_ID IS NOT NULL \n"
                                               " ORDER BY LOCATION_ID"),
                                {{QStringLiteral("Employee_ID"), employee}});
            !id.isNull())
            location = id;
    if (!location.isNull())
        return location;
    return firstLocationId(QStringLiteral(" SELECT * FROM TBL_LOCATION \n"
                                          " WHERE Default_Location = 'Yes' \n"
                                          " ORDER BY LOCATION_ID"),
                           {});
}

QString lineCheckFailure(const Dataset& line)
{
    std::optional<Decimal> quantity;
    try {
        quantity = decimalOf(line.field(QStringLiteral("QUANTITY")).value());
    } catch (const std::invalid_argument&) {
        // Text that is no number is no quantity either.
    }
    if (!quantity || *quantity <= Decimal())
        return lineQuantityMissing;
    if (line.field(QStringLiteral("LOCATION_ID")).isEmpty())
        return lineLocationMissing;
    return {};
}

JobLineRules::JobLineRules(AppContext& context) : m_context(context)
{
    Dataset& lines = *context.data.dt_Job_Card_Inventory;
    m_hooks << lines.addHook(DatasetEvent::AfterOpen, [this](Dataset&) { ++m_lineOpens; });
    m_hooks << lines.addHook(DatasetEvent::AfterInsert,
                             [this](Dataset& line) { lineStarted(line); });
    m_hooks << lines.addHook(DatasetEvent::BeforePost, [this](Dataset& line) { checkLine(line); });
    m_hooks << lines.addHook(DatasetEvent::AfterPost, [this](Dataset& line) { lineStored(line); });
    m_hooks << lines.addHook(DatasetEvent::AfterDelete, [this](Dataset&) { lineDeleted(); });
    m_itemConnection =
        QObject::connect(&lines, &Dataset::fieldChanged, &lines, [this, &lines](Field* field) {
            if (field->name() == QLatin1String("INVENTORY_ID"))
                itemChosen(lines);
        });
}

JobLineRules::~JobLineRules()
{
    QObject::disconnect(m_itemConnection);
    Dataset& lines = *m_context.data.dt_Job_Card_Inventory;
    for (int id : std::as_const(m_hooks))
        lines.removeHook(id);
}

void JobLineRules::lineStarted(Dataset& line)
{
    DataAccess& data = m_context.data;
    line.field(QStringLiteral("LOCATION_ID"))
        .setValue(newLineLocation(data, crewEmployeeIds(*data.dt_Job_Card_Employee)));
    const Dataset& job = *data.dt_Job_Card;
    line.field(QStringLiteral("JOB_CARD_ID"))
        .setValue(job.isActive() && !job.isEmpty()
                      ? job.field(QStringLiteral("JOB_CARD_ID")).value()
                      : QVariant());
    line.field(QStringLiteral("IN_OUT")).setValue(QStringLiteral("Out"));
    line.field(QStringLiteral("DESCRIPTION")).setValue(QStringLiteral("Sale"));
    line.field(QStringLiteral("USER_NAME")).setValue(m_context.login.userName);
}

void JobLineRules::itemChosen(Dataset& line)
{
    // Filling the line changes its fields in turn.
    if (m_choosingItem || !line.isEditing())
        return;
    const QScopedValueRollback guard(m_choosingItem, true);
    DataAccess& data = m_context.data;
    const std::optional<db::Row> item = queryIn(data).row(
        QStringLiteral(" SELECT * FROM tbl_inventory \n"
                       " WHERE Inventory_ID = :Inventory_ID "),
        {{QStringLiteral("Inventory_ID"), line.field(QStringLiteral("INVENTORY_ID")).value()}});
    if (!item)
        return; // an item deleted meanwhile: the line keeps what it has
    const QVariant costPrice = item->value(QStringLiteral("COST_PRICE"));
    const QVariant sellingPrice = item->value(QStringLiteral("SELLING_PRICE"));
    const QVariant stockCode = item->value(QStringLiteral("STOCK_CODE"));
    const QVariant description = item->value(QStringLiteral("DESCRIPTION"));
    line.field(QStringLiteral("COST_PRICE")).setValue(costPrice);
    line.field(QStringLiteral("SELLING_PRICE")).setValue(sellingPrice);
    line.field(QStringLiteral("QUANTITY")).setValue(QVariant::fromValue(Decimal::fromInt(1)));
    line.field(QStringLiteral("ITEM_DISCOUNT")).setValue(QVariant::fromValue(Decimal()));
    // The list shows the item at once, not only once the line is read back.
    if (Field* code = line.findField(QStringLiteral("STOCK_CODE")))
        code->setValue(stockCode);
    if (Field* text = line.findField(QStringLiteral("ITEM_DESCRIPTION")))
        text->setValue(description);
}

void JobLineRules::checkLine(Dataset& line)
{
    if (const QString failure = lineCheckFailure(line); !failure.isEmpty()) {
        m_context.messages.information(failure);
        throw SilentAbort();
    }
    Field& discount = line.field(QStringLiteral("ITEM_DISCOUNT"));
    if (discount.isEmpty())
        discount.setValue(QVariant::fromValue(Decimal()));
    // An invoice's stock has left the storeroom; a job card's leaves when it is invoiced.
    const Dataset& job = *m_context.data.dt_Job_Card;
    if (job.isActive() && !job.isEmpty() &&
        job.field(QStringLiteral("DOC_TYPE")).asString().trimmed() == jobDocInvoice)
        line.field(QStringLiteral("DELIVERED")).setValue(QStringLiteral("Yes"));
    Field& stored = line.field(QStringLiteral("DATE_TIME"));
    if (stored.isNull())
        stored.setValue(QDateTime::currentDateTime());
}

void JobLineRules::lineStored(Dataset& line)
{
    DataAccess& data = m_context.data;
    const QVariant key = line.field(lineKey).value();
    const QSet<qint64> knownKeys = key.isNull() ? lineKeys(line) : QSet<qint64>();
    const QVariant jobId = line.field(QStringLiteral("JOB_CARD_ID")).value();
    const int opensBefore = m_lineOpens;
    refreshStockLists(data);
    // The line is stored by now. Another workstation holding the job (or its crew) refuses
    // what follows; the line's own follow-up is done all the same and the refusal raised at
    // the end, so the line keeps the key it is edited and deleted by.
    LockConflicts conflicts;
    conflicts.attempt([this] { endJobEdit(); });
    if (!jobId.isNull()) {
        conflicts.attempt([&] {
            settleCrewEdit(data);
            recomputeCrewCommission(data, jobId, jobTotalExcl(data, jobId).value_or(Decimal()));
        });
    }
    findStoredLine(line, key, knownKeys, opensBefore);
    conflicts.raise();
}

void JobLineRules::findStoredLine(Dataset& line, const QVariant& key, const QSet<qint64>& knownKeys,
                                  int opensBefore)
{
    if (!line.isActive())
        return;
    // The insert procedure draws the key, so a new row was not found again after its
    // post: only reading the list gives it the key that editing and deleting go by.
    if (key.isNull() && m_lineOpens == opensBefore) {
        line.close();
        line.open();
    }
    if (m_lineOpens == opensBefore)
        return;
    if (key.isNull()) {
        if (const int row = newRow(line, knownKeys); row >= 0)
            line.moveTo(row);
    } else {
        line.locate(lineKey, key);
    }
}

void JobLineRules::lineDeleted()
{
    Dataset& line = *m_context.data.dt_Job_Card_Inventory;
    const int row = line.recNo();
    const int opensBefore = m_lineOpens;
    refreshStockLists(m_context.data);
    LockConflicts conflicts;
    conflicts.attempt([this] { endJobEdit(); });
    if (m_lineOpens != opensBefore && row >= 0 && !line.isEmpty())
        line.moveTo(row);
    conflicts.raise();
}

void JobLineRules::endJobEdit()
{
    DataAccess& data = m_context.data;
    Dataset& job = *data.dt_Job_Card;
    // A new job is stored by its own Save only.
    if (job.state() != DatasetState::Edit)
        return;
    settleCrewEdit(data);
    // Stored, not committed: it stays part of the job's edit until Save or Cancel.
    if (job.isModified())
        postJobRecord(data);
    else
        job.cancel();
    // Its stock cost sums come from the lines.
    job.refresh();
}

} // namespace kestrin
