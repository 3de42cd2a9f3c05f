// kestrin-bench-start: the program started as a user starts it, timed from the process
// being started to its login window painted, and the processor time the program used by
// then. Run it under a window system (xvfb-run):
//
//   xvfb-run -a build/bench/kestrin-bench-start [--runs N] [--program PATH] [host:]path
//
// The program is started with --quit-at-login, which ends it once the login window is
// painted. The workstation's settings go to a temporary directory, marked as started
// before, so the first start's question does not stand in the way.

#include "process_memory.h"
#include "query_timing.h"
#include "table_row.h"

#include "data/workstation_settings.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <vector>

using namespace kestrin;
using namespace kestrin::bench;

namespace {

struct Start {
    double ms = 0;          // start to the login window painted
    double processorMs = 0; // what the program reported it had used by then
};

Start startOnce(const QString& program, const QString& database,
                const QProcessEnvironment& environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    QElapsedTimer timer;
    timer.start();
    process.start(program, {database, QStringLiteral("--quit-at-login")});
    if (!process.waitForStarted(-1))
        throw std::runtime_error(QStringLiteral("Cannot start %1: %2")
                                     .arg(program, process.errorString())
                                     .toStdString());
    static const QRegularExpression shown(
        QStringLiteral("login window shown, processor (\\d+) ms"));
    QString output;
    Start start;
    while (process.waitForReadyRead(30000)) {
        output += QString::fromUtf8(process.readAllStandardOutput());
        if (const auto match = shown.match(output); match.hasMatch()) {
            start.ms = double(timer.nsecsElapsed()) / 1e6;
            start.processorMs = match.captured(1).toDouble();
            process.waitForFinished(30000);
            return start;
        }
    }
    process.kill();
    process.waitForFinished();
    throw std::runtime_error(QStringLiteral("%1 never showed its login window: %2")
                                 .arg(program, QString::fromUtf8(process.readAllStandardError()))
                                 .toStdString());
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList args = app.arguments().mid(1);
    int runs = 9;
    QString program = app.applicationDirPath() + QStringLiteral("/../src/kestrin");
    for (qsizetype i = 0; i + 1 < args.size();) {
        if (args[i] == QLatin1String("--runs"))
            runs = std::max(1, args[i + 1].toInt());
        else if (args[i] == QLatin1String("--program"))
            program = args[i + 1];
        else {
            ++i;
            continue;
        }
        args.remove(i, 2);
    }
    if (args.size() != 1) {
        err << "usage: kestrin-bench-start [--runs N] [--program PATH] [host:]path\n";
        return 2;
    }

    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral(".config")));
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral(".config")).toUtf8());
    {
        const std::unique_ptr<QSettings> settings(newKestrinSettings());
        settings->setValue(QStringLiteral("FirstTime/FirstTime"), QStringLiteral("1"));
    }

    try {
        startOnce(program, args[0], environment); // the files into the page cache
        std::vector<double> wall;
        std::vector<double> processor;
        for (int i = 0; i < runs; ++i) {
            const Start start = startOnce(program, args[0], environment);
            wall.push_back(start.ms);
            processor.push_back(start.processorMs);
        }
        const double ms = medianOf(wall);
        out << "Process start to the login window painted, median of " << runs
            << " runs: " << QString::number(ms, 'f', 0) << " ms (best "
            << QString::number(*std::min_element(wall.begin(), wall.end()), 'f', 0)
            << " ms), processor " << QString::number(medianOf(processor), 'f', 0) << " ms\n";
        tableRow(out, QStringLiteral("process start to login window"), QStringLiteral("<= 0.3 s"),
                 seconds(ms), seconds(medianOf(processor)), ms <= 300);
    } catch (const std::exception& e) {
        err << "Benchmark failed: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
