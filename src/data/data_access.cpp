/*
 * DataAccess owns the connection db_Kestrin, its single transaction tr_Default, and every dataset
 * made through make(), all bound to that connection and transaction. Writes are grouped with
 * savepoints: stageUnit and commitUnit run work as one unit undone on failure, and a nesting depth
 * makes inner units join the outer one. A window's pending edit keeps its own savepoint across
 * commits so it can still be cancelled. connectTo and reconnect replace the attachment and restart
 * the transaction, shutdown ends the session, and the static helpers build the SQL each dataset is
 * given.
 */
#include "data_access.h"

#include "database/database_error.h"
#include "dataset/display_mask.h"

namespace kestrin {

namespace {

// Savepoint names in tr_Default: one record operation, and a window's edit that stores
// rows before its Save.
const QString unitSavepoint = QStringLiteral("KESTRIN_UNIT");
const QString editSavepoint = QStringLiteral("KESTRIN_EDIT");

// Each dataset is closed in its own try so one failure does not leave the rest open; noexcept
// because it runs from the destructor and from shutdown.
void closeDatasets(const QList<Dataset*>& datasets, db::Connection& connection,
                   db::Transaction& transaction) noexcept
{
    for (Dataset* dataset : datasets) {
        try {
            dataset->close();
            // Setting the database again drops the prepared statements, which hold on to
            // the attachment and must go before it does.
            dataset->setDatabase(&connection, &transaction);
        } catch (...) {
            // Closing only drops cached rows; there is nothing to recover.
        }
    }
}

} // namespace

DataAccess::DataAccess(QObject* parent)
    : QObject(parent), dt_Advert(make("dt_Advert")), dt_City(make("dt_City")),
      dt_Suburb(make("dt_Suburb")), dt_Job_Type(make("dt_Job_Type")),
      dt_Payment_Type(make("dt_Payment_Type")), dt_Employee_Type(make("dt_Employee_Type")),
      dt_User(make("dt_User")), dt_Settings(make("dt_Settings")), dt_Audit(make("dt_Audit")),
      qry_Audit(make("qry_Audit")), qry_Client(make("qry_Client")), dt_Client(make("dt_Client")),
      dt_Geyser(make("dt_Geyser")), dt_Job_Client(make("dt_Job_Client")),
      qry_Job_Client(make("qry_Job_Client")), qry_Insurer(make("qry_Insurer")),
      dt_Insurer(make("dt_Insurer")), qry_Employee(make("qry_Employee")),
      dt_Employee(make("dt_Employee")), qry_Supplier(make("qry_Supplier")),
      dt_Supplier(make("dt_Supplier")), qry_Job_Card(make("qry_Job_Card")),
      dt_Job_Card(make("dt_Job_Card")), dt_Calendar(make("dt_Calendar")),
      dt_Job_Card_Employee(make("dt_Job_Card_Employee")),
      qry_Job_Card_Employee(make("qry_Job_Card_Employee")),
      dt_Job_Card_Inventory(make("dt_Job_Card_Inventory")),
      qry_Job_Card_Inventory(make("qry_Job_Card_Inventory")), dt_Images(make("dt_Images")),
      qry_Inventory(make("qry_Inventory")), dt_Inventory(make("dt_Inventory")),
      dt_Location(make("dt_Location")), dt_Loc_Inv(make("dt_Loc_Inv")),
      dt_Inv_Trans(make("dt_Inv_Trans")), qry_Inv_Trans(make("qry_Inv_Trans")),
      qry_Inv_Adj(make("qry_Inv_Adj")), dt_Inv_Adj(make("dt_Inv_Adj")),
      qry_Purchase(make("qry_Purchase")), dt_Purchases(make("dt_Purchases")),
      dt_Purchase_Inventory(make("dt_Purchase_Inventory")),
      qry_Purchase_Inventory_List(make("qry_Purchase_Inventory_List")),
      qry_Return(make("qry_Return"))
{
    // The set-up functions run before the binding loop, so the database is set on each dataset the
    // list holds at that point.
    setUpMasters();
    setUpJobs();
    setUpStock();

    for (Dataset* dataset : std::as_const(m_datasets))
        dataset->setDatabase(&db_Kestrin, &tr_Default);
}

DataAccess::~DataAccess()
{
    // No commit here: whatever was not committed is rolled back with tr_Default.
    closeDatasets(m_datasets, db_Kestrin, tr_Default);
}

Dataset* DataAccess::make(const char* name)
{
    // The dataset is parented to this object, so Qt deletes it with DataAccess; the list lets
    // closing, binding and lookup by name reach it.
    auto* dataset = new Dataset(QString::fromLatin1(name), this);
    m_datasets.append(dataset);
    return dataset;
}

void DataAccess::connectTo(const db::ConnectionParams& params)
{
    // A second connectTo ends the current session through shutdown first: commit, close the
    // datasets, close the connection.
    if (isConnected())
        shutdown();
    db_Kestrin = db::Connection::attach(params);
    tr_Default.start();
}

void DataAccess::reconnect()
{
    // Attached first: while the server is still away, everything stays as it was and the
    // next command meets the lost connection again.
    db::Connection fresh = db::Connection::attach(db_Kestrin.params());
    // The unit depth is reset because the savepoints it counted belong to the transaction being
    // abandoned.
    m_unitDepth = 0;
    tr_Default.abandon();
    // The old statements hold on to the dead attachment and must go before it does.
    for (Dataset* dataset : std::as_const(m_datasets))
        dataset->setDatabase(&db_Kestrin, &tr_Default);
    // Assigned only after the datasets have let go of their statements, so nothing still refers to
    // the old attachment when the fresh one takes its place.
    db_Kestrin = std::move(fresh);
    tr_Default.start();
}

void DataAccess::openAll()
{
    for (Dataset* dataset :
         {dt_Advert,   dt_City,          dt_Client,    dt_Job_Card_Inventory, qry_Insurer,
          dt_Insurer,  dt_Employee_Type, dt_Employee,  dt_Inventory,          dt_Job_Type,
          dt_Suburb,   dt_Payment_Type,  dt_User,      dt_Settings,           qry_Job_Client,
          qry_Client,  qry_Employee,     dt_Calendar,  qry_Inventory,         qry_Supplier,
          dt_Supplier, dt_Location,      dt_Inv_Trans, qry_Inv_Trans})
        dataset->open();
}

void DataAccess::commit()
{
    // commitRetaining keeps the transaction running for the open datasets; with a pending edit its
    // savepoint is set again, so a later cancel undoes only what followed this commit.
    tr_Default.commitRetaining();
    if (m_pendingEdit)
        tr_Default.savepoint(editSavepoint);
}

void DataAccess::commitUnit(const std::function<void()>& work)
{
    // Inside a running unit the work just joins it, and the outermost call commits everything
    // together.
    if (m_unitDepth > 0) {
        work();
        return;
    }
    // If the work throws, stageUnit has already rolled it back and rethrows, so the commit is not
    // reached.
    stageUnit(work);
    commit();
}

void DataAccess::stageUnit(const std::function<void()>& work)
{
    if (m_unitDepth > 0) {
        work();
        return;
    }
    // A savepoint of the same name takes the place of the last one.
    tr_Default.savepoint(unitSavepoint);
    // The depth makes nested stageUnit or commitUnit calls run their work directly inside this
    // savepoint.
    ++m_unitDepth;
    try {
        work();
        --m_unitDepth;
    } catch (...) {
        // Only the outermost call catches, so the depth goes straight back to zero; the rollback
        // also undoes the nested work, and the savepoint is released before the error goes on.
        m_unitDepth = 0;
        try {
            tr_Default.rollbackToSavepoint(unitSavepoint);
            tr_Default.releaseSavepoint(unitSavepoint);
        } catch (const db::DatabaseError&) {
            // The connection itself is failing; the first error says why.
        }
        throw;
    }
}

void DataAccess::beginPendingEdit()
{
    // Rows stored from here on can be undone together by cancelPendingEdit or kept by
    // endPendingEdit.
    tr_Default.savepoint(editSavepoint);
    m_pendingEdit = true;
}

void DataAccess::cancelPendingEdit()
{
    if (!m_pendingEdit)
        return;
    // Both cancel and end do nothing without a pending edit; the flag is cleared before the
    // rollback so a failing rollback does not leave the edit marked as pending.
    m_pendingEdit = false;
    tr_Default.rollbackToSavepoint(editSavepoint);
    tr_Default.releaseSavepoint(editSavepoint);
}

void DataAccess::endPendingEdit()
{
    if (!m_pendingEdit)
        return;
    m_pendingEdit = false;
    // Releasing keeps the stored rows in the transaction; they become permanent with the next
    // commit.
    tr_Default.releaseSavepoint(editSavepoint);
}

QVariant DataAccess::settingsValue(const QString& field)
{
    if (!dt_Settings->isActive())
        dt_Settings->open();
    // A null QVariant comes back when the settings table has no row or no field of that name.
    const Field* value = dt_Settings->isEmpty() ? nullptr : dt_Settings->findField(field);
    return value ? value->value() : QVariant();
}

void DataAccess::rereadSettings()
{
    // While the settings row is being edited it is left alone, so a refresh does not discard the
    // unsaved values.
    if (!dt_Settings->isActive())
        dt_Settings->open();
    else if (!dt_Settings->isEditing())
        dt_Settings->refresh();
}

void DataAccess::shutdown() noexcept
{
    // The pending edit and unit depth are cleared first, since the transaction they refer to ends
    // here either way.
    m_pendingEdit = false;
    m_unitDepth = 0;
    try {
        // Whatever is uncommitted is committed on the way out; only if that fails is it rolled
        // back.
        tr_Default.commit();
    } catch (...) {
        try {
            tr_Default.rollback();
        } catch (...) {
            // The connection is going anyway; the server rolls back what is left.
        }
    }
    // The datasets drop their statements before forceClose ends the attachment.
    closeDatasets(m_datasets, db_Kestrin, tr_Default);
    db_Kestrin.forceClose();
}

Dataset* DataAccess::dataset(const QString& name) const
{
    QString wanted = name;
    if (name.startsWith(QLatin1String("ds_"), Qt::CaseInsensitive)) {
        // ds_Client feeds dt_Client, ds_qry_Client feeds qry_Client.
        const QString rest = name.mid(3);
        wanted = rest.startsWith(QLatin1String("qry_"), Qt::CaseInsensitive)
                     ? rest
                     : QStringLiteral("dt_") + rest;
    }
    // Names compare without regard to case; a name in neither form is looked up as given, and no
    // match gives nullptr.
    for (Dataset* dataset : m_datasets)
        if (dataset->name().compare(wanted, Qt::CaseInsensitive) == 0)
            return dataset;
    return nullptr;
}

qint64 DataAccess::generatorValue(const QString& generator, qint64 step)
{
    return db_Kestrin.generatorValue(tr_Default, generator, step);
}

// ---------------------------------------------------------------------------------------
// SQL building shared by the set-up files

QString DataAccess::procedureCall(const QString& procedure, const QStringList& params)
{
    // procedureCall("P", {"A", "B"}) gives EXECUTE PROCEDURE P(:A, :B); no params give P().
    QStringList named;
    for (const QString& param : params)
        named << u':' + param;
    return QStringLiteral("EXECUTE PROCEDURE %1(%2)").arg(procedure, named.join(u", "));
}

QStringList DataAccess::names(const char* spaced)
{
    // Splits on spaces and skips the empty pieces, so "A  B" gives A and B.
    return QString::fromLatin1(spaced).split(u' ', Qt::SkipEmptyParts);
}

void DataAccess::setWrites(Dataset* dataset, const Writes& writes)
{
    if (!writes.insertProcedure.isEmpty()) {
        // With insertTakesKey the key goes first among the insert parameters; the modify call gets
        // the params and then OLD_ plus the key, the key's value before the edit.
        const QStringList params =
            writes.insertTakesKey ? QStringList{writes.key} + writes.params : writes.params;
        dataset->setInsertSql(procedureCall(writes.insertProcedure, params));
    }
    if (!writes.modifyProcedure.isEmpty())
        dataset->setModifySql(
            procedureCall(writes.modifyProcedure,
                          writes.params + QStringList{QStringLiteral("OLD_") + writes.key}));
    // The delete statement is set on every call, by the old key: table TBL_X with key X_ID gives
    // DELETE FROM TBL_X WHERE X_ID = :OLD_X_ID.
    dataset->setDeleteSql(
        QStringLiteral("DELETE FROM %1 WHERE %2 = :OLD_%2").arg(writes.table, writes.key));
    // By the key's current value: keys are never edited, and a key the window drew
    // before the insert is found again this way.
    const QString keyColumn = writes.refreshKey.isEmpty() ? writes.key : writes.refreshKey;
    // The refreshFrom lines are followed by one WHERE line; refreshKey lets the column be named
    // differently from the parameter, which stays the key.
    dataset->setRefreshSql(
        (writes.refreshFrom +
         QStringList{QStringLiteral("WHERE %1 = :%2").arg(keyColumn, writes.key)})
            .join(u'\n'));
}

QStringList DataAccess::selectFrom(const QStringList& columns, const QStringList& from)
{
    QStringList lines{QStringLiteral("SELECT")};
    // A column written over several lines keeps each line indented, and its comma goes after its
    // last line; the final column has none. Columns A and B from T give SELECT, A with a comma, B,
    // FROM, T, each item indented two spaces.
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const QStringList parts = columns[i].split(u'\n');
        for (qsizetype p = 0; p < parts.size(); ++p)
            lines << QStringLiteral("  ") + parts[p];
        if (i + 1 < columns.size())
            lines.last() += u',';
    }
    lines << QStringLiteral("FROM");
    for (const QString& line : from)
        lines << QStringLiteral("  ") + line;
    return lines;
}

QStringList DataAccess::qualified(const QString& table, const QStringList& columns)
{
    QStringList result;
    // qualified("T", {"A", "B"}) gives T.A and T.B.
    for (const QString& column : columns)
        result << table + u'.' + column;
    return result;
}

void DataAccess::maskPhones(Dataset* dataset, const QStringList& telephones,
                            const QStringList& cells)
{
    // Each name is defined as a field and given the telephone mask or the cell mask, by the list
    // it is in.
    for (const QString& name : telephones)
        dataset->defineField(name).setDisplayMask(telephoneMask);
    for (const QString& name : cells)
        dataset->defineField(name).setDisplayMask(cellMask);
}

} // namespace kestrin
