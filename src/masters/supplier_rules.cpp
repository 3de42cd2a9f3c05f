/*
 * Supplier record rules for the supplier window. A Save check reports the first blank required
 * field with its warning, and a normalisation pass tidies text fields before they are stored. A
 * delete guard finds a purchase that still names the supplier and words the refusal.
 */
#include "supplier_rules.h"

#include "data/data_access.h"
#include "data/data_query.h"
#include "dataset/dataset.h"
#include "shell/text_helpers.h"

namespace kestrin::people {

std::optional<RecordProblem> checkSupplier(const Dataset& supplier)
{
    // Order matters because the loop returns on the first blank field. A supplier missing both
    // company and city gets only the company warning, and the field name tells the window which
    // editor to point at.
    static const QList<std::pair<const char*, const char*>> required = {
        {"COMPANY", "Please insert a company name"},
        {"TELEPHONE", "Please insert a contact number (home, work or cell)"},
        {"ADDRESS", "Please insert an address"},
        {"SUBURB", "Please insert a suburb"},
        {"CITY", "Please insert a city"},
    };
    for (const auto& [field, warning] : required)
        if (isBlankField(supplier, QLatin1String(field)))
            return RecordProblem{QString::fromLatin1(warning), QString::fromLatin1(field)};
    return std::nullopt;
}

void normaliseSupplier(Dataset& supplier)
{
    // Each value is read, transformed and written back with storeText, so the dataset must be in
    // an editable state when this runs.
    for (const char* name : {"COMPANY", "ADDRESS"})
        storeText(supplier, QLatin1String(name),
                  capitalise(supplier.field(QLatin1String(name)).asString()));
    storeText(supplier, QStringLiteral("EMAIL"),
              supplier.field(QStringLiteral("EMAIL")).asString().toLower());
    for (const char* name : {"TELEPHONE", "FAX"})
        storeText(supplier, QLatin1String(name),
                  digitsOnly(supplier.field(QLatin1String(name)).asString()));
}

std::optional<int> firstPurchaseOfSupplier(DataAccess& data, const QVariant& supplierId)
{
    // When several purchases name the supplier, the ORDER BY makes the lowest purchase number the
    // one reported.
    return queryIn(data).scalar<int>(
        QStringLiteral("SELECT PURCHASE_ID FROM TBL_PURCHASES WHERE "
                       "SUPPLIER_ID = :SUPPLIER_ID ORDER BY PURCHASE_ID"),
        {{QStringLiteral("SUPPLIER_ID"), supplierId}});
}

QString supplierInPurchaseMessage(int purchaseNo)
{
    return QStringLiteral("This supplier is part of purchase no. ") + QString::number(purchaseNo) +
           QStringLiteral(", please delete the purchase first");
}

} // namespace kestrin::people
