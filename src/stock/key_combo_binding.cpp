/*
 * Binds a QComboBox to a key field. The box's rows come from a list dataset's text and key
 * columns, the selection follows the target dataset's key, and a user's pick is written back as
 * that row's key. reloadItems rebuilds the model and a key-to-row index whenever the list's
 * structure changes. load maps the target's key to a row, and store edits the target. m_loading
 * stops the index changes made by load and reload from being stored back.
 */
#include "key_combo_binding.h"

#include "dataset/dataset.h"

#include <QAbstractListModel>
#include <QComboBox>

namespace kestrin {

// The box's rows: the list's text and key columns, replaced in one go when the list is read
// again, so that the box lays itself out once instead of once per row.
class KeyListModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    void setRows(QStringList texts, QVariantList keys)
    {
        // One reset per reload, whatever the row count.
        beginResetModel();
        m_texts = std::move(texts);
        m_keys = std::move(keys);
        endResetModel();
    }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        // The list is flat: a valid parent has no children.
        return parent.isValid() ? 0 : int(m_texts.size());
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
            return {};
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return m_texts.at(index.row());
        // The key sits under UserRole, which is the role QComboBox::itemData reads by default in
        // store.
        case Qt::UserRole:
            return m_keys.at(index.row());
        default:
            return {};
        }
    }

private:
    QStringList m_texts;
    QVariantList m_keys;
};

KeyComboBinding::KeyComboBinding(Dataset* list, QString textField, QString keyField,
                                 Dataset* target, QString targetField, QComboBox* combo,
                                 QObject* parent)
    : QObject(parent ? parent : combo), m_list(list), m_textField(std::move(textField)),
      m_keyField(std::move(keyField)), m_target(target), m_targetField(std::move(targetField)),
      m_combo(combo)
{
    // The box owns its rows; a window may outlive this binding or the other way round.
    m_items = new KeyListModel(combo);
    combo->setModel(m_items);
    connect(list, &Dataset::structureChanged, this, &KeyComboBinding::reloadItems);
    connect(target, &Dataset::currentChanged, this, &KeyComboBinding::load);
    connect(target, &Dataset::stateChanged, this, &KeyComboBinding::load);
    connect(target, &Dataset::structureChanged, this, &KeyComboBinding::load);
    // While load or store runs, rowChanged is ignored, so store's own setValue does not trigger a
    // reload mid-write.
    connect(target, &Dataset::rowChanged, this, [this] {
        if (!m_loading)
            load();
    });
    // This signal also fires when load or a model reset changes the index. Those calls arrive with
    // m_loading set, so store returns without writing.
    connect(combo, &QComboBox::currentIndexChanged, this, &KeyComboBinding::store);
    reloadItems();
}

void KeyComboBinding::reloadItems()
{
    // The QPointers become null once the combo or its model is destroyed, so a late
    // structureChanged does nothing.
    if (!m_combo || !m_items)
        return;
    QStringList texts;
    QVariantList keys;
    m_rowOfKey.clear();
    // Read by row index, so the list's own current row (and its detail datasets) stay put.
    if (m_list->isActive() && m_list->findField(m_textField) && m_list->findField(m_keyField)) {
        const int text = m_list->field(m_textField).index();
        const int key = m_list->field(m_keyField).index();
        const int rows = m_list->recordCount();
        texts.reserve(rows);
        keys.reserve(rows);
        m_rowOfKey.reserve(rows);
        for (int row = 0; row < rows; ++row) {
            texts.append(m_list->rowValue(row, text).toString());
            keys.append(m_list->rowValue(row, key));
        }
        // Walking backwards lets earlier rows overwrite later ones. For keys [7, 9, 7], key 7 maps
        // to row 0.
        for (int row = rows - 1; row >= 0; --row) // backwards: the first row of a key wins
            m_rowOfKey.insert(keys.at(row).toLongLong(), row);
    }
    m_loading = true;
    m_items->setRows(std::move(texts), std::move(keys));
    m_loading = false;
    load();
}

void KeyComboBinding::load()
{
    if (!m_combo || !m_items || m_loading)
        return;
    m_loading = true;
    int index = -1;
    // An inactive or empty target, a missing field or a null key leaves the index at -1, which
    // clears the box.
    if (m_target->isActive() && !m_target->isEmpty() && m_target->findField(m_targetField)) {
        const QVariant key = m_target->field(m_targetField).value();
        if (!key.isNull())
            index = m_rowOfKey.value(key.toLongLong(), -1);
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
        // A cleared selection (index -1) clears the field rather than storing a key.
        if (index < 0)
            field.clear();
        else
            field.setValue(m_combo->itemData(index));
    } catch (...) {
        // The flag is reset before rethrowing; otherwise every later load and store would stay
        // blocked.
        m_loading = false;
        throw;
    }
    m_loading = false;
}

} // namespace kestrin
