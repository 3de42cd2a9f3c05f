/*
 * Shows due reminders in a non-modal, stay-on-top window and drives them with a timer.
 * ReminderService's timer calls check every checkMilliseconds; check asks dueReminders for what is
 * due now, refills Tfrm_Reminders and shows or hides it. The window's Dismiss and Snooze buttons
 * emit the chosen reminders; the service records dismissals in settings or snoozes on the job
 * rows, then checks again at once so the list reflects the change. Each timer tick and button
 * action runs through runCommand with the context's message service.
 */
#include "reminder_window.h"

#include "platform/message_service.h"
#include "shell/app_context.h"
#include "shell/kestrin_application.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kestrin {

namespace {

// "Overdue by 5 minutes", "Now", "In 10 minutes"
QString dueText(const QDateTime& start, const QDateTime& now)
{
    // Counted to the start, not the due time. Integer division truncates toward zero, so 90
    // seconds ahead reads "In 1 minute" and anything under a minute either way reads "Now".
    const qint64 minutes = now.secsTo(start) / 60;
    if (minutes == 0)
        return QStringLiteral("Now");
    const qint64 count = minutes < 0 ? -minutes : minutes;
    const QString amount =
        count == 1 ? QStringLiteral("1 minute") : QStringLiteral("%1 minutes").arg(count);
    return minutes < 0 ? QStringLiteral("Overdue by %1").arg(amount)
                       : QStringLiteral("In %1").arg(amount);
}

} // namespace

// Qt::Window makes it a top-level window even when it has a parent.
Tfrm_Reminders::Tfrm_Reminders(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint), lst_Reminders(new QTreeWidget(this)),
      cbx_Snooze(new QComboBox(this)), btn_Snooze(new QPushButton(QStringLiteral("&Snooze"), this)),
      btn_Dismiss(new QPushButton(QStringLiteral("&Dismiss"), this))
{
    setObjectName(QStringLiteral("Tfrm_Reminders"));
    setWindowTitle(QStringLiteral("Reminders"));
    setWindowModality(Qt::NonModal);
    resize(780, 260);
    lst_Reminders->setObjectName(QStringLiteral("lst_Reminders"));
    lst_Reminders->setHeaderLabels({QStringLiteral("Job"), QStringLiteral("Start"),
                                    QStringLiteral("Due"), QStringLiteral("Location")});
    lst_Reminders->setRootIsDecorated(false);
    // Extended selection lets several reminders be dismissed or snoozed at once.
    lst_Reminders->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lst_Reminders->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    cbx_Snooze->setObjectName(QStringLiteral("cbx_Snooze"));
    // Each entry's data holds its minutes as an int, read back by the Snooze handler.
    for (int minutes : {5, 10, 15})
        cbx_Snooze->addItem(QStringLiteral("%1 minutes").arg(minutes), minutes);
    btn_Snooze->setObjectName(QStringLiteral("btn_Snooze"));
    btn_Dismiss->setObjectName(QStringLiteral("btn_Dismiss"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cbx_Snooze);
    buttons->addWidget(btn_Snooze);
    buttons->addStretch();
    buttons->addWidget(btn_Dismiss);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lst_Reminders);
    layout->addLayout(buttons);

    // chosen() is read at click time, so the current selection is what is sent.
    connect(btn_Dismiss, &QPushButton::clicked, this, [this] { emit dismissRequested(chosen()); });
    connect(btn_Snooze, &QPushButton::clicked, this,
            [this] { emit snoozeRequested(chosen(), cbx_Snooze->currentData().toInt()); });
}

void Tfrm_Reminders::setReminders(const QList<DueReminder>& reminders, const QDateTime& now)
{
    // Kept in the same order as the rows, which chosen() relies on to map a row index to its
    // reminder.
    m_reminders = reminders;
    lst_Reminders->clear();
    for (const DueReminder& reminder : reminders)
        lst_Reminders->addTopLevelItem(new QTreeWidgetItem(
            {reminder.caption, reminder.start.toString(QStringLiteral("yyyy/MM/dd HH:mm")),
             dueText(reminder.start, now), reminder.location}));
}

QList<DueReminder> Tfrm_Reminders::chosen() const
{
    QList<DueReminder> result;
    for (int row = 0; row < lst_Reminders->topLevelItemCount(); ++row)
        if (lst_Reminders->topLevelItem(row)->isSelected())
            result << m_reminders.value(row);
    // No selection means all reminders; with an empty list both are empty.
    return result.isEmpty() ? m_reminders : result;
}

// The window is created without a parent, so the destructor deletes it; the timer is a child of
// the service.
ReminderService::ReminderService(AppContext& context, const Clock& clock, QObject* parent)
    : QObject(parent), m_context(context), m_clock(clock), m_window(new Tfrm_Reminders),
      m_timer(new QTimer(this))
{
    // Set here but started only by start().
    m_timer->setInterval(checkMilliseconds);
    connect(m_timer, &QTimer::timeout, this,
            [this] { runCommand(m_context.messages, [this] { check(); }); });
    connect(m_window, &Tfrm_Reminders::dismissRequested, this,
            [this](const QList<DueReminder>& chosen) {
                runCommand(m_context.messages, [&] { dismiss(chosen); });
            });
    connect(m_window, &Tfrm_Reminders::snoozeRequested, this,
            [this](const QList<DueReminder>& chosen, int minutes) {
                runCommand(m_context.messages, [&] { snooze(chosen, minutes); });
            });
}

ReminderService::~ReminderService()
{
    // Needed because the window has no Qt parent to delete it.
    delete m_window;
}

void ReminderService::start()
{
    m_timer->start();
}

void ReminderService::check()
{
    const QDateTime now = m_clock.now();
    const QList<DueReminder> due = dueReminders(m_context.data, now, m_dismissals);
    // Refreshed even when nothing is due, so the list is emptied before the window hides.
    m_window->setReminders(due, now);
    if (due.isEmpty()) {
        m_window->hide();
        return;
    }
    // Shown and raised only when hidden, so an open window is not pulled forward on every tick.
    if (!m_window->isVisible()) {
        m_window->show();
        m_window->raise();
    }
}

void ReminderService::dismiss(const QList<DueReminder>& reminders)
{
    // Stored with the exact due time, so a later snooze or rebooking reminds again.
    for (const DueReminder& reminder : reminders)
        m_dismissals.dismiss(reminder.jobId, reminder.due);
    check();
}

void ReminderService::snooze(const QList<DueReminder>& reminders, int minutes)
{
    // Counted from now, not from the due time: 5 minutes at 14:02 gives 14:07 for every chosen
    // job.
    const QDateTime until = m_clock.now().addSecs(qint64(minutes) * 60);
    for (const DueReminder& reminder : reminders)
        snoozeReminder(m_context.data, reminder.jobId, until);
    // Snoozed jobs now have a later due time and drop out of the list on this check.
    check();
}

} // namespace kestrin
