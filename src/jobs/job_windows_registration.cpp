/*
 * Registers the job card and calendar window factories with the main window and adds the calendar
 * export to the File menu. The calendar factory wires the calendar's request to open a job back to
 * the main window: it embeds the job card, moves the job list onto the requested job and switches
 * the card to its second tab. The export action runs exportCalendar through runCommand with the
 * context's message service.
 */
#include "job_windows_registration.h"

#include "calendar_ics.h"
#include "calendar_window.h"
#include "job_card_window.h"

#include "data/data_access.h"
#include "dataset/dataset.h"
#include "platform/window_action.h"
#include "shell/app_context.h"
#include "shell/kestrin_application.h"
#include "shell/main_window.h"

#include <QAction>
#include <QMenu>
#include <QTabWidget>

namespace kestrin {

namespace {

QWidget* newCalendar(Tfrm_Main& mainWindow, AppContext& context, QWidget* parent)
{
    // Built on each call, so each calendar gets its own connection; the main window as receiver
    // drops it when the main window goes.
    auto* calendar = new Tfrm_Calendar(context, parent);
    // Queued: the job card replaces the calendar, which closes on the way.
    QObject::connect(
        calendar, &Tfrm_Calendar::jobOpenRequested, &mainWindow,
        [&mainWindow, &context](qint64 jobId) {
            // qobject_cast gives null when the embedded window is not a Tfrm_Job_Card, and then
            // nothing further happens.
            auto* card =
                qobject_cast<Tfrm_Job_Card*>(mainWindow.embed(QStringLiteral("Tfrm_Job_Card")));
            // The tab changes only when locate finds the job id in qry_Job_Card; otherwise the
            // card stays on its current tab. Index 1 is the second tab.
            if (card && context.data.qry_Job_Card->locate(QStringLiteral("JOB_CARD_ID"), jobId))
                card->tabs()->setCurrentIndex(1);
        },
        Qt::QueuedConnection);
    return calendar;
}

// File - "Export Calendar...", above Exit.
void addCalendarExport(Tfrm_Main& mainWindow)
{
    QMenu* file = mainWindow.menu(QStringLiteral("mnu_File"));
    // Without a File menu no export entry is added.
    if (!file)
        return;
    QAction* exportIcs = addWindowAction(
        &mainWindow, QStringLiteral("act_Export_Calendar"), QStringLiteral("Export Calendar..."),
        QStringLiteral(
            "Export the booked jobs as an iCalendar file for phones and other calendars"));
    // The context is fetched from the main window when the action fires.
    QObject::connect(exportIcs, &QAction::triggered, &mainWindow, [&mainWindow] {
        AppContext& context = mainWindow.context();
        runCommand(context.messages, [&] { exportCalendar(context); });
    });
    // value(0) is the menu's first action, so the entry goes in front of it; on an empty menu it
    // is null and insertAction appends instead.
    file->insertAction(file->actions().value(0), exportIcs);
}

} // namespace

void registerJobWindows(Tfrm_Main& mainWindow)
{
    // Each factory gets the context and parent when the window is created; the calendar's also
    // captures the main window by reference to wire the job-open request.
    mainWindow.registerWindow(QStringLiteral("Tfrm_Job_Card"),
                              [](AppContext& context, QWidget* parent) -> QWidget* {
                                  return new Tfrm_Job_Card(context, parent);
                              });
    mainWindow.registerWindow(QStringLiteral("Tfrm_Calendar"),
                              [&mainWindow](AppContext& context, QWidget* parent) {
                                  return newCalendar(mainWindow, context, parent);
                              });
    addCalendarExport(mainWindow);
}

} // namespace kestrin
