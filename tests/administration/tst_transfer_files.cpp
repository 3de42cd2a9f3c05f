// The import readers and export writers as tables: what a file holds and what we read or
// write, whatever the workstation's regional settings.

#include "administration/export_writers.h"
#include "administration/import_readers.h"
#include "administration/transfer_formats.h"
#include "common/decimal.h"
#include "reports/output/output_error.h"
#include "support/test_main.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

#include <xlsxwriter.h>

using namespace kestrin;
using namespace kestrin::transfer;

using Rows = QList<QStringList>;

namespace {

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Builds the two-row fixture that every export test writes, with one column of each of four types.
// Row 7 has a date, an amount and notes that hold the comma delimiter, quote marks and a CR LF
// break, so it exercises quoting. Row 8 has a null date and a zero amount, so it exercises empty
// fields and zero values.
ExportRows sampleRows()
{
    ExportRows rows;
    rows.title = QStringLiteral("Jobs");
    rows.columns = {{QStringLiteral("JOB_CARD_ID"), db::ColumnType::Integer, 0},
                    {QStringLiteral("BOOKED_DATE"), db::ColumnType::Date, 0},
                    {QStringLiteral("AMOUNT_DUE"), db::ColumnType::Numeric, 2},
                    {QStringLiteral("NOTES"), db::ColumnType::Text, 0}};
    // Decimal takes an unscaled integer and a count of places: the export tests expect
    // Decimal(123450, 2) to be written as "1234.50" and Decimal(0, 2) as "0.00".
    rows.rows << QList<QVariant>{7, QDate(2012, 3, 4), QVariant::fromValue(Decimal(123450, 2)),
                                 QStringLiteral("Leaking, \"badly\"\r\nat the back")}
              << QList<QVariant>{8, QVariant(), QVariant::fromValue(Decimal(0, 2)),
                                 QStringLiteral("Plain")};
    return rows;
}

} // namespace

// Data-driven QtTest cases: each slot ending in _data fills a table of named rows, and QtTest runs
// the slot of the same name once per row. That slot reads the row's columns by name with QFETCH,
// or compares against one with QTEST.
class TransferFilesTest : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls cleanup after every test function, so a default locale set by importValues or
    // exportTexts never carries over into a later case.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void readsDelimitedText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("delimiter");
        QTest::addColumn<bool>("names");
        QTest::addColumn<QStringList>("columns");
        QTest::addColumn<Rows>("rows");
        const QStringList surnameName{"SURNAME", "NAME"};
        // A CR LF after the last record must not produce an extra empty row.
        QTest::newRow("CR LF records")
            << "SURNAME,NAME\r\nSmith,Ann\r\nJones,Bo\r\n"
            << "," << true << surnameName << Rows{{"Smith", "Ann"}, {"Jones", "Bo"}};
        // The final record is still read when the text ends without a line break.
        QTest::newRow("LF only, no last line break")
            << "SURNAME,NAME\nSmith,Ann"
            << "," << true << surnameName << Rows{{"Smith", "Ann"}};
        // A quoted field may hold the delimiter, and a doubled quote inside quotes stands for one
        // quote mark.
        QTest::newRow("quoted delimiter and doubled quotes")
            << "SURNAME,NAME\r\n\"Smith, Jr\",\"Ann \"\"Annie\"\"\"\r\n"
            << "," << true << surnameName << Rows{{"Smith, Jr", "Ann \"Annie\""}};
        // A CR LF inside quotes stays in the field rather than ending the record, so three
        // physical data lines give two rows.
        QTest::newRow("line break inside quotes")
            << "SURNAME,NAME\r\n\"Line one\r\nline two\",Ann\r\nJones,Bo\r\n"
            << "," << true << surnameName << Rows{{"Line one\r\nline two", "Ann"}, {"Jones", "Bo"}};
        // Empty fields are kept as empty strings, while the wholly blank line yields no row at
        // all.
        QTest::newRow("empty fields and blank lines")
            << "SURNAME,NAME\r\n,Ann\r\n\r\nJones,\r\n"
            << "," << true << surnameName << Rows{{"", "Ann"}, {"Jones", ""}};
        // A record with fewer fields than there are names is padded with empty strings up to the
        // column count.
        QTest::newRow("semicolons, short row padded")
            << "SURNAME;NAME\r\nSmith\r\n"
            << ";" << true << surnameName << Rows{{"Smith", ""}};
        // With no names row, the reader makes up names "Column 1", "Column 2" and so on, one per
        // field.
        QTest::newRow("no row of names")
            << "Smith,Ann\r\n"
            << "," << false << QStringList{"Column 1", "Column 2"} << Rows{{"Smith", "Ann"}};
    }

    void readsDelimitedText()
    {
        QFETCH(QString, text);
        QFETCH(QString, delimiter);
        QFETCH(bool, names);
        SourceOptions options;
        // Only the first character of the delimiter column is used.
        options.delimiter = delimiter.at(0);
        options.firstRowHoldsNames = names;
        const SourceTable table = readDelimited(text, options);
        QTEST(table.columns, "columns");
        QTEST(table.rows, "rows");
        QCOMPARE(table.firstRowNumber, names ? 2 : 1);
    }

    // Widths 10, 6 and 8 cut each line by position and trim each piece. "van Wyk   " shows that
    // inner spaces are kept. "Bo" ends the third line early, so the CITY column comes back empty.
    void fixedWidthText()
    {
        SourceOptions options;
        options.format = SourceFormat::FixedWidth;
        options.widths = {10, 6, 8};
        const SourceTable table = readFixedWidth(
            "SURNAME   NAME  CITY    \r\nSmith     Ann   Durban\r\nvan Wyk   Bo\r\n", options);
        QCOMPARE(table.columns, (QStringList{"SURNAME", "NAME", "CITY"}));
        QCOMPARE(table.rows, (Rows{{"Smith", "Ann", "Durban"}, {"van Wyk", "Bo", ""}}));
    }

    // Columns take the order in which element names are first met across all rows, so CITY comes
    // third although only the second row has it. The NAME attribute on ROW counts as a field, and
    // &amp; is decoded. A field missing from a row comes back empty.
    void xmlRecords()
    {
        const SourceTable table = readXml(
            "<?xml version=\"1.0\"?><DATAPACKET><ROW><SURNAME>Smith &amp; Sons</SURNAME>"
            "<NAME>Ann</NAME></ROW><ROW NAME=\"Bo\"><SURNAME>Jones</SURNAME><CITY>Durban</CITY>"
            "</ROW></DATAPACKET>");
        QCOMPARE(table.columns, (QStringList{"SURNAME", "NAME", "CITY"}));
        QCOMPARE(table.rows, (Rows{{"Smith & Sons", "Ann", ""}, {"Jones", "Bo", "Durban"}}));
        // Elements left unclosed make readXml throw ReadError rather than return a partial table.
        QVERIFY_THROWS_EXCEPTION(ReadError, readXml("<DATAPACKET><ROW>"));
    }

    // Both byte strings must decode to the same name. The first is UTF-8 with a leading byte-order
    // mark; the second uses one byte per character. decodeText therefore has to tell the encoding
    // from the bytes alone.
    void textEncodings()
    {
        QCOMPARE(decodeText("\xEF\xBB\xBFM\xC3\xBCller"), QStringLiteral("Müller"));
        QCOMPARE(decodeText("M\xFCller"), QStringLiteral("Müller")); // ANSI
    }

    // A workbook made the way other programs make one: shared strings, or inline strings
    // in the library's low-memory mode; numbers, booleans and date cells.
    void xlsxWorkbook_data()
    {
        QTest::addColumn<bool>("inlineStrings");
        QTest::newRow("shared strings") << false;
        QTest::newRow("inline strings") << true;
    }

    void xlsxWorkbook()
    {
        QFETCH(bool, inlineStrings);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("clients.xlsx"));
        // Zero-initialised, so every option not set below stays at its zero value.
        lxw_workbook_options workbookOptions{};
        workbookOptions.constant_memory = inlineStrings ? LXW_TRUE : LXW_FALSE;
        workbookOptions.tmpdir = nullptr;
        lxw_workbook* book = workbook_new_opt(path.toUtf8().constData(), &workbookOptions);
        lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
        lxw_format* dateFormat = workbook_add_format(book);
        format_set_num_format(dateFormat, "d mmmm yyyy");
        lxw_format* moneyFormat = workbook_add_format(book);
        format_set_num_format(moneyFormat, "#,##0.00");
        // c advances across the header loop, so the five names land in columns 0 to 4 of row 0.
        int c = 0;
        for (const char* name : {"SURNAME", "AMOUNT", "BOOKED_DATE", "PAID", "COUNT"})
            worksheet_write_string(sheet, 0, c++, name, nullptr);
        worksheet_write_string(sheet, 1, 0, "Müller", nullptr);
        worksheet_write_number(sheet, 1, 1, 1234.5, moneyFormat);
        // The display format "d mmmm yyyy" is given to the cell, yet the reader is expected to
        // return year/month/day text, so the display format must be ignored.
        lxw_datetime date{2012, 3, 4, 0, 0, 0};
        worksheet_write_datetime(sheet, 1, 2, &date, dateFormat);
        worksheet_write_boolean(sheet, 1, 3, 1, nullptr);
        worksheet_write_number(sheet, 1, 4, 42, nullptr);
        // Only columns 0 and 4 are written in this row. The reader must fill the gaps with empty
        // strings and still keep the number 0 as "0".
        worksheet_write_string(sheet, 2, 0, "Jones", nullptr); // a row with gaps
        worksheet_write_number(sheet, 2, 4, 0, nullptr);
        // workbook_close is what writes the file, so its result must be checked before reading.
        QCOMPARE(workbook_close(book), LXW_NO_ERROR);

        // The call is made with true, and the expected columns are the header row's names.
        const SourceTable table = readXlsx(path, true);
        QCOMPARE(table.columns, (QStringList{"SURNAME", "AMOUNT", "BOOKED_DATE", "PAID", "COUNT"}));
        // The money format is ignored: 1234.5 comes back unpadded. The boolean comes back as
        // "True" and the date as "2012/03/04".
        QCOMPARE(table.rows, (Rows{{"Müller", "1234.5", "2012/03/04", "True", "42"},
                                   {"Jones", "", "", "", "0"}}));
        // The date text from the workbook must parse back to the same QDate through importValue.
        QCOMPARE(importValue(table.rows[0][2], db::ColumnType::Date, "BOOKED_DATE").toDate(),
                 QDate(2012, 3, 4));
    }

    // A text file given a .xlsx name and read as Xlsx must throw ReadError. Its message must start
    // "Cannot read <path>: ", followed by the reason.
    void notAWorkbook()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("clients.xlsx"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("SURNAME,NAME\r\n");
        file.close();
        try {
            SourceOptions options;
            options.format = SourceFormat::Xlsx;
            readSource(path, options);
            QFAIL("a text file was read as a workbook");
        } catch (const ReadError& error) {
            QVERIFY2(error.message().startsWith("Cannot read " + path + ": "),
                     qPrintable(error.message()));
        }
    }

    // The values of the files, in a locale that writes dates month first and one that
    // writes a decimal comma: neither changes how a file is read.
    void importValues_data()
    {
        // Each case runs twice, under en_US and under de_DE. The row helper prefixes the locale to
        // the row name and fills the locale column, so each case adds only its text, type and
        // expected value.
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("type");
        QTest::addColumn<QVariant>("expected");
        for (const char* locale : {"en_US", "de_DE"}) {
            // Returning the QTestData reference lets the further << operators append to that same
            // row.
            auto row = [&](const char* name) -> QTestData& {
                return QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(locale, name)))
                       << QString::fromLatin1(locale);
            };
            const auto date = int(db::ColumnType::Date);
            const auto numeric = int(db::ColumnType::Numeric);
            row("date") << "2012/03/04" << date << QVariant(QDate(2012, 3, 4));
            row("date without zeros") << "2012/3/4" << date << QVariant(QDate(2012, 3, 4));
            row("moment") << "2012/03/04 14:05:09" << int(db::ColumnType::Timestamp)
                          << QVariant(QDateTime(QDate(2012, 3, 4), QTime(14, 5, 9)));
            // "R1,234.50" becomes Decimal(123450, 2): the currency sign R and the grouping comma
            // are dropped. The negative case puts the sign before the R and a space after it,
            // giving -200000005 at 2 places.
            row("rand amount") << "R1,234.50" << numeric << QVariant::fromValue(Decimal(123450, 2));
            row("negative amount")
                << "-R 2,000,000.05" << numeric << QVariant::fromValue(Decimal(-200000005, 2));
            // A plain number keeps its own places: "1234.5" becomes Decimal(12345, 1), not a
            // two-place value.
            row("plain number") << "1234.5" << numeric << QVariant::fromValue(Decimal(12345, 1));
            // Grouping commas are accepted in whole numbers under both locales, even de_DE, where
            // a comma is the decimal mark.
            row("whole number") << "1,234" << int(db::ColumnType::Integer) << QVariant(1234);
            row("true") << "True" << int(db::ColumnType::Boolean) << QVariant(true);
            row("false") << "False" << int(db::ColumnType::Boolean) << QVariant(false);
            // Empty text gives a null QVariant, not zero.
            row("empty is null") << "" << numeric << QVariant();
        }
    }

    void importValues()
    {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QFETCH(int, type);
        QFETCH(QVariant, expected);
        // The default locale is set so that any locale-sensitive parsing in importValue would
        // change the result; cleanup restores the C locale.
        QLocale::setDefault(QLocale(locale));
        try {
            const QVariant value = importValue(text, db::ColumnType(type), "FIELD");
            // Decimal values are compared by their text, so the places count as well as the value:
            // 1234.5 and 1234.50 would differ.
            if (expected.userType() == qMetaTypeId<Decimal>())
                QCOMPARE(value.value<Decimal>().toString(), expected.value<Decimal>().toString());
            else
                QCOMPARE(value, expected);
        } catch (const ValueError& error) {
            // A refusal fails the case with the reader's own message as the reason.
            QFAIL(qPrintable(error.message()));
        }
    }

    // Each text must be refused, not reinterpreted. Day-first dates and 30 February are out.
    // "12,5" is refused although "1,234" is accepted as grouping, and "Yes" is refused because
    // only True and False are accepted.
    void refusedValues_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("type");
        QTest::newRow("day first") << "04/03/2012" << int(db::ColumnType::Date);
        QTest::newRow("no such day") << "2012/02/30" << int(db::ColumnType::Date);
        QTest::newRow("decimal comma") << "12,5" << int(db::ColumnType::Numeric);
        QTest::newRow("fraction for a whole number") << "1.5" << int(db::ColumnType::Integer);
        QTest::newRow("words") << "lots" << int(db::ColumnType::Numeric);
        QTest::newRow("yes for a boolean") << "Yes" << int(db::ColumnType::Boolean);
    }

    void refusedValues()
    {
        QFETCH(QString, text);
        QFETCH(int, type);
        try {
            // BOOKED_DATE is passed as the field name whatever the type. The message must quote
            // the raw text and that name exactly.
            importValue(text, db::ColumnType(type), "BOOKED_DATE");
            QFAIL("the value was taken");
        } catch (const ValueError& error) {
            QCOMPARE(error.message(),
                     QStringLiteral("'%1' is not a valid value for field 'BOOKED_DATE'").arg(text));
        }
    }

    // The export text must not follow the locale: a point as decimal mark and dates as
    // year/month/day. Zero at 2 places gives "0.00", while the integer 0 gives "0", and a moment
    // always includes its seconds.
    void exportTexts_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero money") << QVariant::fromValue(Decimal(0, 2)) << "0.00";
        QTest::newRow("zero count") << QVariant(0) << "0";
        QTest::newRow("money") << QVariant::fromValue(Decimal(123450, 2)) << "1234.50";
        QTest::newRow("date") << QVariant(QDate(2012, 3, 4)) << "2012/03/04";
        QTest::newRow("moment") << QVariant(QDateTime(QDate(2012, 3, 4), QTime(9, 5)))
                                << "2012/03/04 09:05:00";
        QTest::newRow("boolean") << QVariant(true) << "True";
        QTest::newRow("double") << QVariant(2.5) << "2.5";
        QTest::newRow("null") << QVariant() << "";
    }

    void exportTexts()
    {
        QFETCH(QVariant, value);
        // de_DE is set so that any use of the locale's decimal comma or date order would show in
        // the text.
        QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
        QTEST(exportText(value), "text");
    }

    void delimitedExport()
    {
        TargetOptions options;
        // With default options no header is written and the delimiter is a comma. Only the notes
        // field is quoted, with its quotes doubled. The null date leaves an empty field, and every
        // record, the last included, ends in CR LF.
        QCOMPARE(QString::fromLatin1(transfer::delimitedText(sampleRows(), options)),
                 QStringLiteral("7,2012/03/04,1234.50,\"Leaking, \"\"badly\"\"\r\nat the back\"\r\n"
                                "8,,0.00,Plain\r\n"));
        options.firstRowHoldsNames = true;
        options.delimiter = u';';
        QVERIFY(transfer::delimitedText(sampleRows(), options)
                    .startsWith("JOB_CARD_ID;BOOKED_DATE;AMOUNT_DUE;NOTES\r\n7;"));
        // What we write, we read back the same.
        SourceOptions read;
        // Only the delimiter is set. The check below expects job 7's notes in row 0, so these
        // options read the first line as names and not as data.
        read.delimiter = u';';
        const SourceTable back =
            readDelimited(decodeText(transfer::delimitedText(sampleRows(), options)), read);
        // value() returns an empty string when a row or field is missing, so a short result fails
        // the comparison instead of indexing past the end.
        QCOMPARE(back.rows.value(0).value(3), QStringLiteral("Leaking, \"badly\"\r\nat the back"));
    }

    void writtenFilesReadBack_data()
    {
        QTest::addColumn<int>("format");
        QTest::newRow("text") << int(TargetFormat::Delimited);
        QTest::newRow("xlsx") << int(TargetFormat::Xlsx);
        QTest::newRow("xml") << int(TargetFormat::Xml);
    }

    // Each writer's file is read back by the matching reader, with names in the first row. Amounts
    // go through plainNumber and are rescaled to 2 places, so the check holds whether the file
    // holds 1234.5 or 1234.50.
    void writtenFilesReadBack()
    {
        QFETCH(int, format);
        QTemporaryDir dir;
        TargetOptions options;
        options.format = TargetFormat(format);
        options.firstRowHoldsNames = true;
        const QString path = dir.filePath("jobs." + formatSuffix(options.format));
        try {
            writeRows(sampleRows(), options, path);
        } catch (const reports::OutputError& error) {
            QFAIL(qPrintable(error.message()));
        }
        SourceOptions read;
        // Maps each target format to the reader for the same layout; any format other than Xlsx or
        // Xml is read as delimited text.
        read.format = options.format == TargetFormat::Xlsx  ? SourceFormat::Xlsx
                      : options.format == TargetFormat::Xml ? SourceFormat::Xml
                                                            : SourceFormat::Delimited;
        const SourceTable back = readSource(path, read);
        QCOMPARE(back.columns, (QStringList{"JOB_CARD_ID", "BOOKED_DATE", "AMOUNT_DUE", "NOTES"}));
        QCOMPARE(back.rows.size(), 2);
        QCOMPARE(back.rows[0].mid(0, 2), (QStringList{"7", "2012/03/04"}));
        QCOMPARE(Decimal::parse(plainNumber(back.rows[0][2]))->rescaled(2).toString(), "1234.50");
        QCOMPARE(Decimal::parse(plainNumber(back.rows[1][2]))->rescaled(2).toString(), "0.00");
        QCOMPARE(back.rows[1][3], QStringLiteral("Plain"));
    }

    void htmlExport()
    {
        TargetOptions options;
        options.format = TargetFormat::Html;
        const QString html = QString::fromUtf8(htmlText(sampleRows(), options));
        // Amounts go in right-aligned cells, quote marks are escaped as &quot;, and with default
        // options no header cells are written.
        QVERIFY(html.contains("<td align=\"right\">1234.50</td>"));
        QVERIFY(html.contains("Leaking, &quot;badly&quot;"));
        QVERIFY(!html.contains("<th>"));
    }

    // A file that cannot be written names its path and reason, and nothing is left behind.
    void unwritableTargets_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("place");
        // Both failure places are tried for delimited text and for xlsx, giving four rows named by
        // file suffix.
        for (int format : {int(TargetFormat::Delimited), int(TargetFormat::Xlsx)}) {
            const QString name = formatSuffix(TargetFormat(format));
            QTest::newRow(qPrintable(name + " in a missing folder")) << format << "missing/jobs";
            QTest::newRow(qPrintable(name + " over a folder")) << format << "folder";
        }
    }

    void unwritableTargets()
    {
        QFETCH(int, format);
        QFETCH(QString, place);
        QTemporaryDir dir;
        // The "folder" place names this existing directory, while "missing/jobs" names a file
        // whose parent directory does not exist.
        QVERIFY(QDir(dir.path()).mkdir("folder"));
        const QString path = dir.filePath(place);
        TargetOptions options;
        options.format = TargetFormat(format);
        try {
            writeRows(sampleRows(), options, path);
            QFAIL("the write was reported as done");
        } catch (const reports::OutputError& error) {
            QVERIFY2(
                error.message().startsWith("Cannot write " + QDir::toNativeSeparators(path) + ": "),
                qPrintable(error.message()));
            QVERIFY(error.message().size() > ("Cannot write " + path + ": ").size());
        }
        // Only files are listed, so the "folder" directory itself does not count. An empty list
        // means no partial or temporary file was left behind.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList());
    }
};

// The test class is declared in this .cpp file, so the moc output included after this line
// supplies its Q_OBJECT code.
KESTRIN_TEST_GUILESS_MAIN(TransferFilesTest)
#include "tst_transfer_files.moc"
