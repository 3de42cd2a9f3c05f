#include "job_windows_registration.h"

#include "calendar_window.h"
#include "job_card_window.h"

#include "data/data_access.h"
#include "dataset/dataset.h"
#include "shell/app_context.h"
#include "shell/main_window.h"

#include <QTabWidget>

namespace kestrin {

void registerJobWindows(Tfrm_Main& mainWindow)
{
    mainWindow.registerWindow(QStringLiteral("Tfrm_Job_Card"),
                              [](AppContext& context, QWidget* parent) -> QWidget* {
                                  return new Tfrm_Job_Card(context, parent);
                              });
    mainWindow.registerWindow(QStringLiteral("Tfrm_Calendar"),
                              [&mainWindow](AppContext& context, QWidget* parent) -> QWidget* {
                                  auto* calendar = new Tfrm_Calendar(context, parent);
                                  // Queued: the job card replaces the calendar, which closes on the
                                  // way.
                                  QObject::connect(
                                      calendar, &Tfrm_Calendar::jobOpenRequested, &mainWindow,
                                      [&mainWindow, &context](qint64 jobId) {
                                          auto* card = qobject_cast<Tfrm_Job_Card*>(
                                              mainWindow.embed(QStringLiteral("Tfrm_Job_Card")));
                                          if (card && context.data.qry_Job_Card->locate(
                                                          QStringLiteral("JOB_CARD_ID"), jobId))
                                              card->tabs()->setCurrentIndex(1);
                                      },
                                      Qt::QueuedConnection);
                                  return calendar;
                              });
}

} // namespace kestrin
