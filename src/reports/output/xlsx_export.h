#pragma once

#include "reports/engine/document.h"

#include <optional>

namespace kestrin::reports {

// A cell text that a spreadsheet should hold as a number: digits with an optional sign,
// decimal point and thousands grouping ("1,234.50", ".50", "-3"). Currency signs, leading
// zeros ("007", a code) and anything else stay text.
struct SheetNumber {
    double value = 0;
    int decimals = 0;
    bool grouped = false;
};
std::optional<SheetNumber> sheetNumber(const QString& text);

// One worksheet row per band line, cells in x order. Throws OutputError when the file
// cannot be written and leaves nothing behind.
void writeXlsx(const Document& document, const QString& path);

} // namespace kestrin::reports
