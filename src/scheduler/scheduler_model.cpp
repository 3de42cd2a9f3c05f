/*
 * Holds the resources, events, visible days and current page, and emits changed after each setter
 * (setPage only when the page really moves). columns() builds the page's columns day by day, and
 * eventsIn, indexOf and columnOf find events in them. Indices from eventsIn and indexOf refer to
 * the current events list, so a later setEvents makes them stale.
 */
#include "scheduler_model.h"

#include "scheduler_geometry.h"

#include <algorithm>

namespace kestrin::scheduler {

SchedulerModel::SchedulerModel(QObject* parent) : QObject(parent) {}

void SchedulerModel::setResources(const QList<Resource>& resources)
{
    m_resources = resources;
    // Pulls the page back when the list shrinks: page 2 with 12 resources left becomes page 1.
    // pageCount is at least 1, so the page never drops below 0.
    m_page = std::min(m_page, pageCount() - 1);
    emit changed();
}

void SchedulerModel::setEvents(const QList<Event>& events)
{
    m_events = events;
    emit changed();
}

void SchedulerModel::setDays(const QDate& first, int count)
{
    m_firstDay = first;
    // A count below 1 becomes 1.
    m_dayCount = std::max(1, count);
    emit changed();
}

void SchedulerModel::setPage(int page)
{
    const int wanted = std::clamp(page, 0, pageCount() - 1);
    // A clamped page equal to the current one emits nothing, so Next on the last page is a no-op.
    if (wanted == m_page)
        return;
    m_page = wanted;
    emit changed();
}

int SchedulerModel::pageCount() const
{
    return scheduler::pageCount(int(m_resources.size()));
}

QString SchedulerModel::pageText() const
{
    const IndexRange range = pageRange(m_page, int(m_resources.size()));
    // Happens only when there are no resources.
    if (range.count == 0)
        return QStringLiteral("No employees");
    return QStringLiteral("Employees %1 - %2 of %3")
        .arg(range.first + 1)
        .arg(range.first + range.count)
        .arg(m_resources.size());
}

QString SchedulerModel::unassignedTitle()
{
    return QStringLiteral("(No employee)");
}

bool SchedulerModel::hasUnassigned() const
{
    return std::any_of(m_events.begin(), m_events.end(),
                       [](const Event& e) { return !e.key.resource.has_value(); });
}

std::vector<Column> SchedulerModel::columns() const
{
    std::vector<Column> result;
    const IndexRange range = pageRange(m_page, int(m_resources.size()));
    // Checked over all events, so each day gets the unassigned column even when that day has no
    // unassigned event.
    const bool unassigned = hasUnassigned();
    // Date-major order: 2 days, 3 resources and unassigned events make 8 columns, the second day
    // starting at index 4.
    for (int day = 0; day < m_dayCount; ++day) {
        const QDate date = m_firstDay.addDays(day);
        for (int i = range.first; i < range.first + range.count; ++i)
            result.push_back({date, m_resources[i].id, m_resources[i].name});
        if (unassigned)
            result.push_back({date, std::nullopt, unassignedTitle()});
    }
    return result;
}

std::vector<int> SchedulerModel::eventsIn(const Column& column) const
{
    std::vector<int> result;
    const QDateTime dayStart(column.date, QTime(0, 0));
    const QDateTime dayEnd(column.date.addDays(1), QTime(0, 0));
    for (int i = 0; i < m_events.size(); ++i) {
        const Event& e = m_events[i];
        // Compares the optionals, so an event without a resource matches only the unassigned
        // column; events without a valid start are never shown.
        if (e.key.resource != column.resource || !e.start.isValid())
            continue;
        // A missing finish, or one not after the start, makes the event zero-length, so it shows
        // only on its start day.
        const QDateTime finish = e.finish.isValid() && e.finish > e.start ? e.finish : e.start;
        // An event touches the day when it starts in it or runs into it.
        if ((e.start >= dayStart && e.start < dayEnd) || (e.start < dayStart && finish > dayStart))
            result.push_back(i);
    }
    // A stable sort, so events starting together keep their list order.
    std::stable_sort(result.begin(), result.end(),
                     [&](int a, int b) { return m_events[a].start < m_events[b].start; });
    return result;
}

int SchedulerModel::indexOf(const EventKey& key) const
{
    // With duplicate keys, the first is found.
    for (int i = 0; i < m_events.size(); ++i)
        if (m_events[i].key == key)
            return i;
    return -1;
}

int SchedulerModel::columnOf(const EventKey& key, const QDate& day) const
{
    // Rebuilds the columns on every call; -1 when the resource is not on this page or the day is
    // not in view.
    const std::vector<Column> all = columns();
    for (size_t c = 0; c < all.size(); ++c)
        if (all[c].date == day && all[c].resource == key.resource)
            return int(c);
    return -1;
}

} // namespace kestrin::scheduler
