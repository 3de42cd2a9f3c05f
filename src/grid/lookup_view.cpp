/*
 * Maps each shared drop-down list to its fixed view: the dataset it reads, the key field a choice
 * gives, its columns, and the text of the invitation row. Only the Advert list filters without
 * regard to case. None sets a display field, so each closed box shows its first column.
 */
#include "lookup_view.h"

namespace kestrin {

LookupView sharedLookupView(SharedLookup lookup)
{
    switch (lookup) {
    case SharedLookup::Inventory:
        // Four columns give this list a header. The last two have width 0, so they size to their
        // contents, and each caption replaces its field's label.
        return {
            .datasetName = QStringLiteral("qry_Inventory"),
            .keyField = QStringLiteral("INVENTORY_ID"),
            .columns = {{.fieldName = QStringLiteral("STOCK_CODE"),
                         .width = 100,
                         .caption = QStringLiteral("Stock Code")},
                        {.fieldName = QStringLiteral("DESCRIPTION"),
                         .width = 200,
                         .caption = QStringLiteral("Description")},
                        {.fieldName = QStringLiteral("LAST_COST_PRICE"),
                         .caption = QStringLiteral("Last Cost")},
                        {.fieldName = QStringLiteral("QOH"), .caption = QStringLiteral("On Hand")}},
            .newEntryText = QStringLiteral("Add a new row")};
    case SharedLookup::Employee:
        // A single column, so the list shows no header, and its empty caption falls back to the
        // field's label.
        return {.datasetName = QStringLiteral("qry_Employee"),
                .keyField = QStringLiteral("EMPLOYEE_ID"),
                .columns = {{.fieldName = QStringLiteral("FULL_NAME")}},
                .newEntryText = QStringLiteral("Click here to add a new employee")};
    case SharedLookup::Location:
        return {.datasetName = QStringLiteral("dt_Location"),
                .keyField = QStringLiteral("LOCATION_ID"),
                .columns = {{.fieldName = QStringLiteral("LOCATION")}},
                .newEntryText = QStringLiteral("Click here to add a new location")};
    case SharedLookup::Advert:
        // The key and the one shown column are the same field, so the value a choice gives is the
        // text it shows.
        return {.datasetName = QStringLiteral("dt_Advert"),
                .keyField = QStringLiteral("ADVERT"),
                .columns = {{.fieldName = QStringLiteral("ADVERT")}},
                .newEntryText = QStringLiteral("New Entry"),
                .filterCase = Qt::CaseInsensitive};
    }
    // Reached only for a value outside the enumeration; the empty view has no dataset name and no
    // columns.
    return {};
}

} // namespace kestrin
