#pragma once

namespace kestrin::bench {

// Resident memory of this process in MB, now and at its peak (Linux /proc; 0 elsewhere).
double residentMb();
double peakResidentMb();
// Starts a new peak from the current resident size, so that one step's peak can be read.
void resetPeakResident();
// Processor time this process has used, user and system, in ms: on a machine shared with
// other work it says what a step costs where the clock on the wall says little.
double processorMs();
// Processor time of the child processes this one has waited for (isql), in ms, to the
// kernel's tick of 10 ms (Linux /proc; 0 elsewhere).
double childrenProcessorMs();

} // namespace kestrin::bench
