#include "reports/report_database_data.h"

#include "data/data_access.h"
#include "database/blob_value.h"
#include "database/statement.h"
#include "dataset/dataset.h"

#include <QRegularExpression>

namespace kestrin::reports {

using namespace Qt::StringLiterals;

namespace {

const QString dataModulePrefix = u"DataAccess."_s;

bool isDataModuleName(const QString& dataset)
{
    return dataset.startsWith(dataModulePrefix, Qt::CaseInsensitive);
}

QString bareName(const QString& dataset)
{
    return dataset.mid(dataModulePrefix.size());
}

} // namespace

QVariant reportValue(const QVariant& value)
{
    if (value.metaType() == QMetaType::fromType<db::BlobValue>()) {
        const auto blob = value.value<db::BlobValue>();
        return blob.isValid() ? QVariant(blob.load()) : QVariant();
    }
    return value;
}

QHash<QString, bool> DatabaseReportData::dataModuleDatasets(const Template& report)
{
    QHash<QString, bool> names; // bare name -> walks its rows
    const auto note = [&names](const QString& dataset, bool walked) {
        if (isDataModuleName(dataset))
            names[bareName(dataset)] = names.value(bareName(dataset)) || walked;
    };
    static const QRegularExpression inExpression(u"\\bDataAccess\\.(\\w+)\\."_s,
                                                 QRegularExpression::CaseInsensitiveOption);
    note(report.mainDataset, true);
    for (const Band& band : report.bands) {
        note(band.dataset, true);
        for (const QString& text : {band.groupExpression})
            for (const auto& match : inExpression.globalMatch(text))
                note(dataModulePrefix + match.captured(1), false);
        for (const Item& item : band.items) {
            note(item.dataset, false);
            for (const auto& match : inExpression.globalMatch(item.expression))
                note(dataModulePrefix + match.captured(1), false);
        }
    }
    return names;
}

void DatabaseReportData::openTemplate(const Template& report)
{
    for (const QueryDef& query : report.queries)
        openQuery(query);
    const QHash<QString, bool> used = dataModuleDatasets(report);
    for (auto it = used.cbegin(); it != used.cend(); ++it)
        copyDataset(it.key(), it.value());
}

void DatabaseReportData::openQuery(const QueryDef& query)
{
    const Dataset* master =
        query.masterLink.isEmpty()
            ? nullptr
            : m_data.dataset(isDataModuleName(query.masterLink) ? bareName(query.masterLink)
                                                                : query.masterLink);
    const bool masterHasRow = master && master->isActive() && !master->isEmpty();

    db::Statement statement(m_data.db_Kestrin, m_data.tr_Default, query.sqlText());
    for (const QString& name : statement.parameterNames()) {
        const QueryParameter* declared = query.findParameter(name);
        QVariant value = declared ? declared->value : QVariant();
        if (!value.isValid() && masterHasRow)
            if (const Field* field = master->findField(name))
                value = field->value();
        statement.setParam(name, value);
    }
    statement.open();
    QStringList fields;
    for (int i = 0; i < statement.columnCount(); ++i)
        fields << statement.column(i).name;
    QList<Row> rows;
    while (statement.fetch()) {
        Row row;
        for (int i = 0; i < statement.columnCount(); ++i)
            row << reportValue(statement.value(i));
        rows << row;
    }
    statement.close();
    addDataset(query.name, fields, rows);
    for (const CalculatedField& calculated : query.calculatedFields)
        addCalculatedField(query.name, calculated);
}

void DatabaseReportData::copyDataset(const QString& name, bool allRows)
{
    const Dataset* dataset = m_data.dataset(name);
    QStringList fields;
    QList<Row> rows;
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
