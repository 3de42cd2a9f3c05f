// kestrin-bench: how fast the shared datasets open on a firm of 100,000 jobs, measured
// against Firebird's own isql running the same SQL on the same file; and the login's
// open-all, the job window's datasets and the memory each takes, beside their goals.
//
//   kestrin-bench                          data kept in build/bench-data
//   kestrin-bench --data-dir /tmp/bench    elsewhere
//   kestrin-bench --jobs 20000 --runs 5    a smaller, quicker run (5 runs of every query)
//   kestrin-bench --only "FIRST 100000" --ours-only   our side of one query, for a profiler
//   kestrin-bench --firm /tmp/firm.fdb     a firm made elsewhere, as it is
//
// The first run makes the firm (under a minute); later runs reuse it.

#include "bench_data.h"
#include "isql_runner.h"
#include "process_memory.h"
#include "query_timing.h"
#include "table_row.h"

#include "data/data_access.h"
#include "data/job_list_crew.h"
#include "database/database_error.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTextStream>

#include <algorithm>
#include <exception>

using namespace kestrin;
using namespace kestrin::bench;

namespace {

struct Options {
    QString dataDir;
    int jobs = 100000;
    quint64 seed = 1;
    int runs = 0; // 0: as many as each query can afford (see the cases)
    QString isql = QStringLiteral("isql-fb");
    QString only;
    bool oursOnly = false;
    QString firm; // a firm made elsewhere, used as it is
};

struct Case {
    QString label;
    QString dataset;
    QString firstLine; // replaces the first line of the select when set
    bool fetchesEverything = false;
    // Quick queries get many runs, because a busy machine spreads single runs widely; the
    // slow ones get fewer, and their spread matters less against their length.
    int runs = 31;
    QString sql;
    Timing ours, isqlCold, isqlRepeated;
    double cacheMb = 0; // resident memory the open rows took at their peak
    // Executions added to an isql run to see its warm cost; one for the long query.
    int extraCopies() const { return fetchesEverything ? 1 : 3; }
};

db::ConnectionParams embedded(const QString& path)
{
    db::ConnectionParams params;
    params.path = path;
    params.user = QStringLiteral("SYSDBA");
    return params;
}

// Our open-and-fetch: execute the select and read every row into the dataset's cache,
// with its calculated fields. Closing between runs is not timed.
Timing timeOpen(Dataset& dataset, int runs)
{
    return measure(runs, [&dataset](double& ms) {
        dataset.close();
        QElapsedTimer timer;
        timer.start();
        dataset.open();
        // A list that waits for its first use reads its rows here.
        const int rows = dataset.recordCount();
        ms = double(timer.nsecsElapsed()) / 1e6;
        dataset.close();
        return rows;
    });
}

// The job list works its tax out from the settings row, as it does after login.
void connect(DataAccess& data, const QString& path)
{
    data.connectTo(embedded(path));
    data.dt_Settings->open();
}

void measureOurs(std::vector<Case>& cases, DataAccess& data, const Options& options)
{
    for (Case& c : cases) {
        Dataset* dataset = data.dataset(c.dataset);
        if (!dataset)
            throw std::runtime_error(QStringLiteral("No dataset %1").arg(c.dataset).toStdString());
        const QString original = dataset->sql().value(0);
        if (!c.firstLine.isEmpty())
            dataset->sql()[0] = c.firstLine;
        c.sql = dataset->selectText();
        const double before = residentMb();
        resetPeakResident();
        c.ours = timeOpen(*dataset, c.runs);
        c.cacheMb = std::max(0.0, peakResidentMb() - before);
        dataset->sql()[0] = original;
    }
}

QString goal(bool met)
{
    return met ? QStringLiteral("met") : QStringLiteral("MISSED");
}

// The login as the program does it, in a fresh data module: attach, start the
// transaction, open every login dataset. Rows that wait for their first use are not read.
struct LoginFigures {
    double ms = -1; // -1: the login failed
    double processorMs = 0;
};

QString timeLogin(const QString& path, LoginFigures& figures)
{
    try {
        resetPeakResident();
        const double before = residentMb();
        DataAccess data;
        const double cpuBefore = processorMs();
        QElapsedTimer timer;
        timer.start();
        data.connectTo(embedded(path));
        data.openAll();
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        const double cpuMs = processorMs() - cpuBefore;
        qint64 rows = 0;
        int waiting = 0;
        for (Dataset* dataset : data.datasets()) {
            if (dataset->hasFetched())
                rows += dataset->recordCount();
            else if (dataset->isActive())
                ++waiting;
        }
        const double after = residentMb();
        const double peak = peakResidentMb();
        data.shutdown();
        figures = {ms, cpuMs};
        return QStringLiteral("%1 ms (processor %9 ms) for %2 rows, %3 datasets waiting for "
                              "their first use (goal <= 1000 ms: %4)\n"
                              "  resident %5 MB after it (%6 MB before), peak %7 MB "
                              "(goal <= 150 MB after: %8)")
            .arg(QString::number(ms, 'f', 1))
            .arg(rows)
            .arg(waiting)
            .arg(goal(ms <= 1000))
            .arg(QString::number(after, 'f', 0), QString::number(before, 'f', 0),
                 QString::number(peak, 'f', 0))
            .arg(goal(after <= 150), QString::number(cpuMs, 'f', 0));
    } catch (const db::DatabaseError& e) {
        return QStringLiteral("failed: ") + e.message();
    } catch (const std::exception& e) {
        return QStringLiteral("failed: ") + QString::fromUtf8(e.what());
    }
}

double elapsedMs(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// What View Jobs reads after login, and then "Show 100000": the window's datasets in the
// order it opens them. The widgets' own work is not in these figures.
QString timeJobWindow(const QString& path)
{
    try {
        DataAccess data;
        data.connectTo(embedded(path));
        data.openAll();
        resetPeakResident();
        QStringList parts; // ms each dataset took
        QElapsedTimer timer;
        timer.start();
        for (Dataset* dataset :
             {data.qry_Job_Card, data.dt_Job_Card, data.dt_Images, data.qry_Job_Card_Inventory,
              data.qry_Job_Card_Employee, data.dt_Job_Card_Employee, data.dt_Job_Card_Inventory}) {
            const double before = elapsedMs(timer);
            dataset->open();
            if (dataset == data.qry_Job_Card) // as the window does: the crews of these jobs
                limitCrewToListedJobs(*data.qry_Job_Card, *data.qry_Job_Card_Employee);
            parts << QStringLiteral("%1 %2").arg(
                dataset->name(), QString::number(elapsedMs(timer) - before, 'f', 0));
        }
        data.rereadSettings();
        const double viewMs = elapsedMs(timer);
        const double viewPeak = peakResidentMb();

        timer.restart();
        const double cpuBefore = processorMs();
        data.qry_Job_Card->close();
        data.qry_Job_Card->sql()[0] = QStringLiteral(" SELECT FIRST 100000");
        data.qry_Job_Card->open();
        limitCrewToListedJobs(*data.qry_Job_Card, *data.qry_Job_Card_Employee);
        const int jobs = data.qry_Job_Card->recordCount();
        const double allMs = elapsedMs(timer);
        const double allCpuMs = processorMs() - cpuBefore;
        const double allPeak = peakResidentMb();
        data.shutdown();
        return QStringLiteral("  View Jobs:    %1 ms, peak resident %2 MB (goal <= 500 ms: %3)\n"
                              "                (ms: %9)\n"
                              "  Show 100000:  %4 ms (processor %10 ms) for %5 jobs, peak "
                              "resident %6 MB (goal <= 4000 ms: %7, <= 400 MB: %8)")
            .arg(QString::number(viewMs, 'f', 1), QString::number(viewPeak, 'f', 0),
                 goal(viewMs <= 500), QString::number(allMs, 'f', 1))
            .arg(jobs)
            .arg(QString::number(allPeak, 'f', 0), goal(allMs <= 4000), goal(allPeak <= 400),
                 parts.join(QStringLiteral(", ")), QString::number(allCpuMs, 'f', 0));
    } catch (const db::DatabaseError& e) {
        return QStringLiteral("failed: ") + e.message();
    } catch (const std::exception& e) {
        return QStringLiteral("failed: ") + QString::fromUtf8(e.what());
    }
}

QString ms(double value)
{
    return QString::number(value, 'f', value < 100 ? 2 : 1);
}

QString ratio(double ours, double theirs)
{
    return theirs > 0.05 ? QString::number(ours / theirs, 'f', 2) : QStringLiteral("n/a");
}

// Beside the wall times: on a loaded machine the processor times compare more fairly.
QString processor(double oursMs, double isqlMs)
{
    return QStringLiteral("%1 ms; isql %2 ms (%3 x)")
        .arg(ms(oursMs), ms(isqlMs), ratio(oursMs, isqlMs));
}

// The figures scripts/bench.sh gathers: the job list against isql's warm run of the same
// statement (the engine's cache warm for both), and the memory of every job listed.
void tableRows(QTextStream& out, const BenchDatabase& firm, const LoginFigures& login,
               const std::vector<Case>& cases)
{
    if (login.ms >= 0)
        tableRow(out, QStringLiteral("login + open-all (%1 jobs)").arg(firm.jobs),
                 QStringLiteral("<= 1 s"), seconds(login.ms), seconds(login.processorMs),
                 login.ms <= 1000);
    else
        tableRow(out, QStringLiteral("login + open-all"), QStringLiteral("<= 1 s"),
                 QStringLiteral("failed"), QString(), false);
    for (const Case& c : cases) {
        if (!c.dataset.startsWith(QLatin1String("qry_Job_Card")))
            continue;
        const double warm = (c.isqlRepeated.medianMs - c.isqlCold.medianMs) / c.extraCopies();
        const double isqlCpu =
            (c.isqlRepeated.processorMs - c.isqlCold.processorMs) / c.extraCopies();
        tableRow(out, QStringLiteral("job list %1 against isql").arg(c.label.mid(13)),
                 QStringLiteral("<= 1.1 x"),
                 QStringLiteral("%1 x (%2 ms; isql %3 ms)")
                     .arg(ratio(c.ours.medianMs, warm), ms(c.ours.medianMs), ms(warm)),
                 processor(c.ours.processorMs, isqlCpu),
                 warm > 0.05 && c.ours.medianMs / warm <= 1.1);
        if (c.fetchesEverything)
            tableRow(out, QStringLiteral("peak memory with %1 jobs listed").arg(c.ours.rows),
                     QStringLiteral("<= 150 MB"),
                     QStringLiteral("%1 MB above the process before it")
                         .arg(QString::number(c.cacheMb, 'f', 0)),
                     QString(), c.cacheMb <= 150);
    }
}

bool parse(const QStringList& args, Options& options)
{
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (arg == QLatin1String("--ours-only")) {
            options.oursOnly = true;
            continue;
        }
        if (i + 1 >= args.size())
            return false;
        const QString value = args[++i];
        bool ok = true;
        if (arg == QLatin1String("--data-dir"))
            options.dataDir = value;
        else if (arg == QLatin1String("--jobs"))
            options.jobs = value.toInt(&ok);
        else if (arg == QLatin1String("--seed"))
            options.seed = value.toULongLong(&ok);
        else if (arg == QLatin1String("--runs"))
            options.runs = value.toInt(&ok);
        else if (arg == QLatin1String("--isql"))
            options.isql = value;
        else if (arg == QLatin1String("--only"))
            options.only = value;
        else if (arg == QLatin1String("--firm"))
            options.firm = value;
        else
            return false;
        if (!ok || options.jobs < 1 || options.runs < 0)
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);

    Options options;
    options.dataDir = QDir::cleanPath(app.applicationDirPath() + QStringLiteral("/../bench-data"));
    if (!parse(app.arguments().mid(1), options)) {
        err << "usage: kestrin-bench [--data-dir DIR] [--jobs N] [--seed S] [--runs N] "
               "[--isql PROGRAM] [--only TEXT] [--ours-only] [--firm FILE]\n";
        return 2;
    }

    std::vector<Case> cases = {
        {QStringLiteral("qry_Job_Card FIRST 100"), QStringLiteral("qry_Job_Card"),
         QStringLiteral("SELECT FIRST 100")},
        {QStringLiteral("qry_Job_Card FIRST 100000"), QStringLiteral("qry_Job_Card"),
         QStringLiteral("SELECT FIRST 100000"), true, 5},
        {QStringLiteral("qry_Inventory"), QStringLiteral("qry_Inventory"), {}, false, 9},
        {QStringLiteral("dt_Calendar"), QStringLiteral("dt_Calendar")},
    };
    const int quickRuns = options.runs > 0 ? options.runs : 31;
    for (Case& c : cases)
        if (options.runs > 0)
            c.runs = options.runs;
    // An exact label picks that query alone ("qry_Job_Card FIRST 100" is also part of the
    // FIRST 100000 label); any other text picks every label that contains it.
    const bool exact = std::any_of(cases.begin(), cases.end(),
                                   [&](const Case& c) { return c.label == options.only; });
    std::erase_if(cases, [&](const Case& c) {
        return exact ? c.label != options.only : !c.label.contains(options.only);
    });

    try {
        const BenchDatabase firm =
            options.firm.isEmpty()
                ? prepareFirmDatabase(options.dataDir, options.jobs, options.seed, out)
                : givenFirmDatabase(options.firm);
        const BenchDatabase empty = prepareEmptyDatabase(options.dataDir, out);

        // Our layer first, then detach: the embedded engine lets one process at a time
        // open a file, and isql is another process.
        // The login first, while the process is as small as the program's is at login.
        LoginFigures loginFigures;
        const QString login = timeLogin(firm.path, loginFigures);
        const QString jobWindow = timeJobWindow(firm.path);
        {
            DataAccess data;
            connect(data, firm.path);
            measureOurs(cases, data, options);
            data.shutdown();
        }
        if (options.oursOnly) {
            out << "login and open-all: " << login << "\n" << jobWindow << "\n";
            for (const Case& c : cases)
                out << c.label << ": " << c.ours.rows << " rows, " << ms(c.ours.medianMs)
                    << " ms, peak " << QString::number(c.cacheMb, 'f', 0)
                    << " MB above the start\n";
            return 0;
        }
        Timing emptyFirst100;
        {
            DataAccess data;
            connect(data, empty.path);
            data.qry_Job_Card->sql()[0] = QStringLiteral("SELECT FIRST 100");
            emptyFirst100 = timeOpen(*data.qry_Job_Card, quickRuns);
            data.shutdown();
        }

        IsqlRunner isql(options.isql, firm.path, options.dataDir + QStringLiteral("/isql"));
        const Timing startUp =
            isql.time(QStringLiteral("SELECT 1 FROM RDB$DATABASE"), quickRuns, 1);
        for (Case& c : cases) {
            const int rows = isql.countRows(c.sql);
            if (rows != c.ours.rows)
                throw std::runtime_error(QStringLiteral("%1: isql printed %2 rows, we read %3")
                                             .arg(c.label)
                                             .arg(rows)
                                             .arg(c.ours.rows)
                                             .toStdString());
            c.isqlCold = isql.time(c.sql, c.runs, rows);
            c.isqlRepeated = isql.time(c.sql, c.runs, rows, 1 + c.extraCopies());
        }

        out << "\nKestrin dataset benchmark\n"
            << "  firm:  " << firm.path << ": " << firm.jobs << " jobs, " << firm.lines
            << " job lines" << (firm.reused ? " (reused)" : "") << "\n"
            << "  ours:  DataAccess dataset open(): execute, fetch every row into the cache, "
               "calculated fields;\n"
            << "         median of the runs in the table after one warm-up, closed between "
               "runs\n"
            << "  isql:  " << options.isql << " -q on the same file, output to /dev/null, "
            << "as many runs; isql's start-up,\n"
            << "         a run of SELECT 1 FROM RDB$DATABASE (process start, attach, detach, "
            << ms(startUp.medianMs) << " ms),\n"
            << "         is subtracted from every isql figure\n"
            << "  warm:  isql's cost of one more execution of the statement in the same process,\n"
            << "         with the engine's cache warm as ours is: (a run of 1 + k copies minus a\n"
            << "         run of one) / k, k = 3 (1 for FIRST 100000)\n\n";
        out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8  %9\n")
                   .arg(QStringLiteral("query"), -26)
                   .arg(QStringLiteral("runs"), 4)
                   .arg(QStringLiteral("rows"), 6)
                   .arg(QStringLiteral("ours ms"), 8)
                   .arg(QStringLiteral("isql ms"), 8)
                   .arg(QStringLiteral("ratio"), 6)
                   .arg(QStringLiteral("warm ms"), 8)
                   .arg(QStringLiteral("ratio"), 6)
                   .arg(QStringLiteral("goal: ratio <= 1.3"));
        for (const Case& c : cases) {
            const double cold = c.isqlCold.medianMs - startUp.medianMs;
            const double warm = (c.isqlRepeated.medianMs - c.isqlCold.medianMs) / c.extraCopies();
            const bool met = cold > 0.05 && c.ours.medianMs / cold <= 1.3;
            out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8  %9\n")
                       .arg(c.label, -26)
                       .arg(c.runs, 4)
                       .arg(c.ours.rows, 6)
                       .arg(ms(c.ours.medianMs), 8)
                       .arg(ms(cold), 8)
                       .arg(ratio(c.ours.medianMs, cold), 6)
                       .arg(ms(warm), 8)
                       .arg(ratio(c.ours.medianMs, warm), 6)
                       .arg(met ? QStringLiteral("met") : QStringLiteral("MISSED"));
        }

        if (!cases.empty() && cases[0].firstLine == QLatin1String("SELECT FIRST 100")) {
            const Timing& full = cases[0].ours;
            const double difference = full.medianMs - emptyFirst100.medianMs;
            out << "\nqry_Job_Card FIRST 100, empty database against " << firm.jobs << " jobs\n"
                << QStringLiteral("  %1 %2 rows %3 ms\n")
                       .arg(QStringLiteral("empty:"), -13)
                       .arg(emptyFirst100.rows, 6)
                       .arg(ms(emptyFirst100.medianMs), 8)
                << QStringLiteral("  %1 %2 rows %3 ms\n")
                       .arg(QStringLiteral("%1 jobs:").arg(firm.jobs), -13)
                       .arg(full.rows, 6)
                       .arg(ms(full.medianMs), 8)
                << "  difference: " << ms(difference)
                << " ms (goal: within a few milliseconds: " << (difference <= 5 ? "met" : "MISSED")
                << ")\n";
        }
        out << "\nLogin and open-all on the same firm: " << login << "\n"
            << "The job window's datasets after it:\n"
            << jobWindow << "\n";
        out << "\nPeak resident memory of each open above the process before it:\n";
        for (const Case& c : cases) {
            const bool allJobs = c.label.endsWith(QLatin1String("FIRST 100000"));
            out << QStringLiteral("  %1 %2 rows %3 MB")
                       .arg(c.label, -26)
                       .arg(c.ours.rows, 6)
                       .arg(QString::number(c.cacheMb, 'f', 0), 5)
                << (allJobs ? QStringLiteral("  (goal <= 150 MB: %1)").arg(goal(c.cacheMb <= 150))
                            : QString())
                << "\n";
        }
        out << "\n";
        tableRows(out, firm, loginFigures, cases);
    } catch (const db::DatabaseError& e) {
        err << "Benchmark failed: " << e.message() << "\n";
        return 1;
    } catch (const std::exception& e) {
        err << "Benchmark failed: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
