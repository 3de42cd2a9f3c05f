/*
 * Times a repeated action and sums it up: measure runs the callback once uncounted, then the
 * requested number of times, keeps the milliseconds each call writes into its argument, and
 * returns their median and best, the row count, and the average processor time per counted run.
 */
#include "query_timing.h"

#include "process_memory.h"

#include <QString>

#include <algorithm>
#include <stdexcept>

namespace kestrin::bench {

double medianOf(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t mid = values.size() / 2;
    // An even count averages the two middle values: sorted 10, 12, 14, 30 gives mid 2 and (12 +
    // 14) / 2 = 13.
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

Timing measure(int runs, const std::function<int(double& ms)>& once)
{
    double ms = 0;
    Timing timing;
    timing.rows = once(ms); // warm-up, not counted
    std::vector<double> samples;
    const double processorBefore = processorMs() + childrenProcessorMs();
    for (int i = 0; i < runs; ++i) {
        const int rows = once(ms);
        if (rows != timing.rows)
            throw std::runtime_error(QStringLiteral("Row count changed between runs: %1, then %2")
                                         .arg(timing.rows)
                                         .arg(rows)
                                         .toStdString());
        samples.push_back(ms);
    }
    timing.runs = runs;
    if (runs > 0)
        timing.processorMs = (processorMs() + childrenProcessorMs() - processorBefore) / runs;
    timing.medianMs = medianOf(samples);
    timing.bestMs = samples.empty() ? 0 : *std::min_element(samples.begin(), samples.end());
    return timing;
}

} // namespace kestrin::bench
