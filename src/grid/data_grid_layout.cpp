// Keeping a list's layout per user: Columns/<list name>, in a section named
// like the list.
#include "data_grid.h"

#include "column_layout.h"

#include <QHeaderView>
#include <QSettings>
#include <QTreeView>

namespace kestrin {

namespace {

const QString conditionArray = QStringLiteral("FilterCondition");

QString orderText(Qt::SortOrder order)
{
    return order == Qt::DescendingOrder ? QStringLiteral("Descending")
                                        : QStringLiteral("Ascending");
}

} // namespace

void DataGrid::setListName(const QString& listName, bool storeFilter)
{
    m_listName = listName;
    m_storeFilter = storeFilter;
}

QString DataGrid::layoutGroup() const
{
    return columnLayoutGroup(m_listName);
}

void DataGrid::storeLayout(QSettings& settings) const
{
    if (m_listName.isEmpty())
        return;
    settings.remove(layoutGroup());
    settings.beginGroup(layoutGroup());

    const QStringList fields = fieldsInViewOrder(*m_view->header(), fieldNames());
    writeColumnLayout(settings, columnLayoutOf(*this, fields));

    settings.setValue(QStringLiteral("SortField"), sortField());
    settings.setValue(QStringLiteral("SortOrder"), orderText(sortOrder()));
    settings.setValue(QStringLiteral("GroupField"), groupField());

    if (m_storeFilter) {
        // Only a filter the user built in the editor is kept; SQL a window set itself (the
        // job list's quick filters) would narrow the list at the next start unasked.
        const GridFilter& kept = filter();
        settings.setValue(QStringLiteral("Filter"), kept.isEmpty() ? QString() : m_filterSql);
        settings.setValue(QStringLiteral("FilterJoin"), filterJoinText(kept.join));
        settings.beginWriteArray(conditionArray, int(kept.conditions.size()));
        for (int i = 0; i < kept.conditions.size(); ++i) {
            const FilterCondition& condition = kept.conditions[i];
            settings.setArrayIndex(i);
            settings.setValue(QStringLiteral("Field"), condition.fieldName);
            settings.setValue(QStringLiteral("Operator"), filterOperatorText(condition.op));
            settings.setValue(QStringLiteral("Value"), condition.value);
        }
        settings.endArray();
    }
    settings.endGroup();
}

void DataGrid::restoreLayout(QSettings& settings)
{
    if (m_listName.isEmpty())
        return;
    settings.beginGroup(layoutGroup());
    if (settings.allKeys().isEmpty()) {
        settings.endGroup();
        return;
    }

    applyColumnLayout(*this, readColumnLayout(settings),
                      [this](const QString& field) { return logicalColumn(field) >= 0; });

    if (settings.contains(QStringLiteral("SortField"))) {
        const bool descending = settings.value(QStringLiteral("SortOrder")).toString() ==
                                orderText(Qt::DescendingOrder);
        sortBy(settings.value(QStringLiteral("SortField")).toString(),
               descending ? Qt::DescendingOrder : Qt::AscendingOrder);
    }
    if (settings.contains(QStringLiteral("GroupField")))
        groupBy(settings.value(QStringLiteral("GroupField")).toString());

    if (m_storeFilter && settings.contains(QStringLiteral("Filter"))) {
        GridFilter kept;
        if (settings.value(QStringLiteral("FilterJoin")).toString() ==
            filterJoinText(FilterJoin::Or))
            kept.join = FilterJoin::Or;
        const int conditions = settings.beginReadArray(conditionArray);
        for (int i = 0; i < conditions; ++i) {
            settings.setArrayIndex(i);
            const auto op =
                filterOperatorFromText(settings.value(QStringLiteral("Operator")).toString());
            kept.conditions << FilterCondition{settings.value(QStringLiteral("Field")).toString(),
                                               op.value_or(FilterOperator::Equals),
                                               settings.value(QStringLiteral("Value")).toString()};
        }
        settings.endArray();
        // Conditions are written to SQL again rather than trusting the stored text;
        // stored text without conditions (a quick filter kept by older builds) is
        // dropped.
        try {
            applyFilter(kept, kept.toSql(filterColumns()));
        } catch (const FilterError&) {
            // A layout from a list whose columns have since changed: start
            // unfiltered.
            applyFilter({}, {});
        }
    }
    settings.endGroup();
}

} // namespace kestrin
