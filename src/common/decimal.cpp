/*
 * Arithmetic for Decimal, done in 128-bit integers so that aligning scales and multiplying cannot
 * overflow midway. Sums, differences and comparisons first bring both operands to the larger
 * scale; results go through fit, which drops decimals with half-away-from-zero rounding until the
 * value fits an int64 and maxScale, and narrow throws std::overflow_error when it still does not.
 */
#include "decimal.h"

#include <limits>
#include <stdexcept>

namespace kestrin {
namespace {

using Wide = __int128;

Wide pow10(int n)
{
    Wide r = 1;
    for (int i = 0; i < n; ++i)
        r *= 10;
    return r;
}

std::int64_t narrow(Wide value)
{
    if (value > std::numeric_limits<std::int64_t>::max() ||
        value < std::numeric_limits<std::int64_t>::min())
        throw std::overflow_error("Arithmetic overflow in a decimal value");
    return static_cast<std::int64_t>(value);
}

// Divides rounding half away from zero.
Wide roundedDivide(Wide numerator, Wide denominator)
{
    // The denominator is made positive so the numerator's sign alone sets the rounding direction:
    // 7/2 gives 4, and -7/2 gives -4 (quotient -3, remainder 1, doubled meets 2).
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    Wide q = numerator / denominator;
    Wide r = numerator % denominator;
    if (r < 0)
        r = -r;
    if (r * 2 >= denominator)
        q += numerator < 0 ? -1 : 1;
    return q;
}

// Brings a wide value with the given scale into an int64, dropping decimals if it must.
Decimal fit(Wide units, int scale)
{
    // Each pass rounds one decimal away: units 15 at scale 19 become 2 at scale 18. At scale 0
    // nothing more can be dropped, so a value outside int64 reaches narrow and throws.
    while (scale > Decimal::maxScale ||
           ((units > std::numeric_limits<std::int64_t>::max() ||
             units < std::numeric_limits<std::int64_t>::min()) &&
            scale > 0)) {
        units = roundedDivide(units, 10);
        --scale;
    }
    return Decimal(narrow(units), scale);
}

std::pair<Wide, Wide> aligned(const Decimal& a, const Decimal& b, int& scale)
{
    // For 1.5 (15 at scale 1) and 2 (2 at scale 0) the common scale is 1 and the pair is 15 and
    // 20.
    scale = std::max(a.scale(), b.scale());
    return {Wide(a.units()) * pow10(scale - a.scale()), Wide(b.units()) * pow10(scale - b.scale())};
}

} // namespace

std::optional<Decimal> Decimal::parse(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    int pos = 0;
    bool negative = false;
    if (t[0] == u'-' || t[0] == u'+') {
        negative = t[0] == u'-';
        pos = 1;
    }
    Wide units = 0;
    int scale = 0;
    bool seenPoint = false;
    bool seenDigit = false;
    for (; pos < t.size(); ++pos) {
        const QChar c = t[pos];
        if (c == u'.' && !seenPoint) {
            seenPoint = true;
        } else if (c.isDigit()) {
            seenDigit = true;
            // Decimals past maxScale are cut off, not rounded; digits of the whole part are never
            // dropped.
            if (seenPoint && scale == maxScale)
                continue; // beyond what we can hold; the digit is dropped
            units = units * 10 + c.digitValue();
            if (seenPoint)
                ++scale;
            // Checked after every digit, so the magnitude may reach int64 max but never pass it;
            // the sign is applied only at the end.
            if (units > std::numeric_limits<std::int64_t>::max())
                return std::nullopt;
        } else {
            return std::nullopt;
        }
    }
    // Text made only of a sign or a point fails here; a second point or any other character has
    // already failed in the loop.
    if (!seenDigit)
        return std::nullopt;
    return Decimal(static_cast<std::int64_t>(negative ? -units : units), scale);
}

Decimal Decimal::fromString(const QString& text)
{
    if (auto value = parse(text))
        return *value;
    throw std::invalid_argument(QStringLiteral("'%1' is not a valid number").arg(text).toStdString());
}

Decimal Decimal::rescaled(int scale) const
{
    if (scale == m_scale)
        return *this;
    if (scale > m_scale)
        return Decimal(narrow(Wide(m_units) * pow10(scale - m_scale)), scale);
    return Decimal(narrow(roundedDivide(m_units, pow10(m_scale - scale))), scale);
}

Decimal Decimal::normalized() const
{
    std::int64_t units = m_units;
    int scale = m_scale;
    // 12.500 becomes 12.5; zero at any scale becomes 0 at scale 0.
    while (scale > 0 && units % 10 == 0) {
        units /= 10;
        --scale;
    }
    return Decimal(units, scale);
}

QString Decimal::toString() const
{
    // The magnitude is taken in 128 bits so int64's minimum can be negated. Short digit strings
    // are padded so the point always has a digit before it: units 5 at scale 3 give 0005, then
    // 0.005.
    Wide magnitude = m_units < 0 ? -Wide(m_units) : Wide(m_units);
    QString digits;
    do {
        digits.prepend(QChar(u'0' + int(magnitude % 10)));
        magnitude /= 10;
    } while (magnitude > 0);
    if (m_scale > 0) {
        if (digits.size() <= m_scale)
            digits = QString(m_scale - digits.size() + 1, u'0') + digits;
        digits.insert(digits.size() - m_scale, u'.');
    }
    return m_units < 0 ? u'-' + digits : digits;
}

QString Decimal::toString(int minDecimals) const
{
    Decimal n = normalized();
    // 12.500 with minDecimals 2 normalises to 12.5 and is rescaled to 12.50; 3 becomes 3.00.
    if (n.scale() < minDecimals)
        n = n.rescaled(minDecimals);
    return n.toString();
}

double Decimal::toDouble() const
{
    return toString().toDouble();
}

Decimal Decimal::operator-() const
{
    return Decimal(narrow(-Wide(m_units)), m_scale);
}

Decimal operator+(const Decimal& a, const Decimal& b)
{
    int scale = 0;
    auto [x, y] = aligned(a, b, scale);
    return fit(x + y, scale);
}

Decimal operator-(const Decimal& a, const Decimal& b)
{
    int scale = 0;
    auto [x, y] = aligned(a, b, scale);
    return fit(x - y, scale);
}

Decimal operator*(const Decimal& a, const Decimal& b)
{
    // The scales add: 1.25 times 0.2 is 250 at scale 3; fit trims only past maxScale or outside
    // int64.
    return fit(Wide(a.units()) * Wide(b.units()), a.scale() + b.scale());
}

Decimal Decimal::dividedBy(const Decimal& divisor, int scale) const
{
    if (divisor.isZero())
        throw std::domain_error("Division by zero");
    // (a / 10^sa) / (b / 10^sb) = a * 10^(sb + scale - sa) / b, at the requested scale
    const int shift = divisor.m_scale + scale - m_scale;
    Wide numerator = m_units;
    Wide denominator = divisor.m_units;
    // Scaling one side or the other keeps the shift a whole power of ten: 1 / 3 at scale 2 shifts
    // by 2, 100 / 3 rounds to 33, giving 0.33; 10.00 / 0.5 at scale 2 shifts by 1, 10000 / 5 is
    // 2000, giving 20.00.
    if (shift >= 0)
        numerator *= pow10(shift);
    else
        denominator *= pow10(-shift);
    return fit(roundedDivide(numerator, denominator), scale);
}

std::strong_ordering operator<=>(const Decimal& a, const Decimal& b)
{
    int scale = 0;
    auto [x, y] = aligned(a, b, scale);
    // Values compare after alignment, so 1.50 and 1.5 are equal although their units and scales
    // differ; == follows from this.
    return x < y ? std::strong_ordering::less
                 : (x > y ? std::strong_ordering::greater : std::strong_ordering::equal);
}

bool operator==(const Decimal& a, const Decimal& b)
{
    return (a <=> b) == std::strong_ordering::equal;
}

} // namespace kestrin
