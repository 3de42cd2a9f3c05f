/*
 * Turns the column metadata of a prepared dataset select into the field list the criteria builder
 * offers. A column is kept only if it has a table and a name, a comparable type and a table the
 * recipient query joins. Each kept column is qualified as TABLE.COLUMN and labelled in words, and
 * the list is sorted by label.
 */
#include "campaign_criteria.h"

#include "data/data_access.h"

#include <algorithm>

namespace kestrin {

using namespace Qt::StringLiterals;

namespace {

// "TELEPHONE_HOME" -> "Telephone Home".
QString words(const QString& name)
{
    // SkipEmptyParts drops the empty pieces that doubled or edge underscores leave, so part[0]
    // always exists: "_A__B" gives "A B".
    QStringList parts = name.toLower().split(u'_', Qt::SkipEmptyParts);
    for (QString& part : parts)
        part[0] = part[0].toUpper();
    return parts.join(u' ');
}

// "TBL_JOB_CARD" -> "Job Card", the prefix of a joined table's fields in the picker.
QString tableWords(const QString& table)
{
    return words(table.startsWith(u"TBL_"_s) ? table.mid(4) : table);
}

// BLOB, boolean and Other columns are left out of the picker; every other ColumnType is offered.
bool canBeCompared(db::ColumnType type)
{
    return type != db::ColumnType::Blob && type != db::ColumnType::Boolean &&
           type != db::ColumnType::Other;
}

} // namespace

QList<FilterColumn> criteriaColumns(const QList<db::ColumnInfo>& fields, const QString& mainTable,
                                    const QStringList& joinedTables)
{
    QList<FilterColumn> columns;
    QStringList taken;
    for (const db::ColumnInfo& info : fields) {
        // Trimmed and upper-cased so that padded or lower-case metadata still matches the
        // upper-case table names the callers pass in.
        const QString table = info.relation.trimmed().toUpper();
        const QString column = info.field.trimmed().toUpper();
        if (table.isEmpty() || column.isEmpty() || !canBeCompared(info.type))
            continue;
        if (table != mainTable && !joinedTables.contains(table))
            continue;
        const QString qualified = table + u'.' + column;
        if (taken.contains(qualified))
            continue; // the same column under a second name
        taken << qualified;
        // A main-table column is labelled by its name alone, while a joined one gets its table's
        // words first. CITY of TBL_CLIENT under the Jobs query becomes "Client City".
        const QString label =
            table == mainTable ? words(column) : tableWords(table) + u' ' + words(column);
        columns << FilterColumn{qualified, label, info.type};
    }
    // Case-insensitive, so "Email" and "EMAIL"-derived labels sort together rather than capitals
    // first.
    std::sort(columns.begin(), columns.end(), [](const FilterColumn& a, const FilterColumn& b) {
        return a.label.compare(b.label, Qt::CaseInsensitive) < 0;
    });
    return columns;
}

QList<FilterColumn> criteriaColumnsFor(DataAccess& data, FilterBy filterBy)
{
    const bool jobs = filterBy == FilterBy::Jobs;
    const Dataset& bound = jobs ? *data.dt_Job_Card : *data.dt_Client;
    // Columns are gathered in select order; criteriaColumns then filters and sorts them.
    db::Statement select(data.db_Kestrin, data.tr_Default, bound.selectText());
    QList<db::ColumnInfo> fields;
    for (int i = 0; i < select.columnCount(); ++i)
        fields << select.column(i);
    // The "Jobs" query joins the client and the job's main employee, not the insurer.
    return jobs ? criteriaColumns(fields, u"TBL_JOB_CARD"_s, {u"TBL_CLIENT"_s, u"TBL_EMPLOYEE"_s})
                : criteriaColumns(fields, u"TBL_CLIENT"_s, {});
}

} // namespace kestrin
