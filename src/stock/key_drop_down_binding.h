#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

namespace kestrin {

class Dataset;
class LookupDropDown;

// Keeps a pick field with a drop-down list (the adjustment's item and location) and the
// key field of an editable dataset in step: the box shows the text of the stored key, and
// a row chosen in the list puts the dataset in edit and stores that row's key.
class KeyDropDownBinding : public QObject {
    Q_OBJECT
public:
    KeyDropDownBinding(Dataset* target, QString targetField, LookupDropDown* box,
                       QObject* parent = nullptr);

    void load();

private:
    void store(const QVariant& key);

    Dataset* m_target;
    QString m_targetField;
    QPointer<LookupDropDown> m_box;
    bool m_storing = false;
};

} // namespace kestrin
