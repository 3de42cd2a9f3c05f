#pragma once

#include "reports/engine/report_data.h"
#include "reports/engine/template.h"

#include <QSet>

namespace kestrin {
class DataAccess;
class Dataset;
} // namespace kestrin

namespace kestrin::reports {

// A template's rows read from the program's database: its own queries run on the data
// module's connection and transaction, and the data-module datasets it names
// ("DataAccess.qry_Job_Card") taken as they stand. Everything is read once, when the
// template is opened, so a layout (and its prepare pass) sees one consistent state.
class DatabaseReportData : public MemoryReportData {
public:
    explicit DatabaseReportData(DataAccess& data) : m_data(data) {}

    // Runs every query of the template and copies every data-module dataset it names:
    // all rows of the main and sub-detail datasets, the current row of any other.
    // Throws db::DatabaseError with the server's text when a query fails.
    void openTemplate(const Template& report);

    // Runs one query. A parameter without a value takes the same-named field of the
    // master link's current row; without such a row it stays null.
    void openQuery(const QueryDef& query);
    // Copies a data-module dataset under "DataAccess.<name>": every visible row, or only
    // the current one.
    void copyDataset(const QString& name, bool allRows);

    // The data-module datasets a template names, with whether it walks their rows.
    static QHash<QString, bool> dataModuleDatasets(const Template& report);

private:
    DataAccess& m_data;
};

// A value as the reports want it: blobs read into bytes, everything else unchanged.
QVariant reportValue(const QVariant& value);

} // namespace kestrin::reports
