/*
 * Tests the report output layer: PDF writing, the text, CSV, spreadsheet, HTML, RTF and SVG
 * exporters with their helper functions, printing, and the preview window. Most tests build a
 * sample document from sample_documents.h, write it into a QTemporaryDir and read the file back
 * with helpers from output_readers.h. Tests skip where the external tool needed to read a PDF
 * (poppler-utils) or a spreadsheet (unzip) back is missing. Dialogs and messages go through
 * scripted desktop and message services. Each test sets the file name, filter or print target in
 * advance, then checks what was offered, shown or left on disk.
 */
#include "output_readers.h"
#include "reports/output/document_printer.h"
#include "reports/output/export_filters.h"
#include "reports/output/output_error.h"
#include "reports/output/page_painter.h"
#include "reports/output/pdf_writer.h"
#include "reports/output/preview_window.h"
#include "reports/output/rtf_export.h"
#include "reports/output/text_export.h"
#include "reports/output/xlsx_export.h"
#include "sample_documents.h"
#include "support/scripted_services.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QPrinter>
#include <QRegularExpression>
#include <QScrollArea>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>
#include <QXmlStreamReader>

using namespace kestrin;
using namespace kestrin::reports;
using namespace kestrin::test;

// Registers the enum and the item type with the meta-type system, so QTest::addColumn and QFETCH
// can carry them in data-table rows.
Q_DECLARE_METATYPE(kestrin::reports::ExportFormat)
Q_DECLARE_METATYPE(kestrin::reports::DrawItem)

class TestReportOutput : public QObject {
    Q_OBJECT

private slots:
    // QTest runs each private slot as one test. A slot ending in _data fills rows that the slot of
    // the same name then runs once per row, reading them with QFETCH or QTEST.
    void pdfHasEveryPageTextAndFont();
    void undecodablePictureLeavesItsBoxEmpty();
    void exportWritesEveryFormat_data();
    void exportWritesEveryFormat();
    void csvRebuildsBandRows();
    void textKeepsColumns_data();
    void textKeepsColumns();
    void unwritableFileWritesNothing_data();
    void unwritableFileWritesNothing();
    void csvQuoting_data();
    void csvQuoting();
    void spreadsheetNumbers_data();
    void spreadsheetNumbers();
    void rtfEscaping_data();
    void rtfEscaping();
    void chosenFilterDecidesFormat_data();
    void chosenFilterDecidesFormat();
    void paperFollowsThePageSize_data();
    void paperFollowsThePageSize();
    void pdfThroughTheAcrobatSaveDialog();
    void printHonoursThePageRange();
    void printGoesThroughThePrintDialog();
    void previewNavigatesPages();
    void previewZooms();
    void previewOpensAtTheDocumentsZoom();
    void previewSavesInTheChosenFormat_data();
    void previewSavesInTheChosenFormat();
    void previewReportsAFailedSave();
};

void TestReportOutput::pdfHasEveryPageTextAndFont()
{
    // Skips before writing anything, because every later check reads the PDF through the poppler
    // command-line tools.
    if (!hasPdfTools())
        QSKIP("poppler-utils are not installed");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("invoice.pdf"));
    try {
        // Any OutputError becomes a test failure that carries its message, instead of escaping the
        // test function.
        writePdf(invoice(), path);
    } catch (const OutputError& e) {
        QFAIL(qPrintable(e.message()));
    }

    QByteArray info;
    // pdfinfo prints the paper name in brackets after the page size, so a document laid out on A4
    // shows "(A4)".
    QVERIFY(runTool(QStringLiteral("pdfinfo"), {path}, info));
    QVERIFY2(info.contains("(A4)"), info.constData());
    QCOMPARE(pdfPages(path), 2);

    // pdftotext ends each page with a form feed, so splitting on it gives one string per page plus
    // a trailing piece. That is why the check asks for at least two, not exactly two.
    const QStringList pages = pdfText(path).split(QLatin1Char('\f'));
    QVERIFY(pages.size() >= 2);
    for (const char* expected :
         {"Kestrin Plumbing & Sons", "Tax Invoice", "Description", "Page 1 of 2"})
        QVERIFY2(pages[0].contains(QLatin1String(expected)), qPrintable(pages[0]));
    for (const QString& expected :
         {QString::fromUtf8("Café façade – €5"), QStringLiteral("Terms: 30 days & no returns"),
          QStringLiteral("R1,500.00"), QStringLiteral("Page 2 of 2")})
        QVERIFY2(pages[1].contains(expected), qPrintable(pages[1]));
    // The footer is drawn per page, so the second page's number must not appear on the first.
    QVERIFY(!pages[0].contains(QLatin1String("Page 2 of 2")));
    // Columns stay on their line: the code and the right-aligned amount of one row.
    QVERIFY2(QRegularExpression(QStringLiteral("GEY100 .*Kwikot.* 2 +1,234.50"))
                 .match(pages[0])
                 .hasMatch(),
             qPrintable(pages[0]));

    // Items sit where the layout put them (96-dpi pixels are 0.75 point) at their point
    // sizes: a font scaled twice or a lost page scale shows here.
    QByteArray boxes;
    // -bbox writes each word of page 1 only (-f 1 -l 1) as an element with xMin, yMin, xMax and
    // yMax in points. The final "-" sends this to standard output.
    QVERIFY(runTool(QStringLiteral("pdftotext"),
                    {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"),
                     QStringLiteral("-l"), QStringLiteral("1"), path, QStringLiteral("-")},
                    boxes));
    // Expected place of one word in page pixels, and its font size in points. Right-aligned words
    // are checked by their right edge, because their left edge moves with the rendered width.
    struct Word {
        const char* text;
        qreal left; // xMin, or xMax for a right-aligned word
        bool rightAligned;
        qreal top;
        qreal points;
    };
    // Worked example: GEY100 at 38 px must start near 28.5 pt and sit near 166.5 pt from the top.
    // The amount 1,234.50, right-aligned at 756 px, must end near 567 pt.
    for (const Word& word :
         {Word{"Kestrin", 250, false, 38, 16}, Word{"GEY100", 38, false, 222, 10},
          Word{"1,234.50", 756, true, 222, 10}}) {
        const QRegularExpression pattern(
            QStringLiteral("xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                           "yMax=\"([\\d.]+)\">%1<")
                .arg(QRegularExpression::escape(QLatin1String(word.text))));
        // The whole box listing is searched as one string, and the first element whose text is
        // exactly the word is used.
        const auto match = pattern.match(QString::fromUtf8(boxes));
        QVERIFY2(match.hasMatch(), word.text);
        // Capture 1 is xMin and capture 3 is xMax, chosen by the word's alignment. Both the x
        // position and the top get 1.5 points of slack.
        const qreal x = match.captured(word.rightAligned ? 3 : 1).toDouble();
        const qreal top = match.captured(2).toDouble();
        const qreal height = match.captured(4).toDouble() - top;
        QVERIFY2(qAbs(x - word.left * 0.75) < 1.5, word.text);
        QVERIFY2(qAbs(top - word.top * 0.75) < 1.5, word.text);
        // A word's box must be taller than its nominal size, but by less than a quarter. A
        // 10-point word must measure between 10 and 12.5 points, so a font scaled twice fails.
        QVERIFY2(height > word.points && height < word.points * 1.25, word.text);
    }

    // Every font travels with the file.
    QByteArray fonts;
    QVERIFY(runTool(QStringLiteral("pdffonts"), {path}, fonts));
    // pdffonts prints a heading line and a dashed rule before its table, which mid(2) drops. Each
    // remaining line describes one font.
    const QStringList rows =
        QString::fromUtf8(fonts).split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2);
    QVERIFY(!rows.isEmpty());
    QVERIFY2(fonts.contains("LiberationSans"), fonts.constData());
    // Matches the three yes/no columns (emb, sub, uni) and the object number and generation at the
    // end of a row. The first column, emb, must read yes.
    static const QRegularExpression flags(
        QStringLiteral("\\s(yes|no)\\s+(yes|no)\\s+(yes|no)\\s+\\d+\\s+\\d+\\s*$"));
    for (const QString& row : rows) {
        const auto match = flags.match(row);
        QVERIFY2(match.hasMatch() && match.captured(1) == QLatin1String("yes"), qPrintable(row));
    }
}

void TestReportOutput::undecodablePictureLeavesItsBoxEmpty()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("invoice.pdf"));
    // A bitmap stored before pictures were kept as JPEG, cut short: no reader takes it.
    const QByteArray broken = QByteArray("BM\x36\x00\x00\x00garbage", 13);
    try {
        // The writer must finish and produce a non-empty file, not throw, even though one picture
        // cannot be read.
        writePdf(invoice(broken), path);
    } catch (const OutputError& e) {
        QFAIL(qPrintable(e.message()));
    }
    QVERIFY(QFileInfo(path).size() > 0);

    // Drawn, the box keeps its frame and stays white inside; a good picture fills it.
    const QPoint middle(138, 90);
    // renderPage draws page 0 at scale 1.0, so image pixels are page pixels and the point (138,
    // 90) lies inside the picture box.
    const QImage page = renderPage(invoice(broken), 0, 1.0);
    QCOMPARE(page.pixelColor(middle), QColor(Qt::white));
    // The left edge of the frame may land in column 37 or 38, so either one being black passes.
    QVERIFY(page.pixelColor(37, 90) == Qt::black || page.pixelColor(38, 90) == Qt::black);
    // The same point on the intact invoice has the picture's colour. This shows the white above
    // comes from an empty box, not from a point outside the picture.
    QCOMPARE(renderPage(invoice(), 0, 1.0).pixelColor(middle), QColor(200, 40, 40));

    // The rendering checks above need no external tool, so the skip waits until only the poppler
    // checks remain.
    if (!hasPdfTools())
        QSKIP("poppler-utils are not installed");
    // Both pages and their text still arrive, so one bad picture does not cut the PDF short.
    QCOMPARE(pdfPages(path), 2);
    QVERIFY(pdfText(path).contains(QLatin1String("Kestrin Plumbing & Sons")));
}

void TestReportOutput::exportWritesEveryFormat_data()
{
    QTest::addColumn<ExportFormat>("format");
    QTest::addColumn<QStringList>("expected");

    const QString cafe = QString::fromUtf8("Café façade – €5");
    // Each row names a format and the fragments its read-back content must contain. The text row
    // shows that a page ends with a newline followed by a form feed.
    QTest::newRow("text") << ExportFormat::Text
                          << QStringList{QStringLiteral("Kestrin Plumbing & Sons"), cafe,
                                         QStringLiteral("Terms: 30 days & no returns"),
                                         QStringLiteral("Page 1 of 2\n\f")};
    // A CSV field holding a comma or a quote is quoted, with inner quotes doubled, and rows end in
    // CRLF.
    QTest::newRow("csv") << ExportFormat::Csv
                         << QStringList{QStringLiteral(
                                "GEY100,\"Geyser 150 l, \"\"Kwikot\"\"\",2,\"1,234.50\"\r\n")};
    // Amounts become numbers with their decimals; a code with a leading zero stays text.
    QTest::newRow("xlsx") << ExportFormat::Xlsx
                          << QStringList{
                                 QStringLiteral("<t>007</t>"),    QStringLiteral("<t>GEY100</t>"),
                                 QStringLiteral("<v>1234.5</v>"), QStringLiteral("<v>0.5</v>"),
                                 QStringLiteral("R1,500.00"),     cafe};
    // HTML writes & and double quotes as entities, keeps bold rich text as <b>, embeds pictures as
    // base64 PNG data and carries a font-family rule.
    QTest::newRow("html") << ExportFormat::Html
                          << QStringList{QStringLiteral("Kestrin Plumbing &amp; Sons"),
                                         QStringLiteral("&quot;Kwikot&quot;"),
                                         cafe,
                                         QStringLiteral("<b>30 days</b>"),
                                         QStringLiteral("data:image/png;base64,"),
                                         QStringLiteral("a{font-family:Arial")};
    QTest::newRow("rtf") << ExportFormat::Rtf
                         << QStringList{
                                QStringLiteral("{\\rtf1"),
                                QStringLiteral("Caf\\u233? fa\\u231?ade \\u8211? \\u8364?5"),
                                QStringLiteral("Copper pipe \\{15 mm\\} \\\\ straight"),
                                QStringLiteral("\\page"), QStringLiteral("\\tqr\\tx")};
    // One SVG file holds the whole document, so the page-1 title and the page-2 footer both appear
    // in it.
    QTest::newRow("svg") << ExportFormat::Svg
                         << QStringList{QStringLiteral("<svg"), QStringLiteral("Tax Invoice"),
                                        QStringLiteral("Page 2 of 2"),
                                        QStringLiteral("viewBox=\"0 0 794 2262\"")};
    // PDF is checked only for its text, which needs poppler to read back.
    QTest::newRow("pdf") << ExportFormat::Pdf
                         << QStringList{QStringLiteral("Kestrin Plumbing & Sons"), cafe};
}

void TestReportOutput::exportWritesEveryFormat()
{
    QFETCH(ExportFormat, format);
    QFETCH(QStringList, expected);
    QTemporaryDir dir;
    // The neutral .out suffix shows that the format comes from the argument, not from the file
    // name.
    const QString path = dir.filePath(QStringLiteral("invoice.out"));
    try {
        exportDocument(invoice(), format, path);
    } catch (const OutputError& e) {
        QFAIL(qPrintable(e.message()));
    }
    // Checked before any skip for missing tools, so every format at least writes a non-empty file.
    QVERIFY(QFileInfo(path).size() > 0);
    // xlsx is a zip archive, so reading it back needs unzip. PDF needs the poppler tools.
    if ((format == ExportFormat::Pdf && !hasPdfTools()) ||
        (format == ExportFormat::Xlsx &&
         QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty()))
        QSKIP("no tool to read the file back");
    const QString content = readBack(format, path);
    for (const QString& text : expected)
        QVERIFY2(content.contains(text),
                 qPrintable(text + QStringLiteral(" not in:\n") + content.left(4000)));

    if (format == ExportFormat::Html) {
        // The HTML export must be a single document with one <html element, not one per page, and
        // must contain no links.
        QCOMPARE(content.count(QLatin1String("<html")), 1);
        QVERIFY(!content.contains(QLatin1String("<a ")));
    }
    if (format == ExportFormat::Svg || format == ExportFormat::Html) {
        // For SVG, the whole content is read to the end as XML. Any parse error fails the test
        // with the reader's message.
        QXmlStreamReader xml(content);
        while (format == ExportFormat::Svg && !xml.atEnd())
            xml.readNext();
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    }
    if (format == ExportFormat::Rtf) {
        // Balanced groups, and nothing outside 7-bit ASCII.
        int depth = 0;
        // Worked example: in "\{15 mm\}" each backslash skips the brace after it. Only unescaped
        // group braces move the depth, which must never go negative and must end at zero.
        for (int i = 0; i < content.size(); ++i) {
            if (content[i] == QLatin1Char('\\')) {
                ++i;
                continue;
            }
            depth += content[i] == QLatin1Char('{') ? 1 : content[i] == QLatin1Char('}') ? -1 : 0;
            QVERIFY(depth >= 0);
        }
        QCOMPARE(depth, 0);
        for (QChar c : content)
            QVERIFY(c.unicode() < 0x80);
    }
}

// Rows come back from items of the same band and row in x order; a second line of a
// row's band is a row of its own; rich text reads as its plain text.
void TestReportOutput::csvRebuildsBandRows()
{
    // Each page footer becomes a row of its own. The values 007 and .50 are written exactly as
    // shown, and a field is quoted only when it holds a comma or a quote.
    const QString expected =
        QString::fromUtf8("Kestrin Plumbing & Sons,Tax Invoice\r\n"
                          "Item,Description,Qty,Total\r\n"
                          "GEY100,\"Geyser 150 l, \"\"Kwikot\"\"\",2,\"1,234.50\"\r\n"
                          "007,Copper pipe {15 mm} \\ straight,12,.50\r\n"
                          "Page 1 of 2\r\n"
                          "TAP,Café façade – €5,1,5.00\r\n"
                          "second line\r\n"
                          "Amount Due,\"R1,500.00\"\r\n"
                          "Terms: 30 days & no returns\r\n"
                          "Page 2 of 2\r\n");
    QCOMPARE(documentCsv(invoice()), expected);
}

void TestReportOutput::textKeepsColumns_data()
{
    // Each row places items of one band on a single A4 page and gives the exact text that page
    // must become.
    QTest::addColumn<QList<DrawItem>>("items");
    QTest::addColumn<QString>("line");
    const QString band = QStringLiteral("PageFooter");
    // A character is about 7 page pixels wide.
    QTest::newRow("left-aligned at its column")
        << QList<DrawItem>{text(band, -1, QRectF(70, 0, 70, 20), QStringLiteral("Amount"))}
        << QStringLiteral("          Amount\n");
    // The box ends at x = 70, which is column 10, so the four-character amount starts at column 6
    // after six blanks.
    QTest::newRow("right-aligned ends at its right edge")
        << QList<DrawItem>{text(band, -1, QRectF(0, 0, 70, 20), QStringLiteral("5.00"), right)}
        << QStringLiteral("      5.00\n");
    // The right-aligned caption is ten characters and ends at column 10. The 2 at x = 70 starts at
    // column 10, so the two parts join with no gap.
    QTest::newRow("page count right after its caption")
        << QList<DrawItem>{text(band, -1, QRectF(0, 0, 70, 20), QStringLiteral("Page 1 of "),
                                right),
                           text(band, -1, QRectF(70, 0, 14, 20), QStringLiteral("2"))}
        << QStringLiteral("Page 1 of 2\n");
    // Qty's box starts at column 3, inside the eleven characters of Description. It moves past
    // them and keeps one blank between the words.
    QTest::newRow("overlapping cells keep a blank")
        << QList<DrawItem>{text(band, -1, QRectF(0, 0, 20, 20), QStringLiteral("Description")),
                           text(band, -1, QRectF(21, 0, 20, 20), QStringLiteral("Qty"))}
        << QStringLiteral("Description Qty\n");
    // x = 14 is column 2, and each line of the memo starts at that column on a line of its own.
    QTest::newRow("a memo's lines under each other")
        << QList<DrawItem>{text(band, -1, QRectF(14, 0, 100, 40), QStringLiteral("one\ntwo"))}
        << QStringLiteral("  one\n  two\n");
}

void TestReportOutput::textKeepsColumns()
{
    QFETCH(QList<DrawItem>, items);
    Document document;
    document.pageSize = a4;
    // Only the page size and one page are set; every other part of the Document keeps its default.
    document.pages << Page{items};
    QTEST(documentText(document), "line");
}

void TestReportOutput::unwritableFileWritesNothing_data()
{
    QTest::addColumn<ExportFormat>("format");
    QTest::addColumn<bool>("intoFolder"); // the name is a folder rather than a missing one

    // Every format gets both failures: a parent folder that does not exist, and a target name
    // already taken by a folder.
    const QList<std::pair<const char*, ExportFormat>> formats = {
        {"pdf", ExportFormat::Pdf},   {"text", ExportFormat::Text}, {"csv", ExportFormat::Csv},
        {"xlsx", ExportFormat::Xlsx}, {"html", ExportFormat::Html}, {"rtf", ExportFormat::Rtf},
        {"svg", ExportFormat::Svg}};
    for (const auto& [name, format] : formats) {
        QTest::addRow("%s, missing folder", name) << format << false;
        QTest::addRow("%s, name of a folder", name) << format << true;
    }
}

void TestReportOutput::unwritableFileWritesNothing()
{
    QFETCH(ExportFormat, format);
    QFETCH(bool, intoFolder);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("taken")));
    // Neither path can be opened for writing: missing/ is never created, and taken is a directory.
    const QString path = intoFolder ? dir.filePath(QStringLiteral("taken"))
                                    : dir.filePath(QStringLiteral("missing/report.out"));
    QString message;
    try {
        exportDocument(invoice(), format, path);
    } catch (const OutputError& e) {
        message = e.message();
    }
    // The message must name the path with native separators and add a reason after the colon, so
    // an empty reason fails.
    const QString start = QStringLiteral("Cannot write %1: ").arg(QDir::toNativeSeparators(path));
    QVERIFY2(message.startsWith(start) && message.size() > start.size(), qPrintable(message));
    // Afterwards the temporary folder holds only taken, and taken stays empty. A failed export
    // therefore leaves no partial file, temporary file or created folder behind.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{QStringLiteral("taken")});
    QVERIFY(QDir(dir.filePath(QStringLiteral("taken"))).isEmpty());
}

void TestReportOutput::csvQuoting_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("field");
    // A field is quoted only when it holds a comma, a double quote, a line feed or a carriage
    // return. Inner quotes are doubled, and leading or trailing blanks are kept unquoted.
    QTest::newRow("plain") << "Geyser"
                           << "Geyser";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("comma") << "1,234.50"
                           << "\"1,234.50\"";
    QTest::newRow("quote") << "15\" pipe"
                           << "\"15\"\" pipe\"";
    QTest::newRow("line break") << "two\nlines"
                                << "\"two\nlines\"";
    QTest::newRow("carriage return") << "a\rb"
                                     << "\"a\rb\"";
    QTest::newRow("blanks kept") << " a b "
                                 << " a b ";
}

void TestReportOutput::csvQuoting()
{
    QFETCH(QString, text);
    QFETCH(QString, field);
    QCOMPARE(csvField(text), field);
}

void TestReportOutput::spreadsheetNumbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("isNumber");
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    // A number is an optional minus, digits grouped by commas in threes, and an optional fraction.
    // decimals counts the digits after the point, so 1,234,567.50 gives 1234567.5 with 2.
    QTest::newRow("whole") << "12" << true << 12.0 << 0;
    QTest::newRow("zero") << "0" << true << 0.0 << 0;
    QTest::newRow("negative") << "-3.25" << true << -3.25 << 2;
    QTest::newRow("grouped") << "1,234,567.50" << true << 1234567.5 << 2;
    QTest::newRow("below one without a digit") << ".50" << true << 0.5 << 2;
    // 007 is rejected so that codes with leading zeros stay text. A currency prefix, a group of
    // two digits, a second point, an empty string and trailing words are rejected too.
    QTest::newRow("leading zero is a code") << "007" << false << 0.0 << 0;
    QTest::newRow("currency") << "R1,234.50" << false << 0.0 << 0;
    QTest::newRow("bad grouping") << "12,34" << false << 0.0 << 0;
    QTest::newRow("two points") << "1.2.3" << false << 0.0 << 0;
    QTest::newRow("empty") << "" << false << 0.0 << 0;
    QTest::newRow("text") << "3 Jobs" << false << 0.0 << 0;
}

void TestReportOutput::spreadsheetNumbers()
{
    QFETCH(QString, text);
    QFETCH(bool, isNumber);
    // sheetNumber returns an optional; value and decimals are compared only when it holds one.
    const auto number = sheetNumber(text);
    QCOMPARE(number.has_value(), isNumber);
    if (isNumber) {
        QTEST(number->value, "value");
        QTEST(number->decimals, "decimals");
    }
}

void TestReportOutput::rtfEscaping_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("escaped");
    QTest::newRow("plain") << "Amount Due"
                           << "Amount Due";
    QTest::newRow("control characters") << "a{b}\\c"
                                        << "a\\{b\\}\\\\c";
    QTest::newRow("latin") << QString::fromUtf8("Café") << "Caf\\u233?";
    QTest::newRow("euro") << QString::fromUtf8("€5") << "\\u8364?5";
    // A character outside the basic plane goes out as two UTF-16 units written as signed 16-bit
    // values. U+1F600 is D83D DE00, and 0xD83D = 55357 gives 55357 - 65536 = -10179.
    QTest::newRow("beyond the basic plane") << QString::fromUtf8("😀") << "\\u-10179?\\u-8704?";
    // Line breaks and tabs become the \line and \tab control words, each followed by a space that
    // ends the word.
    QTest::newRow("line break and tab") << "one\ntwo\tthree"
                                        << "one\\line two\\tab three";
}

void TestReportOutput::rtfEscaping()
{
    QFETCH(QString, text);
    QFETCH(QString, escaped);
    QCOMPARE(rtfEscaped(text), escaped);
}

void TestReportOutput::chosenFilterDecidesFormat_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<ExportFormat>("format");
    QTest::addColumn<QString>("path");
    // A chosen filter decides the format even against the suffix, and adds its suffix only when
    // the name has none. Without a filter the suffix decides, matched regardless of case and with
    // .htm accepted. When nothing is known the choice falls back to PDF and adds .pdf.
    QTest::newRow("filter over suffix") << "Comma separated text (*.csv)"
                                        << "/t/a.txt" << ExportFormat::Csv << "/t/a.txt";
    QTest::newRow("suffix added") << "Rich text (*.rtf)"
                                  << "/t/a" << ExportFormat::Rtf << "/t/a.rtf";
    QTest::newRow("no filter: suffix") << ""
                                       << "/t/a.XLSX" << ExportFormat::Xlsx << "/t/a.XLSX";
    QTest::newRow("no filter: second suffix") << ""
                                              << "/t/a.htm" << ExportFormat::Html << "/t/a.htm";
    QTest::newRow("nothing known: PDF") << ""
                                        << "/t/a" << ExportFormat::Pdf << "/t/a.pdf";
}

void TestReportOutput::chosenFilterDecidesFormat()
{
    QFETCH(QString, filter);
    QFETCH(QString, fileName);
    const ExportChoice choice = chooseExport(filter, fileName);
    QTEST(choice.format, "format");
    QTEST(choice.path, "path");
}

void TestReportOutput::paperFollowsThePageSize_data()
{
    QTest::addColumn<QSizeF>("pixels");
    QTest::addColumn<QPageSize::PageSizeId>("paper");
    QTest::addColumn<QPageLayout::Orientation>("orientation");
    // Sizes are 96-dpi pixels: 794 x 1123 is about 210 x 297 mm (A4), and 816 x 1056 is 8.5 x 11
    // inches (Letter). A size wider than tall maps to landscape, and an empty size maps to A4
    // portrait.
    QTest::newRow("A4 portrait") << QSizeF(794, 1123) << QPageSize::A4 << QPageLayout::Portrait;
    QTest::newRow("A4 landscape") << QSizeF(1123, 794) << QPageSize::A4 << QPageLayout::Landscape;
    QTest::newRow("letter") << QSizeF(816, 1056) << QPageSize::Letter << QPageLayout::Portrait;
    QTest::newRow("no size: A4") << QSizeF() << QPageSize::A4 << QPageLayout::Portrait;
}

void TestReportOutput::paperFollowsThePageSize()
{
    QFETCH(QSizeF, pixels);
    Document document;
    document.pageSize = pixels;
    const QPageLayout layout = pageLayoutFor(document);
    QTEST(layout.pageSize().id(), "paper");
    QTEST(layout.orientation(), "orientation");
    QCOMPARE(layout.margins(), QMarginsF());
}

void TestReportOutput::printHonoursThePageRange()
{
    if (!hasPdfTools())
        QSKIP("poppler-utils are not installed");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("second.pdf"));
    const Document document = numberedPages(3);
    QPrinter printer(QPrinter::HighResolution);
    // preparePrinter sets the printer up for the document first; the PDF output and the page range
    // are set on top of it afterwards.
    preparePrinter(printer, document);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setPrintRange(QPrinter::PageRange);
    // Printing from page 2 to page 2 asks for the middle page only, so the PDF must hold exactly
    // one page showing "Page 2 of 3".
    printer.setFromTo(2, 2);
    try {
        printDocument(document, printer);
    } catch (const OutputError& e) {
        QFAIL(qPrintable(e.message()));
    }
    QCOMPARE(pdfPages(path), 1);
    QVERIFY(pdfText(path).contains(QLatin1String("Page 2 of 3")));
}

void TestReportOutput::pdfThroughTheAcrobatSaveDialog()
{
    QTemporaryDir dir;
    test::ScriptedDesktopServices desktop;
    try {
        // Before nextFileName is set, saving returns an empty path, the dialog must have been
        // offered the Acrobat filter, and nothing lands in the folder.
        QCOMPARE(savePdfAs(invoice(), desktop), QString());
        QCOMPARE(desktop.lastFilter, QStringLiteral("Acrobat (*.PDF)"));
        QVERIFY(QDir(dir.path()).isEmpty());

        // With a name set, savePdfAs must return that path unchanged, including its upper-case
        // .PDF suffix, and write the file there.
        desktop.nextFileName = dir.filePath(QStringLiteral("Statement.PDF"));
        QCOMPARE(savePdfAs(invoice(), desktop), desktop.nextFileName);
    } catch (const OutputError& e) {
        QFAIL(qPrintable(e.message()));
    }
    QVERIFY(QFileInfo(desktop.nextFileName).size() > 0);
}

void TestReportOutput::printGoesThroughThePrintDialog()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("printed.pdf"));
    test::ScriptedDesktopServices desktop;
    try {
        // Without onDialog set, the print dialog is shown once, printDocument returns false and no
        // file is written.
        QVERIFY(!printDocument(invoice(), desktop));
        QCOMPARE(desktop.dialogs, QStringList{QStringLiteral("Print")});
        QVERIFY(!QFile::exists(path));

        // printTo(path) makes the next print dialog send its output to that file, so printDocument
        // now returns true.
        desktop.onDialog = printTo(path);
        QVERIFY(printDocument(invoice(), desktop));
    } catch (const OutputError& e) {
        QFAIL(qPrintable(e.message()));
    }
    QVERIFY(QFileInfo(path).size() > 0);
    // busyDepth back at 0 shows that every busy indication started while printing was also ended.
    QCOMPARE(desktop.busyDepth, 0);
    if (!hasPdfTools())
        QSKIP("poppler-utils are not installed");
    QCOMPARE(pdfPages(path), 2);
    QVERIFY(pdfText(path).contains(QLatin1String("GEY100")));
}

void TestReportOutput::previewNavigatesPages()
{
    test::ScriptedMessageService messages;
    test::ScriptedDesktopServices desktop;
    Tfrm_Preview preview(numberedPages(3), messages, desktop);
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    QVERIFY(preview.windowState() & Qt::WindowMaximized);
    QCOMPARE(preview.windowTitle(), QStringLiteral("Statement"));
    auto* indicator = preview.findChild<QLabel*>(QStringLiteral("lbl_Page"));
    QVERIFY(indicator);

    // One step of the walk: the action to trigger (none for the opening state), the label shown
    // afterwards, and whether the backward and forward actions are enabled.
    struct Step {
        QAction* action;
        const char* shown;
        bool backEnabled;
        bool forwardEnabled;
    };
    // Next on the last page changes nothing. First and Prior are disabled on page 1, just as Next
    // and Last are on page 3.
    const QList<Step> steps = {{nullptr, "Page 1 of 3", false, true},
                               {preview.act_Next, "Page 2 of 3", true, true},
                               {preview.act_Last, "Page 3 of 3", true, false},
                               {preview.act_Next, "Page 3 of 3", true, false},
                               {preview.act_Prior, "Page 2 of 3", true, true},
                               {preview.act_First, "Page 1 of 3", false, true}};
    for (const Step& step : steps) {
        if (step.action)
            step.action->trigger();
        QCOMPARE(indicator->text(), QLatin1String(step.shown));
        QCOMPARE(preview.act_Prior->isEnabled(), step.backEnabled);
        QCOMPARE(preview.act_First->isEnabled(), step.backEnabled);
        QCOMPARE(preview.act_Next->isEnabled(), step.forwardEnabled);
        QCOMPARE(preview.act_Last->isEnabled(), step.forwardEnabled);
    }
    // Each action in this sample must have a keyboard shortcut and a status tip; the object name
    // identifies a failing one.
    for (QAction* action : {preview.act_First, preview.act_Next, preview.act_Zoom_In,
                            preview.act_Whole_Page, preview.act_Print, preview.act_Save}) {
        QVERIFY2(!action->shortcut().isEmpty(), qPrintable(action->objectName()));
        QVERIFY2(!action->statusTip().isEmpty(), qPrintable(action->objectName()));
    }
}

void TestReportOutput::previewZooms()
{
    test::ScriptedMessageService messages;
    test::ScriptedDesktopServices desktop;
    Tfrm_Preview preview(numberedPages(2), messages, desktop);
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    auto* scroll = preview.findChild<QScrollArea*>(QStringLiteral("scr_Page"));
    auto* page = preview.findChild<QLabel*>(QStringLiteral("img_Page"));
    QVERIFY(scroll && page);
    // Measures the label's pixmap in device-independent pixels, so a high-DPI screen does not
    // change the sizes compared.
    const auto shownSize = [&] { return page->pixmap().deviceIndependentSize().toSize(); };

    // Fit width: the page fills the width of the view but for its margins and scroll bar.
    const qreal fitWidth = preview.zoom();
    QVERIFY(preview.act_Fit_Width->isChecked());
    // The page at fit-width zoom must fit inside the scroll area, yet lose less than 60 pixels of
    // its width.
    QVERIFY(a4.width() * fitWidth <= scroll->width());
    QVERIFY(a4.width() * fitWidth > scroll->width() - 60);
    QCOMPARE(shownSize(), (a4 * fitWidth).toSize());

    // Each zoom step multiplies or divides by 1.25 and leaves fit-width mode. From a fit zoom f,
    // one step in gives 1.25f, and two steps out give f / 1.25.
    preview.act_Zoom_In->trigger();
    QCOMPARE(preview.zoom(), fitWidth * 1.25);
    QVERIFY(!preview.act_Fit_Width->isChecked());
    QCOMPARE(shownSize(), (a4 * preview.zoom()).toSize());
    preview.act_Zoom_Out->trigger();
    preview.act_Zoom_Out->trigger();
    QCOMPARE(preview.zoom(), fitWidth / 1.25);

    preview.act_Whole_Page->trigger();
    QVERIFY(preview.act_Whole_Page->isChecked());
    // Whole page picks a zoom at which the full page height fits the viewport; here it must come
    // out below the fit-width zoom.
    QVERIFY(a4.height() * preview.zoom() <= scroll->viewport()->height());
    QVERIFY(preview.zoom() < fitWidth);
    QCOMPARE(shownSize(), (a4 * preview.zoom()).toSize());

    // Zoom 100 shows the page at exactly a4's pixel size.
    preview.act_Zoom_100->trigger();
    QCOMPARE(preview.zoom(), 1.0);
    QCOMPARE(shownSize(), a4.toSize());

    // Ctrl with the wheel zooms; the wheel alone leaves the zoom alone.
    const auto wheel = [&](int delta, Qt::KeyboardModifiers modifiers) {
        const QPointF at(scroll->viewport()->rect().center());
        // An angle delta of 120 is one standard wheel notch. The event is sent straight to the
        // viewport, where the scroll area receives wheel input.
        QWheelEvent event(at, scroll->viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta),
                          Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(scroll->viewport(), &event);
    };
    // Starting from 1.0, one notch up with Ctrl gives 1.25 and one notch down returns to 1.0.
    // Without Ctrl the zoom must not change.
    wheel(120, Qt::ControlModifier);
    QCOMPARE(preview.zoom(), 1.25);
    wheel(-120, Qt::ControlModifier);
    QCOMPARE(preview.zoom(), 1.0);
    wheel(-120, Qt::NoModifier);
    QCOMPARE(preview.zoom(), 1.0);

    // A fit zoom follows the window; a chosen one stays.
    preview.act_Fit_Width->trigger();
    const qreal before = preview.zoom();
    preview.setWindowState(Qt::WindowNoState);
    preview.resize(500, 400);
    // The fit zoom is recomputed once the resize has been handled, which may happen later.
    // QTRY_VERIFY keeps processing events until the zoom drops or a timeout passes.
    QTRY_VERIFY(preview.zoom() < before);
}

// Opened as callers open it: maximised, at the document's zoom, gone once closed.
void TestReportOutput::previewOpensAtTheDocumentsZoom()
{
    test::ScriptedMessageService messages;
    test::ScriptedDesktopServices desktop;
    // The QPointer clears itself when the window is destroyed, which is how the end of the test
    // sees the window gone.
    QPointer<Tfrm_Preview> whole =
        showPreview(numberedPages(1, InitialZoom::WholePage), messages, desktop);
    QVERIFY(QTest::qWaitForWindowExposed(whole));
    QVERIFY(whole->windowState() & Qt::WindowMaximized);
    // InitialZoom::WholePage in the document selects whole-page mode as the preview opens.
    QVERIFY(whole->act_Whole_Page->isChecked());
    auto* scroll = whole->findChild<QScrollArea*>(QStringLiteral("scr_Page"));
    QVERIFY(a4.height() * whole->zoom() <= scroll->viewport()->height());
    QVERIFY(whole->act_Print->isEnabled());
    // With a single page, forward navigation is disabled while printing stays available.
    QVERIFY(!whole->act_Next->isEnabled());

    whole->act_Close->trigger();
    // Close must destroy the window, not only hide it. QTRY_VERIFY processes events, so a deletion
    // queued on the event loop can still run.
    QTRY_VERIFY(whole.isNull());
}

void TestReportOutput::previewSavesInTheChosenFormat_data()
{
    QTest::addColumn<int>("filter"); // index into the save dialog's filters
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("expected");
    // Each row picks a save filter by index and gives a file name. written is the file that must
    // appear, read back in the format that filter stands for.
    QTest::newRow("pdf") << 0 << "report.pdf"
                         << "report.pdf"
                         << "Page 3 of 3";
    // A name without a suffix gets the CSV filter's suffix added.
    QTest::newRow("csv, suffix added") << 2 << "report"
                                       << "report.csv"
                                       << "Page 2 of 3\r\n";
    // The .dat name keeps its suffix and is written as text, because the filter decides the
    // format.
    QTest::newRow("text by its filter") << 1 << "report.dat"
                                        << "report.dat"
                                        << "Page 1 of 3\n\f";
}

void TestReportOutput::previewSavesInTheChosenFormat()
{
    QFETCH(int, filter);
    QFETCH(QString, fileName);
    QFETCH(QString, written);
    QFETCH(QString, expected);
    // Only the PDF row needs poppler to read its file back.
    if (filter == 0 && !hasPdfTools())
        QSKIP("poppler-utils are not installed");
    QTemporaryDir dir;
    test::ScriptedMessageService messages;
    ExportDesktop desktop;
    desktop.nextFileName = dir.filePath(fileName);
    // The scripted dialog answers with this file name and with the filter string taken from
    // exportFilters().
    desktop.nextFilter = exportFilters().at(filter).filter;
    Tfrm_Preview preview(numberedPages(3), messages, desktop);
    preview.show();

    preview.act_Save->trigger();
    // A successful save shows no message, offers the whole filter list with the first filter
    // preselected, leaves only the written file and ends all busy indication.
    QCOMPARE(messages.texts(), QStringList());
    QCOMPARE(desktop.lastFilter, exportFilterList());
    QCOMPARE(desktop.offeredFilter, exportFilters().first().filter);
    const QString path = dir.filePath(written);
    const QString content = readBack(exportFilters().at(filter).format, path);
    QVERIFY2(content.contains(expected), qPrintable(content));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{written});
    QCOMPARE(desktop.busyDepth, 0);

    // The next save offers the filter chosen last.
    desktop.nextFileName.clear();
    // With the name cleared, the second dialog writes nothing, but the filter it preselects must
    // now be the one chosen in the previous save.
    preview.act_Save->trigger();
    QCOMPARE(desktop.offeredFilter, exportFilters().at(filter).filter);
}

void TestReportOutput::previewReportsAFailedSave()
{
    QTemporaryDir dir;
    test::ScriptedMessageService messages;
    ExportDesktop desktop;
    // missing/ does not exist, so the save must fail. It must report exactly one error message
    // naming the path and create no file or folder.
    const QString path = dir.filePath(QStringLiteral("missing/report.pdf"));
    desktop.nextFileName = path;
    Tfrm_Preview preview(numberedPages(1), messages, desktop);
    preview.show();
    preview.act_Save->trigger();
    QCOMPARE(messages.shown.size(), 1);
    QCOMPARE(messages.shown.first().kind, MessageKind::Error);
    QVERIFY2(messages.last().startsWith(QStringLiteral("Cannot write %1: ").arg(path)),
             qPrintable(messages.last()));
    QVERIFY(QDir(dir.path()).isEmpty());

    // Printing from the preview goes through the same print dialog.
    const QString printed = dir.filePath(QStringLiteral("printed.pdf"));
    desktop.onDialog = printTo(printed);
    // After the failed save, dialogs holds only the Print dialog, and printTo sends the print
    // output to printed.pdf.
    preview.act_Print->trigger();
    QCOMPARE(desktop.dialogs, QStringList{QStringLiteral("Print")});
    QVERIFY(QFileInfo(printed).size() > 0);
}

// QTEST_MAIN creates the application object that the preview windows need and runs every test
// slot.
QTEST_MAIN(TestReportOutput)
#include "tst_report_output.moc"
