#pragma once

// A job's money is worked out whenever it is read, never taken from the table's total
// columns (the job card does not keep them). Every list of jobs that shows money builds
// it from these: the line sums as sub-selects of a query over TBL_JOB_CARD, and one row
// computation with the settings' tax rate.

#include <QString>
#include <QVariant>

#include <functional>

namespace kestrin {

class Dataset;

// One line's total excl. VAT, (selling price - selling price * discount / 100) * quantity,
// over the movement table under the given alias.
QString jobLineTotalSql(const QString& movementAlias);

// The job's total excl. VAT: every one of its lines, whatever their direction or
// delivery, less each line's discount; 0 without lines. One line of SQL, "... AS alias".
QString jobLineSumSql(const QString& alias = QStringLiteral("INVOICE_PRICE_EXCL"));

// Cost price × quantity over the job's lines whose item has the given inventory type
// ("Material", "Labour", "Callout"); 0 without such lines, in cents.
QString jobCostSumSql(const QString& inventoryType, const QString& alias);

// The computed fields a list adds; an empty name is left out.
struct JobMoneyFields {
    QString discounted; // total excl. less the job discount
    QString tax;
    QString priceIncl;
    QString amountDue;
};

// Adds the fields as calculated money fields and works them out for every row from the
// row's INVOICE_PRICE_EXCL (jobLineSumSql), DISCOUNT, EXCESS and INSURANCE_PAYMENT and
// the rate taxPercent() gives. As in the job list, empty values count as 0 and a value
// that is no number gives 0 throughout; results are shown in cents.
void addJobMoneyFields(Dataset& jobs, const JobMoneyFields& fields,
                       std::function<QVariant()> taxPercent);

// TAX_PERCENTAGE of the settings row as the open settings dataset holds it; null while it
// is closed. Rows are worked out while they are fetched, which is no time to open it.
QVariant loadedTaxPercent(const Dataset& settings);

} // namespace kestrin
