/*
 * Fills a combo from one column of a lookup dataset and shows the text stored in a target field.
 * PickListCombo is an editable combo bound to the field. PickList drives an existing non-editable
 * combo, puts a blank item first and appends a stored text the lookup no longer lists. Both refill
 * when the lookup is read again or a row changes.
 */
#include "pick_lists.h"

#include "dataset/dataset.h"
#include "dataset_widgets/field_binding.h"

#include <QSignalBlocker>

namespace kestrin {

PickListCombo::PickListCombo(Dataset* source, const QString& column, Dataset* target,
                             const QString& field, QWidget* parent)
    : QComboBox(parent), m_source(source), m_column(column), m_target(target), m_field(field)
{
    setObjectName(field);
    // Editable so that a stored text no longer in the list still shows.
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setMinimumContentsLength(20);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // The items are filled before the binding exists, so filling cannot reach the field.
    refill();
    new FieldBinding(target, field, this, this);
    connect(source, &Dataset::structureChanged, this, &PickListCombo::refill);
    connect(source, &Dataset::rowChanged, this, &PickListCombo::refill);
}

void PickListCombo::refill()
{
    QStringList values;
    // An inactive source leaves the list empty.
    if (m_source->isActive()) {
        const int index = m_source->field(m_column).index();
        for (int row = 0; row < m_source->recordCount(); ++row)
            values << m_source->rowValue(row, index).toString();
    }
    // Refilling is not an edit: the record must not change or go into edit state.
    const QSignalBlocker blocker(this);
    clear();
    addItems(values);
    showStoredText();
}

void PickListCombo::showStoredText()
{
    const bool hasRow = m_target->isActive() && !m_target->isEmpty();
    // With no item selected, setCurrentText on the editable combo sets only the edit text, so a
    // stored value missing from the items still shows.
    setCurrentIndex(-1);
    setCurrentText(hasRow ? m_target->field(m_field).asString() : QString());
}

PickList::PickList(QComboBox* combo, Dataset* lookup, const QString& lookupField, Dataset* target,
                   const QString& targetField)
    : QObject(combo), m_combo(combo), m_lookup(lookup), m_lookupField(lookupField),
      m_target(target), m_targetField(targetField)
{
    // The object is parented to the combo and is deleted with it.
    combo->setEditable(false);
    connect(lookup, &Dataset::structureChanged, this, &PickList::refill);
    connect(lookup, &Dataset::rowChanged, this, &PickList::refill);
    // After the field binding has shown the row: a text no longer listed is still shown.
    connect(target, &Dataset::currentChanged, this, &PickList::showStored);
    connect(target, &Dataset::stateChanged, this, &PickList::showStored);
    connect(target, &Dataset::structureChanged, this, &PickList::showStored);
    refill();
}

void PickList::refill()
{
    // The leading empty item lets the field be left blank. With lookup rows "Durban" and
    // "Pretoria", the items are "", "Durban" and "Pretoria".
    QStringList values{QString()};
    if (m_lookup->isActive() && m_lookup->findField(m_lookupField))
        for (int row = 0; row < m_lookup->recordCount(); ++row)
            values << m_lookup->rowValue(row, m_lookup->field(m_lookupField).index()).toString();
    {
        QSignalBlocker quiet(m_combo);
        m_combo->clear();
        m_combo->addItems(values);
    }
    showStored();
}

void PickList::showStored()
{
    QString stored;
    if (m_target->isActive() && !m_target->isEmpty())
        if (const Field* field = m_target->findField(m_targetField))
            stored = field->asString();
    QSignalBlocker quiet(m_combo);
    int index = m_combo->findText(stored);
    // A stored text not among the items is appended and selected. For example, "Soweto", removed
    // from the lookup, becomes item 3 after the three above, and later calls find it.
    if (index < 0) {
        m_combo->addItem(stored);
        index = m_combo->count() - 1;
    }
    m_combo->setCurrentIndex(index);
}

} // namespace kestrin
