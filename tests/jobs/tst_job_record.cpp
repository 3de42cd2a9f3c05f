// The job record against a real database: numbers, conversions, stock and Save.

#include "job_test_support.h"
#include "support/test_main.h"

#include "jobs/job_card_window.h"
#include "jobs/job_record.h"

#include <QTest>

using namespace kestrin;
using namespace kestrin::test;

namespace {

// Reads the named database generator, so a test can see whether a draw, cancel or conversion moved
// it.
qint64 generator(AppFixture& app, const char* name)
{
    return app.data.generatorValue(QString::fromLatin1(name), 0);
}

} // namespace

class TestJobRecord : public QObject {
    Q_OBJECT
private slots:
    // generatorAt is where the generator starts, and jobs are the ids already stored. The next
    // number is used if it is free, otherwise the draw goes past the highest id. With generator 4
    // and jobs 5 and 9, 5 is taken, so 10 is drawn rather than the free 6.
    void jobNumberSkipsTakenNumbers_data()
    {
        QTest::addColumn<int>("generatorAt");
        QTest::addColumn<QList<int>>("jobs");
        QTest::addColumn<int>("number");
        QTest::newRow("empty table") << 0 << QList<int>{} << 1;
        QTest::newRow("free number") << 10 << QList<int>{3, 4} << 11;
        QTest::newRow("taken: past the highest job") << 0 << QList<int>{1, 2, 7} << 8;
        QTest::newRow("taken, generator ahead of a gap") << 4 << QList<int>{5, 9} << 10;
    }
    void jobNumberSkipsTakenNumbers()
    {
        QFETCH(int, generatorAt);
        QFETCH(QList<int>, jobs);
        QFETCH(int, number);
        AppFixture app;
        app.data.db_Kestrin.setGenerator(app.data.tr_Default, "GEN_JOB_CARD_ID", generatorAt);
        // Each job's invoice number is its id as text.
        for (int id : jobs)
            addJob(app, id, "Job Card", QString::number(id));
        QCOMPARE(drawJobNumber(app.data), qint64(number));
        // the generator stands on the number handed out, so the next draw is the one after
        QCOMPARE(generator(app, "GEN_JOB_CARD_ID"), qint64(number));
    }

    // From generator 1, beginNewJob draws 2 and puts the record into insert mode with that number
    // and the default type and user. Cancelling must undo both: the generator returns to 1 and no
    // row is added.
    void newJobThenCancelLeavesNothingBehind()
    {
        AppFixture app;
        addJob(app, 1, "Job Card", "1");
        app.data.db_Kestrin.setGenerator(app.data.tr_Default, "GEN_JOB_CARD_ID", 1);
        app.data.commit();
        Dataset& job = openJob(app, 1);
        const qint64 number = beginNewJob(app.context);
        QCOMPARE(number, qint64(2));
        QCOMPARE(job.state(), DatasetState::Insert);
        QCOMPARE(job.field("INVOICE_NO").asString(), "2");
        QCOMPARE(job.field("DOC_TYPE").asString(), "Job Card");
        QCOMPARE(job.field("USER_NAME").asString(), "Admin");
        cancelJobRecord(app.data);
        QVERIFY(!job.isEditing());
        QCOMPARE(generator(app, "GEN_JOB_CARD_ID"), qint64(1));
        QCOMPARE(one(app, "SELECT COUNT(*) FROM TBL_JOB_CARD"), "1");
    }

    // The document number is the letter followed by the generator plus one. For example, generator
    // 40 with letter Q gives "Q41". A NULL letter gives just the number, so generator 6 gives "7".
    void conversionsNumberAndDateTheDocument_data()
    {
        QTest::addColumn<int>("conversion");
        QTest::addColumn<QString>("letters"); // SET clause for the settings row
        QTest::addColumn<int>("generatorAt");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("docType");
        QTest::addColumn<QString>("dated"); // the date column the conversion fills
        const int quote = int(JobConversion::ToQuote);
        const int invoice = int(JobConversion::ToInvoice);
        QTest::newRow("first quote") << quote << "QUOTE_LETTER = 'Q'" << 0 << "Q1"
                                     << "Quote"
                                     << "QUOTE_DATE";
        QTest::newRow("quote 41") << quote << "QUOTE_LETTER = 'Q'" << 40 << "Q41"
                                  << "Quote"
                                  << "QUOTE_DATE";
        QTest::newRow("quote without letter") << quote << "QUOTE_LETTER = NULL" << 0 << "1"
                                              << "Quote"
                                              << "QUOTE_DATE";
        QTest::newRow("first invoice") << invoice << "INVOICE_LETTER = 'INV'" << 0 << "INV1"
                                       << "Invoice"
                                       << "INVOICE_DATE";
        QTest::newRow("invoice without letter") << invoice << "INVOICE_LETTER = NULL" << 6 << "7"
                                                << "Invoice"
                                                << "INVOICE_DATE";
    }
    void conversionsNumberAndDateTheDocument()
    {
        QFETCH(int, conversion);
        QFETCH(QString, letters);
        QFETCH(int, generatorAt);
        QFETCH(QString, number);
        QFETCH(QString, docType);
        QFETCH(QString, dated);
        AppFixture app;
        test::sql(app).execute("UPDATE TBL_SETTINGS SET " + letters);
        // Refreshed so the conversion reads the letter just written.
        app.data.dt_Settings->refresh();
        const char* gen =
            conversion == int(JobConversion::ToQuote) ? "GEN_QUOTE_NO" : "GEN_INVOICE_NO";
        app.data.db_Kestrin.setGenerator(app.data.tr_Default, gen, generatorAt);
        addJob(app, 5, "Job Card", "5");
        // One 'Out' line gives the job an item, which the invoice conversion needs to pass its
        // check.
        test::sql(app).execute(
            "INSERT INTO TBL_INV_TRANS (INV_TRANS_ID, JOB_CARD_ID, IN_OUT, QUANTITY) "
            "VALUES (1, 5, 'Out', 1)");
        app.data.commit();
        openJob(app, 5);
        // Queues the Yes answer to the question askAndConvertJob asks before converting.
        app.messages.answer({MessageAnswer::Yes});
        // A fixed date is passed to the conversion, so the date column can be compared with
        // 2026/12/12.
        const QDate today(2026, 12, 12);
        QCOMPARE(askAndConvertJob(app.context, JobConversion(conversion), today),
                 ConversionResult::Converted);
        QCOMPARE(app.messages.texts(), QStringList{conversionQuestion(JobConversion(conversion))});
        // committed: a rollback of the shared transaction keeps the conversion
        app.data.tr_Default.rollbackRetaining();
        QCOMPARE(one(app, "SELECT INVOICE_NO FROM TBL_JOB_CARD WHERE JOB_CARD_ID = 5"), number);
        QCOMPARE(one(app, "SELECT DOC_TYPE FROM TBL_JOB_CARD WHERE JOB_CARD_ID = 5"), docType);
        QCOMPARE(one(app, "SELECT " + dated + " FROM TBL_JOB_CARD WHERE JOB_CARD_ID = 5"),
                 today.toString(QStringLiteral("yyyy/MM/dd")));
        // The open record must show the new number too, not only the stored row.
        QCOMPARE(app.data.dt_Job_Card->field("INVOICE_NO").asString(), number);
    }

    // Answering No returns Declined, leaves the row as "Job Card" number 5, and leaves the quote
    // generator untouched.
    void answeringNoChangesNothing()
    {
        AppFixture app;
        addJob(app, 5, "Job Card", "5");
        openJob(app, 5);
        app.messages.answer({MessageAnswer::No});
        QCOMPARE(askAndConvertJob(app.context, JobConversion::ToQuote), ConversionResult::Declined);
        QCOMPARE(one(app, "SELECT DOC_TYPE || INVOICE_NO FROM TBL_JOB_CARD"), "Job Card5");
        QCOMPARE(generator(app, "GEN_QUOTE_NO"), qint64(0));
    }

    // Converting a quote back to a job card takes the job id, 5, as the document number in place
    // of "Q3".
    void quoteBackToJobCardTakesTheJobNumber()
    {
        AppFixture app;
        addJob(app, 5, "Quote", "Q3");
        openJob(app, 5);
        app.messages.answer({MessageAnswer::Yes});
        QCOMPARE(askAndConvertJob(app.context, JobConversion::ToJobCard),
                 ConversionResult::Converted);
        QCOMPARE(one(app, "SELECT DOC_TYPE || ':' || INVOICE_NO FROM TBL_JOB_CARD"), "Job Card:5");
    }

    // Both refusals leave the row and the invoice generator as they were. Only the job card
    // without lines shows the no-items notice.
    void invoiceNeedsItems_data()
    {
        QTest::addColumn<QString>("docType");
        QTest::addColumn<int>("result");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("job card without lines")
            << "Job Card" << int(ConversionResult::NoItems) << QStringList{jobNoItemsMessage};
        QTest::newRow("already an invoice: silently left alone")
            << "Invoice" << int(ConversionResult::AlreadyInvoice) << QStringList{};
    }
    void invoiceNeedsItems()
    {
        QFETCH(QString, docType);
        QFETCH(int, result);
        QFETCH(QStringList, messages);
        AppFixture app;
        addJob(app, 5, docType, "X9");
        openJob(app, 5);
        app.messages.answer({MessageAnswer::Yes});
        QCOMPARE(int(askAndConvertJob(app.context, JobConversion::ToInvoice)), result);
        QCOMPARE(app.messages.texts(), messages);
        QCOMPARE(one(app, "SELECT DOC_TYPE || ':' || INVOICE_NO FROM TBL_JOB_CARD"),
                 docType + ":X9");
        QCOMPARE(generator(app, "GEN_INVOICE_NO"), qint64(0));
    }

    // The rule asks nothing itself, and an agreed conversion still has to pass the check.
    void theRuleConvertsOnlyWhatItsCheckAllows()
    {
        AppFixture app;
        addJob(app, 5, "Job Card", "5");
        openJob(app, 5);
        // The check reports its outcome and notice without showing anything. The empty message
        // list below confirms that none of these calls asked or told the user.
        const ConversionCheck check = checkConversion(app.data, JobConversion::ToInvoice);
        QCOMPARE(int(check.outcome), int(ConversionResult::NoItems));
        QCOMPARE(check.notice, jobNoItemsMessage);
        // Even with agreement passed as true, the conversion refuses a job the check stops.
        QCOMPARE(convertJob(app.data, JobConversion::ToInvoice, true), ConversionResult::NoItems);
        QCOMPARE(convertJob(app.data, JobConversion::ToQuote, false), ConversionResult::Declined);
        QCOMPARE(checkConversion(app.data, JobConversion::ToQuote).question,
                 conversionQuestion(JobConversion::ToQuote));
        QVERIFY(app.messages.texts().isEmpty());
        QCOMPARE(one(app, "SELECT DOC_TYPE || ':' || INVOICE_NO FROM TBL_JOB_CARD"), "Job Card:5");
    }

    // The stock starts with 10 delivered in. Undelivered 'Out' lines do not lower the stock, which
    // is why it reads 10 before conversion. Invoicing job 5 delivers its two lines: 10 − 2 − 1 =
    // 7. Job 6's line of 4 stays undelivered.
    void invoiceTakesItsLinesOutOfStock()
    {
        AppFixture app;
        test::sql(app).execute(
            "INSERT INTO TBL_LOCATION (LOCATION_ID, LOCATION) VALUES (1, 'Van')");
        test::sql(app).execute("INSERT INTO TBL_INVENTORY (INVENTORY_ID, STOCK_CODE, DESCRIPTION) "
                               "VALUES (1, 'ELB15', 'Elbow 15mm')");
        test::sql(app).execute(
            "INSERT INTO TBL_INV_TRANS (INV_TRANS_ID, INVENTORY_ID, IN_OUT, QUANTITY, "
            "LOCATION_ID, DELIVERED) VALUES (1, 1, 'In', 10, 1, 'Yes')");
        addJob(app, 5, "Job Card", "5");
        addJob(app, 6, "Job Card", "6");
        for (auto [line, job, quantity] : {std::tuple{2, 5, 2}, {3, 5, 1}, {4, 6, 4}})
            test::sql(app).execute(
                QStringLiteral("INSERT INTO TBL_INV_TRANS (INV_TRANS_ID, INVENTORY_ID, "
                               "JOB_CARD_ID, IN_OUT, QUANTITY, LOCATION_ID, DELIVERED) "
                               "VALUES (%1, 1, %2, 'Out', %3, 1, 'No')")
                    .arg(line)
                    .arg(job)
                    .arg(quantity));
        app.data.commit();
        QCOMPARE(stockOnHand(app, 1), "10.00");
        openJob(app, 5);
        app.messages.answer({MessageAnswer::Yes});
        QCOMPARE(askAndConvertJob(app.context, JobConversion::ToInvoice),
                 ConversionResult::Converted);
        app.data.tr_Default.rollbackRetaining(); // a later Cancel elsewhere keeps it
        QCOMPARE(stockOnHand(app, 1), "7.00");
        QCOMPARE(app.column("SELECT DELIVERED FROM TBL_INV_TRANS WHERE JOB_CARD_ID = 5"),
                 (QStringList{"Yes", "Yes"}));
        QCOMPARE(one(app, "SELECT DELIVERED FROM TBL_INV_TRANS WHERE JOB_CARD_ID = 6"), "No");
    }

    // The invoice's delivered line of 3 leaves 7 in stock. Deleting the invoice brings the stock
    // back to 10 and removes its crew row and the job row, while job 6 stays.
    void deletingAnInvoiceReturnsItsStock()
    {
        AppFixture app;
        test::sql(app).execute(
            "INSERT INTO TBL_LOCATION (LOCATION_ID, LOCATION) VALUES (1, 'Van')");
        test::sql(app).execute(
            "INSERT INTO TBL_INVENTORY (INVENTORY_ID, STOCK_CODE) VALUES (1, 'ELB15')");
        test::sql(app).execute(
            "INSERT INTO TBL_INV_TRANS (INV_TRANS_ID, INVENTORY_ID, IN_OUT, QUANTITY, "
            "LOCATION_ID, DELIVERED) VALUES (1, 1, 'In', 10, 1, 'Yes')");
        addJob(app, 5, "Invoice", "INV1");
        addJob(app, 6, "Job Card", "6");
        test::sql(app).execute(
            "INSERT INTO TBL_INV_TRANS (INV_TRANS_ID, INVENTORY_ID, JOB_CARD_ID, IN_OUT, "
            "QUANTITY, LOCATION_ID, DELIVERED) VALUES (2, 1, 5, 'Out', 3, 1, 'Yes')");
        test::sql(app).execute(
            "INSERT INTO TBL_JOB_CARD_EMPLOYEE (JOB_CARD_EMPLOYEE_ID, EMPLOYEE_ID, "
            "JOB_CARD_ID) VALUES (1, 1, 5)");
        app.data.commit();
        QCOMPARE(stockOnHand(app, 1), "7.00");
        openJob(app, 5);
        // deleteJob returns true when the job was deleted.
        QVERIFY(deleteJob(app.data));
        app.data.tr_Default.rollbackRetaining();
        QCOMPARE(stockOnHand(app, 1), "10.00");
        QCOMPARE(app.column("SELECT JOB_CARD_ID FROM TBL_JOB_CARD"), QStringList{"6"});
        QCOMPARE(one(app, "SELECT COUNT(*) FROM TBL_JOB_CARD_EMPLOYEE"), "0");
    }

    // A reminder of "0" leaves OPTIONS empty. An empty reminder and "15" both store "6".
    void saveFillsMoneyAndOptions_data()
    {
        QTest::addColumn<QString>("reminder");
        QTest::addColumn<QString>("options");
        QTest::newRow("reminder 0: no calendar reminder") << "0"
                                                          << "";
        QTest::newRow("empty reminder") << ""
                                        << "6";
        QTest::newRow("15 minutes") << "15"
                                    << "6";
    }
    // Save fills a NULL document type with "Job Card" and blank money fields with zero, keeps the
    // insurance payment of 50, and takes BOOKED_DATE from the booked time's date. It then writes
    // one audit entry for the edit.
    void saveFillsMoneyAndOptions()
    {
        QFETCH(QString, reminder);
        QFETCH(QString, options);
        AppFixture app;
        addJob(app, 5, "Job Card", "5");
        test::sql(app).execute("UPDATE TBL_JOB_CARD SET DOC_TYPE = NULL, INSURANCE_PAYMENT = 50");
        app.data.commit();
        Dataset& job = openJob(app, 5);
        job.edit();
        job.field("BOOKED_TIME").setValue(QDateTime(QDate(2026, 12, 14), QTime(9, 30)));
        const JobCheck check = saveJob(app.context, {"Adams", 1, "Private", 1, "Geyser"}, reminder);
        QVERIFY(check.passed());
        QCOMPARE(job.state(), DatasetState::Browse);
        QCOMPARE(one(app, "SELECT DISCOUNT || '/' || EXCESS || '/' || INSURANCE_PAYMENT || '/' || "
                          "PAYMENT_AMOUNT FROM TBL_JOB_CARD"),
                 "0/0.00/50.00/0.00");
        QCOMPARE(one(app, "SELECT DOC_TYPE FROM TBL_JOB_CARD"), "Job Card");
        QCOMPARE(one(app, "SELECT COALESCE(OPTIONS, '') FROM TBL_JOB_CARD"), options);
        QCOMPARE(one(app, "SELECT BOOKED_DATE FROM TBL_JOB_CARD"), "2026/12/14");
        QCOMPARE(app.column("SELECT DESCRIPTION || ':' || RECORD_NO FROM TBL_AUDIT"),
                 QStringList{"edited job card:5"});
    }

    // Follows a new job through a failed save, then a passing one that stores job 2 with its
    // number, type and user.
    void saveOfNewJob()
    {
        AppFixture app;
        addJob(app, 1, "Job Card", "1");
        app.data.db_Kestrin.setGenerator(app.data.tr_Default, "GEN_JOB_CARD_ID", 1);
        app.data.commit();
        Dataset& job = openJob(app, 1);
        beginNewJob(app.context);

        // a failed check stores nothing and leaves the record as it was
        JobCheck check = saveJob(app.context, {"", {}, "", {}, ""}, "0");
        // The check reports the first missing value, the client, along with the field it belongs
        // to.
        QCOMPARE(check.warning, "Please insert a client");
        QCOMPARE(check.field, JobField::Client);
        QCOMPARE(job.state(), DatasetState::Insert);
        QCOMPARE(one(app, "SELECT COUNT(*) FROM TBL_AUDIT"), "0");

        job.field("CLIENT_ID").setValue(1);
        job.field("INSURER_ID").setValue(1);
        job.field("JOB_TYPE").setValue("Leak");
        check = saveJob(app.context, {"Adams", 1, "Private", 1, "Leak"}, "0");
        QVERIFY(check.passed());
        app.data.tr_Default.rollbackRetaining(); // what Save stored is committed
        QCOMPARE(one(app, "SELECT DOC_TYPE || ':' || INVOICE_NO || ':' || USER_NAME "
                          "FROM TBL_JOB_CARD WHERE JOB_CARD_ID = 2"),
                 "Job Card:2:Admin");
        QCOMPARE(app.column("SELECT DESCRIPTION || ':' || RECORD_NO FROM TBL_AUDIT"),
                 QStringList{"created job card:2"});
    }

    // A new record given an id already stored makes the save throw JobStoreError with the "number
    // used" text. The record stays in insert mode, so it can be corrected and saved again. If
    // nothing is thrown, shown stays empty and the comparison fails.
    void refusedStoreReadsAsATakenNumber()
    {
        AppFixture app;
        addJob(app, 1, "Job Card", "1");
        app.data.commit();
        Dataset& job = openJob(app, 1);
        beginNewJob(app.context);
        job.field("JOB_CARD_ID").setValue(1); // typed over by hand, or taken meanwhile
        job.field("CLIENT_ID").setValue(1);
        job.field("INSURER_ID").setValue(1);
        QString shown;
        try {
            saveJob(app.context, {"Adams", 1, "Private", 1, "Leak"}, "0");
        } catch (const JobStoreError& e) {
            shown = QString::fromStdString(e.what());
        }
        QCOMPARE(shown, jobNumberUsedText);
        QCOMPARE(job.state(), DatasetState::Insert);
    }
};

KESTRIN_TEST_GUILESS_MAIN(TestJobRecord)
#include "tst_job_record.moc"
