#pragma once

#include <QString>

namespace kestrin {

// Edit masks in the notation the stored layouts use, e.g. "!\(999\)000-0000;0; ":
//   0 a required digit, 9 an optional digit, \ makes the next character a literal,
//   other characters are literals, a leading ! fills optional positions from the left
//   with blanks; after the first ';' a '0' means literals are not stored and the
//   character after the second ';' is the blank.
struct EditMask {
    QString pattern;       // the mask without its ';' sections and leading '!'
    bool leadingBlanks = false;
    bool storesLiterals = false;
    QChar blank = u' ';

    static EditMask parse(const QString& mask);
    // Number of digit positions (optional and required).
    int capacity() const;
    // Shows stored digits through the mask; a value that is not all digits, or has
    // more digits than the mask holds, is shown as it is.
    QString format(const QString& stored) const;
};

inline const QString telephoneMask = QStringLiteral("!\\(999\\)000-0000;0; ");
inline const QString cellMask = QStringLiteral("!999-000-0000;0; ");

} // namespace kestrin
