#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

class QComboBox;

namespace kestrin {

class Dataset;
class KeyListModel;

// A pick list that shows one column of a list dataset and stores another (the key) in a
// field of an editable dataset: the location's employee shows full names and stores
// EMPLOYEE_ID. The list is read again whenever its dataset is reopened.
class KeyComboBinding : public QObject {
    Q_OBJECT
public:
    KeyComboBinding(Dataset* list, QString textField, QString keyField, Dataset* target,
                    QString targetField, QComboBox* combo, QObject* parent = nullptr);

    void reloadItems();
    void load();

private:
    void store(int index);

    Dataset* m_list;
    QString m_textField;
    QString m_keyField;
    Dataset* m_target;
    QString m_targetField;
    QPointer<QComboBox> m_combo;
    QPointer<KeyListModel> m_items;
    // Row of each key in the box (the first, if a key repeats): the target moves often,
    // and a firm's list may be tens of thousands long.
    QHash<qlonglong, int> m_rowOfKey;
    bool m_loading = false;
};

} // namespace kestrin
