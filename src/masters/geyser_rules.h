#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace kestrin {

// One box of the "Compliant" group and the column its Yes or No goes to.
struct ComplianceItem {
    QString caption;
    QString column;
};

// The ten fittings in the order the group shows them.
const QList<ComplianceItem>& complianceItems();

// Columns of the geyser lists (the client's detail and the geyser window), in order.
const QStringList& geyserListColumns();

// Empty when the location may be saved; otherwise the warning.
QString geyserLocationProblem(const QString& location);
QString normalisedLocation(const QString& location);

inline const QString geyserLocationValues =
    QStringLiteral("SELECT DISTINCT(LOCATION) FROM TBL_GEYSER ORDER BY LOCATION");
inline const QString geyserManufacturerValues = QStringLiteral(
    "SELECT DISTINCT(GEYSER_MANUFACTURER) FROM TBL_GEYSER ORDER BY GEYSER_MANUFACTURER");
inline const QString prvManufacturerValues =
    QStringLiteral("SELECT DISTINCT(PRV_MANUFACTURER) FROM TBL_GEYSER ORDER BY PRV_MANUFACTURER");

} // namespace kestrin
