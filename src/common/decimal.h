#pragma once

#include <QMetaType>
#include <QString>

#include <compare>
#include <cstdint>
#include <optional>

namespace kestrin {

// Exact fixed-point number: value = units / 10^scale.
// Money and quantities (NUMERIC(18,2)) travel through the program as Decimal so that
// no amount ever passes through binary floating point.
class Decimal {
public:
    static constexpr int maxScale = 18;

    constexpr Decimal() = default;
    constexpr Decimal(std::int64_t units, int scale) : m_units(units), m_scale(scale) {}
    static Decimal fromInt(std::int64_t value) { return Decimal(value, 0); }
    // Accepts "-12.5", "12", ".5", " 7.25 "; thousands separators are not accepted.
    static std::optional<Decimal> parse(const QString& text);
    // Like parse(), but throws std::invalid_argument with a readable message.
    static Decimal fromString(const QString& text);

    std::int64_t units() const { return m_units; }
    int scale() const { return m_scale; }
    bool isZero() const { return m_units == 0; }
    bool isNegative() const { return m_units < 0; }

    // Rounds half away from zero when the scale shrinks.
    Decimal rescaled(int scale) const;
    // The same value with trailing fractional zeros removed (scale never below zero).
    Decimal normalized() const;

    // Plain text with exactly scale() decimals ("-12.50").
    QString toString() const;
    // Text with at least minDecimals decimals and no needless trailing zeros.
    QString toString(int minDecimals) const;
    // Only for charts and sizes: never use the result for money.
    double toDouble() const;

    Decimal operator-() const;
    friend Decimal operator+(const Decimal& a, const Decimal& b);
    friend Decimal operator-(const Decimal& a, const Decimal& b);
    friend Decimal operator*(const Decimal& a, const Decimal& b);
    // Quotient rounded half away from zero to the given scale; throws on division by zero.
    Decimal dividedBy(const Decimal& divisor, int scale) const;

    friend std::strong_ordering operator<=>(const Decimal& a, const Decimal& b);
    friend bool operator==(const Decimal& a, const Decimal& b);

private:
    std::int64_t m_units = 0;
    int m_scale = 0;
};

} // namespace kestrin

Q_DECLARE_METATYPE(kestrin::Decimal)
