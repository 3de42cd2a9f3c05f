#pragma once

#include "administration/import_readers.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>

namespace kestrin {

struct AppContext;
class DataAccess;
class Dataset;

namespace transfer {

// One choice of the import window: the dataset its rows are appended to.
struct ImportTarget {
    QString choice;        // "Clients"
    QString dataset;       // "dt_Client"
    QString table;         // "TBL_CLIENT"
    QString createdPhrase; // the audit phrase the record window writes for a new record
    QString recordField;   // the field the audit row names
};

// The ten targets in the order the window offers them.
const QList<ImportTarget>& importTargets();
const ImportTarget* findImportTarget(const QString& choice);

// The fields a source column may fill: every stored field but the keys the database or
// the job's own rules draw.
QStringList importableFields(DataAccess& data, const ImportTarget& target);

// Field <- source column, by index into the source's columns.
using ColumnMapping = QList<QPair<QString, int>>;
// Source columns named exactly as a field (the field's name, not its label).
ColumnMapping mapByFieldName(const QStringList& sourceColumns, const QStringList& fields);

struct ImportOutcome {
    int imported = 0;
    bool cancelled = false;
    int failedRow = 0; // the file's row number of the refused record; 0 when none
    QString problem;   // the reason it was refused (the server's text)
};

// Called after each record with the number done; false stops the import there.
using ImportProgress = std::function<bool(int done, int total)>;

// Records committed together by an import; a commit per record made a large file slow.
constexpr int importRecordsPerCommit = 500;

// Appends each source record to the target's dataset and stores it as the window's Save
// does: its new-record rules (a job draws its number), the post through the insert
// procedure and its audit row, as one unit that is kept or taken back whole. The units
// are committed `recordsPerCommit` at a time (jobs, which draw their numbers, one at a
// time). The first record refused stops the import; the records before it stay stored.
ImportOutcome importRecords(AppContext& context, const ImportTarget& target,
                            const SourceTable& source, const ColumnMapping& mapping,
                            const ImportProgress& progress = {},
                            int recordsPerCommit = importRecordsPerCommit);

// What the user is told when an import ends.
QString importOutcomeText(const ImportOutcome& outcome);

} // namespace transfer
} // namespace kestrin
