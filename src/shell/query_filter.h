#pragma once

#include <QString>
#include <QStringList>

namespace kestrin {

// Rewrites the lines of a list query so that it is filtered on the server by the given
// condition ("WHERE (...)"; empty to remove the filter). First the condition is made to
// name what the select can resolve: a list column that stands for an expression of the
// select list ("... AS QOH", "TBL_CLIENT.CITY AS CLIENT_CITY") becomes that expression,
// and a CLIENT_x or INSURER_x name that is not a column of the select (CLIENT_CODE is)
// becomes TBL_CLIENT.x or TBL_INSURER.x. A previous filter line (a WHERE line holding
// "(") is replaced; a query with a WHERE line of its own gets the condition as an "AND"
// line after it; otherwise the condition goes before the ORDER line, or at the end.
QStringList filteredQueryLines(QStringList lines, const QString& condition);

} // namespace kestrin

namespace kestrin {

class Dataset;
struct AppContext;

// Filters a list query on the server: rewrites its lines with filteredQueryLines and opens
// it again. When it cannot open, says "Kestrin has encountered an error while trying to
// search by this field" and puts the whole SQL on the clipboard; the lines stay rewritten.
// A failed value conversion (text typed where a number or date belongs) is ignored.
void applyQueryFilter(AppContext& context, Dataset& query, const QString& condition);

} // namespace kestrin
