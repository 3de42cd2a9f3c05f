#pragma once

#include "common/decimal.h"
#include "data/purchase_money.h"

#include <QList>
#include <QMetaObject>
#include <QString>
#include <QVariant>

#include <optional>

namespace kestrin {

class DataAccess;
class Dataset;
struct AppContext;

// TAX_PERCENTAGE of the settings row; 0 without a row or a rate.
Decimal purchaseTaxPercent(DataAccess& data);
// The sum of a purchase's lines as the database holds them now; empty without lines.
std::optional<Decimal> purchaseLinesTotal(DataAccess& data, const QVariant& purchaseId);
// "Yes" when every line is delivered (or there is none), otherwise "No".
QString purchaseDelivered(DataAccess& data, const QVariant& purchaseId);
bool purchaseHasDeliveredLine(DataAccess& data, const QVariant& purchaseId);
bool purchaseHasLines(DataAccess& data, const QVariant& purchaseId);

// The first location marked default, or null.
QVariant defaultPurchaseLocation(DataAccess& data);

inline const QString purchaseQuantityMissing = QStringLiteral("Please enter a quantity");
inline const QString purchaseLocationMissing = QStringLiteral("Please enter a stock location");
inline const QString purchaseSupplierMissing = QStringLiteral("Please select a supplier");
inline const QString purchaseDeliveredRefusal =
    QStringLiteral("You cannot delete purchases that have already been delivered");
inline const QString purchaseOrderWithoutLines =
    QStringLiteral("Please enter at least 1 item before creating a purchase order");
inline const QString purchaseCreated = QStringLiteral("created Purchase");
inline const QString purchaseEdited = QStringLiteral("edited Purchase");
inline const QString purchaseDeleted = QStringLiteral("deleted Purchase");

// The first check a line about to be stored fails, or empty.
QString purchaseLineCheckFailure(const Dataset& line);

// Draws the next purchase number from GEN_PURCHASE_ID and keeps it as the current one.
qint64 drawPurchaseNumber(DataAccess& data);

// Deletes the purchase held by dt_Purchases with its lines (the caller commits).
void deletePurchase(DataAccess& data);

// The rules of dt_Purchases and its lines for as long as the object lives (the purchase
// window owns one): a new header's number, its totals at each post, a new line's
// defaults, the chosen item, the line checks, and after a line is stored the header
// stored and read again so its totals are current.
class PurchaseRules {
public:
    explicit PurchaseRules(AppContext& context);
    ~PurchaseRules();
    PurchaseRules(const PurchaseRules&) = delete;
    PurchaseRules& operator=(const PurchaseRules&) = delete;

private:
    void headerStarted(Dataset& header);
    void headerPosting(Dataset& header);
    void lineStarted(Dataset& line);
    void itemChosen(Dataset& line);
    void checkLine(Dataset& line);
    void lineStored(Dataset& line);
    void lineDeleted();

    AppContext& m_context;
    QList<int> m_headerHooks;
    QList<int> m_lineHooks;
    QMetaObject::Connection m_itemConnection;
    bool m_choosingItem = false;
    bool m_storingHeader = false;
};

} // namespace kestrin

namespace kestrin {

// " SELECT FIRST " + n as the list's first line; an open list is read again with it.
void setPurchaseListRowLimit(Dataset& list, int rowLimit);

} // namespace kestrin
