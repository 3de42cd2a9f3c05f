/*
 * Converts values to and from the fixed text forms of import and export files. exportText writes a
 * database value as text. On the import side, plainNumber strips the currency and thousands marks,
 * and importDate and importDateTime read the date forms. importValue picks among them by column
 * type, gives null for blank text, and throws ValueError when the text does not fit. Export and
 * import use the same date forms, so a date exported at midnight reads back as the same moment.
 */
#include "administration/transfer_formats.h"

#include "common/decimal.h"
#include "database/blob_value.h"

#include <QRegularExpression>

#include <climits>

namespace kestrin::transfer {

namespace {

// Used for exported dates and for date-times at midnight, and it is the form importDate reads
// back.
const QString dateFormat = QStringLiteral("yyyy/MM/dd");

QString refusal(const QString& text, const QString& column)
{
    return QStringLiteral("'%1' is not a valid value for field '%2'").arg(text, column);
}

} // namespace

QString recordsText(int count)
{
    return count == 1 ? QStringLiteral("1 record") : QStringLiteral("%1 records").arg(count);
}

QString exportText(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return {};
    // The project's own types are tested first because the switch below knows only built-in type
    // ids.
    if (value.userType() == qMetaTypeId<Decimal>())
        return value.value<Decimal>().toString();
    if (value.userType() == qMetaTypeId<db::BlobValue>())
        return QString::fromUtf8(value.value<db::BlobValue>().load());
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QDate:
        return value.toDate().toString(dateFormat);
    // Midnight drops its clock: 2012-03-04 00:00 gives "2012/03/04", while 14:05:09 gives
    // "2012/03/04 14:05:09".
    case QMetaType::QDateTime: {
        const QDateTime moment = value.toDateTime();
        return moment.toString(
            moment.time() == QTime(0, 0) ? dateFormat : QStringLiteral("yyyy/MM/dd HH:mm:ss"));
    }
    case QMetaType::QTime:
        return value.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::Double:
    case QMetaType::Float:
        // Never the workstation's decimal comma.
        return QString::number(value.toDouble(), 'g', 15);
    case QMetaType::QByteArray:
        return QString::fromUtf8(value.toByteArray());
    default:
        return value.toString();
    }
}

QString plainNumber(const QString& text)
{
    // Group 1 is a sign before the optional "R", group 2 a sign after it, and group 3 the digits.
    // Thousands commas must come in full groups of three, so "1,23" does not match.
    static const QRegularExpression number(
        QStringLiteral("^([-+]?)\\s*R?\\s*([-+]?)((?:\\d{1,3}(?:,\\d{3})+|\\d*)(?:\\.\\d+)?)$"));
    const QRegularExpressionMatch match = number.match(text.trimmed());
    if (!match.hasMatch() || match.captured(3).isEmpty() || match.captured(3) == u"." ||
        (!match.captured(1).isEmpty() && !match.captured(2).isEmpty()))
        return {};
    // Only one of the two signs may be given; a "+" is dropped and a "-" kept. "-R1,234.50" gives
    // "-1234.50", "R -12" gives "-12", and "-R-5" gives empty.
    const QString sign = match.captured(1) + match.captured(2);
    return (sign == u"-" ? sign : QString()) + match.captured(3).remove(u',');
}

QDate importDate(const QString& text)
{
    static const QRegularExpression date(QStringLiteral("^(\\d{4})/(\\d{1,2})/(\\d{1,2})$"));
    const QRegularExpressionMatch match = date.match(text.trimmed());
    if (!match.hasMatch())
        return {};
    // The pattern checks only digit counts; QDate itself makes 2012/02/30 invalid.
    return QDate(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
}

QDateTime importDateTime(const QString& text)
{
    const QString trimmed = text.trimmed();
    // The text is split at the first blank; extra blanks before the clock are trimmed away below.
    const qsizetype blank = trimmed.indexOf(u' ');
    const QDate date = importDate(blank < 0 ? trimmed : trimmed.left(blank));
    if (!date.isValid())
        return {};
    if (blank < 0)
        return QDateTime(date, QTime(0, 0));
    const QString clock = trimmed.mid(blank + 1).trimmed();
    QTime time = QTime::fromString(clock, QStringLiteral("H:mm:ss"));
    // "14:05" is read as 14:05:00. A clock that reads as neither form makes the whole value
    // invalid rather than falling back to the date alone.
    if (!time.isValid())
        time = QTime::fromString(clock, QStringLiteral("H:mm"));
    return time.isValid() ? QDateTime(date, time) : QDateTime();
}

QVariant importValue(const QString& text, db::ColumnType type, const QString& column)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {};
    // The message quotes the text as given, untrimmed.
    auto refuse = [&] { return ValueError(refusal(text, column)); };
    switch (type) {
    case db::ColumnType::Integer:
    case db::ColumnType::BigInt: {
        const auto number = Decimal::parse(plainNumber(trimmed));
        // Only values whose normalized scale is 0 pass, so any fractional part that is left
        // refuses the text.
        if (!number || number->normalized().scale() != 0)
            throw refuse();
        const qint64 whole = number->rescaled(0).units();
        // This range test makes "R3,000,000,000" fail for Integer while it fits BigInt.
        if (type == db::ColumnType::Integer && (whole > INT_MAX || whole < INT_MIN))
            throw refuse();
        return type == db::ColumnType::Integer ? QVariant(int(whole)) : QVariant(whole);
    }
    case db::ColumnType::Numeric: {
        const auto number = Decimal::parse(plainNumber(trimmed));
        if (!number)
            throw refuse();
        return QVariant::fromValue(*number);
    }
    case db::ColumnType::Double: {
        bool ok = false;
        const double number = plainNumber(trimmed).toDouble(&ok);
        if (!ok)
            throw refuse();
        return number;
    }
    case db::ColumnType::Date: {
        // A spreadsheet cell may carry midnight with its date.
        const QDateTime moment = importDateTime(trimmed);
        if (!moment.isValid())
            throw refuse();
        // Any valid clock is accepted here and dropped; only the date is kept.
        return moment.date();
    }
    case db::ColumnType::Timestamp: {
        const QDateTime moment = importDateTime(trimmed);
        if (!moment.isValid())
            throw refuse();
        return moment;
    }
    case db::ColumnType::Time: {
        // Only a bare clock is read here; a date in front fails both forms.
        QTime time = QTime::fromString(trimmed, QStringLiteral("H:mm:ss"));
        if (!time.isValid())
            time = QTime::fromString(trimmed, QStringLiteral("H:mm"));
        if (!time.isValid())
            throw refuse();
        return time;
    }
    // The comparisons ignore case, so "true" and "FALSE" are accepted as well.
    case db::ColumnType::Boolean:
        if (trimmed.compare(u"True", Qt::CaseInsensitive) == 0)
            return true;
        if (trimmed.compare(u"False", Qt::CaseInsensitive) == 0)
            return false;
        throw refuse();
    default:
        // Other column types keep the text untrimmed, so surrounding blanks survive. Text that is
        // only blanks has already become null above.
        return text;
    }
}

} // namespace kestrin::transfer
