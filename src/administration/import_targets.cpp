/*
 * Imports a source table into one of the application's datasets. importTargets lists the choices
 * with their dataset, table, audit phrase and naming field. importableFields gives the fields a
 * mapping may fill, and mapByFieldName matches them to source columns by name. importRecords feeds
 * each row through importJob, which commits every job on its own, or importRecord, which stages
 * posts for batch commits. It stops at the first failure or at Cancel and returns an ImportOutcome
 * that importOutcomeText puts into words for the user.
 */
#include "administration/import_targets.h"

#include "administration/transfer_formats.h"
#include "data/data_access.h"
#include "database/database_error.h"
#include "dataset/dataset.h"
#include "dataset/dataset_error.h"
#include "jobs/job_record.h"
#include "shell/app_context.h"
#include "shell/audit_writer.h"

#include <QDateTime>
#include <QRegularExpression>

namespace kestrin::transfer {

namespace {

const QString jobCards = QStringLiteral("Job Cards");
const QString jobKey = QStringLiteral("JOB_CARD_ID");

bool isJobCards(const ImportTarget& target)
{
    return target.choice == jobCards;
}

Dataset& datasetOf(DataAccess& data, const ImportTarget& target)
{
    // A missing dataset throws DatasetError, so callers never receive null.
    Dataset* dataset = data.dataset(target.dataset);
    if (!dataset)
        throw DatasetError(QStringLiteral("There is no dataset %1").arg(target.dataset),
                           target.dataset);
    return *dataset;
}

// The list a record window shows of the target, read again once the rows are in.
Dataset* listOf(DataAccess& data, const ImportTarget& target)
{
    Dataset& dataset = datasetOf(data, target);
    return dataset.master() ? dataset.master() : &dataset;
}

// The parameters of the insert statement: the fields the database stores.
QStringList insertParameters(const Dataset& dataset)
{
    // Parameter names follow a colon and are upper-cased for a case-blind comparison: values
    // (:Surname, :CITY) gives SURNAME and CITY.
    static const QRegularExpression parameter(QStringLiteral(":([A-Za-z_][A-Za-z0-9_$]*)"));
    QStringList names;
    auto matches = parameter.globalMatch(dataset.insertSql());
    while (matches.hasNext())
        names << matches.next().captured(1).toUpper();
    return names;
}

QString problemText(const std::exception& error)
{
    // Known error types give their own message text; anything else falls back to what() in the
    // local encoding.
    if (const auto* database = dynamic_cast<const db::DatabaseError*>(&error))
        return database->message();
    if (const auto* value = dynamic_cast<const ValueError*>(&error))
        return value->message();
    if (const auto* dataset = dynamic_cast<const DatasetError*>(&error))
        return dataset->message();
    return QString::fromLocal8Bit(error.what());
}

void fill(Dataset& dataset, const QStringList& record, const ColumnMapping& mapping)
{
    for (const auto& [fieldName, column] : mapping) {
        Field& field = dataset.field(fieldName);
        // A column index past the end of the record gives an empty text through
        // QStringList::value.
        const QString text = record.value(column);
        // A text longer than its column goes to the server, which refuses it with its text.
        field.setValue(importValue(text, field.type(), fieldName));
    }
}

// One job: the job card's own new-record rules, then the record's values, then its store.
void importJob(AppContext& context, const QStringList& record, const ColumnMapping& mapping)
{
    DataAccess& data = context.data;
    Dataset& job = *data.dt_Job_Card;
    // The job number is drawn before any value is set. On any failure the new record is cancelled
    // and the error rethrown, so the caller records the row as failed.
    const qint64 number = beginNewJob(context);
    try {
        fill(job, record, mapping);
        normaliseJobRecord(job, QString());
        if (job.field(QStringLiteral("DATE_TIME")).isNull())
            job.field(QStringLiteral("DATE_TIME")).setValue(QDateTime::currentDateTime());
        // The post and its audit line are committed together as one unit.
        data.commitUnit([&] {
            postJobRecord(data);
            writeAudit(context, jobAuditPhrase(JobRecordState::New), QString::number(number));
        });
    } catch (...) {
        try {
            cancelJobRecord(data);
        } catch (const std::exception&) {
            // The database is failing as a whole; the first error says why.
        }
        throw;
    }
    data.endPendingEdit();
}

void importRecord(AppContext& context, const ImportTarget& target, Dataset& dataset,
                  const QStringList& record, const ColumnMapping& mapping)
{
    // The dataset is opened on first use.
    if (!dataset.isActive())
        dataset.open();
    dataset.append();
    try {
        fill(dataset, record, mapping);
        const QString recordText = dataset.findField(target.recordField)
                                       ? dataset.field(target.recordField).asString()
                                       : QString();
        // Committed with the rest of its batch by the caller.
        context.data.stageUnit([&] {
            dataset.post();
            writeAudit(context, target.createdPhrase, recordText);
        });
    } catch (...) {
        // A failed cancel is swallowed, so the error rethrown is the original one.
        try {
            if (dataset.isEditing())
                dataset.cancel();
        } catch (const std::exception&) {
        }
        throw;
    }
}

} // namespace

const QList<ImportTarget>& importTargets()
{
    // Each entry gives the choice shown to the user, the dataset name, the table, the audit
    // phrase, and the field whose value names the record in the audit.
    static const QList<ImportTarget> targets{
        {jobCards, QStringLiteral("dt_Job_Card"), QStringLiteral("TBL_JOB_CARD"),
         QStringLiteral("created job card"), jobKey},
        {QStringLiteral("Clients"), QStringLiteral("dt_Client"), QStringLiteral("TBL_CLIENT"),
         QStringLiteral("created client"), QStringLiteral("SURNAME")},
        {QStringLiteral("Insurers"), QStringLiteral("dt_Insurer"), QStringLiteral("TBL_INSURER"),
         QStringLiteral("created insurer"), QStringLiteral("COMPANY")},
        {QStringLiteral("Employees"), QStringLiteral("dt_Employee"), QStringLiteral("TBL_EMPLOYEE"),
         QStringLiteral("created employee"), QStringLiteral("SURNAME")},
        {QStringLiteral("Inventory"), QStringLiteral("dt_Inventory"),
         QStringLiteral("TBL_INVENTORY"), QStringLiteral("created inventory"),
         QStringLiteral("STOCK_CODE")},
        {QStringLiteral("Job Type"), QStringLiteral("dt_Job_Type"), QStringLiteral("TBL_JOB_TYPE"),
         QStringLiteral("created job type"), QStringLiteral("JOB_TYPE")},
        {QStringLiteral("Suburb"), QStringLiteral("dt_Suburb"), QStringLiteral("TBL_SUBURB"),
         QStringLiteral("created suburb"), QStringLiteral("SUBURB")},
        {QStringLiteral("City"), QStringLiteral("dt_City"), QStringLiteral("TBL_CITY"),
         QStringLiteral("created city"), QStringLiteral("CITY")},
        {QStringLiteral("Advert Type"), QStringLiteral("dt_Advert"), QStringLiteral("TBL_ADVERT"),
         QStringLiteral("created advert type"), QStringLiteral("ADVERT")},
        {QStringLiteral("Suppliers"), QStringLiteral("dt_Supplier"), QStringLiteral("TBL_SUPPLIER"),
         QStringLiteral("created supplier"), QStringLiteral("COMPANY")},
    };
    return targets;
}

const ImportTarget* findImportTarget(const QString& choice)
{
    // Returns null when no target has the given choice.
    for (const ImportTarget& target : importTargets())
        if (target.choice == choice)
            return &target;
    return nullptr;
}

QStringList importableFields(DataAccess& data, const ImportTarget& target)
{
    Dataset& dataset = datasetOf(data, target);
    if (!dataset.isActive())
        dataset.open();
    const QStringList stored = insertParameters(dataset);
    QStringList fields;
    for (int i = 0; i < dataset.fieldCount(); ++i) {
        const Field& field = dataset.fieldAt(i);
        // Only fields that the insert statement stores qualify; calculated and blob fields are
        // left out.
        if (field.isCalculated() || field.isBlob() || !stored.contains(field.name().toUpper()))
            continue;
        // Each imported job draws its own number.
        if (isJobCards(target) && field.name().toUpper() == jobKey)
            continue;
        fields << field.name();
    }
    return fields;
}

ColumnMapping mapByFieldName(const QStringList& sourceColumns, const QStringList& fields)
{
    ColumnMapping mapping;
    for (const QString& field : fields) {
        // The match is exact and case-sensitive. Fields with no column of the same name stay
        // unmapped.
        const qsizetype column = sourceColumns.indexOf(field);
        if (column >= 0)
            mapping.append({field, int(column)});
    }
    return mapping;
}

ImportOutcome importRecords(AppContext& context, const ImportTarget& target,
                            const SourceTable& source, const ColumnMapping& mapping,
                            const ImportProgress& progress, int recordsPerCommit)
{
    ImportOutcome outcome;
    Dataset& dataset = datasetOf(context.data, target);
    const int total = int(source.rows.size());
    const bool jobs = isJobCards(target);
    int committed = 0; // records stored for good; those after it wait for the next commit
    // A batch the database will not commit is taken back whole and named as the stop.
    const auto commitBatch = [&] {
        try {
            context.data.commit();
            committed = outcome.imported;
            return true;
        } catch (const std::exception& error) {
            try {
                context.data.tr_Default.rollbackRetaining();
            } catch (const std::exception&) {
                // The connection itself is failing; the first error says why.
            }
            // With firstRowNumber 2 and recordsPerCommit 100, a refused second batch gives
            // failedRow 2 + 100 = 102, the first row of that batch, and imported drops back to
            // 100.
            outcome.failedRow = source.firstRowNumber + committed;
            outcome.problem = problemText(error);
            outcome.imported = committed;
            return false;
        }
    };
    // With 250 rows and recordsPerCommit 100, batches commit after 100 and after 200, and the last
    // 50 are committed after the loop.
    for (int i = 0; i < total; ++i) {
        try {
            if (jobs)
                importJob(context, source.rows.at(i), mapping); // commits each job itself
            else
                importRecord(context, target, dataset, source.rows.at(i), mapping);
        } catch (const std::exception& error) {
            // A failing record stops the import. The records staged before it are still committed
            // after the loop.
            outcome.failedRow = source.firstRowNumber + i;
            outcome.problem = problemText(error);
            break;
        }
        ++outcome.imported;
        if (jobs)
            committed = outcome.imported;
        else if (outcome.imported - committed >= recordsPerCommit && !commitBatch())
            break;
        // Cancel is ignored once the last record is in, so a finished import is never marked as
        // cancelled.
        if (progress && !progress(outcome.imported, total) && outcome.imported < total) {
            outcome.cancelled = true;
            break;
        }
    }
    // The records before a refused one, or before Cancel, stay stored.
    if (outcome.imported > committed)
        commitBatch();
    // The lists show what came in.
    if (outcome.imported > 0) {
        Dataset* list = listOf(context.data, target);
        if (list->isActive() && !list->isEditing())
            list->refresh();
        // When job cards came in, the open calendar dataset is closed and reopened.
        if (isJobCards(target) && context.data.dt_Calendar->isActive()) {
            context.data.dt_Calendar->close();
            context.data.dt_Calendar->open();
        }
    }
    return outcome;
}

QString importOutcomeText(const ImportOutcome& outcome)
{
    // With 1 record imported and failedRow 102, the text reads "The import stopped at row 102 of
    // the file:", then the problem, a blank line, and the count with "was imported."
    const QString imported =
        recordsText(outcome.imported) + (outcome.imported == 1 ? QStringLiteral(" was imported.")
                                                               : QStringLiteral(" were imported."));
    // A failed row takes precedence over Cancel, because only the failure carries a row and a
    // problem to report.
    if (outcome.failedRow > 0)
        return QStringLiteral("The import stopped at row %1 of the file:\n%2\n\n%3")
            .arg(outcome.failedRow)
            .arg(outcome.problem, imported);
    if (outcome.cancelled)
        return QStringLiteral("The import was cancelled. %1").arg(imported);
    return imported;
}

} // namespace kestrin::transfer
