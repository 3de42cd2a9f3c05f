#pragma once

#include <QDate>
#include <QString>

#include <functional>
#include <utility>
#include <vector>

namespace kestrin::db {
class Connection;
}

namespace kestrin::bench {

// Changes whenever the same options would make a different firm, so that a benchmark's
// cached database is built again.
constexpr int firmVersion = 3;

struct FirmOptions {
    int jobs = 300;
    quint64 seed = 1;
    // Jobs are spread over the two years before this day and the weeks after it. The same
    // seed and day give the same firm, row for row.
    QDate today = QDate::currentDate();
    // Rows per transaction: large enough that commits cost nothing, small enough that the
    // engine's undo log stays small.
    int rowsPerCommit = 5000;
};

struct FirmSummary {
    // Rows written per table, in the order the tables were filled.
    std::vector<std::pair<QString, qint64>> rows;
    qint64 totalRows() const;
    qint64 rowsOf(const QString& table) const;
};

// Called now and then with a line saying how far the work has got.
using Progress = std::function<void(const QString&)>;

// Fills a Kestrin database that holds only its starting rows with a made-up firm of the
// given size. Keys are drawn from the tables' own generators, and every generator is left
// at the last key used, so the program carries on numbering where the firm stops.
// Throws db::DatabaseError, or std::runtime_error when the database already holds jobs.
FirmSummary generateFirm(db::Connection& connection, const FirmOptions& options,
                         const Progress& progress = {});

} // namespace kestrin::bench
