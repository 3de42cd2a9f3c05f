#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include <utility>

namespace kestrin {

class Dataset;

// A window's own copy of a shared list query (qry_Client, qry_Inventory...): the same
// select, fields, labels and masks. The window's searches rewrite only the copy, so the
// pick lists elsewhere that read the shared query keep offering every row.
//
// While the copy is in use, the shared query's details (the record the window edits, its
// detail lists) follow the copy instead, and a record the window posts or deletes is read
// into the shared query too, so the pick lists offer it at once. release() hands the
// details back to the shared query.
//
// Where the shared query moves to a row the copy lists, the copy moves there too, as the
// one shared list did (a pick list choosing a row, a caller selecting a record), unless
// the window's record is being edited. The first column is taken as the rows' key.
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
    void refreshShared();
    void followSharedRow();

    Dataset& m_shared;
    Dataset* m_editable;
    Dataset* m_list;
    // Each detail with the master it followed before (the shared query, or the copy of
    // another window showing the same list).
    QList<std::pair<Dataset*, QPointer<Dataset>>> m_details;
    QList<std::pair<Dataset*, int>> m_hooks;
    bool m_released = false;
    bool m_refreshingShared = false;
};

} // namespace kestrin
