#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

namespace kestrin::reports {

// Reads a field of the row being computed (names without regard to case).
using RowReader = std::function<QVariant(const QString& field)>;

struct CalculatedField {
    QString name;
    std::function<QVariant(const RowReader& row)> compute;
};

struct QueryParameter {
    QString name;   // without the colon
    QVariant value; // null until a caller or the master link sets it
};

// A template's own query. Running it against the database is the data layer's business;
// the template only declares it.
struct QueryDef {
    QString name;    // "qry_Job_Card_Report"
    QStringList sql; // the lines of the statement
    QList<QueryParameter> parameters;
    QList<CalculatedField> calculatedFields;
    // A data-module dataset ("DataAccess.ds_Job_Card") whose current row gives each parameter
    // from its same-named field; empty when the caller sets the parameters.
    QString masterLink;

    QueryDef& lines(const QStringList& text);
    QueryDef& parameter(const QString& parameterName, const QVariant& value = {});
    QueryDef& calculated(const QString& fieldName,
                         std::function<QVariant(const RowReader&)> compute);
    QueryDef& linkedTo(const QString& master);

    // Sets a declared parameter (or adds it); names compare without regard to case.
    void setParameter(const QString& parameterName, const QVariant& value);
    const QueryParameter* findParameter(const QString& parameterName) const;
    const CalculatedField* findCalculated(const QString& fieldName) const;
    QString sqlText() const; // the lines joined by newlines
};

} // namespace kestrin::reports
