#pragma once

#include "campaign_rules.h"
#include "database/statement.h"
#include "grid/grid_filter.h"

#include <QList>
#include <QStringList>

namespace kestrin {

class DataAccess;

// The fields the criteria builder offers for a recipient query: the stored fields of the
// bound dataset whose table the query joins, each written in the SQL as TABLE.COLUMN so
// that a name held by two joined tables is never ambiguous. Computed fields, BLOBs and
// fields of tables the query does not join are left out. Sorted by label.
QList<FilterColumn> criteriaColumns(const QList<db::ColumnInfo>& fields, const QString& mainTable,
                                    const QStringList& joinedTables);

// The same for a Filter By choice, read from the select of dt_Job_Card ("Jobs") or
// dt_Client ("Clients"), which is prepared but not run.
QList<FilterColumn> criteriaColumnsFor(DataAccess& data, FilterBy filterBy);

} // namespace kestrin
