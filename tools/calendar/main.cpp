// kestrin-calendar: writes the calendar's booked jobs as an iCalendar file, for a
// scheduled export that the crew's phones subscribe to.
//
//   kestrin-calendar [host:]path --ics FILE [--employee ID] [--from YYYY-MM-DD --to YYYY-MM-DD]
//
// The database account is the workstation's, as the program uses it. Exit code 0 when
// the file was written, 1 when it could not be (the reason on standard error), 2 for a
// wrong command line.

#include "data/data_access.h"
#include "data/workstation_settings.h"
#include "database/database_error.h"
#include "jobs/calendar_ics.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>

#include <optional>

using namespace kestrin;
using namespace Qt::StringLiterals;

namespace {

struct Request {
    QString database;
    QString ics;
    CalendarSelection selection;
};

std::optional<QDate> day(const QString& text)
{
    const QDate date = QDate::fromString(text, Qt::ISODate);
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

std::optional<Request> parse(QStringList args)
{
    Request request;
    while (!args.isEmpty()) {
        const QString arg = args.takeFirst();
        if (arg == u"--ics"_s && !args.isEmpty()) {
            request.ics = args.takeFirst();
        } else if (arg == u"--employee"_s && !args.isEmpty()) {
            bool number = false;
            request.selection.employee = args.takeFirst().toInt(&number);
            if (!number)
                return std::nullopt;
        } else if ((arg == u"--from"_s || arg == u"--to"_s) && !args.isEmpty()) {
            const std::optional<QDate> date = day(args.takeFirst());
            if (!date)
                return std::nullopt;
            (arg == u"--from"_s ? request.selection.from : request.selection.to) = *date;
        } else if (!arg.startsWith(u'-') && request.database.isEmpty()) {
            request.database = arg;
        } else {
            return std::nullopt;
        }
    }
    if (request.database.isEmpty() || request.ics.isEmpty())
        return std::nullopt;
    return request;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const std::optional<Request> request = parse(app.arguments().mid(1));
    if (!request) {
        err << "usage: kestrin-calendar [host:]path --ics FILE [--employee ID] "
               "[--from YYYY-MM-DD --to YYYY-MM-DD]\n";
        return 2;
    }
    const db::ConnectionParams params = toolConnectionParams(request->database);
    DataAccess data;
    try {
        data.connectTo(params);
    } catch (const db::DatabaseError& e) {
        err << "Cannot open the database " << params.databaseName() << ": " << e.message() << "\n";
        return 1;
    }
    int result = 1;
    try {
        data.dt_Calendar->open();
        const QList<CalendarEntry> entries =
            selectedEntries(calendarEntries(data), request->selection);
        writeCalendarIcs(request->ics, entries);
        out << "Wrote " << request->ics << " (" << entries.size()
            << (entries.size() == 1 ? " event" : " events") << ")\n";
        result = 0;
    } catch (const db::DatabaseError& e) {
        err << "The database refused: " << e.message() << "\n";
    } catch (const std::exception& e) {
        err << e.what() << "\n";
    }
    data.shutdown();
    return result;
}
