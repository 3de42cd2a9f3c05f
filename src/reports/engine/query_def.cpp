/*
 * QueryDef is filled by chained builder calls, each of which returns the same object. Parameters
 * and calculated fields are looked up by name without regard to case, and the SQL is kept line by
 * line and joined on demand.
 */
#include "reports/engine/query_def.h"

namespace kestrin::reports {

QueryDef& QueryDef::lines(const QStringList& text)
{
    sql += text;
    return *this;
}

QueryDef& QueryDef::parameter(const QString& parameterName, const QVariant& value)
{
    // Goes through setParameter, so declaring a name twice keeps one entry holding the later
    // value.
    setParameter(parameterName, value);
    return *this;
}

QueryDef& QueryDef::calculated(const QString& fieldName,
                               std::function<QVariant(const RowReader&)> compute)
{
    // Nothing checks for duplicates here; findCalculated returns the first field with a name.
    calculatedFields.append({fieldName, std::move(compute)});
    return *this;
}

QueryDef& QueryDef::linkedTo(const QString& master)
{
    masterLink = master;
    return *this;
}

void QueryDef::setParameter(const QString& parameterName, const QVariant& value)
{
    for (QueryParameter& p : parameters) {
        if (p.name.compare(parameterName, Qt::CaseInsensitive) == 0) {
            p.value = value;
            return;
        }
    }
    // New names are appended, so parameters keep the order in which they were declared.
    parameters.append({parameterName, value});
}

const QueryParameter* QueryDef::findParameter(const QString& parameterName) const
{
    for (const QueryParameter& p : parameters)
        if (p.name.compare(parameterName, Qt::CaseInsensitive) == 0)
            return &p;
    return nullptr;
}

const CalculatedField* QueryDef::findCalculated(const QString& fieldName) const
{
    for (const CalculatedField& f : calculatedFields)
        if (f.name.compare(fieldName, Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

QString QueryDef::sqlText() const
{
    return sql.join(u'\n');
}

} // namespace kestrin::reports
