#pragma once

#include "common/decimal.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <variant>

namespace kestrin::reports {

// A value as expressions and masks see it: null, an exact number, text, a point in time
// or a truth value. Numbers are always Decimal, never binary floating point.
class Value {
public:
    enum class Type { Null, Number, Text, DateTime, Bool };
    enum class TimePart { Date, Time, DateTime }; // which parts a date-time value carries

    Value() = default;
    static Value number(const Decimal& d);
    static Value text(const QString& s);
    static Value dateTime(const QDateTime& dt, TimePart part = TimePart::DateTime);
    static Value date(const QDate& d);
    static Value boolean(bool b);
    // QString, QByteArray (as UTF-8 text), Decimal, integers, QDate, QTime, QDateTime, bool.
    // A double is taken through its shortest decimal text.
    static Value fromVariant(const QVariant& v);

    Type type() const;
    bool isNull() const { return type() == Type::Null; }
    bool isNumber() const { return type() == Type::Number; }
    bool isText() const { return type() == Type::Text; }

    Decimal toNumber() const; // Decimal() unless a number
    QString toText() const;   // the raw text of a text value, else plainText()
    QDateTime toDateTime() const;
    TimePart timePart() const;
    bool toBool() const; // true for true, a non-zero number or "Yes"/"True" text

    // The value's own text: numbers with their decimals ("12.50", "3"), dates yyyy/MM/dd,
    // times hh:mm:ss, both together for a full date-time, "True"/"False", "" for null.
    QString plainText() const;

    friend bool operator==(const Value& a, const Value& b) = default;

private:
    struct Stamp {
        QDateTime at;
        TimePart part = TimePart::DateTime;
        bool operator==(const Stamp&) const = default;
    };
    std::variant<std::monostate, Decimal, QString, Stamp, bool> m_value;
};

} // namespace kestrin::reports
