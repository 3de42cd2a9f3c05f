#include "key_combo_binding.h"

#include "dataset/dataset.h"

#include <QComboBox>

namespace kestrin {

KeyComboBinding::KeyComboBinding(Dataset* list, QString textField, QString keyField,
                                 Dataset* target, QString targetField, QComboBox* combo,
                                 QObject* parent)
    : QObject(parent ? parent : combo), m_list(list), m_textField(std::move(textField)),
      m_keyField(std::move(keyField)), m_target(target), m_targetField(std::move(targetField)),
      m_combo(combo)
{
    connect(list, &Dataset::structureChanged, this, &KeyComboBinding::reloadItems);
    connect(target, &Dataset::currentChanged, this, &KeyComboBinding::load);
    connect(target, &Dataset::stateChanged, this, &KeyComboBinding::load);
    connect(target, &Dataset::structureChanged, this, &KeyComboBinding::load);
    connect(target, &Dataset::rowChanged, this, [this] {
        if (!m_loading)
            load();
    });
    connect(combo, &QComboBox::currentIndexChanged, this, &KeyComboBinding::store);
    reloadItems();
}

void KeyComboBinding::reloadItems()
{
    if (!m_combo)
        return;
    m_loading = true;
    m_combo->clear();
    // Read by row index, so the list's own current row (and its detail datasets) stay put.
    if (m_list->isActive() && m_list->findField(m_textField) && m_list->findField(m_keyField)) {
        const int text = m_list->field(m_textField).index();
        const int key = m_list->field(m_keyField).index();
        for (int row = 0; row < m_list->recordCount(); ++row)
            m_combo->addItem(m_list->rowValue(row, text).toString(), m_list->rowValue(row, key));
    }
    m_loading = false;
    load();
}

void KeyComboBinding::load()
{
    if (!m_combo || m_loading)
        return;
    m_loading = true;
    int index = -1;
    if (m_target->isActive() && !m_target->isEmpty() && m_target->findField(m_targetField)) {
        const QVariant key = m_target->field(m_targetField).value();
        if (!key.isNull())
            for (int i = 0; i < m_combo->count(); ++i)
                if (m_combo->itemData(i).toLongLong() == key.toLongLong()) {
                    index = i;
                    break;
                }
    }
    m_combo->setCurrentIndex(index);
    m_loading = false;
}

void KeyComboBinding::store(int index)
{
    if (m_loading || !m_combo || !m_target->isActive())
        return;
    m_loading = true;
    try {
        if (!m_target->isEditing())
            m_target->edit();
        Field& field = m_target->field(m_targetField);
        if (index < 0)
            field.clear();
        else
            field.setValue(m_combo->itemData(index));
    } catch (...) {
        m_loading = false;
        throw;
    }
    m_loading = false;
}

} // namespace kestrin
