/*
 * Holds the purchase rules: SQL helpers that total, count and check a purchase's lines in
 * TBL_INV_TRANS, and PurchaseRules, which hooks dt_Purchases and dt_Purchase_Inventory while it
 * lives. A new header begins a pending edit and draws its number. Each stored or deleted line
 * posts the header, so its totals are recomputed from the database, and then puts the header back
 * into edit. All of this stays inside the pending edit until the window commits or cancels it.
 */
#include "purchase_rules.h"

#include "data/data_access.h"
#include "data/data_query.h"
#include "data/stock_refresh.h"
#include "dataset/dataset_error.h"
#include "jobs/rules/job_pricing.h"
#include "platform/message_service.h"
#include "shell/app_context.h"

#include <QDate>
#include <QDateTime>
#include <QScopedValueRollback>

#include <stdexcept>

namespace kestrin {

namespace {

// Rounds a total to two places for storage; an absent total becomes a null field value, not zero.
QVariant money(const std::optional<Decimal>& value)
{
    return value ? QVariant::fromValue(value->rescaled(2)) : QVariant();
}

QVariant firstValue(DataAccess& data, const QString& sql, const QVariant& purchaseId)
{
    db::Params params;
    // The parameter is bound when there is an id or the SQL names it, so a null id still fills
    // :PURCHASE_ID, while a query without it, as in defaultPurchaseLocation, runs with no
    // parameters.
    if (!purchaseId.isNull() || sql.contains(QLatin1String(":PURCHASE_ID")))
        params.insert(QStringLiteral("PURCHASE_ID"), purchaseId);
    return queryIn(data).value(sql, params);
}

} // namespace

Decimal purchaseTaxPercent(DataAccess& data)
{
    try {
        // Text that decimalOf rejects also yields 0 instead of an exception.
        return decimalOf(data.settingsValue(QStringLiteral("TAX_PERCENTAGE"))).value_or(Decimal());
    } catch (const std::invalid_argument&) {
        return {};
    }
}

std::optional<Decimal> purchaseLinesTotal(DataAccess& data, const QVariant& purchaseId)
{
    // Each line's cost is reduced by its discount percent before it is multiplied: cost 100,
    // discount 10 and quantity 3 give (100 - 10) * 3 = 270. A null discount counts as 0, and no
    // lines give a null SUM and so no total.
    return decimalOf(firstValue(
        data,
        QStringLiteral(
            "SELECT SUM((COST_PRICE - COST_PRICE * COALESCE(ITEM_DISCOUNT, 0) / 100) * QUANTITY) "
            "FROM TBL_INV_TRANS WHERE PURCHASE_ID = :PURCHASE_ID"),
        purchaseId));
}

QString purchaseDelivered(DataAccess& data, const QVariant& purchaseId)
{
    const QVariant open = firstValue(
        data,
        QStringLiteral("SELECT COUNT(*) FROM TBL_INV_TRANS WHERE PURCHASE_ID = :PURCHASE_ID "
                       "AND (DELIVERED = 'No' OR DELIVERED IS NULL)"),
        purchaseId);
    // Lines with DELIVERED 'No' or null count as open: three lines with one null give 1 open and
    // "No".
    return open.toInt() > 0 ? QStringLiteral("No") : QStringLiteral("Yes");
}

bool purchaseHasDeliveredLine(DataAccess& data, const QVariant& purchaseId)
{
    return firstValue(data,
                      QStringLiteral("SELECT COUNT(*) FROM TBL_INV_TRANS WHERE PURCHASE_ID = "
                                     ":PURCHASE_ID AND DELIVERED = 'Yes'"),
                      purchaseId)
               .toInt() > 0;
}

bool purchaseHasLines(DataAccess& data, const QVariant& purchaseId)
{
    // A null id returns false without querying.
    return !purchaseId.isNull() &&
           firstValue(data,
                      QStringLiteral(
                          "SELECT COUNT(*) FROM TBL_INV_TRANS WHERE PURCHASE_ID = :PURCHASE_ID"),
                      purchaseId)
                   .toInt() > 0;
}

QVariant defaultPurchaseLocation(DataAccess& data)
{
    // Ordering by LOCATION_ID makes the lowest-numbered default the one returned when several are
    // marked.
    return firstValue(data,
                      QStringLiteral("SELECT * FROM TBL_LOCATION\n WHERE Default_Location = 'Yes'"
                                     "\n ORDER BY LOCATION_ID"),
                      {});
}

QString purchaseLineCheckFailure(const Dataset& line)
{
    // The quantity stays empty when decimalOf throws or finds nothing. '0', '-1' and 'abc' all
    // report purchaseQuantityMissing, and a good quantity with an empty LOCATION_ID reports the
    // location instead.
    std::optional<Decimal> quantity;
    try {
        quantity = decimalOf(line.field(QStringLiteral("QUANTITY")).value());
    } catch (const std::invalid_argument&) {
        // Text that is no number is no quantity either.
    }
    if (!quantity || *quantity <= Decimal())
        return purchaseQuantityMissing;
    if (line.field(QStringLiteral("LOCATION_ID")).isEmpty())
        return purchaseLocationMissing;
    return {};
}

qint64 drawPurchaseNumber(DataAccess& data)
{
    // Each call advances GEN_PURCHASE_ID by one; with no row the number is 0.
    const qint64 number = queryIn(data)
                              .scalar<qint64>(QStringLiteral(
                                  "SELECT GEN_ID(GEN_PURCHASE_ID, 1) AS GEN\nFROM RDB$DATABASE"))
                              .value_or(0);
    data.currentPurchaseNo = int(number);
    return number;
}

void deletePurchase(DataAccess& data)
{
    Dataset& header = *data.dt_Purchases;
    queryIn(data).execute(
        QStringLiteral(" DELETE FROM TBL_INV_TRANS \n WHERE PURCHASE_ID = :PURCHASE_ID "),
        {{QStringLiteral("PURCHASE_ID"), header.field(QStringLiteral("PURCHASE_ID")).value()}});
    header.deleteRecord();
}

PurchaseRules::PurchaseRules(AppContext& context) : m_context(context)
{
    Dataset& header = *context.data.dt_Purchases;
    Dataset& lines = *context.data.dt_Purchase_Inventory;
    m_headerHooks << header.addHook(DatasetEvent::AfterInsert,
                                    [this](Dataset& h) { headerStarted(h); });
    // Lines are stored while the purchase is edited; Cancel takes them back up to here.
    m_headerHooks << header.addHook(DatasetEvent::BeforeEdit, [this](Dataset&) {
        // A pending edit is begun only if none is running, so one begun by an insert is not
        // started again.
        if (!m_context.data.hasPendingEdit())
            m_context.data.beginPendingEdit();
    });
    m_headerHooks << header.addHook(DatasetEvent::BeforePost,
                                    [this](Dataset& h) { headerPosting(h); });
    m_lineHooks << lines.addHook(DatasetEvent::AfterInsert, [this](Dataset& l) { lineStarted(l); });
    m_lineHooks << lines.addHook(DatasetEvent::BeforePost, [this](Dataset& l) { checkLine(l); });
    m_lineHooks << lines.addHook(DatasetEvent::AfterPost, [this](Dataset& l) { lineStored(l); });
    m_lineHooks << lines.addHook(DatasetEvent::AfterDelete, [this](Dataset&) { lineDeleted(); });
    m_itemConnection =
        QObject::connect(&lines, &Dataset::fieldChanged, &lines, [this, &lines](Field* field) {
            if (field->name() == QLatin1String("INVENTORY_ID"))
                itemChosen(lines);
        });
}

PurchaseRules::~PurchaseRules()
{
    // Disconnecting and removing every hook keeps the datasets from calling lambdas that capture
    // this after the object is gone.
    QObject::disconnect(m_itemConnection);
    for (int id : std::as_const(m_headerHooks))
        m_context.data.dt_Purchases->removeHook(id);
    for (int id : std::as_const(m_lineHooks))
        m_context.data.dt_Purchase_Inventory->removeHook(id);
}

void PurchaseRules::headerStarted(Dataset& header)
{
    // The pending edit begins before the new purchase gets its number and date, so everything
    // stored for it afterwards falls inside it.
    if (!m_context.data.hasPendingEdit())
        m_context.data.beginPendingEdit();
    header.field(QStringLiteral("PURCHASE_ID")).setValue(drawPurchaseNumber(m_context.data));
    header.field(QStringLiteral("PURCHASE_DATE")).setValue(QDate::currentDate());
}

// The stored totals are what the lines add up to now, at the firm's rate.
void PurchaseRules::headerPosting(Dataset& header)
{
    DataAccess& data = m_context.data;
    // The totals come from the lines as the database holds them, and purchaseTotals applies the
    // tax rate.
    const PurchaseTotals totals = purchaseTotals(
        purchaseLinesTotal(data, header.field(QStringLiteral("PURCHASE_ID")).value()),
        purchaseTaxPercent(data));
    header.field(QStringLiteral("COST_PRICE_EXCL")).setValue(money(totals.excl));
    header.field(QStringLiteral("COST_PRICE_INCL")).setValue(money(totals.incl));
}

void PurchaseRules::lineStarted(Dataset& line)
{
    const Dataset& header = *m_context.data.dt_Purchases;
    // The first line stores the header, which needs its supplier by then.
    if (!header.isActive() || header.isEmpty() ||
        header.field(QStringLiteral("SUPPLIER_ID")).isEmpty()) {
        // The line is cancelled before the abort so no half-started line stays in insert.
        // SilentAbort then stops the insert after the warning already shown.
        line.cancel();
        m_context.messages.warning(purchaseSupplierMissing);
        throw SilentAbort();
    }
    line.field(QStringLiteral("LOCATION_ID")).setValue(defaultPurchaseLocation(m_context.data));
    line.field(QStringLiteral("PURCHASE_ID"))
        .setValue(header.field(QStringLiteral("PURCHASE_ID")).value());
    line.field(QStringLiteral("IN_OUT")).setValue(QStringLiteral("In"));
    line.field(QStringLiteral("DESCRIPTION")).setValue(QStringLiteral("Purchase"));
    line.field(QStringLiteral("USER_NAME")).setValue(m_context.login.userName);
    line.field(QStringLiteral("DELIVERED")).setValue(QStringLiteral("No"));
}

void PurchaseRules::itemChosen(Dataset& line)
{
    // Setting the line's fields below raises fieldChanged again, and the flag, reset by the guard
    // on return, makes those nested calls return at once. A line that is not in edit is ignored.
    if (m_choosingItem || !line.isEditing())
        return;
    const QScopedValueRollback guard(m_choosingItem, true);
    DataAccess& data = m_context.data;
    const std::optional<db::Row> item = queryIn(data).row(
        QStringLiteral(" SELECT * FROM tbl_inventory \n WHERE Inventory_ID = :Inventory_ID "),
        {{QStringLiteral("Inventory_ID"), line.field(QStringLiteral("INVENTORY_ID")).value()}});
    if (!item)
        return;
    const QVariant costPrice = item->value(QStringLiteral("COST_PRICE"));
    const QVariant stockCode = item->value(QStringLiteral("STOCK_CODE"));
    const QVariant description = item->value(QStringLiteral("DESCRIPTION"));
    line.field(QStringLiteral("PURCHASE_ID"))
        .setValue(data.dt_Purchases->field(QStringLiteral("PURCHASE_ID")).value());
    // Quantity resets to 1 and cost and discount to 0, while the item's own cost price is kept in
    // OLD_COST_PRICE.
    line.field(QStringLiteral("QUANTITY")).setValue(QVariant::fromValue(Decimal::fromInt(1)));
    line.field(QStringLiteral("COST_PRICE")).setValue(QVariant::fromValue(Decimal()));
    line.field(QStringLiteral("ITEM_DISCOUNT")).setValue(QVariant::fromValue(Decimal()));
    line.field(QStringLiteral("OLD_COST_PRICE")).setValue(costPrice);
    line.field(QStringLiteral("STOCK_CODE")).setValue(stockCode);
    line.field(QStringLiteral("ITEM_DESCRIPTION")).setValue(description);
}

void PurchaseRules::checkLine(Dataset& line)
{
    if (const QString failure = purchaseLineCheckFailure(line); !failure.isEmpty()) {
        m_context.messages.information(failure);
        // Throwing stops the post and leaves the line in edit after the reason has been shown.
        throw SilentAbort();
    }
    Field& discount = line.field(QStringLiteral("ITEM_DISCOUNT"));
    if (discount.isEmpty())
        discount.setValue(QVariant::fromValue(Decimal()));
    Field& stored = line.field(QStringLiteral("DATE_TIME"));
    // DATE_TIME is set only when null, so an edited line keeps the time it was first stored.
    if (stored.isNull())
        stored.setValue(QDateTime::currentDateTime());
}

// The header row exists as soon as it has a line, and shows what its lines add up to.
// It is stored, not committed: Save commits it, Cancel takes it back with the lines.
void PurchaseRules::lineStored(Dataset& line)
{
    DataAccess& data = m_context.data;
    const QVariant key = line.field(QStringLiteral("INV_TRANS_ID")).value();
    // Reopening reads the lines again from the database. The cursor then returns to the stored
    // line by INV_TRANS_ID, or to the last line when the key is null.
    line.close();
    line.open();
    if (!key.isNull())
        line.locate(QStringLiteral("INV_TRANS_ID"), key);
    else if (!line.isEmpty())
        line.last();
    refreshStockOnHandLists(data);
    // A stored line then goes the same way as a deleted one: the header is posted and edited again
    // so its totals follow.
    lineDeleted();
}

void PurchaseRules::lineDeleted()
{
    DataAccess& data = m_context.data;
    Dataset& header = *data.dt_Purchases;
    if (m_storingHeader || !header.isEditing())
        return;
    const QScopedValueRollback guard(m_storingHeader, true);
    Dataset& lines = *data.dt_Purchase_Inventory;
    // The current line's row is noted first and restored afterwards, but only if it still lies
    // within the line count.
    const int row = lines.recNo();
    // Reading the header back by its key brings the totals; reading the list's row
    // again would lose a header the list does not hold yet.
    header.post();
    // The post runs headerPosting, which writes fresh totals, and edit puts the header back into
    // edit so the purchase stays open.
    header.edit();
    if (lines.isActive() && !lines.isEmpty() && row >= 0 && row < lines.recordCount())
        lines.moveTo(row);
    refreshStockOnHandLists(data);
}

} // namespace kestrin

namespace kestrin {

void setPurchaseListRowLimit(Dataset& list, int rowLimit)
{
    // For rowLimit 50 the first SQL line becomes " SELECT FIRST 50", and the other lines of the
    // query are kept.
    const QString first = QStringLiteral(" SELECT FIRST %1").arg(rowLimit);
    if (list.sql().isEmpty())
        return;
    list.sql()[0] = first;
    // Only a list that is already open is read again to apply the limit; a closed one picks it up
    // when next opened.
    if (list.isActive()) {
        list.close();
        list.open();
    }
}

} // namespace kestrin
