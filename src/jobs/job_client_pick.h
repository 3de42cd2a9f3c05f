#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

class QComboBox;

namespace kestrin {

class Dataset;
class KeyComboBinding;

// The row of a list dataset holding the key, read without moving the list; -1 when none.
int rowWithKey(const Dataset& list, const QString& keyField, const QVariant& key);

// The text a client goes by in the client list's DROP_DOWN column, from the client's name,
// surname and company (null where the client has none).
QString clientPickText(const QVariant& name, const QVariant& surname, const QVariant& company);

// The job card's client box. A firm may have tens of thousands of clients, and the box is
// only used while a job is edited: until then it holds just the client of the job on
// screen, under the text the full list would give it. fill() reads every client into it
// and binds it to the job's CLIENT_ID.
class JobClientPick : public QObject {
    Q_OBJECT
public:
    JobClientPick(Dataset* clients, Dataset* job, QComboBox* combo);

    void fill();
    bool isFilled() const { return m_binding != nullptr; }

private:
    void showJobsClient();

    Dataset* m_clients;
    Dataset* m_job;
    QPointer<QComboBox> m_combo;
    KeyComboBinding* m_binding = nullptr;
};

} // namespace kestrin
