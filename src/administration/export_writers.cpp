/*
 * Turns a set of export rows into file bytes in one of four formats and writes them out. Delimited
 * text, HTML and XML are built whole in memory by their own functions, while a workbook is built
 * by the xlsx library into a temporary directory and read back. writeRows picks the builder from
 * the options and hands every result to reports::writeBytesAtomically. Each builder walks
 * rows.rows in order and pairs value c with rows.columns.at(c) for its name or type. The
 * targetFormats table supplies each format's suffix and file-dialog filter.
 */
#include "administration/export_writers.h"

#include "administration/transfer_formats.h"
#include "common/decimal.h"
#include "reports/output/output_file.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QXmlStreamWriter>

#include <xlsxwriter.h>

namespace kestrin::transfer {

namespace {

constexpr int maxCellText = 32767; // a spreadsheet cell's limit

// A null quote character turns quoting off entirely. Otherwise only a field holding the delimiter,
// the quote or a line break is wrapped and its quotes doubled: with a comma and a double quote,
// the text say "hi", x becomes "say ""hi"", x".
QString quotedField(const QString& text, const TargetOptions& options)
{
    if (options.quote.isNull())
        return text;
    const bool needsQuotes = text.contains(options.delimiter) || text.contains(options.quote) ||
                             text.contains(u'\r') || text.contains(u'\n');
    if (!needsQuotes)
        return text;
    QString doubled = text;
    doubled.replace(options.quote, QString(2, options.quote));
    return options.quote + doubled + options.quote;
}

// With utf8 off the text goes out in windows-1252. Where QStringEncoder has no such codec, Latin-1
// is used instead.
QByteArray encoded(const QString& text, bool utf8)
{
    if (utf8)
        return text.toUtf8();
    QStringEncoder ansi("windows-1252");
    if (ansi.isValid())
        return ansi.encode(text);
    return text.toLatin1();
}

// An XML element name for a field name: letters, digits, "_", "-" and "." only.
QString elementName(const QString& field)
{
    // Every character outside letters, digits, "_", "." and "-" becomes "_", and a name that does
    // not start with a letter or "_" gets one prepended: "Unit Price" gives "Unit_Price", "2nd"
    // gives "_2nd", and an empty name gives "_".
    QString name = field;
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_.-]")), QStringLiteral("_"));
    if (name.isEmpty() || !(name.at(0).isLetter() || name.at(0) == u'_'))
        name.prepend(u'_');
    return name;
}

// These column types are written as numbers in a workbook and right-aligned in HTML.
bool isNumberColumn(db::ColumnType type)
{
    return type == db::ColumnType::Integer || type == db::ColumnType::BigInt ||
           type == db::ColumnType::Numeric || type == db::ColumnType::Double;
}

// Seconds carry the milliseconds as a fraction, so 14:05:07.250 becomes second 7.25.
lxw_datetime sheetMoment(const QDateTime& moment)
{
    const QDate d = moment.date();
    const QTime t = moment.time();
    return lxw_datetime{d.year(), d.month(),  d.day(),
                        t.hour(), t.minute(), t.second() + t.msec() / 1000.0};
}

// Builds the workbook under the file name the library is given; empty when it worked.
QString buildWorkbook(const ExportRows& rows, const TargetOptions& options, const QString& file)
{
    // The library creates and writes this path itself; writeXlsx passes a name inside its
    // temporary directory.
    lxw_workbook* workbook = workbook_new(file.toUtf8().constData());
    if (!workbook)
        return QStringLiteral("the spreadsheet could not be started");
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, nullptr);
    lxw_format* dateFormat = workbook_add_format(workbook);
    format_set_num_format(dateFormat, "yyyy/mm/dd");
    lxw_format* momentFormat = workbook_add_format(workbook);
    format_set_num_format(momentFormat, "yyyy/mm/dd hh:mm:ss");
    lxw_format* timeFormat = workbook_add_format(workbook);
    format_set_num_format(timeFormat, "hh:mm:ss");
    // One format is made per distinct count of decimal places, on first need, and reused after
    // that. Decimals 2 gives the pattern "0.00"; zero or fewer gives no format, so the cell takes
    // the sheet's default.
    QHash<int, lxw_format*> decimalFormats;
    auto numberFormat = [&](int decimals) -> lxw_format* {
        if (decimals <= 0)
            return nullptr;
        lxw_format*& format = decimalFormats[decimals];
        if (!format) {
            format = workbook_add_format(workbook);
            const QByteArray pattern = ("0." + QString(decimals, u'0')).toLatin1();
            format_set_num_format(format, pattern.constData());
        }
        return format;
    };

    // Rows are counted from 0. The names row, when asked for, takes row 0 and the data starts at
    // row 1.
    lxw_row_t row = 0;
    if (options.firstRowHoldsNames) {
        for (int c = 0; c < rows.columns.size(); ++c)
            worksheet_write_string(sheet, row, lxw_col_t(c),
                                   rows.columns.at(c).name.toUtf8().constData(), nullptr);
        ++row;
    }
    for (const QList<QVariant>& values : rows.rows) {
        for (int c = 0; c < values.size(); ++c) {
            const QVariant& value = values.at(c);
            // Null or invalid values leave the cell empty rather than writing any text.
            if (value.isNull() || !value.isValid())
                continue;
            const ExportColumn& column = rows.columns.at(c);
            const auto col = lxw_col_t(c);
            // The value's own type is checked before the column's type, so a date, time or boolean
            // keeps its kind even in a number column.
            if (value.typeId() == QMetaType::QDate) {
                lxw_datetime moment = sheetMoment(QDateTime(value.toDate(), QTime(0, 0)));
                worksheet_write_datetime(sheet, row, col, &moment, dateFormat);
            } else if (value.typeId() == QMetaType::QDateTime) {
                lxw_datetime moment = sheetMoment(value.toDateTime());
                worksheet_write_datetime(sheet, row, col, &moment, momentFormat);
            } else if (value.typeId() == QMetaType::QTime) {
                const QTime t = value.toTime();
                // A time alone gets a zero date, and its milliseconds are not carried.
                lxw_datetime moment{0, 0, 0, t.hour(), t.minute(), double(t.second())};
                worksheet_write_datetime(sheet, row, col, &moment, timeFormat);
            } else if (value.typeId() == QMetaType::Bool) {
                worksheet_write_boolean(sheet, row, col, value.toBool(), nullptr);
            } else if (isNumberColumn(column.type)) {
                // A Decimal reaches the sheet through its text, converted to a double.
                const double number = value.userType() == qMetaTypeId<Decimal>()
                                          ? value.value<Decimal>().toString().toDouble()
                                          : value.toDouble();
                worksheet_write_number(sheet, row, col, number, numberFormat(column.decimals));
            } else {
                // Any other value is written as its export text, cut to the cell limit.
                const QByteArray text = exportText(value).left(maxCellText).toUtf8();
                worksheet_write_string(sheet, row, col, text.constData(), nullptr);
            }
        }
        ++row;
    }
    // workbook_close writes the file. Its error code becomes the returned message, and writeXlsx
    // treats any nonempty message as a write failure.
    const lxw_error error = workbook_close(workbook);
    return error == LXW_NO_ERROR ? QString() : QString::fromUtf8(lxw_strerror(error));
}

void writeXlsx(const ExportRows& rows, const TargetOptions& options, const QString& path)
{
    // The library writes to a name of its own; the bytes then go into place in one step.
    QTemporaryDir work;
    // Each failure here is reported against the path the user chose, not the temporary name. The
    // directory and the built workbook are removed when work leaves scope, after the bytes have
    // been read.
    if (!work.isValid())
        reports::throwCannotWrite(path, work.errorString());
    const QString built = work.filePath(QStringLiteral("export.xlsx"));
    const QString error = buildWorkbook(rows, options, built);
    if (!error.isEmpty())
        reports::throwCannotWrite(path, error);
    QFile workbook(built);
    if (!workbook.open(QIODevice::ReadOnly))
        reports::throwCannotWrite(path, workbook.errorString());
    const QByteArray bytes = workbook.readAll();
    reports::writeBytesAtomically(path, bytes);
}

} // namespace

// Every record ends in CR LF, the last one included, and the names row uses the same quoting as
// the data.
QByteArray delimitedText(const ExportRows& rows, const TargetOptions& options)
{
    QString text;
    const QString separator(options.delimiter);
    if (options.firstRowHoldsNames) {
        QStringList names;
        for (const ExportColumn& column : rows.columns)
            names << quotedField(column.name, options);
        text += names.join(separator) + QStringLiteral("\r\n");
    }
    for (const QList<QVariant>& values : rows.rows) {
        QStringList fields;
        fields.reserve(values.size());
        for (const QVariant& value : values)
            fields << quotedField(exportText(value), options);
        text += fields.join(separator) + QStringLiteral("\r\n");
    }
    return encoded(text, options.utf8);
}

QByteArray htmlText(const ExportRows& rows, const TargetOptions& options)
{
    // HTML is always UTF-8, as its meta tag states, whatever options.utf8 holds. The title, the
    // names and every cell are HTML-escaped.
    QString html =
        QStringLiteral(
            "<!DOCTYPE html>\r\n<html>\r\n<head>\r\n<meta "
            "charset=\"utf-8\">\r\n<title>%1</title>\r\n"
            "</head>\r\n<body>\r\n<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\">\r\n")
            .arg(rows.title.toHtmlEscaped());
    if (options.firstRowHoldsNames) {
        html += QStringLiteral("<tr>");
        for (const ExportColumn& column : rows.columns)
            html += QStringLiteral("<th>%1</th>").arg(column.name.toHtmlEscaped());
        html += QStringLiteral("</tr>\r\n");
    }
    for (const QList<QVariant>& values : rows.rows) {
        html += QStringLiteral("<tr>");
        for (int c = 0; c < values.size(); ++c) {
            const bool number = isNumberColumn(rows.columns.at(c).type);
            html += (number ? QStringLiteral("<td align=\"right\">") : QStringLiteral("<td>")) +
                    exportText(values.at(c)).toHtmlEscaped() + QStringLiteral("</td>");
        }
        html += QStringLiteral("</tr>\r\n");
    }
    html += QStringLiteral("</table>\r\n</body>\r\n</html>\r\n");
    return html.toUtf8();
}

QByteArray xmlText(const ExportRows& rows)
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    // Column names are turned into element names once, up front; value c of each row becomes an
    // element named after column c.
    xml.writeStartElement(QStringLiteral("DATAPACKET"));
    QStringList names;
    for (const ExportColumn& column : rows.columns)
        names << elementName(column.name);
    for (const QList<QVariant>& values : rows.rows) {
        xml.writeStartElement(QStringLiteral("ROW"));
        for (int c = 0; c < values.size(); ++c)
            xml.writeTextElement(names.at(c), exportText(values.at(c)));
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    return bytes;
}

// Only Xlsx needs the library's file round trip; every other format is built as bytes here.
void writeRows(const ExportRows& rows, const TargetOptions& options, const QString& path)
{
    if (options.format == TargetFormat::Xlsx) {
        writeXlsx(rows, options, path);
        return;
    }
    const QByteArray bytes = options.format == TargetFormat::Html  ? htmlText(rows, options)
                             : options.format == TargetFormat::Xml ? xmlText(rows)
                                                                   : delimitedText(rows, options);
    reports::writeBytesAtomically(path, bytes);
}

// Each entry gives a format, its usual suffix and its file-dialog filter, looked up by formatName
// and formatFilter.
constexpr FormatNames<TargetFormat> targetFormats[] = {
    {TargetFormat::Delimited, "csv", "Text (*.csv *.txt)"},
    {TargetFormat::Xlsx, "xlsx", "Excel workbook (*.xlsx)"},
    {TargetFormat::Html, "html", "HTML document (*.html *.htm)"},
    {TargetFormat::Xml, "xml", "XML document (*.xml)"},
};

QString formatSuffix(TargetFormat format)
{
    return formatName(targetFormats, format);
}

QString formatFilter(TargetFormat format)
{
    return formatFilter(targetFormats, format);
}

} // namespace kestrin::transfer
