#include "query_filter.h"

#include "text_helpers.h"

namespace kestrin {

QStringList filteredQueryLines(QStringList lines, const QString& condition)
{
    QString cond = replaceAll(condition, QStringLiteral("CLIENT_"), QStringLiteral("TBL_CLIENT."));
    cond = replaceAll(cond, QStringLiteral("INSURER_"), QStringLiteral("TBL_INSURER."));

    // Sub-selects in the select list have FROM lines of their own; the main FROM is the
    // last one, and only the lines from there on are examined.
    qsizetype from = 0;
    for (qsizetype i = 1; i < lines.size(); ++i)
        if (lines[i].contains(QLatin1String("FROM")))
            from = i;

    qsizetype filterLine = -1;
    qsizetype whereLine = -1;
    qsizetype orderLine = -1;
    for (qsizetype i = from; i < lines.size();) {
        const QString& line = lines[i];
        if (line.contains(QLatin1String("WHERE"))) {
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
        context.messages.information(
            QStringLiteral("Kestrin has encountered an error while trying to search by this field"));
        context.desktop.setClipboardText(query.selectText());
    }
}

} // namespace kestrin
