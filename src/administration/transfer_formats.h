#pragma once

#include "common/message_error.h"
#include "database/statement.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <cstddef>

namespace kestrin::transfer {

// The text forms that import and export files use, whatever the workstation's regional
// settings say: dates year/month/day with "/" and four-digit years, times with ":",
// "." for decimals, "," for thousands, "R" for the currency, "True" and "False".

// A source value that cannot become a value of its column.
class ValueError : public MessageError {
public:
    using MessageError::MessageError;
};

// A file format's name in saved settings (the suffix of its files where it has one) and the
// file dialog's filter for it.
template <typename Format> struct FormatNames {
    Format format;
    const char* name;
    const char* filter;
};

// The row of the format in the table; the first row where it is missing.
template <typename Format, std::size_t count>
const FormatNames<Format>& namesOf(const FormatNames<Format> (&table)[count], Format format)
{
    for (const FormatNames<Format>& row : table)
        if (row.format == format)
            return row;
    return table[0];
}
template <typename Format, std::size_t count>
QString formatName(const FormatNames<Format> (&table)[count], Format format)
{
    return QString::fromLatin1(namesOf(table, format).name);
}
template <typename Format, std::size_t count>
QString formatFilter(const FormatNames<Format> (&table)[count], Format format)
{
    return QString::fromLatin1(namesOf(table, format).filter);
}

// "1 record", "2 records".
QString recordsText(int count);

// Text of a value for an export file: zero stays "0", nulls are empty.
QString exportText(const QVariant& value);

// "R1,234.50" -> "1234.50"; empty when the text is no number in our form.
QString plainNumber(const QString& text);

// A date written 2012/03/04 (or 2012/3/4); invalid when it is not one.
QDate importDate(const QString& text);
// A date with an optional time "2012/03/04 14:05[:09]".
QDateTime importDateTime(const QString& text);

// The value of a source text for a column of the type; empty text is null. Throws
// ValueError naming the column when the text does not fit.
QVariant importValue(const QString& text, db::ColumnType type, const QString& column);

} // namespace kestrin::transfer
