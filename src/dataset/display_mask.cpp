/*
 * Turns the mask notation into an EditMask and shows stored digit strings through it. parse strips
 * the ';' sections and the leading '!' into flags, leaving only the pattern. capacity and format
 * rebuild the slot list from that pattern on each call.
 */
#include "display_mask.h"

#include <QStringList>

#include <vector>

namespace kestrin {

namespace {

struct Slot {
    enum Kind { Literal, Required, Optional } kind;
    QChar literal;
};

// A backslash as the last character has nothing to escape and stays a literal backslash.
std::vector<Slot> slotsOf(const QString& pattern)
{
    std::vector<Slot> maskSlots;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == u'\\' && i + 1 < pattern.size())
            maskSlots.push_back({Slot::Literal, pattern[++i]});
        else if (c == u'0')
            maskSlots.push_back({Slot::Required, {}});
        else if (c == u'9')
            maskSlots.push_back({Slot::Optional, {}});
        else
            maskSlots.push_back({Slot::Literal, c});
    }
    return maskSlots;
}

} // namespace

EditMask EditMask::parse(const QString& mask)
{
    EditMask m;
    QString body = mask;
    // Sections are split on the first two unescaped ';'
    qsizetype firstSemicolon = -1;
    // A backslash skips the character after it, so an escaped ';' stays in the pattern.
    for (qsizetype i = 0; i < body.size(); ++i) {
        if (body[i] == u'\\') {
            ++i;
            continue;
        }
        if (body[i] == u';') {
            firstSemicolon = i;
            break;
        }
    }
    if (firstSemicolon >= 0) {
        const QString rest = body.mid(firstSemicolon + 1);
        body = body.left(firstSemicolon);
        const QStringList parts = rest.split(u';');
        // Literals count as stored only when the first section is exactly "1".
        m.storesLiterals = !parts.isEmpty() && parts[0] == QStringLiteral("1");
        if (parts.size() > 1 && !parts[1].isEmpty())
            m.blank = parts[1][0];
    }
    if (body.startsWith(u'!')) {
        m.leadingBlanks = true;
        body.remove(0, 1);
    }
    m.pattern = body;
    return m;
}

int EditMask::capacity() const
{
    int n = 0;
    for (const Slot& s : slotsOf(pattern))
        n += s.kind != Slot::Literal;
    return n;
}

QString EditMask::format(const QString& stored) const
{
    if (stored.isEmpty())
        return stored;
    for (QChar c : stored)
        if (!c.isDigit())
            return stored;
    const std::vector<Slot> maskSlots = slotsOf(pattern);
    const int positions = capacity();
    if (stored.size() > positions)
        return stored;
    // Digits fill the mask from the right, so missing optional digits become blanks
    // at the front ('!'), which is where the area code is left out.
    int missing = positions - int(stored.size());
    QString out;
    qsizetype next = 0;
    // With the telephone mask the pattern "\(999\)000-0000" holds 10 digits; stored "5551234"
    // leaves 3 missing, the first three digit positions become blanks, giving "(   )555-1234".
    // Without '!', digits fill from the left and unused positions at the end become blanks.
    for (const Slot& s : maskSlots) {
        if (s.kind == Slot::Literal) {
            out += s.literal;
        } else if (missing > 0 && leadingBlanks) {
            out += blank;
            --missing;
        } else if (next < stored.size()) {
            out += stored[next++];
        } else {
            out += blank;
        }
    }
    return out;
}

} // namespace kestrin
