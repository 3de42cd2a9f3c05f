/*
 * Keeps a job card's client combo box light until it is needed. While it is unfilled, it holds
 * only the current job's client. The text for that client comes from the client list's DROP_DOWN
 * column when that list has been fetched, and is otherwise built from the job's own client columns
 * by clientPickText. The constructor hooks the job's and the client list's signals so that the
 * single item follows the job. fill() swaps that behaviour, once, for a KeyComboBinding, after
 * which the followers do nothing.
 */
#include "job_client_pick.h"

#include "dataset/dataset.h"
#include "dataset/field.h"
#include "stock/key_combo_binding.h"

#include <QComboBox>

namespace kestrin {

// Scans rows by index, so the list's current row stays where it is, and compares keys as 64-bit
// integers. An inactive list, a missing key column or a null key each give -1.
int rowWithKey(const Dataset& list, const QString& keyField, const QVariant& key)
{
    const Field* keyColumn = list.isActive() ? list.findField(keyField) : nullptr;
    if (!keyColumn || key.isNull())
        return -1;
    for (int row = 0; row < list.recordCount(); ++row)
        if (list.rowValue(row, keyColumn->index()).toLongLong() == key.toLongLong())
            return row;
    return -1;
}

QString clientPickText(const QVariant& name, const QVariant& surname, const QVariant& company)
{
    // The order of the list's own CASE: the first rule that fits wins.
    const bool n = !name.isNull(), s = !surname.isNull(), c = !company.isNull();
    const QString nameText = name.toString(), surnameText = surname.toString(),
                  companyText = company.toString();
    // Worked cases: company "Acme" with name "Ann" only reaches the c && n rule and gives "Acme
    // (Ann)". Surname "Smith" and name "Ann" with no company fall through to the last line,
    // "Smith, Ann". All three null return the empty company text.
    if (!n && !s)
        return companyText;
    if (!c && !s)
        return nameText;
    if (!c && !n)
        return surnameText;
    if (c && s && n)
        return companyText + QStringLiteral(" (") + surnameText + QStringLiteral(", ") + nameText +
               QLatin1Char(')');
    if (c && n)
        return companyText + QStringLiteral(" (") + nameText + QLatin1Char(')');
    if (c && s)
        return companyText + QStringLiteral(" (") + surnameText + QLatin1Char(')');
    return surnameText + QStringLiteral(", ") + nameText;
}

JobClientPick::JobClientPick(Dataset* clients, Dataset* job, QComboBox* combo)
    : QObject(combo), m_clients(clients), m_job(job), m_combo(combo)
{
    // Once fill() has bound the box, the binding drives it, so these signals refresh the single
    // item only while the box is unfilled.
    const auto follow = [this] {
        if (!isFilled())
            showJobsClient();
    };
    connect(job, &Dataset::currentChanged, this, follow);
    connect(job, &Dataset::stateChanged, this, follow);
    connect(job, &Dataset::structureChanged, this, follow);
    connect(job, &Dataset::rowChanged, this, follow);
    connect(clients, &Dataset::structureChanged, this, follow);
    showJobsClient();
}

void JobClientPick::fill()
{
    if (isFilled() || !m_combo)
        return;
    m_binding =
        new KeyComboBinding(m_clients, QStringLiteral("DROP_DOWN"), QStringLiteral("CLIENT_ID"),
                            m_job, QStringLiteral("CLIENT_ID"), m_combo, m_combo);
}

void JobClientPick::showJobsClient()
{
    if (!m_combo)
        return;
    const bool job = m_job->isActive() && !m_job->isEmpty();
    const QVariant key = job ? m_job->field(QStringLiteral("CLIENT_ID")).value() : QVariant();
    // Blocking the box's signals keeps the clear and the refill from being reported as a user's
    // choice.
    const QSignalBlocker quiet(m_combo);
    m_combo->clear();
    if (key.isNull())
        return;
    // A list read already may know the client better than the job read before it.
    const int row =
        m_clients->hasFetched() ? rowWithKey(*m_clients, QStringLiteral("CLIENT_ID"), key) : -1;
    if (row >= 0) {
        const Field& text = m_clients->field(QStringLiteral("DROP_DOWN"));
        m_combo->addItem(m_clients->rowValue(row, text.index()).toString(), key);
    } else {
        m_combo->addItem(clientPickText(m_job->field(QStringLiteral("CLIENT_NAME")).value(),
                                        m_job->field(QStringLiteral("CLIENT_SURNAME")).value(),
                                        m_job->field(QStringLiteral("CLIENT_COMPANY")).value()),
                         key);
    }
    m_combo->setCurrentIndex(0);
}

} // namespace kestrin
