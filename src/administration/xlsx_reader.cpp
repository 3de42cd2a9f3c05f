// The first worksheet of an .xlsx workbook, read with libzip and Qt's XML reader.

#include "administration/import_readers.h"

#include <QDate>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>

#include <zip.h>

#include <memory>

namespace kestrin::transfer {

namespace {

// Lets std::unique_ptr close an archive with zip_discard, which frees it without writing anything
// back; the archive is only read here.
struct ZipCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using Archive = std::unique_ptr<zip_t, ZipCloser>;

// Closes an opened entry when part() returns or throws, so a read error does not leave it open.
struct EntryCloser {
    void operator()(zip_file_t* entry) const { zip_fclose(entry); }
};

// The bytes of one part of the package; empty when the package has no such part.
QByteArray part(zip_t* archive, const QString& name)
{
    const QByteArray path = name.toUtf8();
    zip_stat_t stat;
    zip_stat_init(&stat);
    // A part that zip_stat cannot find gives an empty array, which callers treat as absent (no
    // shared strings, no styles, no sheet); an entry that exists but cannot be opened or read
    // throws ReadError instead.
    if (zip_stat(archive, path.constData(), 0, &stat) != 0)
        return {};
    std::unique_ptr<zip_file_t, EntryCloser> entry(zip_fopen(archive, path.constData(), 0));
    if (!entry)
        throw ReadError(QString::fromUtf8(zip_strerror(archive)));
    QByteArray bytes;
    char buffer[65536];
    zip_int64_t read = 0;
    // Reads in 64 KiB chunks until zip_fread returns 0 at the end of the entry; a negative return
    // is a read failure and also ends the loop.
    while ((read = zip_fread(entry.get(), buffer, sizeof buffer)) > 0)
        bytes.append(buffer, qsizetype(read));
    if (read < 0)
        throw ReadError(QStringLiteral("the workbook is damaged (%1)").arg(name));
    return bytes;
}

// The text of an <si> or <is> element: plain <t>, or the <t> of each rich-text run.
QString stringItem(QXmlStreamReader& xml)
{
    QString text;
    // The name of the element being read is kept so the loop stops at its own end tag; the text of
    // every <t> inside, including those inside runs, is joined in order.
    const QString end = xml.name().toString();
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"t")
            text += xml.readElementText();
        else if (xml.isStartElement() && xml.name() == u"rPh")
            xml.skipCurrentElement(); // phonetic hints are not part of the text
        else if (xml.isEndElement() && xml.name() == end)
            break;
    }
    return text;
}

// Index i of the list is shared string i, which cells of type s refer to by number; an absent part
// gives an empty list.
QStringList sharedStrings(const QByteArray& bytes)
{
    QStringList strings;
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"si")
            strings << stringItem(xml);
    }
    return strings;
}

// A format counts as a date when, outside quotes and brackets, it has y or d, or has m without 0
// or #: mm:ss counts, [Red]#,##0 reduces to #,##0 and does not, and 0.00% has no letter at all.
bool isDateFormatCode(const QString& code)
{
    // Quoted literals and [colour] parts say nothing about dates.
    QString bare;
    bool inQuote = false;
    bool inBracket = false;
    for (const QChar c : code) {
        if (c == u'"')
            inQuote = !inQuote;
        else if (!inQuote && c == u'[')
            inBracket = true;
        else if (inBracket && c == u']')
            inBracket = false;
        else if (!inQuote && !inBracket)
            bare += c.toLower();
    }
    return bare.contains(u'y') || bare.contains(u'd') ||
           (bare.contains(u'm') && !bare.contains(u'0') && !bare.contains(u'#'));
}

// For each cell style, whether it shows a date.
QList<bool> dateStyles(const QByteArray& bytes)
{
    // Starts from built-in format ids that count as dates without any numFmt entry; each numFmt in
    // the file then adds or removes its id by its own code, so a redefined built-in id follows the
    // file.
    QSet<int> dateFormats;
    for (int id = 14; id <= 22; ++id)
        dateFormats << id;
    for (int id : {27, 30, 36, 45, 46, 47, 50, 57})
        dateFormats << id;
    // Position n is cell style n, the nth xf inside cellXfs, matching a cell's s attribute;
    // inCellXfs keeps xf elements from other lists out. A numFmt affects only xf elements read
    // after it.
    QList<bool> styles;
    QXmlStreamReader xml(bytes);
    bool inCellXfs = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"numFmt") {
            const int id = xml.attributes().value(QLatin1String("numFmtId")).toInt();
            if (isDateFormatCode(xml.attributes().value(QLatin1String("formatCode")).toString()))
                dateFormats << id;
            else
                dateFormats.remove(id);
        } else if (xml.isStartElement() && xml.name() == u"cellXfs") {
            inCellXfs = true;
        } else if (xml.isEndElement() && xml.name() == u"cellXfs") {
            inCellXfs = false;
        } else if (inCellXfs && xml.isStartElement() && xml.name() == u"xf") {
            styles << dateFormats.contains(
                xml.attributes().value(QLatin1String("numFmtId")).toInt());
        }
    }
    return styles;
}

// The worksheet the workbook lists first.
QString firstSheetPath(zip_t* archive)
{
    QString relationId;
    QXmlStreamReader book(part(archive, QStringLiteral("xl/workbook.xml")));
    // Takes the id attribute of the first sheet element by local name, whatever its namespace
    // prefix, and stops reading once one is found.
    while (!book.atEnd() && relationId.isEmpty()) {
        book.readNext();
        if (book.isStartElement() && book.name() == u"sheet")
            for (const QXmlStreamAttribute& attribute : book.attributes())
                if (attribute.name() == u"id")
                    relationId = attribute.value().toString();
    }
    QXmlStreamReader relations(part(archive, QStringLiteral("xl/_rels/workbook.xml.rels")));
    while (!relations.atEnd()) {
        relations.readNext();
        if (relations.isStartElement() && relations.name() == u"Relationship" &&
            relations.attributes().value(QLatin1String("Id")) == relationId) {
            // A Target starting with / is taken from the package root; any other is resolved under
            // xl/, so worksheets/sheet2.xml becomes xl/worksheets/sheet2.xml.
            QString target = relations.attributes().value(QLatin1String("Target")).toString();
            if (target.startsWith(u'/'))
                return target.mid(1);
            return QStringLiteral("xl/") + target;
        }
    }
    // Also reached when no relationship matches, including when workbook.xml or its relationships
    // part is missing.
    return QStringLiteral("xl/worksheets/sheet1.xml");
}

// Only the first workbookPr is read; without one, or with any other date1904 value, dates count
// from the 1900 base.
bool uses1904Dates(zip_t* archive)
{
    QXmlStreamReader book(part(archive, QStringLiteral("xl/workbook.xml")));
    while (!book.atEnd()) {
        book.readNext();
        if (book.isStartElement() && book.name() == u"workbookPr") {
            const auto value = book.attributes().value(QLatin1String("date1904"));
            return value == u"1" || value == u"true";
        }
    }
    return false;
}

// "BC12" -> 54
int columnOf(QStringView reference)
{
    // Letters are read as base-26 digits with A as 1 up to the first non-letter, then made
    // zero-based: B=2, C=3 gives 2*26+3 = 55, less one is 54; A1 gives 0.
    int column = 0;
    for (const QChar c : reference) {
        if (!c.isLetter())
            break;
        column = column * 26 + (c.toUpper().unicode() - u'A' + 1);
    }
    return column - 1;
}

// The whole part of the serial is days from the base, the fraction a share of 86400 seconds
// rounded to the second: serial 2 on the 1900 base is 1900/01/01, and 0.5 is 1899/12/30 12:00:00.
// A time is shown only when the fraction rounds to a nonzero second.
QString dateText(double serial, bool base1904)
{
    const QDate base = base1904 ? QDate(1904, 1, 1) : QDate(1899, 12, 30);
    const qint64 days = qint64(serial);
    const qint64 seconds = qRound64((serial - double(days)) * 86400.0);
    const QDate date = base.addDays(days);
    if (seconds == 0)
        return date.toString(QStringLiteral("yyyy/MM/dd"));
    return QDateTime(date, QTime(0, 0).addSecs(int(seconds)))
        .toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
}

} // namespace

SourceTable readXlsx(const QString& path, bool firstRowHoldsNames)
{
    int errorCode = 0;
    // The path is handed to libzip in the local 8-bit encoding; on failure the numeric error code
    // is turned into libzip's message, and the error struct is finished before the throw.
    Archive archive(zip_open(path.toLocal8Bit().constData(), ZIP_RDONLY, &errorCode));
    if (!archive) {
        zip_error_t error;
        zip_error_init_with_code(&error, errorCode);
        const QString reason = QString::fromUtf8(zip_error_strerror(&error));
        zip_error_fini(&error);
        throw ReadError(reason);
    }
    // Shared strings, styles and the date base are read before the sheet because cell values need
    // all three.
    const QStringList strings =
        sharedStrings(part(archive.get(), QStringLiteral("xl/sharedStrings.xml")));
    const QList<bool> styles = dateStyles(part(archive.get(), QStringLiteral("xl/styles.xml")));
    const bool base1904 = uses1904Dates(archive.get());
    const QByteArray sheet = part(archive.get(), firstSheetPath(archive.get()));
    if (sheet.isEmpty())
        throw ReadError(QStringLiteral("the file holds no worksheet"));

    QList<QStringList> records;
    QXmlStreamReader xml(sheet);
    int rowNumber = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"row") {
            // Row r is kept at index r-1; a row without r takes the number after the previous one,
            // and the padding keeps later rows at their index.
            const int number = xml.attributes().value(QLatin1String("r")).toInt();
            rowNumber = number > 0 ? number : rowNumber + 1;
            // Rows the sheet leaves out are empty rows.
            while (records.size() < rowNumber)
                records.append(QStringList());
        } else if (xml.isStartElement() && xml.name() == u"c") {
            const auto attributes = xml.attributes();
            const QString type = attributes.value(QLatin1String("t")).toString();
            const int style = attributes.value(QLatin1String("s")).toInt();
            const QStringView reference = attributes.value(QLatin1String("r"));
            QStringList& record = records.last();
            // A cell reference gives a zero-based column; a cell without r goes after the last
            // column the row holds so far.
            const int column = reference.isEmpty() ? int(record.size()) : columnOf(reference);
            QString value;
            QString raw;
            // Reads the cell's children up to its own end tag: v holds the raw value or string
            // index, is holds an inline string read whole by stringItem.
            while (!xml.atEnd()) {
                xml.readNext();
                if (xml.isStartElement() && xml.name() == u"v")
                    raw = xml.readElementText();
                else if (xml.isStartElement() && xml.name() == u"is")
                    value = stringItem(xml);
                else if (xml.isEndElement() && xml.name() == u"c")
                    break;
            }
            // Type s looks up the shared string by index, giving empty text for an index out of
            // range; b becomes True or False; str and e keep the raw text; inlineStr keeps the
            // text from is; anything else with a value is a number.
            if (type == u"s")
                value = strings.value(raw.toInt());
            else if (type == u"b")
                value = raw == u"1" ? QStringLiteral("True") : QStringLiteral("False");
            else if (type == u"str" || type == u"e")
                value = raw;
            else if (type != u"inlineStr" && !raw.isEmpty()) {
                bool ok = false;
                const double number = raw.toDouble(&ok);
                // styles.value gives false for a style past the list. A number in an exponent form
                // is written in fixed notation with ten decimals, then trailing zeros and a bare
                // point are dropped: 1.5E-3 gives 0.0015, 1E3 gives 1000.
                if (ok && styles.value(style))
                    value = dateText(number, base1904);
                else if (ok && raw.contains(u'E', Qt::CaseInsensitive))
                    value = QString::number(number, 'f', 10)
                                .remove(QRegularExpression(QStringLiteral("\\.?0+$")));
                else
                    value = raw;
            }
            // The row grows with empty strings up to the column, so cells the sheet skips stay
            // empty at their positions.
            while (record.size() <= column)
                record << QString();
            record[column] = value;
        }
    }
    // Checked after the loop because a parse error ends it through atEnd; the rows read so far are
    // discarded with the throw.
    if (xml.hasError())
        throw ReadError(QStringLiteral("the worksheet is damaged: %1").arg(xml.errorString()));
    // Empty rows at the top (before the names) and between records carry nothing.
    QList<QStringList> filled;
    // A row is kept when any cell has text; rows of empty cells, padded ones included, are dropped
    // wherever they stand.
    for (const QStringList& record : records) {
        bool any = false;
        for (const QString& cell : record)
            any = any || !cell.isEmpty();
        if (any)
            filled << record;
    }
    return tableOf(filled, firstRowHoldsNames);
}

} // namespace kestrin::transfer
