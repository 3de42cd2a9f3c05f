#include "query_filter.h"

#include <QRegularExpression>
#include <QSet>

#include <cstring>
#include <utility>

namespace kestrin {

namespace {

// A line this helper wrote: the filter itself or its AND form after a WHERE of the
// query's own. Its text may hold sub-selects (a derived column), so FROM, WHERE and
// ORDER inside it say nothing about the query's shape.
bool isFilterLine(const QString& line)
{
    const QString text = line.trimmed();
    return text.startsWith(QLatin1String("WHERE (")) || text.startsWith(QLatin1String("AND ("));
}

// Sub-selects in the select list have FROM lines of their own; the main FROM is the
// last one (0 when no line after the first has one).
qsizetype mainFromLine(const QStringList& lines)
{
    qsizetype from = 0;
    for (qsizetype i = 1; i < lines.size(); ++i)
        if (lines[i].contains(QLatin1String("FROM")) && !isFilterLine(lines[i]))
            from = i;
    return from;
}

bool isIdentifierStart(QChar c)
{
    return c.isLetter() || c == u'_';
}

bool isIdentifierChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}

// The index after a quoted run starting at `at` ('text' or "name", doubled quotes
// inside).
qsizetype skipQuoted(const QString& text, qsizetype at)
{
    const QChar quote = text[at];
    qsizetype i = at + 1;
    while (i < text.size()) {
        if (text[i] == quote) {
            if (i + 1 < text.size() && text[i + 1] == quote) {
                i += 2;
                continue;
            }
            return i + 1;
        }
        ++i;
    }
    return i;
}

// The items of a select list, split at the commas outside brackets and quotes.
QStringList selectItems(const QString& list)
{
    QStringList items;
    int depth = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i < list.size();) {
        const QChar c = list[i];
        if (c == u'\'' || c == u'"') {
            i = skipQuoted(list, i);
            continue;
        }
        if (c == u'(')
            ++depth;
        else if (c == u')')
            --depth;
        else if (c == u',' && depth == 0) {
            items << list.mid(start, i - start);
            start = i + 1;
        }
        ++i;
    }
    items << list.mid(start);
    return items;
}

// An expression spread over several lines, on one.
QString oneLine(const QString& expression)
{
    QStringList parts = expression.split(u'\n');
    for (QString& part : parts)
        part = part.trimmed();
    parts.removeAll(QString());
    return parts.join(u' ');
}

bool isPlainColumn(const QString& expression)
{
    static const QRegularExpression column(
        QStringLiteral("^[A-Za-z_][A-Za-z0-9_$]*(\\.[A-Za-z_][A-Za-z0-9_$]*)?$"));
    return column.match(expression).hasMatch();
}

// What the select list names: its expressions ("expression AS NAME", each on one line)
// and its plain columns ("CLIENT_CODE", "TBL_JOB_CARD.PAID"), by upper-case name.
struct SelectList {
    QMap<QString, QString> expressions;
    QSet<QString> columns;
};

SelectList selectListOf(const QStringList& lines)
{
    SelectList select;
    const qsizetype from = mainFromLine(lines);
    if (from <= 0)
        return select;
    static const QRegularExpression head(
        QStringLiteral("^\\s*SELECT(\\s+FIRST\\s+\\d+)?(\\s+SKIP\\s+\\d+)?(\\s+DISTINCT)?"),
        QRegularExpression::CaseInsensitiveOption);
    QStringList list = lines.mid(0, from);
    list[0].remove(head);
    static const QRegularExpression named(
        QStringLiteral("^(.*\\S)\\s+AS\\s+([A-Za-z_][A-Za-z0-9_$]*)$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    for (const QString& item : selectItems(list.join(u'\n'))) {
        const QString text = item.trimmed();
        const QRegularExpressionMatch match = named.match(text);
        if (match.hasMatch())
            select.expressions.insert(match.captured(2).toUpper(), oneLine(match.captured(1)));
        else if (isPlainColumn(text))
            select.columns.insert(text.mid(text.lastIndexOf(u'.') + 1).toUpper());
    }
    return select;
}

// A list name of a joined table's column that the select does not carry under that
// name: CLIENT_SUBURB is TBL_CLIENT.SUBURB, INSURER_EMAIL is TBL_INSURER.EMAIL.
QString joinedColumn(const QString& name)
{
    for (const auto& [prefix, table] :
         {std::pair{"CLIENT_", "TBL_CLIENT."}, std::pair{"INSURER_", "TBL_INSURER."}})
        if (name.startsWith(QLatin1String(prefix)) && name.size() > qsizetype(strlen(prefix)))
            return QLatin1String(table) + name.mid(qsizetype(strlen(prefix)));
    return {};
}

// The condition with every list column name that names an expression of the select list
// replaced by the expression, and every prefixed name of a joined table's column that
// is not a column of the select by that column. Quoted text and qualified names stay.
QString resolvedCondition(const QString& condition, const SelectList& select)
{
    QString result;
    for (qsizetype i = 0; i < condition.size();) {
        const QChar c = condition[i];
        if (c == u'\'' || c == u'"') {
            const qsizetype end = skipQuoted(condition, i);
            result += condition.mid(i, end - i);
            i = end;
            continue;
        }
        if (!isIdentifierStart(c) || (i > 0 && isIdentifierChar(condition[i - 1]))) {
            result += c;
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < condition.size() && isIdentifierChar(condition[end]))
            ++end;
        const QString name = condition.mid(i, end - i);
        i = end;
        // A qualified name (TBL_CLIENT.CITY) names a table's own column.
        const bool qualified =
            (result.endsWith(u'.')) || (end < condition.size() && condition[end] == u'.');
        const QString upper = name.toUpper();
        const auto expression = select.expressions.constFind(upper);
        if (qualified) {
            result += name;
        } else if (expression != select.expressions.constEnd()) {
            result += isPlainColumn(*expression) ? *expression : u'(' + *expression + u')';
        } else if (const QString joined = joinedColumn(name);
                   !joined.isEmpty() && !select.columns.contains(upper)) {
            result += joined;
        } else {
            result += name;
        }
    }
    return result;
}

} // namespace

QStringList filteredQueryLines(QStringList lines, const QString& condition)
{
    const QString cond = resolvedCondition(condition, selectListOf(lines));

    const qsizetype from = mainFromLine(lines);
    qsizetype filterLine = -1;
    qsizetype whereLine = -1;
    qsizetype orderLine = -1;
    for (qsizetype i = from; i < lines.size();) {
        const QString& line = lines[i];
        if (line.trimmed().startsWith(QLatin1String("AND ("))) {
            lines.removeAt(i); // an earlier filter's AND line
        } else if (line.contains(QLatin1String("WHERE"))) {
            (line.contains(u'(') ? filterLine : whereLine) = i;
            ++i;
        } else if (line.contains(QLatin1String("ORDER"))) {
            orderLine = i;
            ++i;
        } else if (line.contains(QLatin1String("AND"))) {
            if (line.contains(u'('))
                lines.removeAt(i); // an earlier filter's AND line
            else
                ++i;
        } else if (line.isEmpty()) {
            lines.removeAt(i); // what an empty condition left behind
        } else {
            ++i;
        }
    }

    if (filterLine >= 0)
        lines[filterLine] = cond;
    else if (whereLine < 0) {
        if (orderLine >= 0)
            lines.insert(orderLine, cond);
        else
            lines.append(cond);
    } else if (!cond.isEmpty()) {
        lines.insert(whereLine + 1, QStringLiteral("AND") + cond.mid(5));
    }
    return lines;
}

} // namespace kestrin

#include "app_context.h"
#include "database/database_error.h"
#include "dataset/dataset.h"
#include "platform/desktop_services.h"
#include "platform/message_service.h"

namespace kestrin {

void applyQueryFilter(AppContext& context, Dataset& query, const QString& condition)
{
    try {
        query.close();
        query.setSql(filteredQueryLines(query.sql(), condition));
        query.open();
    } catch (const db::DatabaseError& e) {
        if (e.kind() == db::ErrorKind::Conversion)
            return;
        context.messages.information(QStringLiteral(
            "Kestrin has encountered an error while trying to search by this field"));
        context.desktop.setClipboardText(query.selectText());
    }
}

} // namespace kestrin
