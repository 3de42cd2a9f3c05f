/*
 * Turns a document's text rows into plain text or CSV and writes either one as UTF-8 through
 * writeFileAtomically. Both formats take their rows from textRows. Plain text lays each cell's
 * lines out at character columns worked out from the cell's page x position and alignment. CSV
 * gives each cell's whole text as one field, quoted when it has to be.
 */
#include "text_export.h"

#include "output_file.h"
#include "text_rows.h"

#include <QIODevice>

namespace kestrin::reports {

namespace {

// About the average width of a character of the 10 point body font, in page pixels.
constexpr qreal characterWidth = 7.0;

int columnOf(qreal x)
{
    // Maps a page x to a character column by dividing by the assumed character width; for example
    // x = 70 gives column 10, and any x left of the page clamps to 0.
    return qMax(0, qRound(x / characterWidth));
}

// Where a cell's text starts, so that right-aligned amounts still line up on their right.
int startColumn(const TextCell& cell, int length)
{
    if (cell.alignment & Qt::AlignRight)
        return qMax(0, columnOf(cell.rect.right()) - length);
    if (cell.alignment & Qt::AlignHCenter)
        return qMax(0, columnOf(cell.rect.center().x()) - length / 2);
    return columnOf(cell.rect.left());
}

void place(QString& line, const QString& text, int column)
{
    // Never run into the cell before; one that ends in a blank ("Page 1 of " before the
    // page count) already keeps its distance.
    const bool needsBlank = !line.isEmpty() && !line.back().isSpace();
    // Example: with "Total" (5 characters) already on the line, a cell asking for column 3 is
    // pushed to column 6, leaving one blank between them.
    column = qMax(column, int(line.size()) + (needsBlank ? 1 : 0));
    line += QString(qMax(0, column - int(line.size())), QLatin1Char(' '));
    line += text;
}

QStringList linesOf(const TextRow& row)
{
    QStringList lines;
    for (const TextCell& cell : row.cells) {
        // Part i of a multi-line cell goes on line i of the row, and the list grows as needed. A
        // two-line cell therefore adds a second line that later one-line cells leave alone.
        const QStringList parts = cell.text.split(QLatin1Char('\n'));
        for (int i = 0; i < parts.size(); ++i) {
            if (lines.size() <= i)
                lines << QString();
            place(lines[i], parts.at(i), startColumn(cell, int(parts.at(i).size())));
        }
    }
    return lines;
}

bool writeUtf8(QIODevice& file, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    // A failed write returns -1 and a partial one returns fewer bytes, so both count as failure
    // here.
    return file.write(bytes) == bytes.size();
}

} // namespace

QString documentText(const Document& document)
{
    QString text;
    int page = 0;
    for (const TextRow& row : textRows(document)) {
        // Emits one form feed for each page boundary crossed, so a page without text still gets
        // its separator, and nothing comes before page 0.
        for (; page < row.page; ++page)
            text += QLatin1Char('\f');
        for (const QString& line : linesOf(row))
            text += line + QLatin1Char('\n');
    }
    return text;
}

QString csvField(const QString& text)
{
    static const QString special = QStringLiteral(",\"\r\n");
    bool quote = false;
    for (QChar c : text)
        quote = quote || special.contains(c);
    if (!quote)
        return text;
    QString quoted = text;
    // Inner quotes are doubled, so a"b comes out as "a""b".
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString documentCsv(const Document& document)
{
    QString csv;
    for (const TextRow& row : textRows(document)) {
        QStringList fields;
        for (const TextCell& cell : row.cells)
            fields << csvField(cell.text);
        // A field holding a line break stays inside its quotes, so a record can span several
        // physical lines.
        csv += fields.join(QLatin1Char(',')) + QLatin1String("\r\n");
    }
    return csv;
}

void writeText(const Document& document, const QString& path)
{
    const QString text = documentText(document);
    // The whole text is built before the file is opened, so a failure while building leaves no
    // file behind.
    writeFileAtomically(path, [&](QIODevice& file) { return writeUtf8(file, text); });
}

void writeCsv(const Document& document, const QString& path)
{
    const QString csv = documentCsv(document);
    writeFileAtomically(path, [&](QIODevice& file) { return writeUtf8(file, csv); });
}

} // namespace kestrin::reports
