// kestrin-bench-pick: a pick list bound to a firm's whole client list, as the job card's
// client box is on the first Edit of a job. Times reading the list once, then filling the
// box from the read list and finding a job's client in it, each apart from the others:
//
//   build/bench/kestrin-bench-pick COPY-OF-FIRM.fdb

#include "process_memory.h"

#include "data/data_access.h"
#include "database/connection.h"
#include "dataset/dataset.h"
#include "stock/key_combo_binding.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QTextStream>

#include <algorithm>
#include <vector>

using namespace kestrin;

namespace {

double elapsedMs(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// A box as the job card shows it.
void showLikeTheJobCard(QComboBox& combo)
{
    combo.setMinimumContentsLength(16);
    combo.setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo.show();
    QCoreApplication::processEvents();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    // The box needs no screen of its own.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 2) {
        QTextStream(stderr) << "usage: kestrin-bench-pick FIRM.fdb\n";
        return 2;
    }
    constexpr int fills = 7;
    constexpr int findsPerJob = 20;
    try {
        DataAccess data;
        db::ConnectionParams params;
        params.path = args.at(1);
        params.user = QStringLiteral("SYSDBA");
        data.connectTo(params);
        data.openAll();
        Dataset& clients = *data.qry_Client;
        Dataset& jobs = *data.qry_Job_Card;
        Dataset& job = *data.dt_Job_Card; // follows the list, as on the job card
        if (!jobs.isActive())
            jobs.open();
        if (!job.isActive())
            job.open();

        QElapsedTimer timer;
        timer.start();
        double cpu = bench::processorMs();
        const int count = clients.recordCount();
        out << "client list read: " << count << " clients in "
            << QString::number(elapsedMs(timer), 'f', 1) << " ms (processor "
            << QString::number(bench::processorMs() - cpu, 'f', 1) << " ms)\n";

        // A new box each time, as each window makes its own.
        std::vector<double> fillMs, fillCpu;
        for (int run = 0; run < fills; ++run) {
            QComboBox combo;
            showLikeTheJobCard(combo);
            timer.restart();
            cpu = bench::processorMs();
            KeyComboBinding binding(&clients, QStringLiteral("DROP_DOWN"),
                                    QStringLiteral("CLIENT_ID"), &job, QStringLiteral("CLIENT_ID"),
                                    &combo);
            fillMs.push_back(elapsedMs(timer));
            fillCpu.push_back(bench::processorMs() - cpu);
            if (combo.count() != count) {
                out << "The box holds " << combo.count() << " clients, not " << count << ".\n";
                return 1;
            }
        }
        out << "filling the box: " << QString::number(median(fillMs), 'f', 1) << " ms, median of "
            << fills << " (processor " << QString::number(median(fillCpu), 'f', 1) << " ms)\n";

        // Finding the job's client among all the clients, for each job of the list.
        QComboBox combo;
        showLikeTheJobCard(combo);
        KeyComboBinding binding(&clients, QStringLiteral("DROP_DOWN"), QStringLiteral("CLIENT_ID"),
                                &job, QStringLiteral("CLIENT_ID"), &combo);
        double findMs = 0;
        int finds = 0;
        for (int row = 0; row < jobs.recordCount(); ++row) {
            jobs.moveTo(row);
            timer.restart();
            for (int i = 0; i < findsPerJob; ++i)
                binding.load();
            findMs += elapsedMs(timer);
            finds += findsPerJob;
            if (combo.currentIndex() < 0) {
                out << "The client of job row " << row << " is not in the box.\n";
                return 1;
            }
        }
        out << "finding a job's client in the box: "
            << QString::number(finds ? findMs * 1000 / finds : 0, 'f', 1) << " us, mean of "
            << finds << "\n";
        out << "resident " << QString::number(bench::residentMb(), 'f', 0) << " MB\n";
        data.shutdown();
    } catch (const std::exception& e) {
        out << "failed: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
