// kestrin-document as a script runs it: the job's own document or a statement as PDF,
// and a clear message with a non-zero exit for whatever cannot be written.

#include "document_test_data.h"
#include "support/test_main.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace kestrin;
using namespace kestrin::test;

namespace {

// Outcome of one tool run. exitCode stays -1 when the tool times out or crashes, so it can never
// match the 0, 1 or 2 that the rows expect.
struct Run {
    int exitCode = -1;
    QString out;
    QString err;
    // Whether a line of standard error starts with the text.
    bool said(const QString& text) const
    {
        // Standard error is split into lines so that a message only counts when it opens a line;
        // the same words in the middle of a line do not satisfy the check.
        const QStringList lines = err.split(u'\n');
        return std::any_of(lines.begin(), lines.end(),
                           [&text](const QString& line) { return line.startsWith(text); });
    }
};

// Starts the built tool with the given arguments and waits up to two minutes for it. The config,
// home and runtime folders all point at a temporary folder, so the tool neither reads nor writes
// the user's own settings. A timeout returns the default Run.
Run runTool(const QStringList& arguments, const QString& settingsHome)
{
    QProcess tool;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), settingsHome);
    environment.insert(QStringLiteral("HOME"), settingsHome);
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), settingsHome);
    // Without the test's platform setting, the tool chooses its own platform plugin as a script
    // would run it.
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    tool.setProcessEnvironment(environment);
    tool.start(QStringLiteral(KESTRIN_DOCUMENT_TOOL), arguments);
    if (!tool.waitForFinished(120000))
        return {};
    // A crash gives -1 rather than the exit code, because the exit code means nothing unless the
    // exit was normal.
    return {tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1,
            QString::fromUtf8(tool.readAllStandardOutput()),
            QString::fromUtf8(tool.readAllStandardError())};
}

// Turns a PDF into text with pdftotext. -layout keeps each printed row on one line, and "-" sends
// the text to standard output. If pdftotext is absent or too slow, the text is empty and every
// expected string fails.
QString pdfText(const QString& file)
{
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    text.waitForFinished(60000);
    return QString::fromUtf8(text.readAllStandardOutput());
}

} // namespace

class TestDocumentTool : public QObject {
    Q_OBJECT
private slots:
    // Each row's arguments follow the database path. "OUT" is replaced by a file in a fresh
    // folder. Exit 0 means written, 1 means refused, and 2 means the arguments themselves are
    // wrong.
    void writesOrRefuses_data()
    {
        QTest::addColumn<QStringList>("arguments"); // after the database
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message"); // the start of standard error, or of the PDF text
        QTest::addColumn<QStringList>("printed");
        const QString out = QStringLiteral("OUT");
        QTest::newRow("quote") << QStringList{"--job", "10", "--out", out} << 0 << ""
                               << QStringList{"Quote", "Adams, Peter", "R 92.00"};
        QTest::newRow("insurer's documents")
            << QStringList{"--out", out, "--job", "11"} << 0 << ""
            << QStringList{"Tax Invoice", "SERVICE PROVIDER ASSESSMENT REPORT", "Hollard"};
        QTest::newRow("job card") << QStringList{"--job", "12", "--out", out} << 0 << ""
                                  << QStringList{"Job Card", "Employee/Contactor"};
        QTest::newRow("client statement")
            << QStringList{"--client-statement", "1", "--out", out} << 0 << ""
            << QStringList{"Statement", "D10", "3 Jobs", "R 483.00"};
        QTest::newRow("insurer statement")
            << QStringList{"--insurer-statement", "50", "--out", out} << 0 << ""
            << QStringList{"Statement", "D11", "1 Jobs", "391.00"};
        // Refusals expect exit 1, a line of standard error that starts with the message, and no
        // file left behind.
        QTest::newRow("unknown job") << QStringList{"--job", "999", "--out", out} << 1
                                     << "There is no job 999." << QStringList{};
        QTest::newRow("quote without lines")
            << QStringList{"--job", "13", "--out", out} << 1
            << "Please enter at least 1 item before creating a quote" << QStringList{};
        QTest::newRow("purchase order")
            << QStringList{"--purchase-order", "20", "--out", out} << 0 << ""
            << QStringList{"Purchase Order", "Pipe World", "GEY150", "R 1,035.00", "Page 1 of"};
        QTest::newRow("purchase without lines")
            << QStringList{"--purchase-order", "21", "--out", out} << 1
            << "Please enter at least 1 item before creating a purchase order" << QStringList{};
        QTest::newRow("unknown purchase") << QStringList{"--purchase-order", "99", "--out", out}
                                          << 1 << "There is no purchase 99." << QStringList{};
        QTest::newRow("unknown client") << QStringList{"--client-statement", "77", "--out", out}
                                        << 1 << "There is no client 77." << QStringList{};
        // A folder that does not exist makes the write fail after the document is prepared, and
        // this is reported with the path.
        QTest::newRow("unwritable file")
            << QStringList{"--job", "10", "--out", "/nonexistent-folder/quote.pdf"} << 1
            << "Cannot write /nonexistent-folder/quote.pdf" << QStringList{};
        // A missing --out or a job id that is not a number is a usage error: exit 2 and a line
        // starting "usage:".
        QTest::newRow("no output named")
            << QStringList{"--job", "10"} << 2 << "usage:" << QStringList{};
        QTest::newRow("job number not a number")
            << QStringList{"--job", "ten", "--out", out} << 2 << "usage:" << QStringList{};
    }
    void writesOrRefuses()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        QFETCH(QStringList, printed);
        // New folders for every row, so a file from an earlier row cannot satisfy or spoil the
        // file-exists check.
        QTemporaryDir home;
        QTemporaryDir outDir;
        const QString out = outDir.filePath(QStringLiteral("document.pdf"));
        // replaceInStrings rewrites each argument that holds the placeholder; the flags themselves
        // do not contain it.
        arguments.replaceInStrings(QStringLiteral("OUT"), out);

        AppFixture app;
        seedFirm(app);
        // Job 10 is one line of 1 x 80, which prints as R 92.00 once the firm's 15 % is added (80
        // + 12).
        addJob(app, {.id = 10});
        addLine(app, 1, 10, 1, "1", "80");
        // Job 11 is an invoice flagged for the insurer, so the tool prints the invoice together
        // with the assessment report.
        addJob(app,
               {.id = 11, .insurer = hollard, .docType = "Invoice", .extra = "OUTSURANCE = 'Yes'"});
        addLine(app, 2, 11, 1, "2", "80");
        addLine(app, 3, 11, 2, "1", "200", "10");
        addJob(app, {.id = 12, .docType = "Job Card"});
        // A quote with no lines at all, which the tool refuses.
        addJob(app, {.id = 13, .docType = "Quote", .extra = "COMPLETED = 'No'"});
        // Purchase 20 of 10 geysers at 100 less 10 %, at the firm's 15 %; 21 without lines.
        test::sql(app).execute(
            "INSERT INTO TBL_SUPPLIER (SUPPLIER_ID, COMPANY) VALUES (5, 'Pipe World')");
        test::sql(app).execute(
            "INSERT INTO TBL_PURCHASES (PURCHASE_ID, SUPPLIER_ID) VALUES (20, 5)");
        test::sql(app).execute(
            "INSERT INTO TBL_PURCHASES (PURCHASE_ID, SUPPLIER_ID) VALUES (21, 5)");
        // 10 at 100 less 10 % is 900, and 900 plus 15 % is the R 1,035.00 the purchase order row
        // expects.
        test::sql(app).execute(
            "INSERT INTO TBL_INV_TRANS (INV_TRANS_ID, INVENTORY_ID, IN_OUT, DESCRIPTION, "
            "QUANTITY, COST_PRICE, ITEM_DISCOUNT, PURCHASE_ID, DELIVERED) "
            "VALUES (900, 2, 'In', 'Purchase', 10, 100, 10, 20, 'No')");
        // Must come before the tool starts; with the fixture still connected, the tool could not
        // open the database.
        app.data.shutdown(); // the embedded engine lets one process at a time in

        // The database path is always the first argument, ahead of the row's own.
        const Run run = runTool(QStringList{app.database.path()} + arguments, home.path());
        // On a wrong exit code, the tool's standard error is printed to explain it.
        QVERIFY2(run.exitCode == exitCode, qPrintable(run.err));
        if (exitCode != 0) {
            QVERIFY2(run.said(message), qPrintable(run.err));
            // A refused or failed run must not leave a partial PDF at the output path.
            QVERIFY(!QFile::exists(out));
            return;
        }
        // On success the tool reports "Wrote" and the path on standard output before the PDF text
        // is checked.
        QVERIFY(run.out.startsWith(QStringLiteral("Wrote ") + out));
        const QString text = pdfText(out);
        for (const QString& expected : printed)
            QVERIFY2(text.contains(expected),
                     qPrintable(expected + QStringLiteral(" in:\n") + text));
    }

    // The database file is named inside an existing temporary folder but never created. The tool
    // must exit with 1, name the problem and write nothing.
    void unreadableDatabase()
    {
        QTemporaryDir home;
        QTemporaryDir folder;
        const QString out = folder.filePath(QStringLiteral("x.pdf"));
        const Run run =
            runTool({folder.filePath(QStringLiteral("missing.fdb")), "--job", "1", "--out", out},
                    home.path());
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.said(QStringLiteral("Cannot open the database ")), qPrintable(run.err));
        QVERIFY(!QFile::exists(out));
    }
};

KESTRIN_TEST_MAIN(TestDocumentTool)
#include "tst_document_tool.moc"
