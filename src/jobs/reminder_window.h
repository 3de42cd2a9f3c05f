#pragma once

#include "job_reminders.h"

#include <QDateTime>
#include <QWidget>

class QComboBox;
class QPushButton;
class QTimer;
class QTreeWidget;

namespace kestrin {

struct AppContext;

// The time the reminders go by; tests set their own.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const { return QDateTime::currentDateTime(); }
};

// The reminders that are due, in a window of their own above whatever the user is doing,
// without holding the program up. Dismiss and Snooze act on the selected reminders, or on
// all of them when none is selected.
class Tfrm_Reminders : public QWidget {
    Q_OBJECT
public:
    explicit Tfrm_Reminders(QWidget* parent = nullptr);

    void setReminders(const QList<DueReminder>& reminders, const QDateTime& now);
    const QList<DueReminder>& reminders() const { return m_reminders; }
    // The reminders Dismiss and Snooze act on.
    QList<DueReminder> chosen() const;

    QTreeWidget* const lst_Reminders;
    QComboBox* const cbx_Snooze;
    QPushButton* const btn_Snooze;
    QPushButton* const btn_Dismiss;

signals:
    void dismissRequested(const QList<kestrin::DueReminder>& reminders);
    void snoozeRequested(const QList<kestrin::DueReminder>& reminders, int minutes);

private:
    QList<DueReminder> m_reminders;
};

// Looks for due reminders every half minute while the program runs and shows them;
// dismissals are kept for this workstation, snoozes on the job.
class ReminderService : public QObject {
    Q_OBJECT
public:
    ReminderService(AppContext& context, const Clock& clock, QObject* parent = nullptr);
    ~ReminderService() override;

    void start();
    // One look: the window shows what is due now, and hides when nothing is.
    void check();
    Tfrm_Reminders* window() const { return m_window; }

    static constexpr int checkMilliseconds = 30 * 1000;

private:
    void dismiss(const QList<DueReminder>& reminders);
    void snooze(const QList<DueReminder>& reminders, int minutes);

    AppContext& m_context;
    const Clock& m_clock;
    ReminderDismissals m_dismissals;
    Tfrm_Reminders* m_window;
    QTimer* m_timer;
};

} // namespace kestrin
