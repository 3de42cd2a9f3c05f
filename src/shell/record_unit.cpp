/*
 * Saves an edited record and its audit row as one unit of work. Before posting, it copies what was
 * typed, so if the unit fails the record goes back into its edit with those values. The original
 * error is always thrown on to the caller.
 */
#include "record_unit.h"

#include "app_context.h"
#include "audit_writer.h"
#include "data/data_access.h"
#include "dataset/dataset.h"

#include <exception>

namespace kestrin {

TypedRecord::TypedRecord(const Dataset& dataset)
    : m_inserting(dataset.state() == DatasetState::Insert)
{
    for (int i = 0; i < dataset.fieldCount(); ++i) {
        const Field& field = dataset.fieldAt(i);
        // Calculated fields are skipped, because they are derived from other fields and cannot be
        // set.
        if (!field.isCalculated())
            m_values.append({field.name(), field.value()});
    }
}

void TypedRecord::restore(Dataset& dataset) const
{
    // A refused post leaves the dataset editing with its values intact, so there is nothing to put
    // back.
    if (dataset.isEditing())
        return;
    dataset.refresh();
    // An insert, or a dataset left with no rows, starts a new row; otherwise the current row is
    // edited again.
    if (m_inserting || dataset.isEmpty())
        dataset.append();
    else
        dataset.edit();
    for (const auto& [name, value] : m_values)
        if (Field* field = dataset.findField(name); field && field->value() != value)
            field->setValue(value);
}

void postWithAudit(AppContext& context, Dataset& record, const QString& description,
                   const QString& recordText)
{
    // The copy is taken before post, because a successful post ends the edit that holds the typed
    // values.
    const TypedRecord typed(record);
    try {
        context.data.commitUnit([&] {
            record.post();
            writeAudit(context, description, recordText);
        });
    } catch (...) {
        try {
            typed.restore(record);
        } catch (const std::exception&) {
            // The database is failing as a whole; the first error says why.
        }
        // The caller receives the server's error from the unit of work, never an error from
        // restore.
        throw;
    }
}

} // namespace kestrin
