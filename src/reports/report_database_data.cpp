/*
 * Fills a MemoryReportData from the program's database for one report template. openTemplate runs
 * each of the template's queries to the end and copies the DataAccess datasets the template names.
 * openTemplateWhileReading does the same, except that the main query's rows are fetched on a
 * background thread and handed over in batches through a RowArrival. Query parameters without a
 * declared value take the same-named field from the master link dataset's current row. The
 * destructor stops and joins any reader thread, so that thread does not outlive the object.
 */
#include "reports/report_database_data.h"

#include "data/data_access.h"
#include "database/blob_value.h"
#include "database/statement.h"
#include "dataset/dataset.h"

#include <QRegularExpression>

#include <utility>

namespace kestrin::reports {

using namespace Qt::StringLiterals;

namespace {

// The prefix is matched without regard to case, and bareName cuts exactly its length, so
// "dataaccess.x" gives "x".
const QString dataModulePrefix = u"DataAccess."_s;

bool isDataModuleName(const QString& dataset)
{
    return dataset.startsWith(dataModulePrefix, Qt::CaseInsensitive);
}

QString bareName(const QString& dataset)
{
    return dataset.mid(dataModulePrefix.size());
}

// The statement's current row as the reports want it.
MemoryReportData::Row statementRow(db::Statement& statement, int columns)
{
    MemoryReportData::Row row;
    row.reserve(columns);
    for (int i = 0; i < columns; ++i)
        row << reportValue(statement.value(i));
    return row;
}

} // namespace

QVariant reportValue(const QVariant& value)
{
    if (value.metaType() == QMetaType::fromType<db::BlobValue>()) {
        const auto blob = value.value<db::BlobValue>();
        // A blob that is not valid becomes a null variant rather than empty bytes.
        return blob.isValid() ? QVariant(blob.load()) : QVariant();
    }
    return value;
}

QHash<QString, bool> DatabaseReportData::dataModuleDatasets(const Template& report)
{
    QHash<QString, bool> names; // bare name -> walks its rows
    const auto note = [&names](const QString& dataset, bool walked) {
        // The walked flag only ever turns on: a dataset seen once as walked stays walked, even if
        // other uses only read its current row.
        if (isDataModuleName(dataset))
            names[bareName(dataset)] = names.value(bareName(dataset)) || walked;
    };
    // Picks out names written as DataAccess.<name>.<field> inside expressions. For example,
    // "DataAccess.qry_Job_Card.Total" gives qry_Job_Card.
    static const QRegularExpression inExpression(u"\\bDataAccess\\.(\\w+)\\."_s,
                                                 QRegularExpression::CaseInsensitiveOption);
    note(report.mainDataset, true);
    for (const Band& band : report.bands) {
        note(band.dataset, true);
        // Band group expressions are scanned the same way as item expressions, and only ever need
        // the current row.
        for (const QString& text : {band.groupExpression})
            for (const auto& match : inExpression.globalMatch(text))
                note(dataModulePrefix + match.captured(1), false);
        for (const Item& item : band.items) {
            // Datasets named by items need only their current row; band and main datasets are
            // walked.
            note(item.dataset, false);
            for (const auto& match : inExpression.globalMatch(item.expression))
                note(dataModulePrefix + match.captured(1), false);
        }
    }
    return names;
}

DatabaseReportData::~DatabaseReportData()
{
    // The flag is set before joining, so the reader leaves its loop after the fetch in progress
    // rather than reading every remaining row.
    m_stopReading = true;
    if (m_reader.joinable())
        m_reader.join();
}

void DatabaseReportData::openTemplate(const Template& report)
{
    for (const QueryDef& query : report.queries)
        openQuery(query);
    const QHash<QString, bool> used = dataModuleDatasets(report);
    for (auto it = used.cbegin(); it != used.cend(); ++it)
        copyDataset(it.key(), it.value());
}

void DatabaseReportData::openTemplateWhileReading(const Template& report)
{
    const QueryDef* main = report.findQuery(report.mainDataset);
    // Falls back to reading everything up front when the main dataset is not one of the template's
    // queries, or when a reader from an earlier call is still joinable.
    if (!main || m_reader.joinable()) {
        openTemplate(report);
        return;
    }
    for (const QueryDef& query : report.queries)
        if (&query != main)
            openQuery(query);
    const QHash<QString, bool> used = dataModuleDatasets(report);
    for (auto it = used.cbegin(); it != used.cend(); ++it)
        copyDataset(it.key(), it.value());

    // Prepared and opened here, so a query the server refuses fails the call itself.
    std::unique_ptr<db::Statement> statement = openStatement(*main);
    QStringList fields;
    for (int i = 0; i < statement->columnCount(); ++i)
        fields << statement->column(i).name;
    // The field names are known before any row arrives, so the layout can resolve fields at once.
    std::shared_ptr<RowArrival> arrival = addArrivingDataset(main->name, fields);
    // Calculated fields are added before the thread starts, while only this thread touches the
    // data.
    addCalculatedFields(*main);
    // The statement moves into the thread. The stop flag is a pointer into this object, which the
    // destructor's join keeps valid for as long as the thread runs.
    m_reader = std::thread([statement = std::move(statement), arrival, stop = &m_stopReading] {
        // Handed over in batches, so the reader takes the lock a few hundred times, not once
        // a row.
        constexpr qsizetype batchSize = 256;
        try {
            const int columns = statement->columnCount();
            QList<Row> batch;
            // The stop flag is checked before each fetch, so a stop takes effect within one row.
            while (!*stop && statement->fetch()) {
                batch << statementRow(*statement, columns);
                if (batch.size() == batchSize)
                    arrival->add(std::exchange(batch, {}));
            }
            // The last, partial batch is handed over even when it is empty, and only then is the
            // statement closed.
            arrival->add(std::move(batch));
            statement->close();
            arrival->finish();
        } catch (...) {
            // Any exception, including one from close, is passed to finish so the waiting layout
            // raises it.
            arrival->finish(std::current_exception());
        }
    });
}

std::unique_ptr<db::Statement> DatabaseReportData::openStatement(const QueryDef& query)
{
    // The master link may carry the DataAccess prefix. It is stripped so the dataset can be looked
    // up by its bare name, and other names are looked up as they stand.
    const Dataset* master =
        query.masterLink.isEmpty()
            ? nullptr
            : m_data.dataset(isDataModuleName(query.masterLink) ? bareName(query.masterLink)
                                                                : query.masterLink);
    // Master fields are used only when the master is open and has at least one row.
    const bool masterHasRow = master && master->isActive() && !master->isEmpty();

    auto statement =
        std::make_unique<db::Statement>(m_data.db_Kestrin, m_data.tr_Default, query.sqlText());
    for (const QString& name : statement->parameterNames()) {
        const QueryParameter* declared = query.findParameter(name);
        QVariant value = declared ? declared->value : QVariant();
        // A declared value always wins. Only an unset one falls back to the master's field, and
        // one with no match stays null.
        if (!value.isValid() && masterHasRow)
            if (const Field* field = master->findField(name))
                value = field->value();
        // Every parameter the SQL names is set, even to a null value.
        statement->setParam(name, value);
    }
    statement->open();
    return statement;
}

void DatabaseReportData::addCalculatedFields(const QueryDef& query)
{
    for (const CalculatedField& calculated : query.calculatedFields)
        addCalculatedField(query.name, calculated);
}

void DatabaseReportData::openQuery(const QueryDef& query)
{
    const std::unique_ptr<db::Statement> statement = openStatement(query);
    QStringList fields;
    for (int i = 0; i < statement->columnCount(); ++i)
        fields << statement->column(i).name;
    QList<Row> rows;
    while (statement->fetch())
        rows << statementRow(*statement, statement->columnCount());
    statement->close();
    addDataset(query.name, fields, rows);
    addCalculatedFields(query);
}

void DatabaseReportData::copyDataset(const QString& name, bool allRows)
{
    const Dataset* dataset = m_data.dataset(name);
    QStringList fields;
    QList<Row> rows;
    // A missing or inactive dataset is still added under its prefixed name, with no fields and no
    // rows.
    if (dataset && dataset->isActive()) {
        for (int i = 0; i < dataset->fieldCount(); ++i)
            fields << dataset->fieldAt(i).name();
        const auto rowAt = [dataset](int row) {
            Row values;
            for (int i = 0; i < dataset->fieldCount(); ++i)
                values << reportValue(dataset->rowValue(row, i));
            return values;
        };
        if (allRows) {
            for (int row = 0; row < dataset->recordCount(); ++row)
                rows << rowAt(row);
        } else if (!dataset->isEmpty() && dataset->recNo() >= 0) {
            rows << rowAt(dataset->recNo());
        }
    }
    addDataset(dataModulePrefix + name, fields, rows);
}

} // namespace kestrin::reports
