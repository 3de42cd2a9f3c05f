#include "reports/engine/report_data.h"

namespace kestrin::reports {

void MemoryReportData::addDataset(const QString& dataset, const QStringList& fields,
                                  const QList<Row>& rows)
{
    Table table;
    for (const QString& field : fields)
        table.fields.append(field.toUpper());
    table.rows = rows;
    m_tables.insert(dataset.toUpper(), table);
}

void MemoryReportData::addCalculatedField(const QString& dataset, const CalculatedField& field)
{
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
    }
}

const MemoryReportData::Table* MemoryReportData::find(const QString& dataset) const
{
    auto it = m_tables.constFind(dataset.toUpper());
    return it == m_tables.constEnd() ? nullptr : &it.value();
}

MemoryReportData::Table* MemoryReportData::find(const QString& dataset)
{
    auto it = m_tables.find(dataset.toUpper());
    return it == m_tables.end() ? nullptr : &it.value();
}

QList<int> MemoryReportData::visibleRows(const Table& table) const
{
    QList<int> rows;
    const QVariant key =
        table.master.isEmpty() ? QVariant() : value(table.master, table.masterField);
    for (int i = 0; i < table.rows.size(); ++i) {
        if (table.master.isEmpty() ||
            (!key.isNull() && rawValue(table, i, table.detailField) == key))
            rows.append(i);
    }
    return rows;
}

QVariant MemoryReportData::rawValue(const Table& table, int row, const QString& field) const
{
    const qsizetype column = table.fields.indexOf(field.toUpper());
    if (column >= 0 && row >= 0 && row < table.rows.size())
        return table.rows[row].value(column);
    return {};
}

int MemoryReportData::rowCount(const QString& dataset) const
{
    const Table* table = find(dataset);
    if (!table)
        return 0;
    return table->master.isEmpty() ? int(table->rows.size()) : int(visibleRows(*table).size());
}

void MemoryReportData::first(const QString& dataset)
{
    if (Table* table = find(dataset))
        table->position = 0;
}

void MemoryReportData::next(const QString& dataset)
{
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
        return table->position < table->rows.size() ? table->position : -1;
    const QList<int> rows = visibleRows(*table);
    return table->position < rows.size() ? rows[table->position] : -1;
}

QVariant MemoryReportData::value(const QString& dataset, const QString& field) const
{
    const Table* table = find(dataset);
    if (!table)
        return {};
    const int row = currentRow(dataset);
    if (row < 0)
        return {};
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
