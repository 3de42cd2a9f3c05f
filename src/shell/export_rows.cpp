/*
 * Turns a dataset or an open select into the column list and value rows the export wizard takes.
 * The dataset form keeps only visible, non-BLOB fields and reads rows by index. The select form
 * keeps every column, renames clashing names and consumes the statement by fetching until it ends.
 */
#include "export_rows.h"

#include "database/blob_value.h"
#include "dataset/dataset.h"

#include <QSet>

namespace kestrin {

ExportRows exportRowsOf(const Dataset& dataset, const QString& title)
{
    ExportRows rows;
    rows.title = title;
    QList<int> fields;
    for (int i = 0; i < dataset.fieldCount(); ++i) {
        const Field& field = dataset.fieldAt(i);
        // fields maps each export column to its dataset field index, so every row's values line up
        // with the columns.
        if (!field.isVisible() || field.isBlob())
            continue;
        fields << i;
        rows.columns.append({field.name(), field.type(), field.decimals()});
    }
    // An inactive dataset still yields its columns, with no rows.
    if (!dataset.isActive())
        return rows;
    for (int row = 0; row < dataset.recordCount(); ++row) {
        QList<QVariant> values;
        values.reserve(fields.size());
        for (int field : fields)
            values << dataset.rowValue(row, field);
        rows.rows << values;
    }
    return rows;
}

ExportRows exportRowsOf(db::Statement& select, const QString& title)
{
    ExportRows rows;
    rows.title = title;
    QSet<QString> taken;
    for (int i = 0; i < select.columnCount(); ++i) {
        const db::ColumnInfo& column = select.column(i);
        // Joined tables share column names: the later ones take their table's name first
        // (TBL_CLIENT.NAME -> CLIENT_NAME).
        QString name = column.name;
        if (taken.contains(name) && !column.relation.isEmpty()) {
            QString table = column.relation;
            // The "TBL_" prefix is dropped whatever its case; the table name is upper-cased, but
            // the column name is kept as it is.
            if (table.startsWith(QLatin1String("TBL_"), Qt::CaseInsensitive))
                table = table.mid(4);
            name = table.toUpper() + u'_' + column.name;
        }
        const QString base = name;
        // Numbering handles names that still clash after the table prefix: if CLIENT_NAME is
        // already taken, the next NAME from TBL_CLIENT becomes CLIENT_NAME_1, and a clashing
        // column without a table becomes NAME_1.
        for (int n = 1; taken.contains(name); ++n)
            name = base + QStringLiteral("_%1").arg(n);
        taken << name;
        rows.columns.append({name, column.type, column.decimals});
    }
    while (select.fetch()) {
        QList<QVariant> values;
        values.reserve(rows.columns.size());
        for (int i = 0; i < rows.columns.size(); ++i) {
            QVariant value = select.value(i);
            // Read a text BLOB while its row is current; pictures stay out of the file.
            if (value.userType() == qMetaTypeId<db::BlobValue>()) {
                const QByteArray bytes = value.value<db::BlobValue>().load();
                // Bytes containing a NUL are taken as binary and exported as null; any other bytes
                // are decoded as UTF-8 text.
                value = bytes.contains('\0') ? QVariant() : QVariant(QString::fromUtf8(bytes));
            }
            values << value;
        }
        rows.rows << values;
    }
    return rows;
}

} // namespace kestrin
