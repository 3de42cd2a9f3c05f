/*
 * Holds a report value in one variant of five alternatives. Factory functions and fromVariant
 * build values, type() reads which alternative is held, and the to* accessors return defaults when
 * the held kind does not match. Date and time values carry a TimePart that decides how plainText
 * writes them.
 */
#include "reports/engine/value.h"

#include <QTimeZone>

namespace kestrin::reports {

Value Value::number(const Decimal& d)
{
    Value v;
    v.m_value = d;
    return v;
}

Value Value::text(const QString& s)
{
    Value v;
    v.m_value = s;
    return v;
}

Value Value::dateTime(const QDateTime& dt, TimePart part)
{
    // An invalid date-time becomes a null value, not a DateTime one.
    if (!dt.isValid())
        return {};
    Value v;
    v.m_value = Stamp{dt, part};
    return v;
}

Value Value::date(const QDate& d)
{
    // A date is stored as midnight of that day marked TimePart::Date, so plainText prints only the
    // date.
    return d.isValid() ? dateTime(QDateTime(d, QTime(0, 0)), TimePart::Date) : Value();
}

Value Value::boolean(bool b)
{
    Value v;
    v.m_value = b;
    return v;
}

Value Value::fromVariant(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return {};
    // Decimal is a user type, so it must be tested before the switch on built-in type ids.
    if (v.userType() == qMetaTypeId<Decimal>())
        return number(v.value<Decimal>());
    switch (v.typeId()) {
    case QMetaType::QString:
        return text(v.toString());
    case QMetaType::QByteArray:
        return text(QString::fromUtf8(v.toByteArray()));
    case QMetaType::Bool:
        return boolean(v.toBool());
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UInt:
        return number(Decimal::fromInt(v.toLongLong()));
    case QMetaType::Double:
    case QMetaType::Float:
        // The double passes through fixed text with six decimals, so 0.1 becomes "0.100000" before
        // parsing; if parsing fails the value is null.
        if (auto d = Decimal::parse(QString::number(v.toDouble(), 'f', 6)))
            return number(d->normalized());
        return {};
    case QMetaType::QDate:
        return date(v.toDate());
    case QMetaType::QTime:
        // A bare time gets a fixed date and is marked TimePart::Time, so only its hh:mm:ss prints.
        return dateTime(QDateTime(QDate(1899, 12, 30), v.toTime()), TimePart::Time);
    case QMetaType::QDateTime:
        return dateTime(v.toDateTime());
    default:
        // Any other type, unsigned 64-bit integers among them, falls back to its QVariant text.
        return text(v.toString());
    }
}

Value::Type Value::type() const
{
    // The indices follow the order of the variant's alternatives: 0 monostate, 1 Decimal, 2
    // QString, 3 Stamp, 4 bool. Reordering the variant needs this switch changed too.
    switch (m_value.index()) {
    case 1:
        return Type::Number;
    case 2:
        return Type::Text;
    case 3:
        return Type::DateTime;
    case 4:
        return Type::Bool;
    default:
        return Type::Null;
    }
}

Decimal Value::toNumber() const
{
    if (const Decimal* d = std::get_if<Decimal>(&m_value))
        return *d;
    return {};
}

QString Value::toText() const
{
    if (const QString* s = std::get_if<QString>(&m_value))
        return *s;
    return plainText();
}

QDateTime Value::toDateTime() const
{
    if (const Stamp* s = std::get_if<Stamp>(&m_value))
        return s->at;
    return {};
}

Value::TimePart Value::timePart() const
{
    if (const Stamp* s = std::get_if<Stamp>(&m_value))
        return s->part;
    return TimePart::DateTime;
}

bool Value::toBool() const
{
    switch (type()) {
    case Type::Bool:
        return std::get<bool>(m_value);
    case Type::Number:
        return !std::get<Decimal>(m_value).isZero();
    case Type::Text: {
        // Only "Yes" and "True", in any case, count as true; text such as "1" or "Y" is false.
        const QString& s = std::get<QString>(m_value);
        return s.compare(u"Yes", Qt::CaseInsensitive) == 0 ||
               s.compare(u"True", Qt::CaseInsensitive) == 0;
    }
    default:
        return false;
    }
}

QString Value::plainText() const
{
    switch (type()) {
    case Type::Null:
        return {};
    case Type::Number:
        return std::get<Decimal>(m_value).toString();
    case Type::Text:
        return std::get<QString>(m_value);
    case Type::Bool:
        return std::get<bool>(m_value) ? QStringLiteral("True") : QStringLiteral("False");
    case Type::DateTime: {
        const Stamp& s = std::get<Stamp>(m_value);
        switch (s.part) {
        case TimePart::Date:
            return s.at.date().toString(u"yyyy/MM/dd");
        case TimePart::Time:
            return s.at.time().toString(u"hh:mm:ss");
        case TimePart::DateTime:
            // a timestamp at midnight is a date to the reader
            if (s.at.time() == QTime(0, 0))
                return s.at.date().toString(u"yyyy/MM/dd");
            return s.at.toString(u"yyyy/MM/dd hh:mm:ss");
        }
    }
    }
    return {};
}

} // namespace kestrin::reports
