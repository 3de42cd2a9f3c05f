#pragma once

#include <QVariant>

namespace kestrin {

// Orders two cell values the way a list sorts them: blanks first, numbers by
// value (money exactly), dates and times in time order, text without regard to
// case. Negative, zero or positive like strcmp.
int compareCells(const QVariant& a, const QVariant& b);

} // namespace kestrin
