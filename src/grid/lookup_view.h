#pragma once

#include <QList>
#include <QString>

namespace kestrin {

struct LookupColumn {
    QString fieldName;
    int width = 0;   // 0: as wide as the contents
    QString caption; // the field's label when empty
};

// What a drop-down list shows: rows of a shared dataset, the key a choice
// gives, the columns, the text of the first row that invites adding a new
// record, and whether typing filters with regard to case. A list of one column
// shows no header.
struct LookupView {
    QString datasetName;
    QString keyField;
    QList<LookupColumn> columns;
    QString newEntryText;
    Qt::CaseSensitivity filterCase = Qt::CaseSensitive;
    // The field whose text the closed box shows; the first column when empty.
    QString displayField;
};

// The drop-down lists the data module shares with the windows that pick from
// them.
enum class SharedLookup { Inventory, Employee, Location, Advert };

LookupView sharedLookupView(SharedLookup lookup);

} // namespace kestrin
