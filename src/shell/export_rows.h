#pragma once

#include "database/statement.h"

#include <QList>
#include <QString>
#include <QVariant>

namespace kestrin {

class Dataset;

// Rows handed to the export wizard: the columns by field name and every row's values.
struct ExportColumn {
    QString name;
    db::ColumnType type = db::ColumnType::Text;
    int decimals = 0;
};

struct ExportRows {
    QString title; // what is exported, for the wizard's caption ("Clients")
    QList<ExportColumn> columns;
    QList<QList<QVariant>> rows;
};

// Every row the dataset shows, with its visible fields; the current row stays where it is.
ExportRows exportRowsOf(const Dataset& dataset, const QString& title);
// Every row a select returns; columns of the same name after the first are numbered
// ("NAME", "NAME_1") so that each column keeps a name of its own.
ExportRows exportRowsOf(db::Statement& select, const QString& title);

} // namespace kestrin
