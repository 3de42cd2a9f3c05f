#pragma once

#include "calendar_booking.h"

#include <QWidget>

class QTimer;

namespace kestrin {

struct AppContext;

namespace scheduler {
class SchedulerWidget;
struct EventChange;
} // namespace scheduler

// The calendar: the booked open jobs in the column of each employee assigned to them.
// Moving, resizing or dragging an event to another employee stores the booking on the job
// at once; a change another workstation made first wins, and the event goes back to where
// the job is stored. What is booked elsewhere appears when the window is shown and every
// minute while it is.
class Tfrm_Calendar : public QWidget {
    Q_OBJECT
public:
    explicit Tfrm_Calendar(AppContext& context, QWidget* parent = nullptr);

    scheduler::SchedulerWidget* scheduler() const { return m_scheduler; }
    // Reads the employees and dt_Calendar again and shows them.
    void reload();
    // Stores what the user did to an event; refusals are shown and the event goes back.
    void applyChange(const scheduler::EventChange& change);

    static constexpr int refreshMilliseconds = 60 * 1000;
    static constexpr int helpTopic = 53;

signals:
    // Enter or a double click on an event: the job card should show that job.
    void jobOpenRequested(qint64 jobId);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    AppContext& m_context;
    scheduler::SchedulerWidget* m_scheduler;
    QTimer* m_refresh;
    QList<CalendarEntry> m_entries;
};

} // namespace kestrin
