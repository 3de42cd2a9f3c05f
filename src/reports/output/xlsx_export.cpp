/*
 * Writes the document's text rows into a one-sheet xlsx workbook with libxlsxwriter. Each text row
 * becomes one worksheet row and each cell one column, in x order. Texts that sheetNumber accepts
 * go in as numbers, with a format that keeps their decimals and grouping, and other non-empty
 * texts go in as strings. Bold fonts and number patterns share formats through SheetFormats. The
 * workbook is built in a temporary folder and its bytes are then written to the target path in one
 * atomic step.
 */
#include "xlsx_export.h"

#include "output_file.h"
#include "text_rows.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <xlsxwriter.h>

namespace kestrin::reports {

namespace {

constexpr int maxCellText = 32767; // the spreadsheet's limit for one cell
// This is the widest a column is made, in the character units worksheet_set_column takes.
constexpr double maxColumnWidth = 60;

// Formats are owned by the workbook; one per look a cell can have.
class SheetFormats {
public:
    // The workbook must stay open while formats are asked for, because each new format is added to
    // it.
    explicit SheetFormats(lxw_workbook* workbook) : m_workbook(workbook) {}

    lxw_format* format(bool bold, const std::optional<SheetNumber>& number)
    {
        // Builds the number pattern from the recognised number. Example: grouped with 2 decimals
        // gives "#,##0.00", and ungrouped with none gives "0".
        const QString pattern =
            number ? (number->grouped ? QStringLiteral("#,##0") : QStringLiteral("0")) +
                         (number->decimals > 0
                              ? QLatin1Char('.') + QString(number->decimals, QLatin1Char('0'))
                              : QString())
                   : QString();
        // A plain, non-bold text cell gets no format (nullptr), so it keeps the sheet's default
        // look.
        if (!bold && pattern.isEmpty())
            return nullptr;
        // The key joins the pattern and boldness, for example "#,##0.00|b", so each distinct look
        // is created once.
        const QString key = pattern + (bold ? QStringLiteral("|b") : QString());
        // The lookup inserts a null entry on first use, and the entry is filled just below through
        // the reference.
        lxw_format*& format = m_formats[key];
        if (!format) {
            format = workbook_add_format(m_workbook);
            if (bold)
                format_set_bold(format);
            if (!pattern.isEmpty())
                format_set_num_format(format, pattern.toUtf8().constData());
        }
        return format;
    }

private:
    lxw_workbook* m_workbook;
    QHash<QString, lxw_format*> m_formats;
};

QString buildWorkbook(const Document& document, const QString& fileName)
{
    const QByteArray name = fileName.toUtf8();
    lxw_workbook* workbook = workbook_new(name.constData());
    if (!workbook)
        return QStringLiteral("the spreadsheet could not be started");
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, nullptr);
    SheetFormats formats(workbook);
    QList<double> widths;

    lxw_row_t rowNumber = 0;
    for (const TextRow& row : textRows(document)) {
        lxw_col_t column = 0;
        for (const TextCell& cell : row.cells) {
            const auto number = sheetNumber(cell.text);
            lxw_format* format = formats.format(cell.font.bold(), number);
            if (number) {
                worksheet_write_number(sheet, rowNumber, column, number->value, format);
            } else if (!cell.text.isEmpty()) {
                // Text is cut to the cell limit in UTF-16 units before it is converted. Empty text
                // writes nothing, yet its cell still takes a column.
                const QByteArray text = cell.text.left(maxCellText).toUtf8();
                worksheet_write_string(sheet, rowNumber, column, text.constData(), format);
            }
            if (widths.size() <= int(column))
                widths.resize(column + 1, 8.43);
            // Width is one more than the longest text seen in the column, capped at 60. Example: a
            // 12-character text gives 13, and an 80-character one gives 60.
            widths[column] = qMin(maxColumnWidth, qMax(widths[column], cell.text.size() + 1.0));
            ++column;
        }
        ++rowNumber;
    }
    for (int column = 0; column < widths.size(); ++column)
        worksheet_set_column(sheet, column, column, widths.at(column), nullptr);

    // Closing the workbook is what writes the file, so write errors only show up here.
    const lxw_error error = workbook_close(workbook);
    if (error != LXW_NO_ERROR)
        return QString::fromUtf8(lxw_strerror(error));
    // An empty string tells the caller the workbook was written.
    return {};
}

} // namespace

std::optional<SheetNumber> sheetNumber(const QString& text)
{
    // Plain numbers have no leading zeros apart from a lone 0, so "007" fails. A bare fraction
    // such as ".50" lands in the second capture group.
    static const QRegularExpression plain(
        QStringLiteral("^-?(?:(?:0|[1-9][0-9]*)(?:\\.([0-9]+))?|\\.([0-9]+))$"));
    static const QRegularExpression grouped(
        QStringLiteral("^-?[1-9][0-9]{0,2}(?:,[0-9]{3})+(?:\\.([0-9]+))?$"));
    SheetNumber number;
    QRegularExpressionMatch match = plain.match(text);
    if (!match.hasMatch()) {
        match = grouped.match(text);
        if (!match.hasMatch())
            return std::nullopt;
        number.grouped = true;
    }
    // The decimal count comes from whichever group captured the fraction: group 1 for "1.5" or any
    // grouped number, group 2 for ".5".
    QString fraction = match.captured(1);
    if (fraction.isEmpty())
        fraction = match.captured(2);
    number.decimals = int(fraction.size());
    bool ok = false;
    // Example: "1,234.50" gives value 1234.5 with decimals 2 and grouped set, so its format
    // becomes "#,##0.00".
    number.value = QString(text).remove(QLatin1Char(',')).toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return number;
}

void writeXlsx(const Document& document, const QString& path)
{
    // The library writes to a file name of its own choosing; build the workbook in a
    // private folder, then move its bytes into place in one step.
    QTemporaryDir work;
    // Every failure, from the folder through building and reading back, is reported through
    // throwCannotWrite with the target path and the cause.
    if (!work.isValid())
        throwCannotWrite(path, work.errorString());
    const QString built = work.filePath(QStringLiteral("document.xlsx"));
    const QString error = buildWorkbook(document, built);
    if (!error.isEmpty())
        throwCannotWrite(path, error);
    QFile workbook(built);
    if (!workbook.open(QIODevice::ReadOnly))
        throwCannotWrite(path, workbook.errorString());
    // The whole workbook is read into memory before the target is touched. The temporary folder
    // and its file go away when work leaves scope.
    const QByteArray bytes = workbook.readAll();
    writeBytesAtomically(path, bytes);
}

} // namespace kestrin::reports
