#pragma once

#include <QString>

class QTextStream;

namespace kestrin::bench {

struct BenchDatabase {
    QString path;
    qint64 jobs = 0;
    qint64 lines = 0; // job card lines ("Sale" movements)
    bool reused = false;
};

// The firm the queries are measured on, kept in dataDir between runs. A file is reused
// when it was made by the same creation script and generator for the same size and seed,
// and still holds that many jobs; otherwise it is made again (a few minutes for 100,000).
BenchDatabase prepareFirmDatabase(const QString& dataDir, int jobs, quint64 seed, QTextStream& log);

// A firm made elsewhere (scripts/bench.sh passes its copy), measured as it is.
BenchDatabase givenFirmDatabase(const QString& path);

// A database with only the starting rows, for the same queries on no data.
BenchDatabase prepareEmptyDatabase(const QString& dataDir, QTextStream& log);

} // namespace kestrin::bench
