// The commands that show documents: the job card's Print and the Statement commands of
// the client and insurer windows, driven as the user drives them.

#include "document_test_data.h"
#include "support/test_main.h"

#include "dataset/dataset.h"
#include "jobs/job_card_window.h"
#include "masters/client_window.h"
#include "masters/insurer_window.h"
#include "reports/output/preview_window.h"

#include <QAction>
#include <QDir>
#include <QtTest>

using namespace kestrin;
using namespace kestrin::test;
using kestrin::reports::Tfrm_Preview;

namespace {

// The document firm plus the job type Geyser, added through the database procedure, which every
// job from addJob names.
struct Firm : AppFixture {
    Firm()
    {
        seedFirm(*this);
        test::sql(*this).execute("EXECUTE PROCEDURE ADD_JOB_TYPE('Geyser')");
    }
    // The one preview a command opened, closed again once read; null when none opened.
    std::optional<reports::Document> previewed(QWidget& window)
    {
        // findChildren searches the whole tree of children, and both zero and several previews
        // give nullopt.
        const QList<Tfrm_Preview*> previews = window.findChildren<Tfrm_Preview*>();
        if (previews.size() != 1)
            return std::nullopt;
        // The document is copied out before the preview is deleted below.
        reports::Document document = previews.first()->document();
        // Set KESTRIN_DOCUMENT_PDF_DIR to look at the previews the commands open.
        const QString folder = qEnvironmentVariable("KESTRIN_DOCUMENT_PDF_DIR");
        if (!folder.isEmpty()) {
            previews.first()->resize(1280, 900);
            QCoreApplication::processEvents();
            // The file is named after the test function and its data tag, for example
            // preview-print-quote.png.
            previews.first()->grab().save(
                QDir(folder).filePath(QStringLiteral("preview-%1-%2.png")
                                          .arg(QString::fromLatin1(QTest::currentTestFunction()),
                                               QString::fromLatin1(QTest::currentDataTag()))));
        }
        // After this the window has no preview, so a later call in the same test finds one only if
        // a command opens another.
        delete previews.first();
        return document;
    }
};

} // namespace

class TestDocumentCommands : public QObject {
    Q_OBJECT
private slots:
    // The job card row stores an empty DOC_TYPE. Only OUTSURANCE 'Yes' changes the page count: the
    // insurer's invoice gives two pages and the others give one. Without lines, a quote or an
    // invoice gives a message and no preview, and title and pages are then unused.
    void print_data()
    {
        QTest::addColumn<QString>("docType");
        QTest::addColumn<QString>("outsurance");
        QTest::addColumn<bool>("withLines");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("pages");
        QTest::newRow("job card") << ""
                                  << "No" << false << ""
                                  << "Job Card" << 1;
        QTest::newRow("quote") << "Quote"
                               << "No" << true << ""
                               << "Quote" << 1;
        QTest::newRow("quote without lines")
            << "Quote"
            << "No" << false << "Please enter at least 1 item before creating a quote"
            << "" << 0;
        QTest::newRow("tax invoice") << "Invoice"
                                     << "No" << true << ""
                                     << "Tax Invoice" << 1;
        QTest::newRow("insurer's documents") << "Invoice"
                                             << "Yes" << true << ""
                                             << "Tax Invoice" << 2;
        QTest::newRow("invoice without lines")
            << "Invoice"
            << "Yes" << false << "Please enter at least 1 item before creating an invoice"
            << "" << 0;
    }
    void print()
    {
        QFETCH(QString, docType);
        QFETCH(QString, outsurance);
        QFETCH(bool, withLines);
        QFETCH(QString, message);
        QFETCH(QString, title);
        QFETCH(int, pages);
        Firm app;
        // Every row uses Hollard as insurer, and OUTSURANCE comes from the data row.
        addJob(app, {.id = 10,
                     .insurer = hollard,
                     .docType = docType,
                     .extra = QStringLiteral("OUTSURANCE = '%1'").arg(outsurance)});
        // One line of item 1, quantity 1 at 80.
        if (withLines)
            addLine(app, 1, 10, 1, "1", "80");
        app.data.commit();
        Tfrm_Job_Card window(app.context);
        window.resize(1280, 760);
        window.show();
        // Moves the job list to job 10, the record the window then prints.
        QVERIFY(app.data.qry_Job_Card->locate("JOB_CARD_ID", 10));
        QVERIFY(window.act_Print->isEnabled());
        window.act_Print->trigger();

        const std::optional<reports::Document> shown = app.previewed(window);
        // When a message is expected, it must be the only message shown, and no preview may exist.
        if (!message.isEmpty()) {
            QCOMPARE(app.messages.texts(), QStringList{message});
            QVERIFY(!shown);
            return;
        }
        QVERIFY2(app.messages.shown.isEmpty(), qPrintable(app.messages.texts().join(" | ")));
        QVERIFY(shown);
        QCOMPARE(shown->title, title);
        QCOMPARE(shown->pages.size(), pages);
        // The title must also appear as text on the first page, not only as the document's title.
        QVERIFY(texts(*shown, 0).contains(title));
    }

    void printIsForStoredJobsOnly()
    {
        Firm app;
        addJob(app, {.id = 10, .docType = "Job Card"});
        app.data.commit();
        Tfrm_Job_Card window(app.context);
        window.show();
        QVERIFY(app.data.qry_Job_Card->locate("JOB_CARD_ID", 10));
        // Print stays off while the job is being edited, and Cancel turns it back on.
        window.act_Edit->trigger();
        QVERIFY(!window.act_Print->isEnabled());
        window.act_Cancel->trigger();
        QVERIFY(window.act_Print->isEnabled());
    }

    void clientStatement()
    {
        Firm app;
        // Job 10 is unpaid with one line, while job 11 is paid and has no lines.
        addJob(app, {.id = 10, .docType = "Invoice"});
        addLine(app, 1, 10, 1, "1", "80");
        addJob(app, {.id = 11, .docType = "Invoice", .extra = "PAID = 'Yes'"});
        app.data.commit();
        Tfrm_Client window(app.context);
        window.show();
        QVERIFY(selectClient(app, 1));
        QVERIFY(window.act_Statement->isEnabled());
        window.act_Statement->trigger();
        QVERIFY2(app.messages.shown.isEmpty(), qPrintable(app.messages.texts().join(" | ")));
        const std::optional<reports::Document> shown = app.previewed(window);
        QVERIFY(shown);
        QCOMPARE(shown->title, "Statement");
        // Statements open at whole-page zoom.
        QCOMPARE(shown->zoom, reports::InitialZoom::WholePage);
        // addJob stores INVOICE_NO as D followed by the id, so only job 10 appears, and the
        // statement counts one job.
        QCOMPARE(rowTexts(*shown, 0).value(0), "D10");
        QVERIFY(rowTexts(*shown, 1).isEmpty());
        QVERIFY(texts(*shown).contains("1 Jobs"));
    }

    void insurerStatement()
    {
        Firm app;
        addJob(app, {.id = 10, .insurer = hollard, .docType = "Invoice"});
        addLine(app, 1, 10, 1, "1", "80");
        app.data.commit();
        Tfrm_Insurer window(app.context);
        window.show();
        QVERIFY(selectInsurer(app, hollard));
        QVERIFY(window.act_Statement->isEnabled());
        window.act_Statement->trigger();
        QVERIFY2(app.messages.shown.isEmpty(), qPrintable(app.messages.texts().join(" | ")));

        // Saved from the preview as PDF, the way it goes out by e-mail.
        const QList<Tfrm_Preview*> previews = window.findChildren<Tfrm_Preview*>();
        // Exactly one preview must be open to save from it.
        QCOMPARE(previews.size(), 1);
        QTemporaryDir folder;
        // The scripted save dialog returns this name, and the file must then exist under exactly
        // this name, upper-case extension included.
        app.desktop.nextFileName = folder.filePath("Statement.PDF");
        previews.first()->act_Save->trigger();
        // The offered filter list must include the Acrobat entry.
        QVERIFY(app.desktop.lastFilter.contains("Acrobat ("));
        QFile pdf(app.desktop.nextFileName);
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        // A PDF file begins with the bytes %PDF-.
        QVERIFY(pdf.read(5) == "%PDF-");

        const std::optional<reports::Document> shown = app.previewed(window);
        QVERIFY(shown);
        QCOMPARE(shown->title, "Statement");
        // Five cells: the invoice number, three empty ones and R 92.00, worked out from the single
        // line of 80 rather than the 999 held in the stored totals.
        QCOMPARE(rowTexts(*shown, 0), QStringList({"D10", "", "", "", "R 92.00"}));
        // The insurer's company name is printed on the statement.
        QVERIFY(texts(*shown).contains("Hollard"));
    }
};

KESTRIN_TEST_MAIN(TestDocumentCommands)
#include "tst_document_commands.moc"
