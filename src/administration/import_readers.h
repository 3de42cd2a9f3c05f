#pragma once

#include "common/message_error.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace kestrin::transfer {

// A source file read into text cells: its column names and its records.
struct SourceTable {
    QStringList columns;
    QList<QStringList> rows;
    // The file's row number of the first record (2 below a row of names), for messages.
    int firstRowNumber = 1;
};

// A file that cannot be opened or is not in the format it claims to be.
class ReadError : public MessageError {
public:
    using MessageError::MessageError;
};

enum class SourceFormat { Delimited, FixedWidth, Xlsx, Xml };

struct SourceOptions {
    SourceFormat format = SourceFormat::Delimited;
    QChar delimiter = u',';
    QChar quote = u'"'; // a null character: fields are never quoted
    bool firstRowHoldsNames = true;
    QList<int> widths; // fixed-width text: the characters of each column, left to right
};

// Text of a file's bytes: UTF-8 (with or without its mark), otherwise the Windows ANSI
// code page that older programs write.
QString decodeText(const QByteArray& bytes);

// Records end with CR LF, LF or CR; quoted fields may hold the delimiter, doubled quotes
// and line breaks.
SourceTable readDelimited(const QString& text, const SourceOptions& options);
// Columns cut at the given widths; the blanks that pad them are dropped.
SourceTable readFixedWidth(const QString& text, const SourceOptions& options);
// The first worksheet: shared and inline strings, numbers, booleans, and dates written
// year/month/day as the other formats carry them.
SourceTable readXlsx(const QString& path, bool firstRowHoldsNames);
// A root element holding one element per record, whose child elements (or attributes)
// are the fields by name.
SourceTable readXml(const QByteArray& bytes);

// The file at path in the given format. Throws ReadError naming the file.
SourceTable readSource(const QString& path, const SourceOptions& options);

// "Column 1", "Column 2"... for sources without a row of names.
QString numberedColumn(int index);

// Rows of equal length, the first row taken as names when asked.
SourceTable tableOf(QList<QStringList> records, bool firstRowHoldsNames);

} // namespace kestrin::transfer
