#pragma once

#include <QComboBox>
#include <QObject>
#include <QString>

namespace kestrin {

class Dataset;

// A pick list over one text column of a lookup list (city, suburb, employee type). The
// chosen text itself is stored, not a key. The items follow the lookup dataset, so a
// value saved through the "..." button is offered at once.
class PickListCombo : public QComboBox {
    Q_OBJECT
public:
    PickListCombo(Dataset* source, const QString& column, Dataset* target, const QString& field,
                  QWidget* parent = nullptr);
    void refill();

private:
    void showStoredText();

    Dataset* m_source;
    QString m_column;
    Dataset* m_target;
    QString m_field;
};

// A pick list (non-editable combo) over one column of a lookup dataset that stores the
// chosen text in a field of another. The items follow the lookup dataset, so a value
// added through the "..." button is offered at once; the stored text stays selectable
// even after it was removed from the lookup list.
class PickList : public QObject {
    Q_OBJECT
public:
    PickList(QComboBox* combo, Dataset* lookup, const QString& lookupField, Dataset* target,
             const QString& targetField);
    void refill();

private:
    void showStored();

    QComboBox* m_combo;
    Dataset* m_lookup;
    QString m_lookupField;
    Dataset* m_target;
    QString m_targetField;
};

} // namespace kestrin
