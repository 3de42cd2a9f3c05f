#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <utility>

namespace kestrin {

class Dataset;

// A window's own copy of a shared list query (qry_Client, qry_Inventory...): the same
// select, fields, labels and masks. The window's searches rewrite only the copy, so the
// pick lists elsewhere that read the shared query keep offering every row.
//
// Everything else stays as with one shared list:
// - the shared query's details (the record the window edits, its detail lists) follow
//   the copy while it is in use; release() hands them back;
// - a record the window posts or deletes is read into the shared query too when the
//   window reads its list again, so the pick lists offer it at once; the shared query
//   read again reads the copy again;
// - the two stand on the same row where the copy lists it (rows named by the column the
//   record's select takes from the list), except that nothing moves the window's record
//   while it is edited.
class OwnListQuery : public QObject {
    Q_OBJECT
public:
    // `datasets`: where to look for the shared query's details (the data module's).
    OwnListQuery(Dataset& shared, Dataset* editable, const QList<Dataset*>& datasets,
                 QObject* parent = nullptr);
    ~OwnListQuery() override;

    Dataset* list() const { return m_list; }
    Dataset& shared() const { return m_shared; }

    // The details follow the shared query again; done once, before the window's widgets
    // go. The copy itself stays until this object is deleted.
    void release() noexcept;

private:
    bool recordEdited() const;
    void refreshShared();
    void followSharedRead();
    void followSharedRow();
    void followListRow();

    Dataset& m_shared;
    Dataset* m_editable;
    Dataset* m_list;
    QString m_key;
    // Each detail with the master it followed before (the shared query, or the copy of
    // another window showing the same list).
    QList<std::pair<Dataset*, QPointer<Dataset>>> m_details;
    QList<std::pair<Dataset*, int>> m_hooks;
    bool m_released = false;
    // Set while one side follows the other, so the move does not come straight back; and
    // while the window's own post reads the shared query again.
    bool m_following = false;
    // The window posted or deleted its record; the shared query reads its rows again
    // with the window's list.
    bool m_sharedStale = false;
};

} // namespace kestrin
