#include "own_list_query.h"

#include "dataset/dataset.h"

#include <QRegularExpression>
#include <QScopedValueRollback>

#include <exception>

namespace kestrin {

namespace {

// Points the detail at a new master and reads it again for the master's current row.
void follow(Dataset* detail, Dataset* master)
{
    detail->setMaster(master);
    if (!detail->isActive())
        return;
    if (detail->isEditing())
        detail->cancel();
    detail->close();
    if (master->isActive())
        detail->open();
}

// The column that names a row: the one the record's select takes from the list
// ("WHERE CLIENT_ID = :CLIENT_ID").
QString keyOf(const Dataset& shared, const Dataset* editable)
{
    static const QRegularExpression parameter(QStringLiteral(":([A-Za-z_][A-Za-z0-9_$]*)"));
    if (editable) {
        auto matches = parameter.globalMatch(editable->selectText());
        while (matches.hasNext()) {
            const QString name = matches.next().captured(1);
            if (shared.findField(name))
                return name;
        }
    }
    return shared.fieldCount() > 0 ? shared.fieldAt(0).name() : QString();
}

// Moves `to` onto the row of `from`; nothing happens where `to` does not list it.
void standOnSameRow(const QString& key, const Dataset& from, Dataset& to)
{
    if (key.isEmpty() || !from.isActive() || from.isEmpty() || !to.isActive() || to.isEmpty())
        return;
    const QVariant value = from.value(key);
    if (to.value(key) != value)
        to.locate(key, value);
}

} // namespace

OwnListQuery::OwnListQuery(Dataset& shared, Dataset* editable, const QList<Dataset*>& datasets,
                           QObject* parent)
    : QObject(parent), m_shared(shared), m_editable(editable),
      m_list(new Dataset(shared.name(), this))
{
    m_list->setDatabase(shared.connection(), shared.transaction());
    m_list->setSql(shared.sql());
    for (int i = 0; i < shared.fieldCount(); ++i) {
        const Field& field = shared.fieldAt(i);
        if (field.isCalculated())
            continue; // worked out by hooks of the shared query only
        m_list->defineField(field.name())
            .setLabel(field.label())
            .setDisplayMask(field.displayMask())
            .setVisible(field.isVisible())
            .setRequired(field.isRequired());
    }

    m_key = keyOf(shared, editable);
    if (shared.isActive()) {
        m_list->open();
        followSharedRow();
    }
    // A copy carries the shared query's name, so details another window's copy holds
    // right now are taken over too, and handed back to it when this window goes first.
    for (Dataset* dataset : datasets) {
        Dataset* master = dataset->master();
        if (master && master->name() == shared.name()) {
            m_details << std::pair{dataset, QPointer<Dataset>(master)};
            follow(dataset, m_list);
        }
    }

    connect(&shared, &Dataset::structureChanged, this, &OwnListQuery::followSharedRead);
    connect(&shared, &Dataset::currentChanged, this, &OwnListQuery::followSharedRow);
    connect(m_list, &Dataset::currentChanged, this, &OwnListQuery::followListRow);
    connect(m_list, &Dataset::structureChanged, this, &OwnListQuery::refreshShared);
    if (m_editable)
        for (DatasetEvent event : {DatasetEvent::AfterPost, DatasetEvent::AfterDelete})
            m_hooks << std::pair{
                m_editable, m_editable->addHook(event, [this](Dataset&) { m_sharedStale = true; })};
}

OwnListQuery::~OwnListQuery()
{
    release();
}

bool OwnListQuery::recordEdited() const
{
    return m_editable && m_editable->isEditing();
}

// After the window posted or deleted its record: once the window reads its list again,
// which it does when the save or delete went through as a whole, the shared query reads
// its rows again too. Its new position does not move the window's list meanwhile.
void OwnListQuery::refreshShared()
{
    if (!m_sharedStale || m_released || !m_list->isActive() || !m_shared.isActive() ||
        m_shared.isEditing())
        return;
    m_sharedStale = false;
    const QScopedValueRollback<bool> following(m_following, true);
    m_shared.refresh();
}

// The shared query was opened or read again (another window's change, a new storeroom):
// the copy reads its rows again, under its own filter.
void OwnListQuery::followSharedRead()
{
    if (m_released || m_following || !m_shared.isActive() || !m_list->isActive() || recordEdited())
        return;
    const QScopedValueRollback<bool> following(m_following, true);
    try {
        m_list->refresh();
    } catch (const std::exception&) {
        // Not the shared query's failure: the copy keeps the rows it had, and the
        // window's own refresh reads it again.
    }
}

void OwnListQuery::followSharedRow()
{
    if (m_released || m_following || recordEdited())
        return;
    const QScopedValueRollback<bool> following(m_following, true);
    standOnSameRow(m_key, m_shared, *m_list);
}

void OwnListQuery::followListRow()
{
    if (m_released || m_following)
        return;
    const QScopedValueRollback<bool> following(m_following, true);
    standOnSameRow(m_key, *m_list, m_shared);
}

void OwnListQuery::release() noexcept
{
    if (m_released)
        return;
    m_released = true;
    disconnect(&m_shared, nullptr, this, nullptr);
    for (const auto& [dataset, hook] : std::as_const(m_hooks))
        dataset->removeHook(hook);
    for (const auto& [detail, previous] : std::as_const(m_details)) {
        if (detail->master() != m_list)
            continue; // a window opened later has it now
        try {
            follow(detail, previous ? previous.data() : &m_shared);
        } catch (const std::exception&) {
            // The window is going and nobody is left to tell; the detail stays closed
            // until a window that shows it opens it again.
        }
    }
}

} // namespace kestrin
