#include "database_helpers.h"

#include "data/data_access.h"
#include "data/data_query.h"
#include "database/database_error.h"
#include "database/statement.h"
#include "dataset/field.h"

#include <QComboBox>

namespace kestrin {

void fillDistinctValues(DataAccess& data, const QString& select, QComboBox* combo,
                        const QString& column)
{
    db::Statement query(data.db_Kestrin, data.tr_Default, select);
    query.open();
    const int index = query.columnIndex(column);
    if (index < 0)
        throw db::DatabaseError(QStringLiteral("Field '%1' not found").arg(column));
    QStringList values;
    while (query.fetch())
        values << variantToText(query.value(index));
    query.close();
    // Keep what the user typed: refilling must not change the field's text.
    const QString text = combo->currentText();
    combo->clear();
    combo->addItems(values);
    if (combo->isEditable())
        combo->setCurrentText(text);
}

void purgeTable(DataAccess& data, const QString& table) noexcept
{
    if (!db::isPlainIdentifier(table))
        return;
    try {
        queryIn(data).execute(QStringLiteral("DELETE FROM ") + table);
    } catch (...) {
        // A missing table, a locked row: the purge is best effort by design.
    }
}

} // namespace kestrin
