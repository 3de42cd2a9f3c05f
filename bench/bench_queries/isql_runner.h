#pragma once

#include "query_timing.h"

#include <QString>

namespace kestrin::bench {

// Runs one statement through Firebird's own command-line client on the embedded engine,
// as the yardstick for our layer. Each run is a whole isql process: start-up, attach,
// prepare, execute, fetch, print, detach.
class IsqlRunner {
public:
    IsqlRunner(QString program, QString database, QString scratchDir);

    // The rows isql says it printed (SET COUNT ON), in a run that is not timed.
    int countRows(const QString& statement);
    // Median of `runs` runs after one warm-up, the printed rows thrown away; throws when
    // isql reports an error. With copies > 1 each run executes the statement that many
    // times in one process, so the later copies find the engine's cache warm.
    Timing time(const QString& statement, int runs, int rows, int copies = 1);

    // A script file in the scratch directory, and one run of it (the wall time in `ms`).
    QString writeScript(const QString& body);
    QString run(const QString& script, bool keepOutput, double* ms);

private:
    QString m_program;
    QString m_database;
    QString m_scratchDir;
};

} // namespace kestrin::bench
