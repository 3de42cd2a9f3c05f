// What a job record may do and must hold, before any window shows it.

#include "jobs/rules/job_record_rules.h"
#include "support/test_main.h"

#include <QTest>

using namespace kestrin;

// Checks the pure rules behind a job record through Qt data-driven tests. Each _data slot builds a
// table of rows, and its paired slot fetches the columns by name and compares the rule's result
// against them. The rules covered are the order of the save checks, who may edit or must see a
// locked invoice, how store errors are worded for a job and for its rows, the fixed user-facing
// texts, and small normalisations such as yes flags, document numbers and reminder values. Nothing
// here opens a window or a database; the metatype declaration is what lets JobField values travel
// through a QTest column.
Q_DECLARE_METATYPE(kestrin::JobField)

class TestJobRecordRules : public QObject {
    Q_OBJECT
private slots:
    // Each row fills a little more of client, insurer and job type. A client or insurer counts as
    // given when either its typed name or its key is present, and the expected warning and field
    // always name the first gap in that order.
    void saveChecksStopAtTheFirstGap_data()
    {
        QTest::addColumn<QString>("client");
        QTest::addColumn<QVariant>("clientId");
        QTest::addColumn<QString>("insurer");
        QTest::addColumn<QVariant>("insurerId");
        QTest::addColumn<QString>("jobType");
        QTest::addColumn<QString>("warning");
        QTest::addColumn<JobField>("field");
        // A default-constructed QVariant is invalid, so rows using it have no key at all for that
        // party.
        const QVariant none;
        QTest::newRow("nothing filled: client first")
            << "" << none << "" << none << ""
            << "Please insert a client" << JobField::Client;
        QTest::newRow("client by key only, no insurer")
            << "" << QVariant(4) << "" << none << ""
            << "Please insert an Insurer" << JobField::Insurer;
        QTest::newRow("client typed, insurer by key, no job type")
            << "Adams" << none << "" << QVariant(1) << ""
            << "Please insert a job type" << JobField::JobType;
        QTest::newRow("insurer typed, no job type")
            << "Adams" << QVariant(4) << "Private" << none << ""
            << "Please insert a job type" << JobField::JobType;
        // Only this row has all five parts, so only it expects an empty warning and
        // JobField::None.
        QTest::newRow("complete") << "Adams" << QVariant(4) << "Private" << QVariant(1) << "Geyser"
                                  << "" << JobField::None;
    }
    void saveChecksStopAtTheFirstGap()
    {
        QFETCH(QString, client);
        QFETCH(QVariant, clientId);
        QFETCH(QString, insurer);
        QFETCH(QVariant, insurerId);
        QFETCH(QString, jobType);
        QFETCH(QString, warning);
        QFETCH(JobField, field);
        // The five values are passed in the order client, client key, insurer, insurer key, job
        // type, as the brace-initialised record expects them.
        const JobCheck check = checkJobForSave({client, clientId, insurer, insurerId, jobType});
        QCOMPARE(check.warning, warning);
        QCOMPARE(check.field, field);
        // passed() must agree with the flagged field: a check passes exactly when no field is
        // named.
        QCOMPARE(check.passed(), field == JobField::None);
    }

    // Refusal and lock are separate answers. An Accounts user is not refused an invoice yet still
    // sees it locked, an Admin gets neither, and in these rows a quote is neither refused nor
    // locked for a User.
    void editingInvoices_data()
    {
        QTest::addColumn<QString>("userType");
        QTest::addColumn<QString>("docType");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<bool>("locked");
        QTest::newRow("user, invoice") << "User"
                                       << "Invoice" << jobInvoiceEditRefusal << true;
        QTest::newRow("user, quote") << "User"
                                     << "Quote"
                                     << "" << false;
        QTest::newRow("accounts, invoice") << "Accounts"
                                           << "Invoice"
                                           << "" << true;
        QTest::newRow("admin, invoice") << "Admin"
                                        << "Invoice"
                                        << "" << false;
        // Trailing blanks on the document type do not change the outcome: 'Invoice   ' is refused
        // and locked for a User just like 'Invoice'.
        QTest::newRow("user, padded invoice") << "User"
                                              << "Invoice   " << jobInvoiceEditRefusal << true;
    }
    void editingInvoices()
    {
        QFETCH(QString, userType);
        QFETCH(QString, docType);
        QFETCH(QString, refusal);
        QFETCH(bool, locked);
        QCOMPARE(jobEditRefusal(userType, docType), refusal);
        QCOMPARE(jobInvoiceLocked(userType, docType), locked);
    }

    // Three error kinds map to fixed job-card wording, while Conversion and Other hand the
    // server's own message back unchanged.
    void storeErrorsByKind_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("shown");
        // Because the fallback rows expect the server text verbatim, the same string is built
        // again in the test slot and passed in as the error text.
        const QString server = "validation error for column \"JOB_TYPE\", value \"*** null ***\"";
        QTest::newRow("taken number") << int(db::ErrorKind::UniqueKey)
                                      << "This job card number has already been used.  You can "
                                         "restart the job card numbering at another number in "
                                         "Tools - Settings - Miscellaneous";
        QTest::newRow("reference gone") << int(db::ErrorKind::ForeignKey)
                                        << "The client, insurer or employee of this job card no "
                                           "longer exists.  Please choose another one and save "
                                           "again";
        QTest::newRow("another workstation") << int(db::ErrorKind::LockConflict)
                                             << "This job card is being changed on another "
                                                "workstation.  Please save again once that "
                                                "change has been saved";
        QTest::newRow("conversion") << int(db::ErrorKind::Conversion) << server;
        QTest::newRow("other") << int(db::ErrorKind::Other) << server;
    }
    void storeErrorsByKind()
    {
        QFETCH(int, kind);
        QFETCH(QString, shown);
        // Must match the string in storeErrorsByKind_data, or the Conversion and Other rows would
        // not compare equal.
        const QString server = "validation error for column \"JOB_TYPE\", value \"*** null ***\"";
        QCOMPARE(jobStoreErrorText(db::ErrorKind(kind), server), shown);
    }

    // A line or crew row is no job number and names no client: only another workstation's
    // hold is told in the job's words.
    void rowStoreErrorsByKind_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("shown");
        // Unlike the job's own errors, ForeignKey and UniqueKey here expect this server text back
        // unchanged; only LockConflict gets fixed wording.
        const QString server = "violation of FOREIGN KEY constraint \"FK_INV_TRANS_INVENTORY\"";
        QTest::newRow("another workstation") << int(db::ErrorKind::LockConflict)
                                             << "This job card is being changed on another "
                                                "workstation.  Please save again once that "
                                                "change has been saved";
        QTest::newRow("reference gone") << int(db::ErrorKind::ForeignKey) << server;
        QTest::newRow("duplicate") << int(db::ErrorKind::UniqueKey) << server;
        QTest::newRow("other") << int(db::ErrorKind::Other) << server;
    }
    void rowStoreErrorsByKind()
    {
        QFETCH(int, kind);
        QFETCH(QString, shown);
        const QString server = "violation of FOREIGN KEY constraint \"FK_INV_TRANS_INVENTORY\"";
        // The row variant is checked with the same server text the data slot used for its fallback
        // rows.
        QCOMPARE(jobRowStoreErrorText(db::ErrorKind(kind), server), shown);
    }

    // Pins the exact text of the fixed messages. The invoice conversion question is compared
    // whole, while the quote and job-card questions are checked only by their start or their end.
    void messagesReadAsTheUsersKnowThem()
    {
        QCOMPARE(jobInvoiceEditRefusal, "Your account type does not allow you to edit invoices");
        QCOMPARE(jobCancelledNotice, "Please note that this record was cancelled");
        QCOMPARE(jobNoItemsMessage, "This record has no items.  Please add at least 1 item "
                                    "before converting it to an invoice");
        QCOMPARE(conversionQuestion(JobConversion::ToInvoice),
                 "This job will be converted to an invoice, assigned an invoice number and "
                 "locked from further editing.\nAre you sure you want to continue?");
        QVERIFY(
            conversionQuestion(JobConversion::ToQuote)
                .startsWith(
                    "This job will be converted to a quote and assigned a quote number, you will"));
        QVERIFY(conversionQuestion(JobConversion::ToJobCard)
                    .endsWith("later\nAre you sure you want to continue?"));
    }

    // isYes takes a QVariant as well as a string: 'Yes' followed by a blank still counts, and an
    // invalid variant counts as no.
    void cancelledFlagIgnoresTrailingBlanks()
    {
        QVERIFY(isYes(QStringLiteral("Yes")));
        QVERIFY(isYes(QStringLiteral("Yes ")));
        QVERIFY(!isYes(QStringLiteral("No")));
        QVERIFY(!isYes(QVariant()));
    }

    // Only a job card or a quote enables the convert entries, and each disables conversion to its
    // own type; an invoice or an empty type turns everything off.
    void convertEntriesFollowTheDocumentType_data()
    {
        QTest::addColumn<QString>("docType");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("toJobCard");
        QTest::addColumn<bool>("toQuote");
        QTest::addColumn<bool>("toInvoice");
        QTest::newRow("job card") << "Job Card" << true << false << true << true;
        QTest::newRow("quote") << "Quote" << true << true << false << true;
        QTest::newRow("invoice") << "Invoice" << false << false << false << false;
        QTest::newRow("empty") << "" << false << false << false << false;
    }
    void convertEntriesFollowTheDocumentType()
    {
        QFETCH(QString, docType);
        const ConvertState state = convertStateFor(docType);
        // QTEST compares against the named column directly, so the four flags need no QFETCH.
        QTEST(state.enabled, "enabled");
        QTEST(state.toJobCard, "toJobCard");
        QTEST(state.toQuote, "toQuote");
        QTEST(state.toInvoice, "toInvoice");
    }

    // documentNumber joins the prefix and the number with no separator, so 'Q' and 41 give 'Q41';
    // a null prefix leaves just '41'.
    void documentNumbers()
    {
        QCOMPARE(documentNumber(QStringLiteral("Q"), 41), "Q41");
        QCOMPARE(documentNumber(QStringLiteral("INV"), 1), "INV1");
        QCOMPARE(documentNumber(QVariant(), 41), "41");
    }

    // Only the exact string '0' stops a reminder from setting options. An empty string and '0 '
    // with a trailing blank both still set them, so no trimming takes place.
    void reminderSetsOptionsUnlessExactlyZero_data()
    {
        QTest::addColumn<QString>("reminder");
        QTest::addColumn<bool>("sets");
        QTest::newRow("zero") << "0" << false;
        QTest::newRow("empty") << "" << true;
        QTest::newRow("fifteen") << "15" << true;
        QTest::newRow("zero with a blank") << "0 " << true;
    }
    void reminderSetsOptionsUnlessExactlyZero()
    {
        QFETCH(QString, reminder);
        QTEST(reminderSetsOptions(reminder), "sets");
    }

    // zeroIfEmpty turns a null string into '0' and leaves other text as it is. bookedDateFrom
    // keeps the calendar date of a 23:59 timestamp and gives an invalid date for an invalid
    // QDateTime. A record already stored is audited with the same phrase as an edited one.
    void smallNormalisations()
    {
        QCOMPARE(zeroIfEmpty(QString()), "0");
        QCOMPARE(zeroIfEmpty(QStringLiteral("12.50")), "12.50");
        QCOMPARE(bookedDateFrom(QDateTime(QDate(2026, 12, 12), QTime(23, 59))),
                 QDate(2026, 12, 12));
        QVERIFY(!bookedDateFrom(QDateTime()).isValid());
        QCOMPARE(jobAuditPhrase(JobRecordState::New), "created job card");
        QCOMPARE(jobAuditPhrase(JobRecordState::Edited), "edited job card");
        QCOMPARE(jobAuditPhrase(JobRecordState::AlreadyStored), "edited job card");
    }
};

KESTRIN_TEST_GUILESS_MAIN(TestJobRecordRules)
#include "tst_job_record_rules.moc"
