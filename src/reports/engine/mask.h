#pragma once

#include "reports/engine/value.h"

#include <QString>

namespace kestrin::reports {

// Formats a value through a display mask; a pure function.
// Numeric masks: '#' optional digit, '0' required digit, ',' anywhere before the point asks
// for thousands grouping, '.' the decimal point, other characters print unchanged
// ("R###,###,##0.00" gives "R1,234.50"; "#####.00" gives ".50" for 0.5). A minus sign goes
// in front of the whole text. Date-time masks (no '#' or '0'): YYYY, YY, MM, DD, hh, mm
// (minutes right after hours), nn, ss, other characters unchanged, letters without regard
// to case. A text value, or a value that does not suit the mask, prints its plain text;
// null prints nothing.
QString formatWithMask(const Value& value, const QString& mask);

// Money as the data fields print it without a mask: "R 1,234.50", "-R 12.00".
QString formatMoney(const Decimal& amount);

// The number's digits with "," grouping ("1,234,567.5"), keeping its decimals.
QString groupThousands(const QString& plainNumber);

} // namespace kestrin::reports
