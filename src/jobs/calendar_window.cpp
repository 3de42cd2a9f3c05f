/*
 * Shows the jobs in a scheduler with one column per employee and writes changes made there back to
 * the job cards. reload reopens qry_Employee and dt_Calendar and turns employees into resources
 * and entries into events. It keeps the entries in m_entries, so applyChange can find the times
 * the calendar read. Every outcome of applyChange ends in a reload, whether the change is refused
 * or stored. A timer reloads while the window is shown and skips ticks during a drag.
 */
#include "calendar_window.h"

#include "data/data_access.h"
#include "platform/message_service.h"
#include "scheduler/scheduler_day_view.h"
#include "scheduler/scheduler_widget.h"
#include "shell/app_context.h"
#include "shell/kestrin_application.h"

#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace kestrin {

using scheduler::EventChange;

namespace {

const QString schedulerHint = QStringLiteral(
    "Shows jobs scheduled by employee - any changes made here will update the job card");

void reopen(Dataset& dataset)
{
    dataset.close();
    dataset.open();
}

} // namespace

Tfrm_Calendar::Tfrm_Calendar(AppContext& context, QWidget* parent)
    : QWidget(parent), m_context(context), m_scheduler(new scheduler::SchedulerWidget(this)),
      m_refresh(new QTimer(this))
{
    setObjectName(QStringLiteral("Tfrm_Calendar"));
    setWindowTitle(QStringLiteral("Calendar"));
    setProperty("helpTopic", helpTopic);
    m_scheduler->setObjectName(QStringLiteral("sch_Calendar"));
    m_scheduler->setToolTip(schedulerHint);
    m_scheduler->setStatusTip(schedulerHint);
    m_scheduler->dayView()->setStatusTip(schedulerHint);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scheduler);

    connect(m_scheduler->dayView(), &scheduler::SchedulerDayView::changeRequested, this,
            [this](const EventChange& change) {
                runCommand(m_context.messages, [&] { applyChange(change); });
            });
    connect(m_scheduler->dayView(), &scheduler::SchedulerDayView::openRequested, this,
            &Tfrm_Calendar::jobOpenRequested);
    m_refresh->setInterval(refreshMilliseconds);
    connect(m_refresh, &QTimer::timeout, this, [this] {
        // Not under the user's hand: a drag in progress finishes first.
        if (!m_scheduler->dayView()->isDragging())
            runCommand(m_context.messages, [this] { reload(); });
    });
}

void Tfrm_Calendar::reload()
{
    DataAccess& data = m_context.data;
    // Employees are reopened before the calendar, and both are read fresh on each reload.
    reopen(*data.qry_Employee);
    reopen(*data.dt_Calendar);
    QList<scheduler::Resource> resources;
    Dataset& employees = *data.qry_Employee;
    const int id = employees.field(QStringLiteral("EMPLOYEE_ID")).index();
    const int name = employees.field(QStringLiteral("FULL_NAME")).index();
    for (int row = 0; row < employees.recordCount(); ++row)
        resources.append({employees.rowValue(row, id).toInt(),
                          employees.rowValue(row, name).toString().trimmed()});
    m_entries = calendarEntries(data);
    QList<scheduler::Event> events;
    for (const CalendarEntry& entry : std::as_const(m_entries)) {
        // Events start with no resource, so an entry without an employee stays in the unassigned
        // column.
        scheduler::Event event{
            {entry.jobId, std::nullopt}, entry.start, entry.finish, entry.caption, entry.location};
        if (!entry.employeeId.isNull())
            event.key.resource = entry.employeeId.toInt();
        events.append(event);
    }
    m_scheduler->model()->setResources(resources);
    m_scheduler->model()->setEvents(events);
}

void Tfrm_Calendar::applyChange(const EventChange& change)
{
    const auto entry =
        std::find_if(m_entries.cbegin(), m_entries.cend(), [&](const CalendarEntry& e) {
            // An entry matches on job and employee; a null employee matches an event that has no
            // resource.
            return e.jobId == change.key.item &&
                   (e.employeeId.isNull() ? !change.key.resource
                                          : change.key.resource == e.employeeId.toInt());
        });
    // A job is assigned by dropping it on an employee; the column of unassigned events
    // takes nobody off a job.
    if (entry == m_entries.cend() || !change.key.resource || !change.resource) {
        // The reload puts the event back where the stored data has it.
        reload();
        return;
    }
    // The old times come from the entry as it was read, not from the drag, so storeCalendarChange
    // can tell whether another workstation changed the booking since then.
    const CalendarChange stored{change.key.item, *change.key.resource, *change.resource,
                                entry->start,    entry->finish,        change.start,
                                change.finish};
    try {
        storeCalendarChange(m_context.data, stored);
    } catch (const CalendarChangeRefused& refused) {
        // The reload comes before the warning, so the calendar already shows the stored state
        // behind the message.
        reload();
        m_context.messages.warning(refused.text());
        return;
    } catch (...) {
        // Any other failure also puts the calendar back to the stored data before the error is
        // passed on.
        reload();
        throw;
    }
    // A job card being edited is not refreshed; one that is only browsed is read again to show the
    // new booking.
    if (m_context.data.qry_Job_Card->isActive() && !m_context.data.qry_Job_Card->isEditing())
        m_context.data.qry_Job_Card->refresh();
    reload();
    // The moved event is selected under its new employee.
    m_scheduler->dayView()->select(scheduler::EventKey{change.key.item, change.resource});
}

void Tfrm_Calendar::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Spontaneous show events, such as a restore from minimized, neither reload nor restart the
    // timer.
    if (event->spontaneous())
        return;
    runCommand(m_context.messages, [this] { reload(); });
    m_refresh->start();
}

void Tfrm_Calendar::hideEvent(QHideEvent* event)
{
    // Stopped first, so no timed reload runs while the window is hidden.
    m_refresh->stop();
    QWidget::hideEvent(event);
}

} // namespace kestrin
