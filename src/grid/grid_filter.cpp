/*
 * Turns the conditions a user builds into a WHERE clause. A single table maps each operator to its
 * stored words and, for comparisons, its SQL token. toSql finds each condition's column by name
 * and has conditionSql write it, joining the parts with AND or OR. Column names must be plain
 * identifiers; numbers are rewritten from Decimal, dates and times parsed and rewritten in ISO
 * form inside quotes, and any other text quoted with its quotes doubled. Anything that cannot be
 * written throws FilterError with a translated reason.
 */
#include "grid_filter.h"

#include "common/decimal.h"
#include "dataset/dataset.h"

#include <QCoreApplication>
#include <QDate>
#include <QRegularExpression>
#include <QTime>

namespace kestrin {

namespace {

// sql is null for the operators that conditionSql handles before it ever reads the token.
struct OperatorWords {
    FilterOperator op;
    const char* text;
    const char* sql; // comparison operators only
};

// The table's order is the order filterOperators returns; each enum value appears once.
constexpr OperatorWords operatorWords[] = {
    {FilterOperator::Equals, "equals", "="},
    {FilterOperator::NotEquals, "does not equal", "<>"},
    {FilterOperator::Less, "less than", "<"},
    {FilterOperator::LessOrEqual, "less than or equal to", "<="},
    {FilterOperator::Greater, "greater than", ">"},
    {FilterOperator::GreaterOrEqual, "greater than or equal to", ">="},
    {FilterOperator::Contains, "contains", nullptr},
    {FilterOperator::BeginsWith, "begins with", nullptr},
    {FilterOperator::IsBlank, "is blank", nullptr},
    {FilterOperator::IsNotBlank, "is not blank", nullptr},
};

// An operator not in the table falls back to the Equals entry.
const OperatorWords& wordsOf(FilterOperator op)
{
    for (const OperatorWords& words : operatorWords)
        if (words.op == op)
            return words;
    return operatorWords[0];
}

QString tr(const char* text)
{
    // Messages are translated under the GridFilter context.
    return QCoreApplication::translate("GridFilter", text);
}

bool isNumeric(db::ColumnType type)
{
    switch (type) {
    case db::ColumnType::Integer:
    case db::ColumnType::BigInt:
    case db::ColumnType::Numeric:
    case db::ColumnType::Double:
        return true;
    default:
        return false;
    }
}

// Dates as the lists show them (2024/03/31) or as ISO (2024-03-31).
std::optional<QDate> parseDate(const QString& text)
{
    // Formats are tried in turn and the first valid date wins; the last two take month and day
    // without leading zeros.
    for (const char* format : {"yyyy/MM/dd", "yyyy-MM-dd", "yyyy/M/d", "yyyy-M-d"}) {
        const QDate date = QDate::fromString(text, QLatin1String(format));
        if (date.isValid())
            return date;
    }
    return std::nullopt;
}

std::optional<QTime> parseTime(const QString& text)
{
    // H:mm takes an hour without a leading zero, such as 9:30, which is written back as
    // '09:30:00'.
    for (const char* format : {"HH:mm:ss", "HH:mm", "H:mm"}) {
        const QTime time = QTime::fromString(text, QLatin1String(format));
        if (time.isValid())
            return time;
    }
    return std::nullopt;
}

// The value as SQL for a comparison with a column of this type.
QString comparedLiteral(const QString& value, const FilterColumn& column)
{
    // Parsing uses the trimmed text, but error messages show the value as typed.
    const QString trimmed = value.trimmed();
    if (isNumeric(column.type)) {
        const std::optional<Decimal> number = Decimal::parse(trimmed);
        if (!number)
            throw FilterError(tr("'%1' is not a number. %2 can only be compared with numbers.")
                                  .arg(value, column.label));
        // The number is written as Decimal prints it, never as the user's own text.
        return number->toString();
    }
    switch (column.type) {
    case db::ColumnType::Date:
    case db::ColumnType::Timestamp: {
        const std::optional<QDate> date = parseDate(trimmed);
        if (!date)
            throw FilterError(tr("'%1' is not a date. Enter dates for %2 as yyyy/mm/dd.")
                                  .arg(value, column.label));
        // 2024/03/31 becomes '2024-03-31'; for a timestamp, conditionSql compares only the date
        // part of the column.
        return sqlTextLiteral(date->toString(QStringLiteral("yyyy-MM-dd")));
    }
    case db::ColumnType::Time: {
        const std::optional<QTime> time = parseTime(trimmed);
        if (!time)
            throw FilterError(
                tr("'%1' is not a time. Enter times for %2 as hh:mm.").arg(value, column.label));
        return sqlTextLiteral(time->toString(QStringLiteral("HH:mm:ss")));
    }
    default:
        // Any other type is quoted as typed, spaces included.
        return sqlTextLiteral(value);
    }
}

// Column names reach the statement unquoted, so only plain identifiers are
// accepted, optionally qualified by their table (TBL_CLIENT.CITY) for joined queries.
bool isPlainIdentifier(const QString& name)
{
    // One optional table qualifier, then a name; each part starts with a letter and goes on with
    // letters, digits, underscores or dollar signs. Quoted names and spaces fail.
    static const QRegularExpression identifier(
        QStringLiteral("^([A-Za-z][A-Za-z0-9_$]*\\.)?[A-Za-z][A-Za-z0-9_$]*$"));
    return identifier.match(name).hasMatch();
}

} // namespace

QString filterOperatorText(FilterOperator op)
{
    // An unknown operator reads as "equals".
    return QString::fromLatin1(wordsOf(op).text);
}

std::optional<FilterOperator> filterOperatorFromText(const QString& text)
{
    // The match is exact and case-sensitive against the untranslated words in the table.
    for (const OperatorWords& words : operatorWords)
        if (text == QLatin1String(words.text))
            return words.op;
    return std::nullopt;
}

QList<FilterOperator> filterOperators()
{
    QList<FilterOperator> all;
    for (const OperatorWords& words : operatorWords)
        all << words.op;
    return all;
}

bool filterOperatorTakesValue(FilterOperator op)
{
    // Only the two blank tests take no value.
    return op != FilterOperator::IsBlank && op != FilterOperator::IsNotBlank;
}

QString filterJoinText(FilterJoin join)
{
    // Anything other than And reads as OR.
    return join == FilterJoin::And ? QStringLiteral("AND") : QStringLiteral("OR");
}

QList<FilterColumn> filterColumns(const Dataset& dataset, const QStringList& fieldNames)
{
    QList<FilterColumn> columns;
    for (const QString& name : fieldNames) {
        const Field* field = dataset.findField(name);
        // Calculated fields are left out; a name the dataset does not know stays in, with the name
        // as its label and the Text type.
        if (field && field->isCalculated())
            continue;
        columns << FilterColumn{field ? field->name() : name, field ? field->label() : name,
                                field ? field->type() : db::ColumnType::Text};
    }
    return columns;
}

QString sqlTextLiteral(const QString& text)
{
    // O'Brien becomes 'O''Brien'.
    QString doubled = text;
    doubled.replace(u'\'', QStringLiteral("''"));
    return u'\'' + doubled + u'\'';
}

QString conditionSql(const FilterCondition& condition, const FilterColumn& column)
{
    // Checked first, so even a blank test on an odd name is refused.
    if (!isPlainIdentifier(column.fieldName))
        throw FilterError(tr("The column %1 cannot be searched.").arg(column.label));
    const QString& name = column.fieldName;
    switch (condition.op) {
    case FilterOperator::IsBlank:
        // Blank means NULL only; an empty string does not match.
        return name + QStringLiteral(" IS NULL");
    case FilterOperator::IsNotBlank:
        return name + QStringLiteral(" IS NOT NULL");
    default:
        break;
    }
    // A value of only spaces counts as empty for every operator that takes a value.
    if (condition.value.trimmed().isEmpty())
        throw FilterError(tr("Enter a value to compare %1 with.").arg(column.label));
    switch (condition.op) {
    case FilterOperator::Contains:
        // These two quote the value as typed, with no type check, whatever the column's type.
        return name + QStringLiteral(" CONTAINING ") + sqlTextLiteral(condition.value);
    case FilterOperator::BeginsWith:
        return name + QStringLiteral(" STARTING WITH ") + sqlTextLiteral(condition.value);
    default:
        break;
    }
    // A timestamp matches a date on any time of that day.
    const QString compared = column.type == db::ColumnType::Timestamp
                                 ? QStringLiteral("CAST(%1 AS DATE)").arg(name)
                                 : name;
    // Only the six comparison operators get here, so the table's sql token is never null at this
    // point.
    return QStringLiteral("%1 %2 %3")
        .arg(compared, QLatin1String(wordsOf(condition.op).sql),
             comparedLiteral(condition.value, column));
}

QString GridFilter::toSql(const QList<FilterColumn>& columns) const
{
    // No conditions give an empty string, not an empty WHERE.
    if (conditions.isEmpty())
        return {};
    QStringList parts;
    for (const FilterCondition& condition : conditions) {
        // The column is found case-insensitively, first match wins, and the SQL then uses the
        // column's own spelling of the name.
        const auto column =
            std::find_if(columns.begin(), columns.end(), [&](const FilterColumn& c) {
                return c.fieldName.compare(condition.fieldName, Qt::CaseInsensitive) == 0;
            });
        // The first unknown field stops the whole filter; no partial SQL is returned.
        if (column == columns.end())
            throw FilterError(tr("'%1' is not a column of this list.").arg(condition.fieldName));
        // Each condition gets its own brackets and the whole gets one more, so two conditions
        // joined by OR read WHERE ((A) OR (B)).
        parts << u'(' + conditionSql(condition, *column) + u')';
    }
    const QString joiner = u' ' + filterJoinText(join) + u' ';
    return QStringLiteral("WHERE (") + parts.join(joiner) + u')';
}

// Uses the same translation context as the error messages.
QString filterValueHint(FilterOperator op, db::ColumnType type)
{
    const auto hint = [](const char* text) {
        return QCoreApplication::translate("GridFilter", text);
    };
    if (!filterOperatorTakesValue(op))
        return {};
    // Contains and Begins With always hint text, whatever the column's type.
    if (op == FilterOperator::Contains || op == FilterOperator::BeginsWith)
        return hint("text");
    if (type == db::ColumnType::Integer || type == db::ColumnType::BigInt ||
        type == db::ColumnType::Numeric || type == db::ColumnType::Double)
        return hint("a number");
    if (type == db::ColumnType::Date || type == db::ColumnType::Timestamp)
        return hint("yyyy/mm/dd");
    if (type == db::ColumnType::Time)
        return hint("hh:mm");
    return hint("text");
}

} // namespace kestrin
