// Who receives a job's document, the words sent with it, the fax gateway's address, and
// the SMS template merge over the job list.

#include "jobs/rules/job_outputs.h"
#include "job_test_support.h"
#include "shell/outgoing_mail.h"
#include "shell/message_template.h"
#include "dataset/dataset_error.h"
#include "support/test_main.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace kestrin;

// Declaring JobOutput as a metatype lets it be a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(kestrin::JobOutput)

namespace {

JobContacts contacts(const QString& insurerCompany)
{
    // Every party has its own name, email and fax, so each data row shows which party was chosen;
    // only the insurer's company varies between rows.
    return {.insurerCompany = insurerCompany,
            .insurerName = "Ivy",
            .insurerEmail = "claims@insure.co.za",
            .insurerFax = "0214440000",
            .clientName = "Carl",
            .clientEmail = "carl@home.co.za",
            .clientFax = "0215550000",
            .employeeName = "Eddie",
            .employeeEmail = "eddie@plumb.co.za",
            .employeeFax = "0216660000"};
}

} // namespace

class TestJobOutputRules : public QObject {
    Q_OBJECT
private slots:
    void recipientByDocumentAndInsurer_data()
    {
        QTest::addColumn<JobOutput>("output");
        QTest::addColumn<QString>("insurer");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("fax");
        QTest::addColumn<QString>("greeting");
        // A job card always goes to the employee; a quote or invoice goes to the client only when
        // the company is exactly "Private", so "PRIVATE" and an empty company both pick the
        // insurer.
        QTest::newRow("job card, private: the employee")
            << JobOutput::JobCard << "Private" << "eddie@plumb.co.za" << "0216660000" << "Eddie";
        QTest::newRow("job card, insured: still the employee")
            << JobOutput::JobCard << "Outsurance" << "eddie@plumb.co.za" << "0216660000" << "Eddie";
        QTest::newRow("quote, private: the client")
            << JobOutput::Quote << "Private" << "carl@home.co.za" << "0215550000" << "Carl";
        QTest::newRow("quote, insured: the insurer")
            << JobOutput::Quote << "Outsurance" << "claims@insure.co.za" << "0214440000" << "Ivy";
        QTest::newRow("invoice, private: the client")
            << JobOutput::TaxInvoice << "Private" << "carl@home.co.za" << "0215550000" << "Carl";
        QTest::newRow("invoice, insured: the insurer")
            << JobOutput::TaxInvoice << "Santam" << "claims@insure.co.za" << "0214440000"
            << "Ivy";
        QTest::newRow("another spelling of private is an insurer")
            << JobOutput::Quote << "PRIVATE" << "claims@insure.co.za" << "0214440000" << "Ivy";
        QTest::newRow("no insurer company: the insurer's empty values")
            << JobOutput::TaxInvoice << "" << "claims@insure.co.za" << "0214440000" << "Ivy";
    }
    void recipientByDocumentAndInsurer()
    {
        QFETCH(JobOutput, output);
        QFETCH(QString, insurer);
        // The recipient is worked out from the kind of document and the contacts alone, with no
        // database.
        const JobRecipient recipient = jobOutputRecipient(output, contacts(insurer));
        QTEST(recipient.email, "email");
        QTEST(recipient.fax, "fax");
        QTEST(recipient.greetingName, "greeting");
    }

    void messageTexts_data()
    {
        QTest::addColumn<JobOutput>("output");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("body");
        // The job card's body has one line break after the greeting, while the quote and the
        // invoice have a blank line there.
        QTest::newRow("job card") << JobOutput::JobCard << "Job Card"
                                  << "Dear Eddie\nPlease find attached your latest job card";
        QTest::newRow("quote") << JobOutput::Quote << "Quote"
                               << "Dear Eddie\n\nPlease find attached your latest quote";
        QTest::newRow("tax invoice")
            << JobOutput::TaxInvoice << "Tax Invoice"
            << "Dear Eddie\n\nPlease find attached your latest tax invoice";
    }
    void messageTexts()
    {
        QFETCH(JobOutput, output);
        // The greeting name is passed in; the body begins with "Dear " followed by it.
        const OutgoingMessage message = jobOutputMessage(output, "Eddie");
        QTEST(message.subject, "subject");
        QTEST(message.body, "body");
    }

    void faxAddress_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("domain");
        QTest::addColumn<QString>("address");
        QTest::newRow("stored digits") << "0214440000" << "fax.example.net"
                                       << "0214440000@fax.example.net";
        // Everything but digits is dropped from the number: "(021) 444-0000" becomes "0214440000"
        // before the domain is added.
        QTest::newRow("typed with brackets and a dash")
            << "(021) 444-0000" << "fax.example.net" << "0214440000@fax.example.net";
        // An empty number gives an empty address even when a domain is set, while an empty domain
        // still gives "number@".
        QTest::newRow("no number: empty, for the user to fill in")
            << "" << "fax.example.net" << "";
        QTest::newRow("no domain set") << "0214440000" << "" << "0214440000@";
    }
    void faxAddress()
    {
        QFETCH(QString, number);
        QFETCH(QString, domain);
        QTEST(kestrin::faxAddress(number, domain), "address");
    }

    // The domain is the installation's own: kept per workstation, typed with or without
    // the at sign.
    void faxDomainIsAWorkstationSetting()
    {
        QTemporaryDir dir;
        // The settings live in an INI file in a temporary directory, so the test neither reads nor
        // changes the workstation's real settings.
        QSettings settings(dir.filePath("kestrin.ini"), QSettings::IniFormat);
        // Before any domain is set, the domain reads as an empty string.
        QCOMPARE(faxGatewayDomain(settings), QString());
        // Surrounding spaces and a leading at sign are stripped on the way in, so "
        // @fax.example.net " is stored as "fax.example.net".
        setFaxGatewayDomain(settings, " @fax.example.net ");
        QCOMPARE(faxGatewayDomain(settings), "fax.example.net");
        setFaxGatewayDomain(settings, "efax.example.org");
        QCOMPARE(faxGatewayDomain(settings), "efax.example.org");
        // The value sits under the Fax/Gateway_Domain key of the file.
        QCOMPARE(settings.value("Fax/Gateway_Domain").toString(), "efax.example.org");
    }

    void templateExpansion_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expanded");
        // Each bracketed name is replaced by that field of the job query's current record;
        // BOOKED_TIME shows as yyyy/MM/dd hh:mm:ss.
        QTest::newRow("client and employee names among words")
            << "Hi [CLIENT_NAME], [EMPLOYEE_NAME] comes at [BOOKED_TIME]. Thanks"
            << "Hi Carl, Eddie Evans comes at 2026/12/14 09:30:00. Thanks";
        QTest::newRow("no brackets") << "See you tomorrow" << "See you tomorrow";
        QTest::newRow("empty") << "" << "";
        // Placeholders work next to each other and at both ends of the text.
        QTest::newRow("placeholder at both ends") << "[CLIENT_NAME][JOB_CARD_ID]" << "Carl7";
        QTest::newRow("null value is empty") << "Claim [CLAIM_NO]." << "Claim .";
        // An open bracket without a closing one stays as it is, and so does a closing bracket
        // without an opening one.
        QTest::newRow("open bracket never closed stays text")
            << "Dear [CLIENT_NAME, call us [after 5" << "Dear [CLIENT_NAME, call us [after 5";
        QTest::newRow("unclosed after a placeholder")
            << "[CLIENT_NAME] see [ note" << "Carl see [ note";
        QTest::newRow("closing bracket alone stays") << "a ] b [JOB_CARD_ID]" << "a ] b 7";
    }
    void templateExpansion()
    {
        QFETCH(QString, text);
        test::AppFixture app;
        test::sql(app).execute(
            "INSERT INTO TBL_CLIENT (CLIENT_ID, NAME, SURNAME) VALUES (1, 'Carl', 'Cole')");
        test::sql(app).execute(
            "INSERT INTO TBL_EMPLOYEE (EMPLOYEE_ID, NAME, SURNAME) VALUES (3, 'Eddie', "
            "'Evans')");
        test::sql(app).execute(
            "INSERT INTO TBL_JOB_CARD (JOB_CARD_ID, CLIENT_ID, INSURER_ID, EMPLOYEE_ID, "
            "BOOKED_TIME) VALUES (7, 1, 1, 3, '2026-12-14 09:30')");
        // Employee 3 is linked to job 7 here as well as through EMPLOYEE_ID on the job row.
        test::sql(app).execute(
            "INSERT INTO TBL_JOB_CARD_EMPLOYEE (JOB_CARD_EMPLOYEE_ID, JOB_CARD_ID, EMPLOYEE_ID) "
            "VALUES (1, 7, 3)");
        test::openJob(app, 7);
        // An exception thrown during expansion becomes a test failure with its message, instead of
        // ending the run.
        try {
            QTEST(expandMessageTemplate(text, *app.data.qry_Job_Card), "expanded");
        } catch (const std::exception& e) {
            QFAIL(e.what());
        }
    }

    void unknownFieldRaises()
    {
        test::AppFixture app;
        test::addJob(app, 7, "Job Card", "");
        test::openJob(app, 7);
        // A well-formed placeholder that names no field of the query throws DatasetError; unlike
        // unclosed brackets, it is not left in the text.
        QVERIFY_THROWS_EXCEPTION(DatasetError,
                                 expandMessageTemplate("Hi [NO_SUCH_FIELD]", *app.data.qry_Job_Card));
    }
};

KESTRIN_TEST_MAIN(TestJobOutputRules)
#include "tst_job_output_rules.moc"
