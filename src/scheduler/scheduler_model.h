#pragma once

#include "scheduler_types.h"

#include <QDate>
#include <QList>
#include <QObject>

#include <vector>

namespace kestrin::scheduler {

// One column of the day view: a date and the resource shown in it (none: the column of
// events nobody is assigned to).
struct Column {
    QDate date;
    std::optional<int> resource;
    QString title;
};

// What the scheduler shows: resources, events and the days in view, grouped by date and
// then by resource, one page of resources at a time. The view only reads it.
class SchedulerModel : public QObject {
    Q_OBJECT
public:
    explicit SchedulerModel(QObject* parent = nullptr);

    void setResources(const QList<Resource>& resources);
    void setEvents(const QList<Event>& events);
    const QList<Resource>& resources() const { return m_resources; }
    const QList<Event>& events() const { return m_events; }

    // The first day in view and how many follow it.
    void setDays(const QDate& first, int count = 1);
    QDate firstDay() const { return m_firstDay; }
    int dayCount() const { return m_dayCount; }

    void setPage(int page);
    int page() const { return m_page; }
    int pageCount() const;
    // "Employees 11 - 20 of 23"
    QString pageText() const;

    // The columns of the page: per day, its resources, then the column of unassigned
    // events when there are any.
    std::vector<Column> columns() const;
    // The events shown in a column, by index into events().
    std::vector<int> eventsIn(const Column& column) const;
    // The index of the event with this key, or -1.
    int indexOf(const EventKey& key) const;
    // The column an event is in, or -1 when it is not on the page.
    int columnOf(const EventKey& key, const QDate& day) const;

    static QString unassignedTitle();

signals:
    void changed();

private:
    bool hasUnassigned() const;

    QList<Resource> m_resources;
    QList<Event> m_events;
    QDate m_firstDay = QDate::currentDate();
    int m_dayCount = 1;
    int m_page = 0;
};

} // namespace kestrin::scheduler
