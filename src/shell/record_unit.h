#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

namespace kestrin {

struct AppContext;
class Dataset;

// What was typed into the record a dataset is editing, kept across a save: when the unit
// of work of the save is undone after its post went through (the audit row was refused),
// the record goes back into its edit with nothing lost.
class TypedRecord {
public:
    explicit TypedRecord(const Dataset& dataset);

    // Reads the dataset again (its cache may hold a row the database took back), starts
    // the same kind of edit and puts the typed values back. Nothing happens while the
    // dataset is still editing: a refused post leaves the record as it was.
    void restore(Dataset& dataset) const;

private:
    bool m_inserting = false;
    QList<QPair<QString, QVariant>> m_values;
};

// Save of a record being edited: post, then its audit row, committed together as one
// unit. When the database refuses either, nothing is kept, the record is back in its edit
// with what was typed, and the server's error goes on to the caller.
void postWithAudit(AppContext& context, Dataset& record, const QString& description,
                   const QString& recordText);

} // namespace kestrin
