/*
 * MemoryReportData keeps each dataset as a Table of upper-case field names and rows. A table is
 * found by its upper-cased name, with each spelling remembered in a memo. Each table's cursor
 * position indexes either all of its rows or, for a linked detail, the list of rows that match the
 * master's current value. An arriving dataset pulls rows from its RowArrival only when a read
 * needs them: hasRow blocks in takeInto, while rowCount and visibleRows drain it completely.
 * RowArrival is the only part guarded by a mutex; the tables and memos have no lock.
 */
#include "reports/engine/report_data.h"

#include <algorithm>
#include <limits>

namespace kestrin::reports {

void RowArrival::add(QList<Row> rows)
{
    // An empty batch returns without notifying, so no waiting reader wakes for nothing.
    if (rows.isEmpty())
        return;
    {
        std::lock_guard lock(m_mutex);
        m_pending.append(std::move(rows));
    }
    // Notifies after the lock is released, so a woken reader can take the mutex at once.
    m_changed.notify_all();
}

void RowArrival::finish(std::exception_ptr failure)
{
    {
        std::lock_guard lock(m_mutex);
        m_finished = true;
        m_failure = std::move(failure);
    }
    m_changed.notify_all();
}

bool RowArrival::takeInto(QList<Row>& rows)
{
    std::unique_lock lock(m_mutex);
    // The predicate guards against spurious wakeups; the wait ends when rows are pending or the
    // end has been signalled.
    m_changed.wait(lock, [this] { return !m_pending.isEmpty() || m_finished; });
    // Pending rows are handed over before the failure is examined. The reader therefore gets every
    // row that came before finish, and the failure only on a later call.
    if (!m_pending.isEmpty()) {
        rows.append(std::move(m_pending));
        // Clearing leaves the pending list empty whatever the move left behind.
        m_pending.clear();
        return true;
    }
    // The arrival is not dropped when this throws, so each later wait rethrows the same failure.
    if (m_failure)
        std::rethrow_exception(m_failure);
    return false;
}

std::shared_ptr<RowArrival> MemoryReportData::addArrivingDataset(const QString& dataset,
                                                                 const QStringList& fields)
{
    // addDataset creates or replaces the table with no rows, and the new arrival is attached after
    // that.
    addDataset(dataset, fields, {});
    Table* table = find(dataset);
    table->arrival = std::make_shared<RowArrival>();
    return table->arrival;
}

bool MemoryReportData::hasRow(const Table& table, qsizetype index) const
{
    // Takes batches until the index is covered. A false return drops the arrival, so later calls
    // stop waiting; passing the largest index drains every row.
    while (index >= table.rows.size() && table.arrival) {
        if (!table.arrival->takeInto(table.rows))
            table.arrival.reset();
    }
    return index >= 0 && index < table.rows.size();
}

void MemoryReportData::addDataset(const QString& dataset, const QStringList& fields,
                                  const QList<Row>& rows)
{
    auto table = std::make_unique<Table>();
    for (const QString& field : fields)
        table->fields.append(field.toUpper());
    table->rows = rows;
    const QString name = dataset.toUpper();
    // Replacing in place keeps the Table's address, which m_bySpelling entries hold. The table
    // that moves in also brings empty calculated fields, no link, position 0 and fresh caches.
    if (Table* existing = m_byName.value(name)) {
        *existing = std::move(*table); // a dataset added again replaces the old rows
        return;
    }
    m_byName.insert(name, table.get());
    m_tables.push_back(std::move(table));
}

void MemoryReportData::addCalculatedField(const QString& dataset, const CalculatedField& field)
{
    // An unknown dataset is ignored, so calculated fields and links must be added after their
    // dataset.
    if (Table* table = find(dataset))
        table->calculated.append(field);
}

void MemoryReportData::linkDataset(const QString& detail, const QString& master,
                                   const QString& masterField, const QString& detailField)
{
    if (Table* table = find(detail)) {
        table->master = master.toUpper();
        table->masterField = masterField.toUpper();
        table->detailField = detailField.toUpper();
        // Forces the visible rows to be worked out again for the new link.
        table->visibleKnown = false;
    }
}

const MemoryReportData::Table* MemoryReportData::find(const QString& dataset) const
{
    // Reuses the non-const lookup; the only thing it changes is the mutable memo.
    return const_cast<MemoryReportData*>(this)->find(dataset);
}

MemoryReportData::Table* MemoryReportData::find(const QString& dataset)
{
    if (Table* const* known = m_bySpelling.find(dataset))
        return *known;
    Table* table = m_byName.value(dataset.toUpper());
    if (table)
        m_bySpelling.insert(dataset, table); // unknown names are not remembered: few and rare
    return table;
}

int MemoryReportData::column(const Table& table, const QString& field) const
{
    // Misses are cached as -1 too. The field list changes only when the whole Table is replaced,
    // and that replaces this memo as well.
    if (const int* known = table.columnBySpelling.find(field))
        return *known;
    const int index = int(table.fields.indexOf(field.toUpper()));
    table.columnBySpelling.insert(field, index);
    return index;
}

const QList<int>& MemoryReportData::visibleRows(const Table& table) const
{
    // Reads the master's current row through value(), so a master that is itself linked follows
    // its own master first.
    const QVariant key =
        table.master.isEmpty() ? QVariant() : value(table.master, table.masterField);
    // Reuses the list only when both the nullness and the value match the key it was built for.
    if (table.visibleKnown && key.isNull() == table.visibleKey.isNull() && key == table.visibleKey)
        return table.visible;
    // Drains every row first, so the list is never built from part of the table.
    hasRow(table, std::numeric_limits<qsizetype>::max()); // every row, before choosing
    table.visible.clear();
    const int keyColumn = table.master.isEmpty() ? -1 : column(table, table.detailField);
    for (int i = 0; i < table.rows.size(); ++i) {
        // A null master value, or a detail field that does not exist, shows no rows.
        if (table.master.isEmpty() ||
            (!key.isNull() && keyColumn >= 0 && table.rows[i].value(keyColumn) == key))
            table.visible.append(i);
    }
    table.visibleKey = key;
    table.visibleKnown = true;
    return table.visible;
}

QVariant MemoryReportData::rawValue(const Table& table, int row, const QString& field) const
{
    const int index = column(table, field);
    // An out-of-range row or an unknown field reads as null.
    if (index >= 0 && row >= 0 && row < table.rows.size())
        return table.rows[row].value(index);
    return {};
}

int MemoryReportData::rowCount(const QString& dataset) const
{
    const Table* table = find(dataset);
    if (!table)
        return 0;
    // A linked dataset counts only the rows that match its master; an unlinked one waits for its
    // last row.
    if (!table->master.isEmpty())
        return int(visibleRows(*table).size());
    hasRow(*table, std::numeric_limits<qsizetype>::max());
    return int(table->rows.size());
}

void MemoryReportData::first(const QString& dataset)
{
    if (Table* table = find(dataset))
        table->position = 0;
}

void MemoryReportData::next(const QString& dataset)
{
    // Does not move past the end. For an arriving dataset, atEnd may wait for the next row.
    if (Table* table = find(dataset); table && !atEnd(dataset))
        ++table->position;
}

bool MemoryReportData::atEnd(const QString& dataset) const
{
    return currentRow(dataset) < 0;
}

int MemoryReportData::currentRow(const QString& dataset) const
{
    const Table* table = find(dataset);
    if (!table)
        return -1;
    if (table->master.isEmpty())
        return hasRow(*table, table->position) ? table->position : -1;
    const QList<int>& rows = visibleRows(*table);
    // Linked, the position indexes the visible list, and the result is the row's index in rows.
    return table->position < rows.size() ? rows[table->position] : -1;
}

void MemoryReportData::seek(const QString& dataset, int position)
{
    if (Table* table = find(dataset))
        table->position = std::max(0, position);
}

QVariant MemoryReportData::value(const QString& dataset, const QString& field) const
{
    const Table* table = find(dataset);
    if (!table)
        return {};
    const int row = currentRow(dataset);
    if (row < 0)
        return {};
    // A calculated field takes precedence over a stored field of the same name. Its reader sees
    // only the raw values of the same row, so it cannot read another calculated field.
    for (const CalculatedField& calculated : table->calculated) {
        if (calculated.name.compare(field, Qt::CaseInsensitive) == 0) {
            const RowReader reader = [this, table, row](const QString& name) {
                return rawValue(*table, row, name);
            };
            return calculated.compute(reader);
        }
    }
    return rawValue(*table, row, field);
}

} // namespace kestrin::reports
