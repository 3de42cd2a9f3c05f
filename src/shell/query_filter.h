#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

namespace kestrin {

// Rewrites the lines of a list query so that it is filtered on the server by the given
// condition ("WHERE (...)"; empty to remove the filter). List column names that stand
// for an expression of the select list ("TBL_CLIENT.CITY AS CLIENT_CITY", "... AS QOH")
// are replaced by that expression first, so every column of the list can be searched;
// names of real columns stay as they are. A previous filter line (a WHERE line holding
// "(") is replaced; a query with a WHERE line of its own gets the condition as an "AND"
// line after it; otherwise the condition goes before the ORDER line, or at the end.
QStringList filteredQueryLines(QStringList lines, const QString& condition);

// The select list's named expressions ("expression AS NAME"), by upper-case name, each
// on one line.
QMap<QString, QString> selectListExpressions(const QStringList& lines);

// The condition with every list column name that names an expression of the select list
// replaced by the expression. Quoted text and qualified names are left alone.
QString resolvedCondition(const QString& condition, const QMap<QString, QString>& expressions);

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
