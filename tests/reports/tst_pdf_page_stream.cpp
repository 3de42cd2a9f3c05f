/*
 * Checks that a PDF written one page at a time through PdfPageStream matches writePdf on the whole
 * Document, and that a failed or abandoned stream leaves its folder empty. Each page goes to add()
 * together with a header, which is the document with its pages cleared, and finish() takes the
 * same header and returns the number of pages written. Page count and extracted text are compared
 * through external PDF tools, and the matching test is skipped when those tools are not installed.
 */
#include "output_readers.h"
#include "reports/output/output_error.h"
#include "reports/output/pdf_page_stream.h"
#include "reports/output/pdf_writer.h"
#include "sample_documents.h"
#include "support/test_main.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace kestrin;
using namespace kestrin::reports;
using namespace kestrin::test;

namespace {

// Far more pages than the stream holds ahead, so the layout side has to wait for the painter.
Document longDocument()
{
    Document document = invoice();
    const Document numbered = numberedPages(60);
    document.append(numbered);
    return document;
}

// A copy with no pages, carrying everything else the document holds.
Document headerOf(const Document& document)
{
    Document header = document;
    header.pages.clear();
    return header;
}

QStringList folderEntries(const QTemporaryDir& dir)
{
    // Hidden entries are listed too, so a temporary file with a dot name would still fail the
    // empty-folder check.
    return QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

} // namespace

class TestPdfPageStream : public QObject {
    Q_OBJECT

private slots:
    void streamedFileMatchesTheWholeDocument_data()
    {
        QTest::addColumn<int>("pages");
        QTest::newRow("no page") << 0;
        QTest::newRow("one page") << 1;
        // -1 keeps every page; 0 gives an empty document, which must still come out matching.
        QTest::newRow("many pages") << -1;
    }
    void streamedFileMatchesTheWholeDocument()
    {
        QFETCH(int, pages);
        if (!hasPdfTools())
            QSKIP("poppler-utils are not installed");
        Document document = longDocument();
        if (pages >= 0)
            document.pages = document.pages.mid(0, pages);
        QTemporaryDir dir;
        const QString whole = dir.filePath(QStringLiteral("whole.pdf"));
        const QString streamed = dir.filePath(QStringLiteral("streamed.pdf"));
        try {
            writePdf(document, whole);
            PdfPageStream stream(streamed);
            const Document header = headerOf(document);
            for (const Page& page : document.pages)
                stream.add(header, page);
            // finish() must report exactly the pages added, 0 included.
            QCOMPARE(stream.finish(header), int(document.pages.size()));
        } catch (const OutputError& e) {
            QFAIL(qPrintable(e.message()));
        }
        QCOMPARE(pdfPages(streamed), pdfPages(whole));
        QCOMPARE(pdfText(streamed), pdfText(whole));
        QByteArray info;
        QVERIFY(runTool(QStringLiteral("pdfinfo"), {streamed}, info));
        // pdfinfo must show A4 for the streamed file; its output is printed when it does not.
        QVERIFY2(info.contains("(A4)"), info.constData());
    }

    // A file that cannot be written is reported, from add() or at the latest from finish(),
    // and a stream dropped half-way keeps nothing: no file, no temporary beside it.
    void failedOrAbandonedStreamLeavesNoFile_data()
    {
        QTest::addColumn<bool>("writable");
        QTest::addColumn<bool>("finished");
        QTest::newRow("missing folder") << false << true;
        QTest::newRow("dropped before the end") << true << false;
    }
    void failedOrAbandonedStreamLeavesNoFile()
    {
        QFETCH(bool, writable);
        QFETCH(bool, finished);
        QTemporaryDir dir;
        // The subfolder is never created, so this path cannot be written.
        const QString path = writable ? dir.filePath(QStringLiteral("report.pdf"))
                                      : dir.filePath(QStringLiteral("missing/report.pdf"));
        const Document document = longDocument();
        const Document header = headerOf(document);
        QString message;
        try {
            PdfPageStream stream(path);
            // An unfinished run adds only the first 30 pages and drops the stream when the try
            // block ends; mid with -1 takes every page.
            for (const Page& page : document.pages.mid(0, finished ? -1 : 30))
                stream.add(header, page);
            if (finished)
                stream.finish(header);
        } catch (const OutputError& e) {
            message = e.message();
        }
        if (writable) {
            QCOMPARE(message, QString());
        } else {
            // The message must name the native path and give a reason after the colon.
            const QString start =
                QStringLiteral("Cannot write %1: ").arg(QDir::toNativeSeparators(path));
            QVERIFY2(message.startsWith(start) && message.size() > start.size(),
                     qPrintable(message));
        }
        QCOMPARE(folderEntries(dir), QStringList());
    }
};

KESTRIN_TEST_MAIN(TestPdfPageStream)
#include "tst_pdf_page_stream.moc"
