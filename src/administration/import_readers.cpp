/*
 * Turns a source file into a SourceTable of text cells. readSource opens the file and sends it to
 * the reader for its format. Delimited and fixed-width files are first decoded through decodeText,
 * XML goes in as raw bytes, and a workbook goes to readXlsx by path. The text readers gather
 * records as string lists and pass them to tableOf, which takes off a names row when asked and
 * pads every record to one width. readXml builds its columns from the element and attribute names
 * it meets.
 */
#include "administration/import_readers.h"

#include <QFile>
#include <QHash>
#include <QStringDecoder>
#include <QXmlStreamReader>

namespace kestrin::transfer {

namespace {

// An empty line parses as a single empty field. Only such records are dropped, so a line holding
// just a delimiter is kept.
bool isBlankRecord(const QStringList& record)
{
    return record.size() == 1 && record.first().isEmpty();
}

} // namespace

SourceTable tableOf(QList<QStringList> records, bool firstRowHoldsNames)
{
    SourceTable table;
    // Width is measured before the names row is taken off, so it covers both names and data. With
    // names a,b and records ["1"] and ["2","3","4"], the columns become a, b and "Column 3", and
    // ["1"] becomes ["1","",""].
    qsizetype width = 0;
    for (const QStringList& record : records)
        width = qMax(width, record.size());
    if (firstRowHoldsNames && !records.isEmpty()) {
        table.columns = records.takeFirst();
        table.firstRowNumber = 2;
    }
    for (qsizetype i = table.columns.size(); i < width; ++i)
        table.columns << numberedColumn(int(i));
    for (QStringList& record : records) {
        while (record.size() < table.columns.size())
            record << QString();
        table.rows << record;
    }
    return table;
}

QString numberedColumn(int index)
{
    return QStringLiteral("Column %1").arg(index + 1);
}

QString decodeText(const QByteArray& bytes)
{
    // The stateless decoder checks the whole buffer at once, and any invalid byte sends it to
    // windows-1252. The byte-order mark is stripped only on the UTF-8 path.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError()) {
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
        return text;
    }
    QStringDecoder ansi("windows-1252");
    if (ansi.isValid())
        return ansi.decode(bytes);
    return QString::fromLatin1(bytes);
}

SourceTable readDelimited(const QString& text, const SourceOptions& options)
{
    QList<QStringList> records;
    QStringList record;
    QString field;
    bool quoted = false;       // inside a quoted field
    // fieldStarted makes a trailing delimiter count: text ending in "a," yields a final record
    // ["a",""].
    bool fieldStarted = false; // something was read for the current record
    const QChar quote = options.quote;
    auto endField = [&] {
        record << field;
        field.clear();
    };
    auto endRecord = [&] {
        endField();
        if (!isBlankRecord(record))
            records << record;
        record.clear();
        fieldStarted = false;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == quote) {
                if (i + 1 < text.size() && text.at(i + 1) == quote) {
                    field += quote;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
            continue;
        }
        // A quote opens a quoted field only at the start of a field; elsewhere it is an ordinary
        // character. Text after a closing quote joins the same field, so a,"b,c"d gives "a" and
        // "b,cd".
        if (!quote.isNull() && c == quote && field.isEmpty()) {
            quoted = true;
            fieldStarted = true;
        } else if (c == options.delimiter) {
            endField();
            fieldStarted = true;
        } else if (c == u'\r' || c == u'\n') {
            // A CR followed by LF counts as one break.
            if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
            endRecord();
        } else {
            field += c;
            fieldStarted = true;
        }
    }
    if (fieldStarted || !field.isEmpty())
        endRecord();
    return tableOf(records, options.firstRowHoldsNames);
}

SourceTable readFixedWidth(const QString& text, const SourceOptions& options)
{
    QList<QStringList> records;
    QString normalised = text;
    // Every line ending becomes LF before the split, and blank lines are skipped.
    normalised.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    for (const QString& line : normalised.split(u'\n')) {
        if (line.trimmed().isEmpty())
            continue;
        QStringList record;
        qsizetype at = 0;
        for (int width : options.widths) {
            // A cut past the end of the line gives an empty cell, and characters beyond the last
            // width are dropped. With widths 3 and 5, "ab  hello" gives "ab" and "hello".
            record << line.mid(at, width).trimmed();
            at += width;
        }
        if (options.widths.isEmpty())
            record << line.trimmed();
        records << record;
    }
    return tableOf(records, options.firstRowHoldsNames);
}

SourceTable readXml(const QByteArray& bytes)
{
    QXmlStreamReader xml(bytes);
    QStringList columns;
    QList<QHash<QString, QString>> values;
    // Depth 1 is the root, depth 2 a record and depth 3 a field. Text at any deeper level is not
    // collected.
    int depth = 0;
    QString fieldName;
    QString fieldText;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            if (depth == 2) {
                values.append(QHash<QString, QString>());
                for (const QXmlStreamAttribute& attribute : xml.attributes()) {
                    const QString name = attribute.name().toString();
                    if (!columns.contains(name))
                        columns << name;
                    values.last().insert(name, attribute.value().toString());
                }
            } else if (depth == 3) {
                fieldName = xml.name().toString();
                fieldText.clear();
                if (!columns.contains(fieldName))
                    columns << fieldName;
            }
        } else if (token == QXmlStreamReader::Characters && depth == 3) {
            fieldText += xml.text();
        } else if (token == QXmlStreamReader::EndElement) {
            if (depth == 3)
                values.last().insert(fieldName, fieldText);
            --depth;
        }
    }
    if (xml.hasError())
        throw ReadError(QStringLiteral("The XML is not well formed (line %1): %2")
                            .arg(xml.lineNumber())
                            .arg(xml.errorString()));
    SourceTable table;
    table.columns = columns;
    for (const auto& record : values) {
        QStringList row;
        // Columns keep the order in which they were first seen in the file, and a record lacking a
        // column gets an empty cell.
        for (const QString& column : columns)
            row << record.value(column);
        table.rows << row;
    }
    return table;
}

SourceTable readSource(const QString& path, const SourceOptions& options)
{
    // Only ReadError is rewrapped with the path; other exceptions pass through unchanged.
    try {
        if (options.format == SourceFormat::Xlsx)
            return readXlsx(path, options.firstRowHoldsNames);
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw ReadError(file.errorString());
        const QByteArray bytes = file.readAll();
        switch (options.format) {
        case SourceFormat::FixedWidth:
            return readFixedWidth(decodeText(bytes), options);
        case SourceFormat::Xml:
            return readXml(bytes);
        default:
            return readDelimited(decodeText(bytes), options);
        }
    } catch (const ReadError& error) {
        throw ReadError(QStringLiteral("Cannot read %1: %2").arg(path, error.message()));
    }
}

} // namespace kestrin::transfer
