// kestrin-bench-calendar: the calendar window opened and painted over a day of booked
// jobs; with --picture it also saves what it painted.
//
//   build/bench/kestrin-bench-calendar [--events 100] [--employees 10] [--runs 9]
//                                      [--picture FILE] [--reminder-picture FILE]

#include "data/data_access.h"
#include "data/database_creator.h"
#include "jobs/calendar_window.h"
#include "jobs/reminder_window.h"
#include "platform/qt_desktop_services.h"
#include "platform/qt_message_service.h"
#include "scheduler/scheduler_day_view.h"
#include "scheduler/scheduler_widget.h"
#include "shell/app_context.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <memory>

using namespace kestrin;
using namespace Qt::StringLiterals;

namespace {

// Every generated job is booked on this one day, and the window's date, its scroll position and
// the reminder clock below all use it too.
const QDate bookedDay(2026, 12, 14);

// The seed indexes these lists modulo their length, ten here and five for the three shorter lists,
// so employee e takes entry e % 10 of both name lists.
const char* const firstNames[] = {"Sipho",  "Anna", "Johan",  "Thandi", "Pieter",
                                  "Lerato", "Mark", "Zanele", "Kobus",  "Naledi"};
const char* const surnames[] = {"Mokoena", "Bell",  "van Wyk", "Dlamini",   "Botha",
                                "Nkosi",   "Smith", "Khumalo", "Pretorius", "Mahlangu"};
const char* const jobTypes[] = {"Geyser Replacement", "Burst Pipe", "Blocked Drain", "Leaking Tap",
                                "Geyser Inspection"};
const char* const streets[] = {"Main Rd", "Church St", "Oak Ave", "Beach Rd", "Kloof St"};
const char* const suburbs[] = {"Rondebosch", "Claremont", "Sea Point", "Observatory", "Gardens"};

// Employees 11 onwards; job i with employee i mod n, and every fifth job with the next
// employee too; starts spread over the working day so that some overlap.
void seed(DataAccess& data, int events, int employees)
{
    // Every statement runs in the data module's default transaction, and the single commit at the
    // end makes the whole seed permanent at once.
    const auto sql = [&data](const QString& text) {
        data.db_Kestrin.executeImmediate(data.tr_Default, text);
    };
    for (int e = 0; e < employees; ++e)
        sql(u"INSERT INTO TBL_EMPLOYEE (EMPLOYEE_ID, NAME, SURNAME, COMMISSION) VALUES "
            u"(%1, '%2', '%3', 10)"_s.arg(11 + e)
                .arg(QLatin1String(firstNames[e % 10]), QLatin1String(surnames[e % 10])));
    // Crew link ids keep counting across all jobs, so the second employee on every fifth job still
    // gets its own row id.
    int crewRow = 1;
    for (int i = 0; i < events; ++i) {
        const int job = 100 + i;
        sql(u"INSERT INTO TBL_CLIENT (CLIENT_ID, TITLE, SURNAME, ADDRESS, SUBURB, CITY) VALUES "
            u"(%1, 'Mr', '%2', '%3 %4', '%5', 'Cape Town')"_s.arg(job)
                .arg(QLatin1String(surnames[(i * 3) % 10]))
                .arg(1 + i * 7 % 90)
                .arg(QLatin1String(streets[i % 5]), QLatin1String(suburbs[(i / 2) % 5])));
        // Worked example with 10 employees: job 23 has slot 2, so it starts 2 × 75 + (23 % 3) × 15
        // = 180 minutes after 07:00, at 10:00. Because 23 % 4 = 3, it lasts 60 + 90 minutes, until
        // 12:30. slot % 10 keeps every start within ten 75-minute steps of 07:00, however many
        // jobs there are.
        const int slot = i / employees;
        const QDateTime start =
            QDateTime(bookedDay, QTime(7, 0)).addSecs(qint64(slot % 10) * 75 * 60 + (i % 3) * 900);
        const QDateTime finish = start.addSecs(qint64(60 + (i % 4) * 30) * 60);
        sql(u"INSERT INTO TBL_JOB_CARD (JOB_CARD_ID, CLIENT_ID, INSURER_ID, JOB_TYPE, DOC_TYPE, "
            u"INVOICE_NO, COMPLETED, CANCELLED, BOOKED_TIME, BOOKED_DATE, ESTIMATED_TIME_FINISH) "
            u"VALUES (%1, %1, 1, '%2', 'Job Card', '%1', 'No', 'No', '%3', '%4', '%5')"_s.arg(job)
                .arg(QLatin1String(jobTypes[i % 5]), start.toString(u"yyyy-MM-dd HH:mm"_s),
                     start.date().toString(Qt::ISODate), finish.toString(u"yyyy-MM-dd HH:mm"_s)));
        // With 10 employees, job 4 gets employees 15 and 16. The second is left out when there is
        // one employee, because (i + 1) % 1 would name the same one again.
        QList<int> crew{11 + i % employees};
        if (i % 5 == 4 && employees > 1)
            crew << 11 + (i + 1) % employees;
        for (int employee : crew)
            sql(u"INSERT INTO TBL_JOB_CARD_EMPLOYEE (JOB_CARD_EMPLOYEE_ID, JOB_CARD_ID, "
                u"EMPLOYEE_ID) VALUES (%1, %2, %3)"_s.arg(crewRow++)
                    .arg(job)
                    .arg(employee));
    }
    data.commit();
}

// Times fn after one untimed warm-up call and returns the middle of the sorted times in
// milliseconds. With an even count it takes the upper middle, for example the third of four. runs
// must be at least 1, which option ensures.
template <typename Fn> double medianMs(int runs, Fn&& fn)
{
    std::vector<double> times;
    fn(); // warm up
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        fn();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// An absent name (-1), or one at index 0, which is the program itself, gives fallback. A missing
// or non-numeric value, or anything below 1, becomes 1, so --events 0 seeds one job.
int option(const QStringList& args, const QString& name, int fallback)
{
    const qsizetype at = args.indexOf(name);
    return at > 0 ? std::max(1, args.value(at + 1).toInt()) : fallback;
}

} // namespace

int main(int argc, char** argv)
{
    // Runs without a display unless the caller has already chosen a platform.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList args = app.arguments();
    const int events = option(args, u"--events"_s, 100);
    const int employees = option(args, u"--employees"_s, 10);
    const int runs = option(args, u"--runs"_s, 9);
    const qsizetype pictureAt = args.indexOf(u"--picture"_s);

    // The database lives in a temporary folder that is removed when folder goes out of scope, so
    // each run starts from a freshly created schema plus the seed.
    QTemporaryDir folder;
    db::ConnectionParams params;
    params.path = folder.filePath(u"calendar.fdb"_s);
    params.user = u"SYSDBA"_s;
    createKestrinDatabase(params);
    DataAccess data;
    data.connectTo(params);
    data.openAll();
    seed(data, events, employees);

    QtMessageService messages;
    QtDesktopServices desktop;
    AppContext context{data, messages, desktop, {}, false};
    std::unique_ptr<Tfrm_Calendar> window;
    // Each call builds a new window, and assigning it destroys the previous one. The final grab
    // forces a paint, so openMs covers construction, showing and the first paint.
    const auto open = [&] {
        window = std::make_unique<Tfrm_Calendar>(context);
        window->resize(1400, 900);
        window->scheduler()->showDate(bookedDay);
        window->show();
        // Scrolls to 07:00, where the earliest seeded jobs start.
        window->scheduler()->dayView()->scrollToMinutes(7 * 60);
        window->grab();
    };
    const double openMs = medianMs(runs, open);
    QPixmap picture;
    // Repaints only the window left by the last open call; picture keeps the last grab for
    // --picture.
    const double paintMs = medianMs(runs, [&] { picture = window->grab(); });
    out << "calendar with " << data.dt_Calendar->recordCount() << " events across " << employees
        << " employees: open and paint " << QString::number(openMs, 'f', 1) << " ms, paint "
        << QString::number(paintMs, 'f', 1) << " ms (median of " << runs << ")\n";
    // pictureAt > 0 rules out both an absent option and the program name.
    if (pictureAt > 0)
        picture.save(args.value(pictureAt + 1));
    // With 10 employees, JOB_CARD_ID < 104 picks jobs 100 to 103 (i = 0 to 3). By the seed's
    // formula they start at 07:00, 07:15, 07:30 and 07:00.
    if (const qsizetype at = args.indexOf(u"--reminder-picture"_s); at > 0) {
        // The first few jobs of the day ask to be reminded 15 minutes before they start.
        data.db_Kestrin.executeImmediate(
            data.tr_Default,
            u"UPDATE TBL_JOB_CARD SET OPTIONS = 6, REMINDER = 15 WHERE JOB_CARD_ID < 104"_s);
        data.commit();
        // A fixed clock at 08:00 on the booked day makes the reminder check independent of when
        // the bench runs.
        struct AtEight : Clock {
            QDateTime now() const override { return QDateTime(bookedDay, QTime(8, 0)); }
        } clock;
        ReminderService reminders(context, clock);
        reminders.check();
        reminders.window()->grab().save(args.value(at + 1));
    }
    // The window goes first, before the data module shuts down, because it was built on the
    // context that holds that data.
    window.reset();
    data.shutdown();
    return 0;
}
