#pragma once

#include "database/statement.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>

namespace kestrin {

class Dataset;

enum class FilterOperator {
    Equals,
    NotEquals,
    Less,
    LessOrEqual,
    Greater,
    GreaterOrEqual,
    Contains,
    BeginsWith,
    IsBlank,
    IsNotBlank,
};

enum class FilterJoin { And, Or };

// "equals", "is blank"...: the words the filter editor offers and the layout
// stores.
QString filterOperatorText(FilterOperator op);
std::optional<FilterOperator> filterOperatorFromText(const QString& text);
QList<FilterOperator> filterOperators();
bool filterOperatorTakesValue(FilterOperator op);
// What the value box shows while empty: the form a value of this column takes.
QString filterValueHint(FilterOperator op, db::ColumnType type);
QString filterJoinText(FilterJoin join); // "AND", "OR"

// A column the user may filter on: the field name goes into the SQL, the label
// into the editor's picker, the type decides how the value is written.
struct FilterColumn {
    QString fieldName;
    QString label;
    db::ColumnType type = db::ColumnType::Text;
};

// The list's fields that exist on the server (calculated fields are the
// client's own).
QList<FilterColumn> filterColumns(const Dataset& dataset, const QStringList& fieldNames);

struct FilterCondition {
    QString fieldName;
    FilterOperator op = FilterOperator::Equals;
    QString value;

    friend bool operator==(const FilterCondition&, const FilterCondition&) = default;
};

// A condition the user built that cannot be turned into SQL, with the reason in
// words.
class FilterError : public std::runtime_error {
public:
    explicit FilterError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// The conditions of a list's filter, all joined by AND or all by OR, and their
// SQL. The SQL only ever names the list's columns, and a value only ever
// becomes a quoted literal (quotes doubled), a number that parsed as one, or an
// ISO date, so nothing the user types can change the statement.
struct GridFilter {
    FilterJoin join = FilterJoin::And;
    QList<FilterCondition> conditions;

    bool isEmpty() const { return conditions.isEmpty(); }
    // "WHERE ((CLIENT_CITY = 'Cape Town') AND (PAID = 'Yes'))"; empty without
    // conditions. Throws FilterError naming the condition that cannot be written.
    QString toSql(const QList<FilterColumn>& columns) const;

    friend bool operator==(const GridFilter&, const GridFilter&) = default;
};

// One condition's SQL, without the brackets. Throws FilterError.
QString conditionSql(const FilterCondition& condition, const FilterColumn& column);
// 'text' with every single quote doubled.
QString sqlTextLiteral(const QString& text);

} // namespace kestrin
