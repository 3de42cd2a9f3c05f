/*
 * Gives typed access to one dataset column. Every read goes to the dataset's current value at the
 * field's index and every write to setCurrentValue, so a Field holds only its column's
 * description, never a value. variantToText and formatValue turn stored values into display text.
 * parseText turns typed text into a value of the column's type, refusing bad text with
 * DatasetError.
 */
#include "field.h"

#include "dataset.h"
#include "dataset_error.h"
#include "database/blob_value.h"
#include "display_mask.h"

namespace kestrin {

namespace {
const QString dateFormat = QStringLiteral("yyyy/MM/dd");
const QString dateTimeFormat = QStringLiteral("yyyy/MM/dd HH:mm:ss");
const QString timeFormat = QStringLiteral("HH:mm:ss");

bool isBlobValue(const QVariant& v)
{
    return v.userType() == qMetaTypeId<db::BlobValue>();
}
} // namespace

QString variantToText(const QVariant& value)
{
    if (value.isNull())
        return {};
    // Decimals and blobs are user types, so they are tested before the typeId switch; blob
    // contents are loaded and read as UTF-8.
    if (value.userType() == qMetaTypeId<Decimal>())
        return value.value<Decimal>().toString();
    if (isBlobValue(value))
        return QString::fromUtf8(value.value<db::BlobValue>().load());
    switch (value.typeId()) {
    case QMetaType::QDate:
        return value.toDate().toString(dateFormat);
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        // A timestamp at exactly midnight shows as its date alone.
        return dt.time() == QTime(0, 0) ? dt.toString(QStringLiteral("yyyy/MM/dd"))
                                        : dt.toString(dateTimeFormat);
    }
    case QMetaType::QTime:
        return value.toTime().toString(timeFormat);
    case QMetaType::QByteArray:
        return QString::fromUtf8(value.toByteArray());
    default:
        return value.toString();
    }
}

Field::Field(Dataset* dataset, QString name, int index)
    : m_dataset(dataset), m_name(std::move(name)), m_index(index)
{
}

Field& Field::setLabel(const QString& label)
{
    m_label = label;
    return *this;
}

Field& Field::setRequired(bool required)
{
    m_required = required;
    return *this;
}

Field& Field::setVisible(bool visible)
{
    m_visible = visible;
    return *this;
}

Field& Field::setDisplayMask(const QString& mask)
{
    m_displayMask = mask;
    return *this;
}

void Field::setColumn(const db::ColumnInfo& column)
{
    m_type = column.type;
    m_decimals = column.decimals;
    m_length = column.characters;
    // Integers and exact numerics are stored in 2, 4 or 8 bytes.
    const bool number = m_type == db::ColumnType::Integer || m_type == db::ColumnType::BigInt ||
                        m_type == db::ColumnType::Numeric;
    // A 2-byte column holds 4 digits, a 4-byte one 9, anything else 18; text, date and floating
    // columns get 0.
    m_digits = !number ? 0 : column.length == 2 ? 4 : column.length == 4 ? 9 : 18;
}

QVariant Field::value() const
{
    return m_dataset->currentValue(m_index);
}

QVariant Field::oldValue() const
{
    return m_dataset->currentOldValue(m_index);
}

bool Field::isNull() const
{
    return value().isNull();
}

bool Field::isEmpty() const
{
    const QVariant v = value();
    if (v.isNull())
        return true;
    if (v.typeId() == QMetaType::QString)
        return v.toString().isEmpty();
    return false;
}

QString Field::asString() const
{
    return variantToText(value());
}

int Field::asInt() const
{
    const QVariant v = value();
    // A Decimal is rescaled to no decimals before its units are taken.
    if (v.userType() == qMetaTypeId<Decimal>())
        return int(v.value<Decimal>().rescaled(0).units());
    return v.toInt();
}

qint64 Field::asLongLong() const
{
    const QVariant v = value();
    if (v.userType() == qMetaTypeId<Decimal>())
        return v.value<Decimal>().rescaled(0).units();
    return v.toLongLong();
}

Decimal Field::asDecimal() const
{
    const QVariant v = value();
    if (v.isNull())
        return Decimal();
    if (v.userType() == qMetaTypeId<Decimal>())
        return v.value<Decimal>();
    if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong)
        return Decimal::fromInt(v.toLongLong());
    // Doubles and any other type go through their text, leaving Decimal::fromString to read it.
    return Decimal::fromString(variantToText(v));
}

QDate Field::asDate() const
{
    const QVariant v = value();
    // A stored timestamp gives its date; asDateTime likewise turns a stored date into 00:00 of
    // that day.
    return v.typeId() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
}

QDateTime Field::asDateTime() const
{
    const QVariant v = value();
    return v.typeId() == QMetaType::QDate ? QDateTime(v.toDate(), QTime(0, 0)) : v.toDateTime();
}

QByteArray Field::asBytes() const
{
    const QVariant v = value();
    if (isBlobValue(v))
        return v.value<db::BlobValue>().load();
    if (v.typeId() == QMetaType::QString)
        return v.toString().toUtf8();
    return v.toByteArray();
}

QString Field::formatValue(const QVariant& v) const
{
    if (v.isNull())
        return {};
    if (m_type == db::ColumnType::Numeric && v.userType() == qMetaTypeId<Decimal>()) {
        // Money shows its two decimals; a computed value keeps any further digits it has.
        return v.value<Decimal>().toString(m_decimals);
    }
    const QString text = variantToText(v);
    // The mask applies to every other value and is parsed again on each call.
    if (!m_displayMask.isEmpty())
        return EditMask::parse(m_displayMask).format(text);
    return text;
}

QString Field::displayText() const
{
    return formatValue(value());
}

QVariant Field::parseText(const QString& text) const
{
    // Empty text means null for every type, before any parsing, so it is never refused.
    if (text.isEmpty())
        return {};
    auto refuse = [&] {
        // The error carries the field's name so a window can focus it; the message uses the label.
        return DatasetError(QStringLiteral("'%1' is not a valid value for field '%2'")
                                .arg(text, label()),
                            m_name);
    };
    switch (m_type) {
    case db::ColumnType::Integer:
    case db::ColumnType::BigInt: {
        bool ok = false;
        const qlonglong n = text.trimmed().toLongLong(&ok);
        if (!ok)
            throw refuse();
        // An Integer column gets an int, BigInt a qlonglong.
        return m_type == db::ColumnType::Integer ? QVariant(int(n)) : QVariant(n);
    }
    case db::ColumnType::Numeric: {
        const auto d = Decimal::parse(text);
        if (!d)
            throw refuse();
        // Extra decimals are cut to the column's scale and fewer are kept: with 2 decimals
        // "3.14159" is rescaled to scale 2, while "3.1" stays at scale 1.
        return QVariant::fromValue(d->scale() > m_decimals ? d->rescaled(m_decimals) : *d);
    }
    case db::ColumnType::Double: {
        bool ok = false;
        const double d = text.trimmed().toDouble(&ok);
        if (!ok)
            throw refuse();
        return d;
    }
    case db::ColumnType::Date: {
        QDate d = QDate::fromString(text.trimmed(), dateFormat);
        if (!d.isValid())
            d = QDate::fromString(text.trimmed(), Qt::ISODate);
        if (!d.isValid())
            throw refuse();
        return d;
    }
    case db::ColumnType::Timestamp: {
        const QString t = text.trimmed();
        // Formats are tried in order: with seconds, without, date only at 00:00, then ISO.
        QDateTime dt = QDateTime::fromString(t, dateTimeFormat);
        if (!dt.isValid())
            dt = QDateTime::fromString(t, QStringLiteral("yyyy/MM/dd HH:mm"));
        if (!dt.isValid())
            dt = QDateTime(QDate::fromString(t, dateFormat), QTime(0, 0));
        if (!dt.isValid())
            dt = QDateTime::fromString(t, Qt::ISODate);
        if (!dt.isValid())
            throw refuse();
        return dt;
    }
    case db::ColumnType::Time: {
        QTime tm = QTime::fromString(text.trimmed(), timeFormat);
        if (!tm.isValid())
            tm = QTime::fromString(text.trimmed(), QStringLiteral("HH:mm"));
        if (!tm.isValid())
            throw refuse();
        return tm;
    }
    case db::ColumnType::Boolean:
        // Only "true" in any case or "1" is true; any other text is false and none is refused.
        return text.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0 ||
               text == QStringLiteral("1");
    default:
        return text;
    }
}

void Field::setValue(const QVariant& value)
{
    QVariant v = value;
    // Strings for Text, Blob and Other columns are stored as given, so an empty string stays empty
    // there; other types parse them and may throw DatasetError.
    if (v.typeId() == QMetaType::QString && m_type != db::ColumnType::Text &&
        m_type != db::ColumnType::Blob && m_type != db::ColumnType::Other)
        v = parseText(v.toString());
    m_dataset->setCurrentValue(m_index, v);
}

void Field::setAsString(const QString& text)
{
    // Unlike setValue, text is parsed for every type, so an empty string stores null even in a
    // text column.
    m_dataset->setCurrentValue(m_index, parseText(text));
}

} // namespace kestrin
