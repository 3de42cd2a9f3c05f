#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace kestrin::scheduler {

// A person whose column the events are shown in.
struct Resource {
    int id = 0;
    QString name;
};

// Which event: an item (a job) shown once per resource it is assigned to.
struct EventKey {
    qint64 item = 0;
    std::optional<int> resource;
    friend bool operator==(const EventKey&, const EventKey&) = default;
};

struct Event {
    EventKey key;
    QDateTime start;
    QDateTime finish;
    QString caption;
    QString location;
};

// What the user asked for by moving, resizing or dragging an event to another column.
struct EventChange {
    EventKey key;
    QDateTime start;
    QDateTime finish;
    std::optional<int> resource;
};

} // namespace kestrin::scheduler
