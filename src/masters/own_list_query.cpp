#include "own_list_query.h"

#include "dataset/dataset.h"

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

    connect(&shared, &Dataset::currentChanged, this, &OwnListQuery::followSharedRow);
    if (m_editable)
        for (DatasetEvent event : {DatasetEvent::AfterPost, DatasetEvent::AfterDelete})
            m_hooks << std::pair{m_editable,
                                 m_editable->addHook(event, [this](Dataset&) { refreshShared(); })};
}

OwnListQuery::~OwnListQuery()
{
    release();
}

// Run while the window's record is being posted or deleted: the shared query's new
// position must not move the window's list (and with it that record) meanwhile.
void OwnListQuery::refreshShared()
{
    if (!m_shared.isActive() || m_shared.isEditing())
        return;
    const QScopedValueRollback<bool> refreshing(m_refreshingShared, true);
    m_shared.refresh();
}

void OwnListQuery::followSharedRow()
{
    if (m_released || m_refreshingShared || !m_shared.isActive() || m_shared.isEmpty() ||
        !m_list->isActive() || m_list->isEmpty() || m_shared.fieldCount() == 0)
        return;
    if (m_editable && m_editable->isEditing())
        return;
    const Field& key = m_shared.fieldAt(0);
    if (m_list->fieldAt(0).value() != key.value())
        m_list->locate(key.name(), key.value());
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
