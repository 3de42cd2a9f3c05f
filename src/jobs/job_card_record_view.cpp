// What the record tabs show beside the bound fields: the document header, the chosen
// client's and insurer's details, and the totals worked out afresh on every change.
#include "job_card_window.h"

#include "job_card_totals_view.h"
#include "job_client_pick.h"
#include "job_totals.h"

#include "data/data_access.h"
#include "dataset/dataset.h"
#include "dataset/field.h"
#include "shell/app_context.h"

#include <QLabel>
#include <QLineEdit>

namespace kestrin {

namespace {

QString rowText(const Dataset& list, int row, const QString& fieldName)
{
    const Field* field = list.findField(fieldName);
    return row >= 0 && field ? variantToText(list.rowValue(row, field->index())) : QString();
}

bool holdsJob(const Dataset& job)
{
    return job.isActive() && !job.isEmpty();
}

void showAmount(QLineEdit* edit, const std::optional<Decimal>& amount)
{
    edit->setText(amount ? amount->rescaled(2).toString() : QString());
}

} // namespace

void Tfrm_Job_Card::connectRecordSignals()
{
    auto showAll = [this] {
        const bool job = holdsJob(*m_job);
        m_docType->setText(job ? m_job->field(QStringLiteral("DOC_TYPE")).asString() : QString());
        m_docNumber->setText(job ? m_job->field(QStringLiteral("INVOICE_NO")).asString()
                                 : QString());
        showClientValues();
        showInsurerValues();
        recomputeTotals();
    };
    connect(m_job, &Dataset::currentChanged, this, showAll);
    connect(m_job, &Dataset::stateChanged, this, showAll);
    connect(m_job, &Dataset::structureChanged, this, showAll);
    connect(m_job, &Dataset::rowChanged, this, showAll);
    connect(m_job, &Dataset::fieldChanged, this, [this, showAll](Field* field) {
        const QString name = field->name();
        if (name == u"CLIENT_ID")
            showClientValues();
        else if (name == u"INSURER_ID")
            showInsurerValues();
        else if (name == u"DOC_TYPE" || name == u"INVOICE_NO")
            showAll();
        // Only the money and times go into the totals.
        static const QStringList totalled = {
            QStringLiteral("DISCOUNT"),          QStringLiteral("EXCESS"),
            QStringLiteral("INSURANCE_PAYMENT"), QStringLiteral("TIME_START"),
            QStringLiteral("TIME_FINISH"),       QStringLiteral("JOB_CARD_ID")};
        if (totalled.contains(name))
            recomputeTotals();
    });
    // Lines change the totals even while the job itself is not re-read (a new job).
    Dataset* lines = m_context.data.dt_Job_Card_Inventory;
    const auto linesChanged = [this, lines] {
        // The sum counts stored lines: a line being typed changes it only when posted.
        if (lines->isEditing())
            return;
        m_totals->linesTotal.reset();
        recomputeTotals();
    };
    connect(lines, &Dataset::structureChanged, this, linesChanged);
    connect(lines, &Dataset::rowChanged, this, linesChanged);
    // A client or insurer added through "..." shows its details once chosen.
    connect(m_context.data.qry_Client, &Dataset::structureChanged, this,
            [this] { showClientValues(); });
    connect(m_context.data.qry_Insurer, &Dataset::structureChanged, this,
            [this] { showInsurerValues(); });
    showAll();
}

void Tfrm_Job_Card::showClientValues()
{
    const Dataset& clients = *m_context.data.qry_Client;
    const bool job = holdsJob(*m_job);
    const QVariant key = job ? m_job->field(QStringLiteral("CLIENT_ID")).value() : QVariant();
    // The job's own client columns until the list is read: reading every client only to
    // find this one would hold up the window.
    const int row =
        clients.hasFetched() ? rowWithKey(clients, QStringLiteral("CLIENT_ID"), key) : -1;
    for (const auto& [column, edit] : std::as_const(m_clientValues)) {
        if (row >= 0)
            edit->setText(rowText(clients, row, column));
        else if (job && !key.isNull())
            edit->setText(m_job->field(QStringLiteral("CLIENT_") + column).asString());
        else
            edit->clear();
        edit->setCursorPosition(0);
    }
}

void Tfrm_Job_Card::showInsurerValues()
{
    const Dataset& insurers = *m_context.data.qry_Insurer;
    const QVariant key =
        holdsJob(*m_job) ? m_job->field(QStringLiteral("INSURER_ID")).value() : QVariant();
    const int row = rowWithKey(insurers, QStringLiteral("INSURER_ID"), key);
    for (const auto& [column, edit] : std::as_const(m_insurerValues)) {
        edit->setText(rowText(insurers, row, column));
        edit->setCursorPosition(0);
    }
}

void Tfrm_Job_Card::recomputeTotals()
{
    JobRecordTotals totals;
    if (holdsJob(*m_job)) {
        try {
            const QVariant jobId = m_job->field(QStringLiteral("JOB_CARD_ID")).value();
            if (!m_totals->linesTotal || m_totals->linesTotalJob != jobId) {
                m_totals->linesTotal = jobTotalExcl(m_context.data, jobId);
                m_totals->linesTotalJob = jobId;
            }
            totals = computeJobRecordTotals(m_context.data, *m_job, *m_totals->linesTotal);
        } catch (const std::exception&) {
            // A half-typed amount: the totals stay blank until it reads as a number.
            totals = {};
        }
    }
    showAmount(m_totals->totalExcl, totals.totalExcl);
    showAmount(m_totals->tax, totals.tax);
    showAmount(m_totals->priceIncl, totals.priceIncl);
    showAmount(m_totals->amountDue, totals.amountDue);
    showAmount(m_totals->timeTaken, totals.timeTaken);
    // "Paid" copies the amount as shown.
    m_totals->amountDueValue =
        totals.amountDue ? std::optional<Decimal>(totals.amountDue->rescaled(2)) : std::nullopt;
}

} // namespace kestrin
