#pragma once

#include "reports/engine/report_data.h"
#include "reports/engine/template.h"

#include <QSet>

#include <atomic>
#include <memory>
#include <thread>

namespace kestrin {
class DataAccess;
class Dataset;
} // namespace kestrin

namespace kestrin::db {
class Statement;
}

namespace kestrin::reports {

// A template's rows read from the program's database: its own queries run on the data
// module's connection and transaction, and the data-module datasets it names
// ("DataAccess.qry_Job_Card") taken as they stand. Everything is read once, when the
// template is opened, so a layout (and its prepare pass) sees one consistent state.
class DatabaseReportData : public MemoryReportData {
public:
    explicit DatabaseReportData(DataAccess& data) : m_data(data) {}
    ~DatabaseReportData() override;
    DatabaseReportData(const DatabaseReportData&) = delete;
    DatabaseReportData& operator=(const DatabaseReportData&) = delete;

    // Runs every query of the template and copies every data-module dataset it names:
    // all rows of the main and sub-detail datasets, the current row of any other.
    // Throws db::DatabaseError with the server's text when a query fails.
    void openTemplate(const Template& report);

    // As openTemplate, but the main dataset's rows are read on a thread of their own while
    // the caller lays them out: a layout waits for each row as it comes, and a failed read
    // is raised to it there. Nothing else may use the database until every row has been
    // read or this is destroyed. A template whose main dataset is not one of its own
    // queries is read as openTemplate reads it.
    void openTemplateWhileReading(const Template& report);

    // Runs one query. A parameter without a value takes the same-named field of the
    // master link's current row; without such a row it stays null.
    void openQuery(const QueryDef& query);
    // Copies a data-module dataset under "DataAccess.<name>": every visible row, or only
    // the current one.
    void copyDataset(const QString& name, bool allRows);

    // The data-module datasets a template names, with whether it walks their rows.
    static QHash<QString, bool> dataModuleDatasets(const Template& report);

private:
    std::unique_ptr<db::Statement> openStatement(const QueryDef& query);
    void addCalculatedFields(const QueryDef& query);

    DataAccess& m_data;
    std::thread m_reader;
    std::atomic<bool> m_stopReading{false};
};

// A value as the reports want it: blobs read into bytes, everything else unchanged.
QVariant reportValue(const QVariant& value);

} // namespace kestrin::reports
