/*
 * Defines the order grid cells sort in. compareCells applies its rules in a fixed order: nulls,
 * then BLOBs, then numbers, then same-typed dates, times and flags, and finally text. The first
 * rule that fits decides. The helpers sort QVariant types into numbers and turn whole numbers into
 * Decimal.
 */
#include "cell_compare.h"

#include "common/decimal.h"
#include "database/blob_value.h"

#include <QDateTime>

namespace kestrin {

namespace {

bool isDecimal(const QVariant& v)
{
    return v.userType() == qMetaTypeId<Decimal>();
}

bool isWholeNumber(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
        return true;
    default:
        return false;
    }
}

bool isNumber(const QVariant& v)
{
    return isDecimal(v) || isWholeNumber(v) || v.typeId() == QMetaType::Double;
}

// Integers and NUMERIC compare as Decimal, so no amount goes through a double.
Decimal asDecimal(const QVariant& v)
{
    return isDecimal(v) ? v.value<Decimal>() : Decimal::fromInt(v.toLongLong());
}

template <typename T> int threeWay(const T& a, const T& b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

} // namespace

int compareCells(const QVariant& a, const QVariant& b)
{
    // A null before a non-null gives 0 - 1 = -1; two nulls give 0.
    if (a.isNull() || b.isNull())
        return int(!a.isNull()) - int(!b.isNull());
    // BLOBs would have to be read from the server to be compared; lists don't
    // sort by them.
    if (a.userType() == qMetaTypeId<db::BlobValue>() ||
        b.userType() == qMetaTypeId<db::BlobValue>())
        return 0;
    if (isNumber(a) && isNumber(b)) {
        // If either side is a double, both sides are compared as doubles.
        if (a.typeId() == QMetaType::Double || b.typeId() == QMetaType::Double)
            return threeWay(a.toDouble(), b.toDouble());
        // Example: Decimal 2.50 against Int 3 turns the 3 into a Decimal and gives -1.
        const auto order = asDecimal(a) <=> asDecimal(b);
        return order < 0 ? -1 : (order > 0 ? 1 : 0);
    }
    // Only values of the same type use this switch; a QDate against a QDateTime falls through to
    // text.
    if (a.typeId() == b.typeId()) {
        switch (a.typeId()) {
        case QMetaType::QDate:
            return threeWay(a.toDate(), b.toDate());
        case QMetaType::QDateTime:
            return threeWay(a.toDateTime(), b.toDateTime());
        case QMetaType::QTime:
            return threeWay(a.toTime(), b.toTime());
        case QMetaType::Bool:
            return threeWay(a.toBool(), b.toBool());
        default:
            break;
        }
    }
    const QString left = a.toString();
    const QString right = b.toString();
    // Ties under case folding are broken case-sensitively, so "abc" and "ABC" still get a fixed
    // order. QString::compare can return any negative or positive value, not only -1 and 1.
    const int folded = left.compare(right, Qt::CaseInsensitive);
    return folded != 0 ? folded : left.compare(right);
}

} // namespace kestrin
