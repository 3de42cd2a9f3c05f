/*
 * Does the job money arithmetic on Decimal values: line totals, the job's discounted price, tax,
 * price incl. and amount due, and time taken in hours. priceJob stops at the first missing input
 * and leaves the later results empty. priceJobListRow feeds it with blanks read as zero and falls
 * back to all zeros when a value cannot be read; decimalOf turns stored values into Decimal.
 */
#include "job_pricing.h"

#include <stdexcept>

namespace kestrin {

namespace {

const Decimal hundred = Decimal::fromInt(100);

// Percentages divide by 100 exactly: shifting the scale by two digits loses nothing.
Decimal percentOf(const Decimal& amount, const Decimal& percent)
{
    const Decimal product = amount * percent;
    // Example: 250 at 15 gives product 3750; the same units at two more digits of scale read
    // 37.50.
    return Decimal(product.units(), product.scale() + 2).normalized();
}

} // namespace

Decimal lineTotal(const Decimal& sellingPrice, const Decimal& discountPercent,
                  const Decimal& quantity)
{
    // The discount comes off the unit price before the quantity: 200 at 10% off, quantity 3, gives
    // (200 − 20) × 3 = 540.
    return (sellingPrice - percentOf(sellingPrice, discountPercent)) * quantity;
}

JobPricing priceJob(const JobPricingInput& in)
{
    JobPricing out;
    // Without a total or a discount nothing is computed; without a tax rate only discounted is
    // set.
    if (!in.totalExcl || !in.discountPercent)
        return out;
    out.discounted = *in.totalExcl - percentOf(*in.totalExcl, *in.discountPercent);
    if (!in.taxPercent)
        return out;
    out.tax = percentOf(*out.discounted, *in.taxPercent);
    // Price incl. in one step as tax plus 100 percent: 1000 at 15% gives 1150.
    out.priceIncl = percentOf(*out.discounted, *in.taxPercent + hundred);
    // Needs both values: 1150 less 800 insurance less 100 excess leaves 250 due.
    if (in.insurancePayment && in.excess)
        out.amountDue = *out.priceIncl - *in.insurancePayment - *in.excess;
    return out;
}

std::optional<Decimal> decimalOf(const QVariant& value)
{
    if (value.isNull())
        return std::nullopt;
    // A stored Decimal is taken as it is and integers convert exactly; any other type goes through
    // its text, which priceJobListRow guards with a catch.
    if (value.userType() == qMetaTypeId<Decimal>())
        return value.value<Decimal>();
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return Decimal::fromInt(value.toLongLong());
    default:
        return Decimal::fromString(value.toString());
    }
}

JobPricing priceJobListRow(const QVariant& totalExcl, const QVariant& discount,
                           const QVariant& taxPercent, const QVariant& excess,
                           const QVariant& insurancePayment)
{
    const Decimal zero;
    try {
        JobPricingInput in;
        // Blanks count as zero so a list row always gets every result.
        in.totalExcl = decimalOf(totalExcl).value_or(zero);
        in.discountPercent = decimalOf(discount).value_or(zero);
        in.taxPercent = decimalOf(taxPercent).value_or(zero);
        in.excess = decimalOf(excess).value_or(zero);
        in.insurancePayment = decimalOf(insurancePayment).value_or(zero);
        return priceJob(in);
    } catch (const std::exception&) {
        // Any failure gives zero in all four results rather than a partial set.
        JobPricing zeros;
        zeros.discounted = zeros.tax = zeros.priceIncl = zeros.amountDue = zero;
        return zeros;
    }
}

std::optional<Decimal> timeTakenHours(const QDateTime& start, const QDateTime& finish)
{
    if (!start.isValid() || !finish.isValid())
        return std::nullopt;
    const qint64 msecs = start.msecsTo(finish);
    // Milliseconds over 3,600,000, to six decimals: 90 minutes is 5,400,000 ms, giving 1.5; a
    // finish before the start gives a negative value.
    return Decimal(msecs, 0).dividedBy(Decimal::fromInt(3600000), 6).normalized();
}

} // namespace kestrin
