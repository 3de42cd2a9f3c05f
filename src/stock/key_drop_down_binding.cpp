/*
 * Ties a LookupDropDown to a key field of the target dataset. load pushes the target's current
 * key, or a null QVariant, into the box. A keyChosen signal stores the key, putting the target
 * into edit first.
 */
#include "key_drop_down_binding.h"

#include "dataset/dataset.h"
#include "grid/lookup_drop_down.h"

#include <QScopedValueRollback>

namespace kestrin {

KeyDropDownBinding::KeyDropDownBinding(Dataset* target, QString targetField, LookupDropDown* box,
                                       QObject* parent)
    : QObject(parent ? parent : box), m_target(target), m_targetField(std::move(targetField)),
      m_box(box)
{
    // Skipped while storing, so the rowChanged that setValue raises does not push the key back
    // into the box mid-store.
    for (auto signal : {&Dataset::currentChanged, &Dataset::rowChanged})
        connect(target, signal, this, [this] {
            if (!m_storing)
                load();
        });
    connect(target, &Dataset::stateChanged, this, &KeyDropDownBinding::load);
    connect(target, &Dataset::structureChanged, this, &KeyDropDownBinding::load);
    connect(box, &LookupDropDown::keyChosen, this, &KeyDropDownBinding::store);
    load();
}

void KeyDropDownBinding::load()
{
    if (!m_box)
        return;
    QVariant key;
    if (m_target->isActive() && !m_target->isEmpty())
        if (const Field* field = m_target->findField(m_targetField))
            key = field->value();
    m_box->setKeyValue(key);
}

void KeyDropDownBinding::store(const QVariant& key)
{
    if (!m_target->isActive())
        return;
    // The rollback restores m_storing even if edit or setValue throws.
    const QScopedValueRollback<bool> storing(m_storing, true);
    if (!m_target->isEditing())
        m_target->edit();
    m_target->field(m_targetField).setValue(key);
}

} // namespace kestrin
