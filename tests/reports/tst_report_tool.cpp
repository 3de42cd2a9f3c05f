// kestrin-report as a scheduled job runs it: a management report written as PDF, CSV or
// a spreadsheet, and a clear message with a non-zero exit for a wrong command line.

#include "management_test_data.h"
#include "support/test_main.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace kestrin;
using namespace kestrin::test;

namespace {

// The default exitCode of -1 marks a run that timed out or did not exit normally, so it cannot
// pass for the 0, 1 or 2 the tests expect.
struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

// Starts the tool binary named by KESTRIN_REPORT_TOOL with the given arguments. The config, home
// and runtime directories all point at settingsHome, so any settings the tool reads or writes stay
// in the test's temporary folder. QT_QPA_PLATFORM is removed so the platform chosen for this test
// process is not passed on to the tool.
Run runTool(const QStringList& arguments, const QString& settingsHome)
{
    QProcess tool;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), settingsHome);
    environment.insert(QStringLiteral("HOME"), settingsHome);
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), settingsHome);
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    tool.setProcessEnvironment(environment);
    tool.start(QStringLiteral(KESTRIN_REPORT_TOOL), arguments);
    // After 120000 ms (two minutes) without finishing, the default Run comes back with exit code
    // -1 and empty output.
    if (!tool.waitForFinished(120000))
        return {};
    // A crash also maps to -1. Both output streams are read as UTF-8 only after the process has
    // finished.
    return {tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1,
            QString::fromUtf8(tool.readAllStandardOutput()),
            QString::fromUtf8(tool.readAllStandardError())};
}

// What the written file says: the PDF's text, or the CSV itself; a spreadsheet is a zip.
QString written(const QString& file)
{
    // PDFs are turned into text by the external pdftotext program with layout kept, writing to
    // standard output ("-"). If it produces nothing, every expected text check fails.
    if (file.endsWith(".pdf")) {
        QProcess text;
        text.start(QStringLiteral("pdftotext"),
                   {QStringLiteral("-layout"), file, QStringLiteral("-")});
        text.waitForFinished(60000);
        return QString::fromUtf8(text.readAllStandardOutput());
    }
    QFile f(file);
    // An unreadable or missing file yields an empty string, so every "printed" expectation fails.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = f.readAll();
    // For .xlsx only the first two bytes are returned, which is the zip signature "PK" the
    // spreadsheet row looks for; other files come back whole as UTF-8.
    return file.endsWith(".xlsx") ? QString::fromLatin1(bytes.left(2)) : QString::fromUtf8(bytes);
}

} // namespace

class TestReportTool : public QObject {
    Q_OBJECT
private slots:
    void writesOrRefuses_data()
    {
        QTest::addColumn<QStringList>("arguments"); // after the database; OUT is the file
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message"); // the start of standard error
        QTest::addColumn<QStringList>("printed");
        QTest::addColumn<QStringList>("absent");
        // The March range, put before or after the other options in different rows, so the tool's
        // parsing does not depend on option order.
        const QStringList march{"--from", "2026-03-01", "--to", "2026-03-31"};
        QTest::newRow("area as PDF")
            << QStringList{"--report", "2", "--out", "OUT.pdf"} + march << 0 << ""
            << QStringList{"Jobs Per Area", "Cape Town", "Umhlanga", "3 Jobs", "267.50"}
            << QStringList{};
        QTest::newRow("unpaid invoices, summary")
            << march + QStringList{"--report", "0",         "--show", "Unpaid", "--doc-type",
                                   "Invoice",  "--summary", "--out",  "OUT.pdf"}
            << 0 << "" << QStringList{"Job List", "2 Jobs", "210.00"} << QStringList{"D101"};
        // Narrowing the range to the 10th and to job cards leaves only D102 (1 job, 57.50), so
        // D101 and D104 must not appear.
        QTest::newRow("job cards before the 10th")
            << QStringList{"--report",   "0",          "--from",   "2026-03-01", "--to",
                           "2026-03-10", "--doc-type", "Job Card", "--out",      "OUT.pdf"}
            << 0 << "" << QStringList{"D102", "1 Jobs", "57.50"} << QStringList{"D101", "D104"};
        QTest::newRow("filter") << march + QStringList{"--report", "3",     "--filter",
                                                       "Holl",     "--out", "OUT.pdf"}
                                << 0 << "" << QStringList{"Hollard", "2 Jobs"}
                                << QStringList{"D102"};
        // Report 13 needs no --from or --to; the filter "Store" keeps that location and leaves out
        // the van's stock.
        QTest::newRow("stock without dates")
            << QStringList{"--report", "13", "--filter", "Store", "--out", "OUT.pdf"} << 0 << ""
            << QStringList{"Inventory Per Location", "Store", "ELB15", "7.00"}
            << QStringList{"Van Dlamini"};
        QTest::newRow("CSV") << march + QStringList{"--report", "0", "--out", "OUT.csv"} << 0 << ""
                             << QStringList{"D101", "D102", "D104"} << QStringList{"D103"};
        QTest::newRow("spreadsheet") << march + QStringList{"--report", "7", "--out", "OUT.xlsx"}
                                     << 0 << "" << QStringList{"PK"} << QStringList{};
        // Every refusal row expects exit code 2, and nothing is printed or checked as absent.
        const auto wrong = [&](const char* tag, const QStringList& arguments, const char* message) {
            QTest::newRow(tag) << arguments << 2 << message << QStringList{} << QStringList{};
        };
        wrong("no report", march + QStringList{"--out", "OUT.pdf"},
              "--report wants a report number from 0 to 13.");
        wrong("report 14", march + QStringList{"--report", "14", "--out", "OUT.pdf"},
              "--report wants a report number from 0 to 13.");
        wrong("bad date",
              QStringList{"--report", "0", "--from", "2026-13-01", "--to", "2026-03-31", "--out",
                          "OUT.pdf"},
              "--from wants a date as YYYY-MM-DD, not \"2026-13-01\".");
        wrong("date in another format",
              QStringList{"--report", "0", "--from", "03/01/2026", "--to", "2026-03-31", "--out",
                          "OUT.pdf"},
              "--from wants a date as YYYY-MM-DD, not \"03/01/2026\".");
        wrong("no end date",
              QStringList{"--report", "0", "--from", "2026-03-01", "--out", "OUT.pdf"},
              "This report needs --from and --to.");
        wrong("from after to",
              QStringList{"--report", "0", "--from", "2026-04-01", "--to", "2026-03-01", "--out",
                          "OUT.pdf"},
              "--from comes after --to.");
        wrong("unknown show",
              march + QStringList{"--report", "0", "--show", "Done", "--out", "OUT.pdf"},
              "--show is one of Finished, Paid, Cancelled, All, Unfinished, Unpaid, Open, "
              "Complaint, not \"Done\".");
        wrong("quotes are no document type",
              march + QStringList{"--report", "0", "--doc-type", "Quote", "--out", "OUT.pdf"},
              "--doc-type is Invoice, \"Job Card\" or Both, not \"Quote\".");
        wrong("other file type", march + QStringList{"--report", "0", "--out", "OUT.txt"},
              "--out writes .pdf, .csv or .xlsx files.");
        wrong("no file", march + QStringList{"--report", "0"},
              "Name the file to write with --out.");
        wrong("unknown argument", march + QStringList{"--report", "0", "--zzz", "--out", "OUT.pdf"},
              "Unknown argument \"--zzz\".");
        // "--report" as the last argument has no value, and the tool says so before complaining
        // about anything else.
        wrong("value missing", QStringList{"--report"}, "--report needs a value.");
    }
    void writesOrRefuses()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        QFETCH(QStringList, printed);
        QFETCH(QStringList, absent);
        AppFixture app;
        seedReportFirm(app);
        // The test's own connection is shut down because the tool opens the database file itself.
        app.data.shutdown(); // the tool opens the file itself
        QTemporaryDir folder;
        QString file;
        // Replaces each "OUT.ext" placeholder with report.ext in the temporary folder:
        // "OUT.pdf".mid(3) is ".pdf", giving report.pdf. Rows without an --out value leave file
        // empty.
        for (QString& argument : arguments)
            if (argument.startsWith("OUT.")) {
                argument = file = folder.filePath("report" + argument.mid(3));
            }
        // The database path always comes first, and the temporary folder doubles as the tool's
        // settings home.
        const Run run = runTool(QStringList{app.database.path()} + arguments, folder.path());
        QCOMPARE(run.exitCode, exitCode);
        if (exitCode != 0) {
            QVERIFY2(run.err.startsWith(message), qPrintable(run.err));
            QVERIFY(run.err.contains("usage: kestrin-report"));
            // A refused command line must write no file, whether or not a path was named.
            QVERIFY(file.isEmpty() || !QFile::exists(file));
            return;
        }
        // Standard output must begin "Wrote " and the path; standard error is shown when it does
        // not.
        QVERIFY2(run.out.startsWith("Wrote " + file), qPrintable(run.err));
        const QString text = written(file);
        for (const QString& expected : printed)
            QVERIFY2(text.contains(expected), qPrintable(expected + " not in:\n" + text));
        for (const QString& unexpected : absent)
            QVERIFY2(!text.contains(unexpected), qPrintable(unexpected + " in:\n" + text));
    }

    void missingDatabase()
    {
        QTemporaryDir folder;
        // Report 13 with an output file is a complete command line without dates, so the only
        // thing that can fail is opening the absent database. That gives exit code 1, apart from
        // the usage errors' 2.
        const Run run = runTool(
            {folder.filePath("none.fdb"), "--report", "13", "--out", folder.filePath("r.pdf")},
            folder.path());
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.startsWith("Cannot open the database"), qPrintable(run.err));
    }
};

KESTRIN_TEST_MAIN(TestReportTool)
#include "tst_report_tool.moc"
