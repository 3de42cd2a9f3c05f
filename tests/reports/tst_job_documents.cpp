// The job documents and statements read from a real database: who a quote is billed
// to, its date, money worked out from the lines, the statements' rows and totals, the
// insurer's composite, and the company picture.

#include "document_test_data.h"
#include "support/test_main.h"

#include "data/data_access.h"
#include "database/database_error.h"
#include "dataset/dataset.h"
#include "reports/documents/job_documents.h"
#include "reports/output/pdf_writer.h"

#include <QDir>
#include <QtTest>

using namespace kestrin;
using namespace kestrin::test;
using namespace kestrin::reports;

namespace {

// Runs a preparation, failing the test with the error's text instead of aborting.
template <typename Prepare> Document prepared(Prepare prepare)
{
    // Any database or standard exception is logged as a warning and an empty Document is returned.
    // The test then fails at its next check of pages or texts instead of letting the exception
    // escape the slot.
    try {
        Document document = prepare();
        // Set KESTRIN_DOCUMENT_PDF_DIR to look at what the tests print.
        const QString folder = qEnvironmentVariable("KESTRIN_DOCUMENT_PDF_DIR");
        // Only when the variable is set, each prepared document is also written as
        // test-function-datatag.pdf in that folder.
        if (!folder.isEmpty())
            writePdf(document, QDir(folder).filePath(
                                   QStringLiteral("%1-%2.pdf")
                                       .arg(QString::fromLatin1(QTest::currentTestFunction()),
                                            QString::fromLatin1(QTest::currentDataTag()))));
        return document;
    } catch (const db::DatabaseError& e) {
        qWarning("%s", qPrintable(e.message()));
    } catch (const std::exception& e) {
        qWarning("%s", e.what());
    }
    // Reached only after a caught exception; the empty document has no pages.
    return {};
}

// Each test builds its own Firm, so the firm's seeded rows are fresh and nothing one test adds is
// seen by another.
struct Firm : AppFixture {
    Firm() { seedFirm(*this); }
};

} // namespace

class TestJobDocuments : public QObject {
    Q_OBJECT
private slots:
    // Maps the document type and the insurer flag to a document kind. An empty type is treated as
    // a job card. A quote stays a quote even with the flag. Only an invoice with the flag becomes
    // the insurer's composite, and an unknown type gives None.
    void documentByType_data()
    {
        QTest::addColumn<QString>("docType");
        QTest::addColumn<QString>("outsurance");
        QTest::addColumn<int>("expected");
        QTest::newRow("empty") << ""
                               << "No" << int(JobDocument::JobCard);
        QTest::newRow("job card") << "Job Card"
                                  << "No" << int(JobDocument::JobCard);
        QTest::newRow("quote") << "Quote"
                               << "Yes" << int(JobDocument::Quote);
        QTest::newRow("invoice") << "Invoice"
                                 << "No" << int(JobDocument::TaxInvoice);
        QTest::newRow("insurer's invoice") << "Invoice"
                                           << "Yes" << int(JobDocument::Outsurance);
        QTest::newRow("other") << "Order"
                               << "No" << int(JobDocument::None);
    }
    void documentByType()
    {
        QFETCH(QString, docType);
        QFETCH(QString, outsurance);
        QFETCH(int, expected);
        QCOMPARE(int(jobDocumentFor(docType, outsurance)), expected);
    }

    void billingParty_data()
    {
        QTest::addColumn<int>("client");
        QTest::addColumn<int>("insurer");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("taxNumber");
        // Client 1 has no postal address, so the billing box shows the street address lines joined
        // by spaces and no tax number.
        QTest::newRow("private, no postal address") << 1 << privateInsurer << "Adams, Peter"
                                                    << "12 Oak Street   Rondebosch   Cape Town"
                                                    << "";
        QTest::newRow("private company with postal address")
            << 2 << privateInsurer << "Blue Crane Lodge"
            << "PO Box 44 Hout Bay"
            << "4555";
        // On an insurer's job the billing box names the insurer with its own address and tax
        // number, not the client.
        QTest::newRow("insurer job") << 1 << hollard << "Hollard"
                                     << "Private Bag X9 Parktown"
                                     << "4999";
    }
    // The left box names who pays; the right box always where the work was done.
    void billingParty()
    {
        QFETCH(int, client);
        QFETCH(int, insurer);
        QFETCH(QString, name);
        QFETCH(QString, address);
        QFETCH(QString, taxNumber);
        Firm app;
        addJob(app, {.id = 10, .client = client, .insurer = insurer});
        addLine(app, 1, 10, 1, "2", "80");
        QVERIFY(selectJob(app, 10));
        const Document quote = prepared([&] { return prepareQuote(app.data); });
        QCOMPARE(quote.pages.size(), 1);
        const QStringList shown = texts(quote);
        // "Client" appears more than once; the search starts after the first match, so it finds
        // the caption of the billing box.
        const int client_ = shown.indexOf("Client", shown.indexOf("Client") + 1);
        QVERIFY(client_ > 0);
        // The six texts from that caption on are caption and value pairs, in printed order.
        QCOMPARE(shown.mid(client_, 6),
                 QStringList({"Client", name, "Address", address, "Tax No.", taxNumber}));
        const int workedAt = shown.indexOf("Work Undertaken At");
        QVERIFY(workedAt > 0);
        // The work address box names the client whoever pays; its value sits two texts after the
        // caption.
        QCOMPARE(shown[workedAt + 2], client == 1 ? "Adams, Peter" : "Blue Crane Lodge");
        // When the billing box shows a postal address or the insurer's, the client's street
        // address must not appear anywhere on the quote.
        if (address != "12 Oak Street   Rondebosch   Cape Town")
            QVERIFY(!shown.contains("12 Oak Street   Rondebosch   Cape Town"));
    }

    // A missing document date does not borrow the other document's date. The quote ignores a set
    // invoice date and the invoice ignores a set quote date, and both fall back to the same date.
    void documentDateAndTitle_data()
    {
        QTest::addColumn<QString>("docType");
        QTest::addColumn<QString>("dates");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("terms");
        QTest::newRow("quote without its date") << "Quote"
                                                << "QUOTE_DATE = NULL, INVOICE_DATE = '2026-05-01'"
                                                << "Quote"
                                                << "2026/03/04"
                                                << "Quotes are valid for 30 days.";
        QTest::newRow("quote with its date") << "Quote"
                                             << "QUOTE_DATE = '2026-03-10'"
                                             << "Quote"
                                             << "2026/03/10"
                                             << "Quotes are valid for 30 days.";
        QTest::newRow("invoice with its date")
            << "Invoice"
            << "QUOTE_DATE = '2026-03-10', INVOICE_DATE = '2026-03-20'"
            << "Tax Invoice"
            << "2026/03/20"
            << "Payment is due within 30 days.";
        QTest::newRow("invoice without its date") << "Invoice"
                                                  << "QUOTE_DATE = '2026-03-10'"
                                                  << "Tax Invoice"
                                                  << "2026/03/04"
                                                  << "Payment is due within 30 days.";
    }
    void documentDateAndTitle()
    {
        QFETCH(QString, docType);
        QFETCH(QString, dates);
        QFETCH(QString, title);
        QFETCH(QString, date);
        QFETCH(QString, terms);
        Firm app;
        addJob(app, {.id = 11, .docType = docType, .extra = dates});
        addLine(app, 1, 11, 1, "1", "80");
        QVERIFY(selectJob(app, 11));
        const Document document =
            prepared([&] { return prepareJobDocument(app.data, currentJobDocument(app.data)); });
        QCOMPARE(document.title, title);
        QCOMPARE(named(document, "QRDBText_Date"), date);
        const QStringList shown = texts(document);
        // The title is printed exactly once, and the document number twice.
        QCOMPARE(shown.count(title), 1);
        QCOMPARE(shown.count("D11"), 2); // beside the title and above the boxes
        // filter matches substrings, so the terms must appear in exactly one text.
        QVERIFY2(shown.filter(terms).size() == 1, qPrintable(shown.join(" | ")));
    }

    // 2 x 80 and 1 x 200 less 10 %: 340 excl., 51 tax, 391 incl., less 100 excess and
    // 50 paid by the insurer. The stored 999s are never printed.
    void quoteMoneyFromItsLines()
    {
        // Worked money: 2 x 80 is 160 and 200 less 10 % is 180, giving 340. Tax at 15 % is 51, so
        // 391 including tax. Amount due is 391 - 50 - 100 = 241. The payment amount of 20 is
        // printed but not taken off.
        Firm app;
        addJob(app, {.id = 12,
                     .extra = "EXCESS = 100, INSURANCE_PAYMENT = 50, PAYMENT_AMOUNT = 20, "
                              "TIME_START = '2026-03-04 10:15:00'"});
        addLine(app, 1, 12, 1, "2", "80");
        addLine(app, 2, 12, 2, "1", "200", "10");
        QVERIFY(selectJob(app, 12));
        const Document quote = prepared([&] { return prepareQuote(app.data); });
        // Row columns: code, description, quantity, discount %, unit price and line total.
        QCOMPARE(rowTexts(quote, 0),
                 QStringList({"ELB15", "Elbow 15mm", "2.00", "0.00", "R 80.00", "R 160.00"}));
        QCOMPARE(rowTexts(quote, 1),
                 QStringList({"GEY150", "Geyser 150l", "1.00", "10.00", "R 200.00", "R 180.00"}));
        const QStringList shown = texts(quote);
        const int totals = shown.indexOf("Total Excl Tax");
        QVERIFY(totals > 0);
        QCOMPARE(shown.mid(totals, 16),
                 QStringList({"Total Excl Tax", "R 340.00", "Tax", "R 51.00", "Discount %", "0",
                              "Total Incl", "R 391.00", "Insurance Payment", "R 50.00", "Excess",
                              "R 100.00", "Amount Due", "R 241.00", "Payment Amount", "R 20.00"}));
        QVERIFY(!shown.contains("R 999.00"));
        QCOMPARE(named(quote, "lbl_Total_Pages"), "1");
        // The start time, under its reserved column name.
        QCOMPARE(shown.value(shown.indexOf("Time Start") + 1), "2026/03/04 10:15:00");
    }

    // A long job: the items header once, totals and terms once after the last line, and
    // every page's footer counting the pages.
    void longQuoteRunsOverPages()
    {
        Firm app;
        addJob(app, {.id = 13});
        for (int line = 1; line <= 60; ++line)
            addLine(app, line, 13, 1 + line % 2, "1", "10");
        QVERIFY(selectJob(app, 13));
        const Document quote = prepared([&] { return prepareQuote(app.data); });
        QVERIFY(quote.pages.size() >= 2);
        // The page count as printed text, compared against every page's total-pages label.
        const QString total = QString::number(quote.pages.size());
        const QStringList shown = texts(quote);
        QCOMPARE(shown.count("Items"), 1);
        QCOMPARE(shown.count("Amount Due"), 1);
        QCOMPARE(shown.filter("Quotes are valid").size(), 1);
        for (int page = 0; page < quote.pages.size(); ++page) {
            QVERIFY(texts(quote, page).contains(QStringLiteral("Page %1 of ").arg(page + 1)));
            QCOMPARE(named(quote, "lbl_Total_Pages", page), total);
        }
        // The totals follow the last line, so they must land on the final page.
        QVERIFY(texts(quote, int(quote.pages.size()) - 1).contains("Amount Due"));
    }

    void jobCard()
    {
        Firm app;
        // An empty document type chooses the job card.
        addJob(app, {.id = 14, .docType = "", .extra = "ADVISOR = 'Lee', CLAIM_NO = 'C-77'"});
        // Two crew lines for employees 21 and 22; the card lists them even though the job has no
        // materials.
        addCrew(app, 1, 14, 21);
        addCrew(app, 2, 14, 22);
        QVERIFY(selectJob(app, 14));
        const Document card =
            prepared([&] { return prepareJobDocument(app.data, currentJobDocument(app.data)); });
        QCOMPARE(card.title, "Job Card");
        const QStringList shown = texts(card);
        QVERIFY(shown.contains("Kestrin Plumbing"));
        QVERIFY(shown.contains("14"));
        for (const char* expected : {"Adams", "Peter", "Lee", "C-77", "Employee/Contactor",
                                     "Materials", "Stock Code", "Notes"})
            QVERIFY2(shown.contains(QString::fromLatin1(expected)), expected);
        // The crew lines, though the materials list is empty.
        QVERIFY(shown.contains("Dlamini") && shown.contains("Smit"));
        // The job card fits on one page.
        QCOMPARE(named(card, "lbl_Total_Pages"), "1");
    }

    void clientStatementListsCompletedUnpaidJobs()
    {
        Firm app;
        // Job 20: 2 x 200 is 400, plus 60 tax, less 100 excess, gives 360. Job 21: 80 plus 12 tax
        // gives 92. Together they make the 452 total.
        addJob(app, {.id = 20, .docType = "Invoice", .extra = "EXCESS = 100"});
        addLine(app, 1, 20, 2, "2", "200"); // 400 + 60 tax - 100 excess = 360
        addJob(app, {.id = 21, .docType = "Invoice"});
        addLine(app, 2, 21, 1, "1", "80"); // 92
        // Left out of the statement: 22 is paid, 23 is not completed, and 24 belongs to client 2.
        addJob(app, {.id = 22, .docType = "Invoice", .extra = "PAID = 'Yes'"});
        addJob(app, {.id = 23, .docType = "Invoice", .extra = "COMPLETED = 'No'"});
        addJob(app, {.id = 24, .client = 2, .docType = "Invoice"});
        QVERIFY(selectClient(app, 1));
        const Document statement = prepared([&] { return prepareClientStatement(app.data); });
        QCOMPARE(statement.title, "Statement");
        // Column 0 holds the document number and column 4 the amount owed.
        QCOMPARE(rowTexts(statement, 0).value(0), "D20");
        QCOMPARE(rowTexts(statement, 0).value(3), "Peter");
        QCOMPARE(rowTexts(statement, 0).value(4), "R 360.00");
        QCOMPARE(rowTexts(statement, 1).value(0), "D21");
        QCOMPARE(rowTexts(statement, 1).value(4), "R 92.00");
        // rowTexts of a row past the last gives an empty list, which proves there are exactly two
        // rows.
        QVERIFY(rowTexts(statement, 2).isEmpty());
        const QStringList shown = texts(statement);
        QVERIFY(shown.contains("2 Jobs"));
        QVERIFY(shown.contains("R 452.00"));
        for (const char* absent : {"D22", "D23", "D24"})
            QVERIFY2(!shown.contains(QString::fromLatin1(absent)), absent);
    }

    // Summary only: the rows collapse, the count and the total stay.
    void statementSummaryOnly()
    {
        Firm app;
        addJob(app, {.id = 20, .docType = "Invoice"});
        addLine(app, 1, 20, 1, "1", "80");
        QVERIFY(selectClient(app, 1));
        // The second argument asks for the summary only.
        const Document statement = prepared([&] { return prepareClientStatement(app.data, true); });
        QVERIFY(rowTexts(statement, 0).isEmpty());
        QVERIFY(texts(statement).contains("1 Jobs"));
        QVERIFY(texts(statement).contains("R 92.00"));
    }

    // Each unpaid invoice of the insurer once, whatever its crew; one without lines has no
    // amount and adds nothing.
    void insurerStatement()
    {
        Firm app;
        addJob(app, {.id = 30,
                     .insurer = hollard,
                     .docType = "Invoice",
                     .extra = "CLAIM_NO = 'H-1', CONTACT_NAME = 'Mary'"});
        // 200 plus 15 % gives 230. The job has two crew lines yet must still give a single row.
        addLine(app, 1, 30, 2, "1", "200"); // 230
        addCrew(app, 1, 30, 21);
        addCrew(app, 2, 30, 22);
        // Job 31 has no lines, so its amount cell is blank and adds nothing to the total. Job 32
        // is paid, 33 is a quote and 34 is another insurer's job, so all three are left out.
        addJob(app, {.id = 31, .insurer = hollard, .docType = "Invoice"});
        addJob(app, {.id = 32, .insurer = hollard, .docType = "Invoice", .extra = "PAID = 'Yes'"});
        addJob(app, {.id = 33, .insurer = hollard, .docType = "Quote"});
        addJob(app, {.id = 34, .docType = "Invoice"});
        addLine(app, 2, 34, 1, "1", "80");
        QVERIFY(selectInsurer(app, hollard));
        // selectInsurer must leave the insurer dataset on the right company before the statement
        // reads it.
        QCOMPARE(app.data.dt_Insurer->field("COMPANY").value().toString(), "Hollard");
        const Document statement = prepared([&] { return prepareInsurerStatement(app.data); });
        QCOMPARE(rowTexts(statement, 0).value(0), "D30");
        QCOMPARE(rowTexts(statement, 0).value(1), "H-1");
        QCOMPARE(rowTexts(statement, 0).value(3), "Mary");
        QCOMPARE(rowTexts(statement, 0).value(4), "R 230.00");
        QCOMPARE(rowTexts(statement, 1).value(0), "D31");
        QCOMPARE(rowTexts(statement, 1).value(4), "");
        QVERIFY(rowTexts(statement, 2).isEmpty());
        const QStringList shown = texts(statement);
        // The insurer's name is printed once, in the header, not once per row.
        QCOMPARE(shown.count("Hollard"), 1);
        QVERIFY(shown.contains("2 Jobs"));
        QVERIFY(shown.contains("230.00"));
        QCOMPARE(named(statement, "lbl_Total_Pages"), "1");
    }

    // Nothing owed: the statement still prints its header, captions and footer.
    void statementWithoutRows()
    {
        Firm app;
        // The only invoice is paid, so the statement has no rows.
        addJob(app, {.id = 35, .insurer = hollard, .docType = "Invoice", .extra = "PAID = 'Yes'"});
        QVERIFY(selectInsurer(app, hollard));
        const Document statement = prepared([&] { return prepareInsurerStatement(app.data); });
        QCOMPARE(statement.pages.size(), 1);
        const QStringList shown = texts(statement);
        for (const char* expected :
             {"Statement", "Kestrin Plumbing", "Invoice No", "Claim No", "Amount", "Page 1 of "})
            QVERIFY2(shown.contains(QString::fromLatin1(expected)), expected);
        QVERIFY(rowTexts(statement, 0).isEmpty());
        // With no rows there is no "N Jobs" count line at all.
        QVERIFY(shown.filter("Jobs").isEmpty());
    }

    void insurerComposite_data()
    {
        QTest::addColumn<bool>("withLines");
        QTest::newRow("with lines") << true;
        QTest::newRow("without lines") << false;
    }
    // Both parts always print; only a part with lines is titled and given the picture.
    void insurerComposite()
    {
        QFETCH(bool, withLines);
        Firm app;
        // The picture is stored before the job is selected, so the document finds it when it is
        // prepared.
        setCompanyPicture(app, storedJpeg());
        addJob(app, {.id = 40,
                     .insurer = hollard,
                     .docType = "Invoice",
                     .extra = "OUTSURANCE = 'Yes', INVOICE_DATE = '2026-03-22', "
                              "PERSON_PRESENT = 'Tenant', ACCESSORY2 = 3"});
        if (withLines) {
            addLine(app, 1, 40, 1, "2", "80");
            addLine(app, 2, 40, 2, "1", "200", "10");
        }
        QVERIFY(selectJob(app, 40));
        // An invoice flagged for the insurer selects the composite kind.
        QCOMPARE(int(currentJobDocument(app.data)), int(JobDocument::Outsurance));
        const Document composite = prepared([&] { return prepareTaxInvoice(app.data); });
        // Page 0 is the invoice part and page 1 the assessment report; each part counts its own
        // single page.
        QCOMPARE(composite.pages.size(), 2);
        const QStringList invoice = texts(composite, 0);
        const QStringList report = texts(composite, 1);
        // With lines the first part is titled Tax Invoice and shows the company picture. Without
        // lines "Quote" appears once instead and no picture is drawn.
        QCOMPARE(invoice.count(withLines ? "Tax Invoice" : "Quote"), 1);
        QCOMPARE(imageCount(composite, 0), withLines ? 1 : 0);
        QVERIFY(invoice.contains("Hollard")); // invoiced to the insurer
        QVERIFY(invoice.contains("Supply Network Invoice Number to OUTsurance:"));
        QVERIFY(report.contains("SERVICE PROVIDER ASSESSMENT REPORT"));
        QVERIFY(report.contains("Signature - Service Provider"));
        QCOMPARE(named(composite, "lbl_Total_Pages", 0), "1");
        QCOMPARE(named(composite, "lbl_Total_Pages", 1), "1");
        if (withLines) {
            QCOMPARE(named(composite, "QRDBText_Date"), "2026/03/22");
            // The first line's row holds the invoice columns followed by the report's description,
            // quantity, price and total, because both parts read the same line.
            QCOMPARE(rowTexts(composite, 0),
                     QStringList({"ELB15", "Elbow 15mm", "2.00", "0.00", "R 80.00", "R 160.00",
                                  "Elbow 15mm", "2.00", "R 80.00", "R 160.00"}));
            // The same totals, worked from the lines (340, 51, 391), must appear on both parts.
            for (const char* money : {"R 340.00", "R 51.00", "R 391.00"}) {
                QVERIFY2(invoice.contains(QString::fromLatin1(money)), money);
                QVERIFY2(report.contains(QString::fromLatin1(money)), money);
            }
            QVERIFY(invoice.contains("Tenant") && invoice.contains("3"));
        } else {
            QVERIFY(!invoice.contains("Items"));
        }
        QVERIFY(!invoice.contains("R 999.00") && !report.contains("R 999.00"));
        // The client's details give the client's street address, not the insurer's post box.
        QVERIFY(report.contains("12 Oak Street Rondebosch Cape Town"));
    }

    void companyPicture_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<int>("pictures");
        QTest::newRow("none") << QByteArray() << 0;
        QTest::newRow("jpeg behind a header") << storedJpeg() << 1;
        // The explicit sizes keep the bytes after the embedded zero, where a plain C string would
        // stop.
        QTest::newRow("bitmap") << QByteArray("BM\x36\x00\x00\x00 not a jpeg at all", 30) << 0;
        QTest::newRow("damaged jpeg") << QByteArray("\xff\xd8\xff\xe0 cut short", 14) << 0;
    }
    // A picture that cannot be decoded leaves the box empty; the document still prints.
    void companyPicture()
    {
        QFETCH(QByteArray, stored);
        QFETCH(int, pictures);
        Firm app;
        // An empty value stores no picture at all for the "none" row.
        setCompanyPicture(app, stored);
        addJob(app, {.id = 50, .docType = "Invoice"});
        addLine(app, 1, 50, 1, "1", "80");
        QVERIFY(selectJob(app, 50));
        const Document invoice = prepared([&] { return prepareTaxInvoice(app.data); });
        QCOMPARE(invoice.pages.size(), 1);
        QCOMPARE(imageCount(invoice), pictures);
        if (pictures) {
            // Each image handed to the page starts at the JPEG start marker, so whatever header
            // comes before it in the stored value is not passed on.
            for (const DrawItem& item : invoice.pages[0].items)
                if (item.kind == DrawKind::Image)
                    QVERIFY(item.image.startsWith("\xff\xd8"));
        }
        QVERIFY(texts(invoice).contains("Tax Invoice"));
    }
};

KESTRIN_TEST_MAIN(TestJobDocuments)
#include "tst_job_documents.moc"
