/*
 * Builds SQL fragments that total a job's lines from TBL_INV_TRANS for queries over TBL_JOB_CARD,
 * and adds calculated money fields to a job dataset. The sub-selects are tied to
 * TBL_JOB_CARD.JOB_CARD_ID, so the outer query must select from that table under its own name.
 * addJobMoneyFields registers the output fields and a CalcFields hook that passes
 * INVOICE_PRICE_EXCL, DISCOUNT, EXCESS, INSURANCE_PAYMENT and the caller's tax rate through
 * priceJobListRow. loadedTaxPercent gives such a rate from an already open settings dataset.
 */
#include "job_money.h"

#include "dataset/dataset.h"
#include "jobs/rules/job_pricing.h"

#include <memory>
#include <optional>

namespace kestrin {

using namespace Qt::StringLiterals;

QString jobLineTotalSql(const QString& movementAlias)
{
    // Every %1 is filled with the alias; with alias M, a price of 200, discount 10 and quantity 3
    // give (200 - 20) * 3 = 540.
    return QStringLiteral("(%1.SELLING_PRICE - %1.SELLING_PRICE * %1.ITEM_DISCOUNT / 100) * "
                          "%1.QUANTITY")
        .arg(movementAlias);
}

QString jobLineSumSql(const QString& alias)
{
    // One line: the list filters treat every line above the main FROM that holds FROM or
    // WHERE as a sub-select's.
    return u"COALESCE((SELECT SUM("_s + jobLineTotalSql(u"L"_s) +
           u") FROM TBL_INV_TRANS L WHERE L.JOB_CARD_ID = TBL_JOB_CARD.JOB_CARD_ID), 0) AS "_s +
           alias;
}

// The sub-selects name their tables by aliases of their own, so they stay apart from
// whatever the outer query joins.
QString jobCostSumSql(const QString& inventoryType, const QString& alias)
{
    // COALESCE turns a job with no lines of that type into 0 rather than null, and the cast gives
    // the column two decimals.
    return QStringLiteral("CAST(COALESCE((SELECT SUM(L.COST_PRICE * L.QUANTITY)\n"
                          "  FROM TBL_INV_TRANS L\n"
                          "  INNER JOIN TBL_INVENTORY I ON (L.INVENTORY_ID = I.INVENTORY_ID)\n"
                          "  WHERE L.JOB_CARD_ID = TBL_JOB_CARD.JOB_CARD_ID\n"
                          "  AND I.INVENTORY_TYPE = '%1'), 0) AS NUMERIC(18,2)) AS %2")
        .arg(inventoryType, alias);
}

void addJobMoneyFields(Dataset& jobs, const JobMoneyFields& fields,
                       std::function<QVariant()> taxPercent)
{
    // Only named fields are created; the hook maps an empty name to nullptr, so an omitted field
    // is never written.
    for (const QString& name : {fields.discounted, fields.tax, fields.priceIncl, fields.amountDue})
        if (!name.isEmpty())
            jobs.addCalculatedField(name, db::ColumnType::Numeric, 2);
    // The hook runs for every fetched row: it looks its fields up once.
    struct Lookups {
        Field *excl, *discount, *excess, *insurance;
        Field* out[4];
    };
    // Shared so every copy of the hook's lambda sees one cache; it is empty until the first row is
    // calculated.
    auto lookups = std::make_shared<std::optional<Lookups>>();
    jobs.addHook(DatasetEvent::CalcFields, [fields, taxPercent, lookups](Dataset& row) {
        // Looks the fields up again on first use, or when the hook is run for a different dataset
        // than the one the cached pointers came from.
        if (!*lookups || (*lookups)->excl->dataset() != &row) {
            const auto optional = [&row](const QString& name) {
                return name.isEmpty() ? nullptr : &row.field(name);
            };
            *lookups = Lookups{&row.field(u"INVOICE_PRICE_EXCL"_s),
                               &row.field(u"DISCOUNT"_s),
                               &row.field(u"EXCESS"_s),
                               &row.field(u"INSURANCE_PAYMENT"_s),
                               {optional(fields.discounted), optional(fields.tax),
                                optional(fields.priceIncl), optional(fields.amountDue)}};
        }
        const Lookups& f = **lookups;
        // taxPercent() is called for each row, so a changed rate applies from the next calculated
        // row.
        const JobPricing money = priceJobListRow(f.excl->value(), f.discount->value(), taxPercent(),
                                                 f.excess->value(), f.insurance->value());
        // Worked out unrounded, shown in cents.
        const auto store = [](Field* field, const std::optional<Decimal>& value) {
            // A left-out field has a null pointer and is skipped; a result without a value stores
            // a null QVariant, not 0.
            if (field)
                field->setValue(value ? QVariant::fromValue(value->rescaled(2)) : QVariant());
        };
        store(f.out[0], money.discounted);
        store(f.out[1], money.tax);
        store(f.out[2], money.priceIncl);
        store(f.out[3], money.amountDue);
    });
}

QVariant loadedTaxPercent(const Dataset& settings)
{
    // Only an open, non-empty dataset is asked for the column; a missing column also gives a null
    // result.
    const Field* rate = settings.isActive() && !settings.isEmpty()
                            ? settings.findField(u"TAX_PERCENTAGE"_s)
                            : nullptr;
    return rate ? rate->value() : QVariant();
}

} // namespace kestrin
