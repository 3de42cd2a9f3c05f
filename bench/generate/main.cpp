// kestrin-generate: fills a new Kestrin database with a made-up plumbing firm.
//
//   kestrin-generate /path/kestrin.fdb                    300 jobs, seed 1
//   kestrin-generate /path/kestrin.fdb --jobs 100000      a firm for measuring
//   kestrin-generate server:/path/kestrin.fdb --seed 7    through a Firebird server
//
// The database must come from kestrin-createdb and hold no clients or jobs yet.

#include "firm_generator.h"

#include "data/workstation_settings.h"
#include "database/connection.h"
#include "database/database_error.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTextStream>

#include <exception>

namespace {

void usage(QTextStream& err)
{
    err << "usage: kestrin-generate [host:]path [--jobs N] [--seed S] [--today yyyy-MM-dd]\n";
}

} // namespace

// Arguments fill FirmOptions and a target, the target becomes connection parameters, and the firm
// is generated and summarised per table; bad arguments exit with 2, a failed fill with 1 and
// success with 0.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);

    kestrin::bench::FirmOptions options;
    QString target;
    // mid(1) drops the program name, so only the user's arguments are scanned.
    const QStringList args = app.arguments().mid(1);
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        // An option given as the last argument has no value, so it falls through to the branches
        // below and, starting with '-', is refused.
        const bool hasValue = i + 1 < args.size();
        bool ok = true;
        if (arg == QLatin1String("--jobs") && hasValue) {
            options.jobs = args[++i].toInt(&ok);
            // The count must parse and be positive: "0", "-5" and "abc" all print the usage.
            ok = ok && options.jobs > 0;
        } else if (arg == QLatin1String("--seed") && hasValue) {
            // Any text that parses as an unsigned 64-bit number is taken as the seed, with no
            // further range check.
            options.seed = args[++i].toULongLong(&ok);
        } else if (arg == QLatin1String("--today") && hasValue) {
            options.today = QDate::fromString(args[++i], Qt::ISODate);
            ok = options.today.isValid();
        } else if (!arg.startsWith(u'-') && target.isEmpty()) {
            target = arg;
        } else {
            ok = false;
        }
        if (!ok) {
            usage(err);
            return 2;
        }
    }
    if (target.isEmpty()) {
        usage(err);
        return 2;
    }

    // Credentials come from the saved workstation settings; only host and path are replaced from
    // the target below.
    kestrin::db::ConnectionParams params =
        kestrin::WorkstationSettings::databaseCredentials(kestrin::WorkstationSettings::load());
    // A drive letter ("C:\...") is a path, not a host.
    const qsizetype colon = target.indexOf(u':');
    // "server:/data/k.fdb" has its colon at 6 and splits into host "server" and path
    // "/data/k.fdb", while "C:\k.fdb" has it at 1 and stays a local path.
    if (colon > 1) {
        params.host = target.left(colon);
        params.path = target.mid(colon + 1);
    } else {
        // A local path is made absolute against the current directory.
        params.path = QFileInfo(target).absoluteFilePath();
    }

    QElapsedTimer timer;
    timer.start();
    try {
        kestrin::db::Connection connection = kestrin::db::Connection::attach(params);
        const auto summary = kestrin::bench::generateFirm(
            connection, options, [&err](const QString& line) { err << line << Qt::endl; });
        connection.close();
        const double seconds = double(timer.elapsed()) / 1000.0;

        out << "Filled " << params.databaseName() << " (seed " << options.seed << ", up to "
            << options.today.toString(Qt::ISODate) << ")\n";
        for (const auto& [table, rows] : summary.rows)
            out << "  " << table.leftJustified(24) << QString::number(rows).rightJustified(9)
                << "\n";
        out << "  " << QStringLiteral("rows in all").leftJustified(24)
            << QString::number(summary.totalRows()).rightJustified(9) << "\n";
        // The rate divides by at least a millisecond, so a run that rounds to 0 ms gives no
        // division by zero.
        out << QStringLiteral("Took %1 s (%2 rows/s)\n")
                   .arg(seconds, 0, 'f', 1)
                   .arg(qint64(double(summary.totalRows()) / std::max(seconds, 0.001)));
    } catch (const kestrin::db::DatabaseError& e) {
        err << "Could not fill the database: " << e.message() << "\n";
        return 1;
    } catch (const std::exception& e) {
        err << "Could not fill the database: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
