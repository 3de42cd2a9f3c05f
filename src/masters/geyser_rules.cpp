/*
 * Holds the fixed tables and location rules shared by the geyser window and the client window's
 * geyser list: the ten compliance fittings with their columns, the list's column order, and the
 * check and clean-up applied to a location before it is saved.
 */
#include "geyser_rules.h"

#include "shell/text_helpers.h"

namespace kestrin {

const QList<ComplianceItem>& complianceItems()
{
    static const QList<ComplianceItem> items = {
        {"Overflow Pipe", "OVERFLOW_PIPE"},   {"Drip Tray", "DRIP_TRAY"},
        {"Vacuum Breaker", "VACUUM_BREAKER"}, {"Element", "ELEMENT"},
        {"Thermostat", "THERMOSTAT"},         {"Safety Valve", "SAFETY_VALVE"},
        {"Hi Flo Valve", "HI_FLO_VALVE"},     {"Caleffi Valve", "CALEFFI_VALVE"},
        {"Latco Valve", "LATCO_VALVE"},       {"Draincock", "DRAINCOCK"},
    };
    return items;
}

const QStringList& geyserListColumns()
{
    static const QStringList columns = {"LOCATION",        "GEYSER",           "GEYSER_TYPE",
                                        "GEYSER_POSITION", "VACUUM_BREAKER",   "DRIP_TRAY",
                                        "OVERFLOW_PIPE",   "INSTALLATION_DATE"};
    return columns;
}

QString geyserLocationProblem(const QString& location)
{
    // A location of only blanks counts as empty once trimControl has stripped it, so "  " gets the
    // warning.
    return trimControl(location).isEmpty() ? QStringLiteral("Please insert a location") : QString();
}

QString normalisedLocation(const QString& location)
{
    return capitalise(location);
}

} // namespace kestrin
