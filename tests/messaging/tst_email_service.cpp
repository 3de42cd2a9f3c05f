/*
 * Drives EmailService::sendMail against a local SMTP test server and a fake sendmail program, then
 * checks what arrived and which messages the app showed. Each test builds a fresh AppFixture and
 * points the settings row's HOST at the server through commitAndReread. Workstation values such as
 * the SMTP password, CA file or sendmail path are set before EmailService is constructed from the
 * fixture's context. Results are read two ways: from sendMail's return value and lastError, and
 * from app.messages, which records the text, kind, buttons and help context of each message shown.
 * The error report tests install a report sender globally and clear it again.
 */
#include "mail_test_fixture.h"
#include "parsed_mail.h"
#include "smtp_test_server.h"

#include "messaging/email_service.h"
#include "messaging/error_report_sender.h"
#include "messaging/mail_texts.h"
#include "shell/error_report.h"
#include "support/test_main.h"

#include <QTcpServer>

using namespace kestrin;
using namespace kestrin::test;

// Each slot builds its own fixture, server and temporary folders, so no state carries from one
// test to the next apart from the global error report sender, which those tests reset.
class TestEmailService : public QObject {
    Q_OBJECT

    static void startServer(SmtpTestServer& server)
    {
        // The server's own error text goes to the log, so a port or certificate problem shows up
        // here rather than as an empty received list later.
        if (!server.start())
            QFAIL(qPrintable(server.error()));
    }

private slots:
    // Two recipients are separated by ", " and the attachment list uses "; " with a trailing
    // separator. Binary PDF bytes must come back byte for byte, and a file name with a space must
    // keep its name.
    void smtpDeliversSenderRecipientsSubjectBodyAndAttachments()
    {
        AppFixture app;
        SmtpTestServer server;
        startServer(server);
        commitAndReread(app, "UPDATE TBL_SETTINGS SET HOST = '" + server.hostSetting() + "'");
        QTemporaryDir files;
        const QString first = writeFile(files, "quote 17.pdf", binaryBytes());
        const QString second = writeFile(files, "notes.txt", "Bring the long ladder.\n");

        EmailService mail(app.context);
        // The fourth argument chooses whether the outcome is shown. The tests that pass false
        // expect app.messages to stay empty on success, and the unreachable-server test expects an
        // error message when it passes true.
        const bool sent = mail.sendMail(
            "office@plumbco.example", "ann@client.example, bob@client.example", "Quote 17", true,
            first + "; " + second + "; ", "Dear Ann\n\nPlease find attached your quote.");
        QVERIFY2(sent, qPrintable(mail.lastError()));
        QCOMPARE(app.messages.last(), QString("Your message was sent successfully!"));
        QCOMPARE(app.messages.shown.last().kind, MessageKind::Information);

        const auto received = server.received(1);
        QCOMPARE(received.size(), 1);
        QCOMPARE(received[0].from, QString("office@plumbco.example"));
        // The envelope lists each address on its own, with the space after the comma removed.
        QCOMPARE(received[0].to, (QStringList{"ann@client.example", "bob@client.example"}));
        const ParsedMail parsed = parseMail(received[0].data);
        QCOMPARE(parsed.from, QString("office@plumbco.example"));
        QCOMPARE(parsed.subject, QString("Quote 17"));
        QCOMPARE(parsed.body, QString("Dear Ann\n\nPlease find attached your quote."));
        QCOMPARE(parsed.attachments.size(), 2);
        QCOMPARE(parsed.attachments[0].name, QString("quote 17.pdf"));
        QCOMPARE(parsed.attachments[0].data, binaryBytes());
        QCOMPARE(parsed.attachments[1].name, QString("notes.txt"));
        QCOMPARE(parsed.attachments[1].data, QByteArray("Bring the long ladder.\n"));
    }

    // A trailing "; " ends each entry. An empty list gives no attachment, and "%1; %2" with no
    // closing separator keeps only the first path, so the names are {"a.txt"}.
    void attachmentListDecidesTheParts_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("empty list") << "" << QStringList{};
        QTest::newRow("no closing semicolon") << "%1; %2" << QStringList{"a.txt"};
    }
    void attachmentListDecidesTheParts()
    {
        QFETCH(QString, list);
        QFETCH(QStringList, names);
        AppFixture app;
        SmtpTestServer server;
        startServer(server);
        commitAndReread(app, "UPDATE TBL_SETTINGS SET HOST = '" + server.hostSetting() + "'");
        QTemporaryDir files;
        // The placeholders become real temporary file paths, so each entry that is kept names a
        // file that exists.
        if (list.contains("%1"))
            list = list.arg(writeFile(files, "a.txt", "a"), writeFile(files, "b.txt", "b"));
        EmailService mail(app.context);
        QVERIFY2(mail.sendMail("o@p.example", "c@d.example", "S", false, list, "Body"),
                 qPrintable(mail.lastError()));
        const auto received = server.received(1);
        QCOMPARE(received.size(), 1);
        QStringList got;
        for (const auto& attachment : parseMail(received[0].data).attachments)
            got << attachment.name;
        QCOMPARE(got, names);
        // With showing turned off, a successful send shows nothing at all.
        QVERIFY(app.messages.shown.isEmpty());
    }

    // The server requires a login. USER_ID in the settings gives the login name, the password
    // comes from the workstation value, and the CA file lets the client accept the server's
    // certificate. received[0].tls shows that the session was encrypted before the login.
    void starttlsWithLogin()
    {
        AppFixture app;
        SmtpTestServer server("mailer", "pa55word");
        startServer(server);
        commitAndReread(app, "UPDATE TBL_SETTINGS SET HOST = '" + server.hostSetting() +
                                 "', USER_ID = 'mailer'");
        // The password is read from the workstation's values, not from the settings table.
        setWorkstationValue(mail_keys::smtpPassword, "pa55word");
        setWorkstationValue(mail_keys::smtpCaFile, server.certificateFile());
        EmailService mail(app.context);
        QVERIFY2(mail.sendMail("o@p.example", "c@d.example", "Secure", false, {}, "Body"),
                 qPrintable(mail.lastError()));
        const auto received = server.received(1);
        QCOMPARE(received.size(), 1);
        QVERIFY(received[0].tls);
        QCOMPARE(received[0].login, QString("mailer"));
        QCOMPARE(parseMail(received[0].data).subject, QString("Secure"));
    }

    // A rejected login fails the send, leaves an error text, shows an Error message because
    // showing is on, and the server records no message.
    void wrongPasswordFails()
    {
        AppFixture app;
        SmtpTestServer server("mailer", "pa55word");
        startServer(server);
        commitAndReread(app, "UPDATE TBL_SETTINGS SET HOST = '" + server.hostSetting() +
                                 "', USER_ID = 'mailer'");
        setWorkstationValue(mail_keys::smtpPassword, "wrong");
        setWorkstationValue(mail_keys::smtpCaFile, server.certificateFile());
        EmailService mail(app.context);
        QVERIFY(!mail.sendMail("o@p.example", "c@d.example", "Secure", true, {}, "Body"));
        QVERIFY(!mail.lastError().isEmpty());
        QCOMPARE(app.messages.shown.last().kind, MessageKind::Error);
        QVERIFY(server.received(0).isEmpty());
    }

    // The same login as the STARTTLS test but with no CA file set, so the server's certificate is
    // not accepted and nothing is delivered.
    void untrustedCertificateFails()
    {
        AppFixture app;
        SmtpTestServer server("mailer", "pa55word");
        startServer(server);
        commitAndReread(app, "UPDATE TBL_SETTINGS SET HOST = '" + server.hostSetting() +
                                 "', USER_ID = 'mailer'");
        setWorkstationValue(mail_keys::smtpPassword, "pa55word");
        EmailService mail(app.context);
        QVERIFY(!mail.sendMail("o@p.example", "c@d.example", "Secure", false, {}, "Body"));
        QVERIFY(server.received(0).isEmpty());
    }

    // Two ways a server can be out of reach: a port with nothing listening, or a listener that
    // accepts the connection but never speaks.
    void unreachableServerShowsTheFailure_data()
    {
        QTest::addColumn<bool>("blackHole");
        QTest::newRow("nothing listens") << false;
        QTest::newRow("never answers") << true;
    }
    // Each case has its own exact lastError text. The shown message wraps that text between a
    // fixed prefix and a trailing newline, with Error kind, Ok and Help buttons and help context
    // 56.
    void unreachableServerShowsTheFailure()
    {
        QFETCH(bool, blackHole);
        AppFixture app;
        QTcpServer silent; // takes the connection and never greets
        // freePort supplies the port for the nothing-listens case, and it is replaced when the
        // silent listener is used.
        int port = SmtpTestServer::freePort();
        if (blackHole) {
            // Port 0 lets the system choose a free port, which serverPort then reports.
            QVERIFY(silent.listen(QHostAddress::LocalHost, 0));
            port = silent.serverPort();
        }
        commitAndReread(app, QString("UPDATE TBL_SETTINGS SET HOST = '127.0.0.1:%1'").arg(port));
        EmailService mail(app.context);
        QVERIFY(!mail.sendMail("o@p.example", "c@d.example", "S", true, {}, "Body"));
        const QString expected = blackHole ? "Operation timed out."
                                           : "Error while connecting socket.: Connection timed out";
        QCOMPARE(mail.lastError(), expected);
        // Exactly one message is shown for the failure.
        QCOMPARE(app.messages.shown.size(), 1);
        const ShownMessage shown = app.messages.shown.last();
        QCOMPARE(shown.text,
                 "Your message was not sent successfully! \nThe following error occurred: " +
                     expected + "\n");
        QCOMPARE(shown.kind, MessageKind::Error);
        QCOMPARE(shown.buttons, MessageButtons::OkHelp);
        QCOMPARE(shown.helpContext, 56);
    }

    // Even with the extra constructor argument, a failure with showing turned off only reports
    // through the return value and lastError.
    void failureWithoutMessagesIsOnlyReturned()
    {
        AppFixture app;
        commitAndReread(app, QString("UPDATE TBL_SETTINGS SET HOST = '127.0.0.1:%1'")
                                 .arg(SmtpTestServer::freePort()));
        EmailService mail(app.context, kCampaignTimeoutMs);
        QVERIFY(!mail.sendMail("o@p.example", "c@d.example", "S", false, {}, "Body"));
        QVERIFY(!mail.lastError().isEmpty());
        QVERIFY(app.messages.shown.isEmpty());
    }

    // The "Outlook" mail method sends through the program named by the sendmail path workstation
    // value instead of SMTP.
    void sendmailGetsTheMessage()
    {
        AppFixture app;
        app.context.login.mailMethod = "Outlook";
        QTemporaryDir folder;
        // The fake program leaves its arguments in "args" and its standard input in "stdin" inside
        // the folder, which the checks read back.
        setWorkstationValue(mail_keys::sendmailPath, writeFakeSendmail(folder));
        const QString file = writeFile(folder, "invoice.pdf", binaryBytes());
        EmailService mail(app.context);
        QVERIFY2(mail.sendMail("office@plumbco.example", "ann@client.example,-oQ@evil.example",
                               "Invoice", true, file + "; ", "Body text"),
                 qPrintable(mail.lastError()));
        // The success text for this method names the mail method, unlike the SMTP text.
        QCOMPARE(app.messages.last(), QString("Your message was sent to Outlook successfully!"));
        // The addresses come after "--", so none can pass for an option.
        QCOMPARE(QString(readAll(folder.filePath("args"))),
                 QString("-i\n--\nann@client.example\n-oQ@evil.example\n"));
        // The whole message goes to the program on standard input. Its headers still carry the
        // recipients, while the envelope comes from the arguments.
        const ParsedMail parsed = parseMail(readAll(folder.filePath("stdin")));
        QCOMPARE(parsed.from, QString()); // the mail system sends from its own account
        QCOMPARE(parsed.to, (QStringList{"ann@client.example", "-oQ@evil.example"}));
        QCOMPARE(parsed.subject, QString("Invoice"));
        QCOMPARE(parsed.body, QString("Body text"));
        QCOMPARE(parsed.attachments.size(), 1);
        QCOMPARE(parsed.attachments[0].data, binaryBytes());
    }

    // An address the mail library cannot read fails instead of going out to a stand-in.
    void unreadableAddressFails_data()
    {
        // A single unreadable address, even next to a readable one, fails the whole send.
        QTest::addColumn<QString>("to");
        QTest::newRow("no domain") << "x@";
        QTest::newRow("empty brackets") << "<>";
        QTest::newRow("one good, one bad") << "ann@client.example, bob@";
    }
    // lastError quotes the whole To string as given, and the missing "stdin" file shows that the
    // program never ran.
    void unreadableAddressFails()
    {
        QFETCH(QString, to);
        AppFixture app;
        app.context.login.mailMethod = "Outlook";
        QTemporaryDir folder;
        setWorkstationValue(mail_keys::sendmailPath, writeFakeSendmail(folder));
        EmailService mail(app.context);
        QVERIFY(!mail.sendMail("o@p.example", to, "S", false, {}, "Body"));
        QCOMPARE(mail.lastError(), "Not a valid e-mail address: " + to);
        QVERIFY(!QFile::exists(folder.filePath("stdin")));
    }

    // One case is a program that runs but fails, the other a path with no program behind it.
    void sendmailFailureAsksToOpenOutlook_data()
    {
        QTest::addColumn<bool>("missingProgram");
        QTest::newRow("program fails") << false;
        QTest::newRow("no such program") << true;
    }
    // The failing fake program exits with status 75 and prints a line, and that line becomes
    // lastError. A missing program gives the start error with the path. In both cases the shown
    // text asks the user to open the mail program, as a Warning rather than the Error that SMTP
    // failures show.
    void sendmailFailureAsksToOpenOutlook()
    {
        QFETCH(bool, missingProgram);
        AppFixture app;
        app.context.login.mailMethod = "Outlook";
        QTemporaryDir folder;
        const QString program =
            missingProgram ? folder.filePath("none")
                           : writeFakeSendmail(folder, 75, "msmtp: cannot connect to mail.example");
        setWorkstationValue(mail_keys::sendmailPath, program);
        EmailService mail(app.context);
        QVERIFY(!mail.sendMail("o@p.example", "c@d.example", "S", true, {}, "Body"));
        const QString error =
            missingProgram ? "Cannot start " + program + ": execvp: No such file or directory"
                           : "msmtp: cannot connect to mail.example";
        QCOMPARE(mail.lastError(), error);
        const ShownMessage shown = app.messages.shown.last();
        QCOMPARE(shown.text, "Your message was not sent successfully to Outlook! \nThe following "
                             "error occurred: " +
                                 error + "\nPlease open Outlook and try again");
        QCOMPARE(shown.kind, MessageKind::Warning);
        QCOMPARE(shown.buttons, MessageButtons::OkHelp);
        QCOMPARE(shown.helpContext, 56);
    }

    // Error reports use sendmail even when the login's mail method is SMTP. The recipient comes
    // from the Support/Address workstation value.
    void errorReportGoesThroughSendmailWhateverTheMethod()
    {
        AppFixture app; // mail method SMTP
        QTemporaryDir folder;
        setWorkstationValue(mail_keys::sendmailPath, writeFakeSendmail(folder));
        setWorkstationValue("Support/Address", "help@support.example");
        // This sets the error report sender for the whole process, so it is cleared again with
        // setSender({}) before the checks.
        installErrorReportSender();
        ErrorReport report(app.messages, "/opt/kestrin/bin/kestrin");
        // The answer is queued before report() runs, so the question it asks is answered Yes.
        app.messages.answer({MessageAnswer::Yes});
        QVERIFY(report.report("Cannot open the database", "lock conflict"));
        ErrorReport::setSender({});
        // A successful report adds nothing after the question.
        QCOMPARE(app.messages.shown.size(), 1); // only the question
        const ParsedMail parsed = parseMail(readAll(folder.filePath("stdin")));
        QCOMPARE(parsed.to, QStringList{"help@support.example"});
        QCOMPARE(parsed.subject, QString("An error has occurred in Kestrin"));
        // The report text and "Extra Info: " are joined with no separator, and the line ends with
        // CRLF.
        QVERIFY(parsed.body.startsWith("Cannot open the databaseExtra Info: lock conflict\r\n"));
    }

    // When sendmail fails, the report shows a second message, an Error whose text is what the
    // program printed.
    void failedErrorReportIsShown()
    {
        AppFixture app;
        QTemporaryDir folder;
        setWorkstationValue(mail_keys::sendmailPath,
                            writeFakeSendmail(folder, 1, "no mail system"));
        installErrorReportSender();
        ErrorReport report(app.messages);
        app.messages.answer({MessageAnswer::Yes});
        report.report("Boom");
        ErrorReport::setSender({});
        QCOMPARE(app.messages.shown.size(), 2);
        QCOMPARE(app.messages.shown.last().kind, MessageKind::Error);
        QCOMPARE(app.messages.last(), QString("no mail system"));
    }
};

KESTRIN_TEST_MAIN(TestEmailService)
#include "tst_email_service.moc"
