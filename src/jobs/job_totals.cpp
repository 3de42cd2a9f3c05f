#include "jobs/job_totals.h"

#include "data/data_access.h"
#include "data/data_query.h"
#include "data/job_money.h"
#include "jobs/rules/job_pricing.h"

#include <stdexcept>

namespace kestrin {

using namespace Qt::StringLiterals;

namespace {

// A box still holding text that is no number counts as empty: the totals show blank
// until it reads as one.
std::optional<Decimal> numberOf(const QVariant& value)
{
    try {
        return decimalOf(value);
    } catch (const std::invalid_argument&) {
        return std::nullopt;
    }
}

std::optional<Decimal> fieldNumber(const Dataset& dataset, const char* name)
{
    const Field* field = dataset.findField(QString::fromLatin1(name));
    return field ? numberOf(field->value()) : std::nullopt;
}

// The settings row is read again when a job is opened for editing and when the job list
// is refreshed, not on every keystroke that recomputes the totals.
std::optional<Decimal> currentTaxPercent(DataAccess& data)
{
    return numberOf(data.settingsValue(QStringLiteral("TAX_PERCENTAGE")));
}

} // namespace

std::optional<Decimal> jobTotalExcl(DataAccess& data, const QVariant& jobCardId)
{
    // The lines are summed as every list sums them; without lines the sum stays empty.
    const std::optional<Decimal> total =
        queryIn(data).scalar<Decimal>(u" SELECT SUM("_s + jobLineTotalSql(u"L"_s) +
                                          u") AS INVOICE_PRICE_EXCL\n FROM TBL_INV_TRANS L \n"
                                          u" WHERE L.JOB_CARD_ID = :JOB_CARD_ID "_s,
                                      {{QStringLiteral("JOB_CARD_ID"), jobCardId}});
    return total ? std::optional(total->normalized()) : std::nullopt;
}

JobRecordTotals computeJobRecordTotals(DataAccess& data, const Dataset& job)
{
    if (!job.isActive() || job.isEmpty())
        return {};
    return computeJobRecordTotals(
        data, job, jobTotalExcl(data, job.field(QStringLiteral("JOB_CARD_ID")).value()));
}

JobRecordTotals computeJobRecordTotals(DataAccess& data, const Dataset& job,
                                       const std::optional<Decimal>& totalExcl)
{
    JobRecordTotals totals;
    if (!job.isActive() || job.isEmpty())
        return totals;
    totals.totalExcl = totalExcl;
    const JobPricing pricing =
        priceJob({.totalExcl = totals.totalExcl,
                  .discountPercent = fieldNumber(job, "DISCOUNT"),
                  .taxPercent = currentTaxPercent(data),
                  .excess = fieldNumber(job, "EXCESS"),
                  .insurancePayment = fieldNumber(job, "INSURANCE_PAYMENT")});
    totals.tax = pricing.tax;
    totals.priceIncl = pricing.priceIncl;
    totals.amountDue = pricing.amountDue;
    totals.timeTaken = timeTakenHours(job.field(QStringLiteral("TIME_START")).asDateTime(),
                                      job.field(QStringLiteral("TIME_FINISH")).asDateTime());
    return totals;
}

void applyPaidFlag(Dataset& job, bool paid, const std::optional<Decimal>& amountDue)
{
    QVariant payment = QVariant::fromValue(Decimal());
    if (paid)
        payment = amountDue ? QVariant::fromValue(*amountDue) : QVariant();
    job.field(QStringLiteral("PAYMENT_AMOUNT")).setValue(payment);
}

} // namespace kestrin
