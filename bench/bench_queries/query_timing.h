#pragma once

#include <functional>
#include <vector>

namespace kestrin::bench {

struct Timing {
    int rows = 0;
    double medianMs = 0;
    double bestMs = 0;
    int runs = 0;
    // Processor time per counted run, this process's and its waited-for children's (isql),
    // the untimed work between runs included.
    double processorMs = 0;
};

// Runs `once` one time to warm caches and prepare statements, then `runs` times, and keeps
// the median: a single slow run (the machine doing something else) does not move it.
// `once` returns the rows it saw, which must be the same every time.
Timing measure(int runs, const std::function<int(double& ms)>& once);

double medianOf(std::vector<double> values);

} // namespace kestrin::bench
