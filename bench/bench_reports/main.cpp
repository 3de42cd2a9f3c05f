// kestrin-bench-reports: how long each management report takes to read, lay out and write
// as PDF over a firm of 100,000 jobs, against the time its query alone takes to fetch,
// and the program's peak memory as the reports run.
//
//   kestrin-bench-reports                          data kept in build/bench-data
//   kestrin-bench-reports --jobs 20000 --runs 1    a smaller, quicker run
//   kestrin-bench-reports --firm /tmp/firm.fdb     a firm made elsewhere, as it is
//   kestrin-bench-reports --only 8                 one report (its number in the choices)
//
// Goal: a report within 3 times its fetch.

#include "bench_data.h"
#include "process_memory.h"
#include "table_row.h"

#include "data/data_access.h"
#include "reports/management/management_templates.h"
#include "reports/report_database_data.h"
#include "reports/report_runner.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <vector>

using namespace kestrin;
using namespace Qt::StringLiterals;

namespace {

template <typename Fn> double medianMs(int runs, Fn&& fn)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        fn();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// The process's peak resident memory so far, in MB (Linux).
double peakMb()
{
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    const auto option = [&args](const QString& name, const QString& fallback) {
        const qsizetype at = args.indexOf(name);
        return at > 0 ? args.value(at + 1, fallback) : fallback;
    };
    const int jobs = std::max(1, option(u"--jobs"_s, u"100000"_s).toInt());
    const int runs = std::max(1, option(u"--runs"_s, u"3"_s).toInt());
    const QString dataDir =
        option(u"--data-dir"_s, QDir::cleanPath(app.applicationDirPath() + u"/../bench-data"_s));

    const int only = option(u"--only"_s, u"-1"_s).toInt();
    const QString given = option(u"--firm"_s, QString());
    const bench::BenchDatabase firm = given.isEmpty()
                                          ? bench::prepareFirmDatabase(dataDir, jobs, 1, err)
                                          : bench::givenFirmDatabase(given);
    db::ConnectionParams params;
    params.path = firm.path;
    params.user = u"SYSDBA"_s;
    DataAccess data;
    data.connectTo(params);
    QTemporaryDir folder;

    out << "Management reports over " << firm.jobs << " jobs, median of " << runs << " runs\n";
    out << "report                    rows  pages  fetch ms  preview ms  report+PDF ms  ratio  "
           "peak MB\n";
    for (int index = 0; index < reports::managementReportCount; ++index) {
        if (only >= 0 && index != only)
            continue;
        reports::ReportRequest request;
        request.report = index;
        const double fetch = medianMs(runs, [&] {
            reports::DatabaseReportData rows(data);
            rows.openTemplate(reports::boundReport(request));
        });
        int rows = 0;
        int pages = 0;
        {
            reports::DatabaseReportData fetched(data);
            const reports::Template report = reports::boundReport(request);
            fetched.openTemplate(report);
            rows = fetched.rowCount(report.mainDataset);
        }
        // As the report window shows it: read and laid out, ready for the preview.
        const double preview =
            medianMs(runs, [&] { (void)reports::runReport(data, request).pages.size(); });
        const double processorBefore = bench::processorMs();
        // As the command-line tool writes a report: the PDF painted while the layout goes on.
        const double whole = medianMs(runs, [&] {
            pages = reports::writeReportPdf(data, request,
                                            folder.filePath(u"report-%1.pdf"_s.arg(index)))
                        .pages;
        });
        out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8\n")
                   .arg(reports::reportChoices().at(index).caption, -24)
                   .arg(rows, 6)
                   .arg(pages, 6)
                   .arg(fetch, 9, 'f', 0)
                   .arg(preview, 11, 'f', 0)
                   .arg(whole, 14, 'f', 0)
                   .arg(whole / std::max(fetch, 0.001), 6, 'f', 1)
                   .arg(peakMb(), 8, 'f', 0);
        out.flush();
        const double ratio = whole / std::max(fetch, 0.001);
        bench::tableRow(
            out, reports::reportChoices().at(index).caption.trimmed() + u" against its fetch"_s,
            u"<= 3 x"_s,
            u"%1 x (%2; fetch %3)"_s.arg(QString::number(ratio, 'f', 1), bench::seconds(whole),
                                         bench::seconds(fetch)),
            bench::seconds((bench::processorMs() - processorBefore) / runs), ratio <= 3);
    }
    data.shutdown();
    return 0;
}
