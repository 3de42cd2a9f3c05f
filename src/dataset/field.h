#pragma once

#include "common/decimal.h"
#include "database/statement.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace kestrin {

class Dataset;

// One column of a dataset. Its value is read from, and written to, the dataset's
// current row (or the row being calculated inside a calculated-field hook).
class Field {
public:
    Field(Dataset* dataset, QString name, int index);

    const QString& name() const { return m_name; }
    int index() const { return m_index; }
    Dataset* dataset() const { return m_dataset; }

    // Heading in lists and the name used in "Field '%s' must have a value".
    QString label() const { return m_label.isEmpty() ? m_name : m_label; }
    Field& setLabel(const QString& label);
    bool isRequired() const { return m_required; }
    Field& setRequired(bool required);
    bool isCalculated() const { return m_calculated; }
    bool isVisible() const { return m_visible; }
    Field& setVisible(bool visible);
    // A display mask such as "!\(999\)000-0000;0; " (see EditMask).
    const QString& displayMask() const { return m_displayMask; }
    Field& setDisplayMask(const QString& mask);

    db::ColumnType type() const { return m_type; }
    int decimals() const { return m_decimals; }
    // Most characters a text column takes; 0 for other types and calculated fields.
    int length() const { return m_length; }
    // Most digits an integer or exact numeric column holds (decimals included); 0 otherwise.
    int digits() const { return m_digits; }
    bool isBlob() const { return m_type == db::ColumnType::Blob; }

    QVariant value() const;
    QVariant oldValue() const;
    bool isNull() const;
    // Null, or text that is empty.
    bool isEmpty() const;

    QString asString() const;
    int asInt() const;
    qint64 asLongLong() const;
    Decimal asDecimal() const; // 0 when null
    QDate asDate() const;
    QDateTime asDateTime() const;
    QByteArray asBytes() const; // BLOB bytes, read on first use
    // Text as a list shows it: masks applied, money with two decimals.
    QString displayText() const;

    // The dataset must be editing (or calculating, for calculated fields).
    void setValue(const QVariant& value);
    // Converts text to the field's type; empty text stores null. Throws DatasetError.
    void setAsString(const QString& text);
    void clear() { setValue(QVariant()); }

    // Converts a raw value the way value() returns it to display text for this field.
    QString formatValue(const QVariant& value) const;
    // Converts text to a value of this field's type; throws DatasetError.
    QVariant parseText(const QString& text) const;

private:
    friend class Dataset;
    void setColumn(const db::ColumnInfo& column);

    Dataset* m_dataset;
    QString m_name;
    int m_index;
    QString m_label;
    QString m_displayMask;
    bool m_required = false;
    bool m_calculated = false;
    bool m_visible = true;
    db::ColumnType m_type = db::ColumnType::Other;
    int m_decimals = 0;
    int m_length = 0;
    int m_digits = 0;
};

// Text of any value as fields show it (dates as yyyy/MM/dd, NUMERIC exactly).
QString variantToText(const QVariant& value);

} // namespace kestrin
