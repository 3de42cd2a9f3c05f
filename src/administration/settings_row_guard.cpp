/*
 * Remembers the settings row's stored columns and values when an edit starts, then later rereads
 * that row by its SETTINGS_ID with a lock. It throws SettingsChangedError if the row is gone or
 * any column compares unequal. remember fills the column list and the value list in step, and
 * checkUnchanged relies on them staying parallel. Both sides of every comparison pass through
 * comparable, so stored and remembered values are compared in the same form.
 */
#include "settings_row_guard.h"

#include "data/data_access.h"
#include "data/data_query.h"
#include "database/blob_value.h"
#include "dataset/dataset.h"

namespace kestrin {

namespace {

const QString keyColumn = QStringLiteral("SETTINGS_ID");

// Values as the comparison needs them: BLOB contents rather than their ids, exact
// numbers as text.
QVariant comparable(const QVariant& value)
{
    // BLOB values are compared by their loaded contents, so two rows with equal bytes match.
    if (value.userType() == qMetaTypeId<db::BlobValue>())
        return value.value<db::BlobValue>().load();
    // Invalid and null values both become an empty QVariant, so a stored null equals a remembered
    // null.
    if (!value.isValid() || value.isNull())
        return {};
    return variantToText(value);
}

} // namespace

SettingsChangedError::SettingsChangedError()
    : std::runtime_error(settingsChangedMessage.toStdString())
{
}

void SettingsRowGuard::remember(const Dataset& settings)
{
    // Both lists are cleared first, so a second remember replaces the earlier row instead of
    // appending to it.
    m_columns.clear();
    m_values.clear();
    m_key = settings.value(keyColumn);
    for (int i = 0; i < settings.fieldCount(); ++i) {
        const Field& field = settings.fieldAt(i);
        // Calculated fields are skipped, so only the dataset's stored fields are named in the
        // SELECT.
        if (field.isCalculated())
            continue;
        m_columns << field.name();
        m_values << comparable(field.value());
    }
}

void SettingsRowGuard::checkUnchanged(DataAccess& data) const
{
    // An empty column list means the row was never remembered or has been forgotten, and the check
    // then does nothing.
    if (m_columns.isEmpty())
        return;
    // Column i of the result corresponds to m_columns[i], which the comparison loop below relies
    // on.
    const std::optional<db::Row> row = queryIn(data).row(
        QStringLiteral("SELECT ") + m_columns.join(QStringLiteral(", ")) +
            QStringLiteral(" FROM TBL_SETTINGS WHERE SETTINGS_ID = :KEY WITH LOCK"),
        {{QStringLiteral("KEY"), m_key}});
    // A row that no longer exists counts as changed.
    if (!row)
        throw SettingsChangedError();
    for (int i = 0; i < m_columns.size(); ++i)
        if (comparable(row->value(i)) != m_values.at(i))
            throw SettingsChangedError();
}

} // namespace kestrin
