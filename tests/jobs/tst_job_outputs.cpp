// The job card's E-mail, Fax and SMS driven as the office uses them: the PDF is saved,
// the e-mail or SMS window opens filled in, the user sends, and a local mail server
// receives what went out.

#include "job_test_support.h"
#include "messaging/mail_test_fixture.h"
#include "messaging/parsed_mail.h"
#include "messaging/smtp_test_server.h"
#include "reports/document_test_data.h"
#include "support/test_main.h"

#include "jobs/job_card_window.h"
#include "messaging/email_window.h"
#include "messaging/send_sms_window.h"
#include "reports/output/export_filters.h"
#include "shell/outgoing_mail.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

using namespace kestrin;
using namespace kestrin::test;

namespace {

enum class Command { Email, Fax };

// The firm of the document tests with addresses and fax numbers for everyone, a running
// mail server the settings point at, and the fax and SMS gateways' domains.
struct Office : AppFixture {
    // Started in the constructor, and its host is written into the settings, so whatever the
    // commands send arrives here. received(n) then returns the mail that came in for the checks to
    // read.
    SmtpTestServer server;
    // Holds the saved PDF. Each test points the desktop's next file name into this folder.
    QTemporaryDir files;
    // Owned by the fixture so the job card window stays open after open() returns and is destroyed
    // with the fixture.
    std::unique_ptr<Tfrm_Job_Card> window;

    // Gives client 1, insurer 50 and employee 21 the addresses and fax numbers that the data rows
    // expect as recipients. It also sets the SMS gateway login and both SMS templates whose
    // bracketed names the SMS tests expect merged. If the server fails to start, the whole run
    // aborts with the server's error instead of failing later at the first send.
    Office()
    {
        seedFirm(*this);
        test::sql(*this).execute(
            "UPDATE TBL_CLIENT SET EMAIL = 'peter@adams.test', FAX = '0215557001' "
            "WHERE CLIENT_ID = 1");
        test::sql(*this).execute(
            "UPDATE TBL_INSURER SET EMAIL = 'claims@hollard.test', FAX = '0114448000' "
            "WHERE INSURER_ID = 50");
        test::sql(*this).execute(
            "UPDATE TBL_EMPLOYEE SET EMAIL = 'sipho@kestrin.test', FAX = '0215559021' "
            "WHERE EMPLOYEE_ID = 21");
        test::sql(*this).execute(
            "UPDATE TBL_SETTINGS SET SMS_EMAIL = 'sms.example.net', USER_NAME = "
            "'gateway@kestrin.test', USER_PASSWORD = 'pw', CLIENT_SMS = 'Hi "
            "[CLIENT_NAME], [EMPLOYEE_NAME] comes at [BOOKED_TIME]', EMPLOYEE_SMS = "
            "'Job [JOB_CARD_ID] at [FULL_ADDRESS]'");
        setWorkstationValue("Fax/Gateway_Domain", "fax.example.net");
        if (!server.start())
            qFatal("%s", qPrintable(server.error()));
        // Written only after start() has succeeded, and taken from the host setting the running
        // server reports.
        commitAndReread(
            *this, QStringLiteral("UPDATE TBL_SETTINGS SET HOST = '%1'").arg(server.hostSetting()));
    }

    // Commits what the test inserted and refreshes the employee query, so the new window reads
    // current data. If job jobId is not in the list, or the list cannot be moved onto it, the run
    // aborts. This keeps a test from silently working on another record.
    Tfrm_Job_Card& open(int jobId)
    {
        data.commit();
        data.qry_Employee->refresh();
        if (!selectJob(*this, jobId))
            qFatal("job %d not listed", jobId);
        window = std::make_unique<Tfrm_Job_Card>(context);
        window->resize(1280, 760);
        window->show();
        if (!data.qry_Job_Card->locate("JOB_CARD_ID", jobId))
            qFatal("job %d not listed", jobId);
        return *window;
    }
};

// What the e-mail window showed when it opened; the user then sends.
struct ShownEmail {
    // Copied from the e-mail window's controls before Send is triggered, so the checks can compare
    // what the user saw with what the server received.
    QString to, subject, from, body, attachments;
};

// Set KESTRIN_SCREENSHOT_DIR to look at the windows the commands open.
void keepScreenshot(QWidget& window)
{
    // An unset or empty variable skips the screenshot. The file is named after the test function
    // and data tag, with spaces turned into dashes. For example, "private quote: the client"
    // becomes "sendsTheJobsDocument-private-quote:-the-client.png".
    const QString folder = qEnvironmentVariable("KESTRIN_SCREENSHOT_DIR");
    if (folder.isEmpty())
        return;
    // Runs pending events first so the grabbed image shows the window filled in.
    QCoreApplication::processEvents();
    window.grab().save(QDir(folder).filePath(
        QStringLiteral("%1-%2.png")
            .arg(QString::fromLatin1(QTest::currentTestFunction()),
                 QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-'))));
}

// Builds the desktop's dialog handler. Any dialog that is not the e-mail window is rejected and
// nothing is sent. For the e-mail window, it records the shown fields, triggers Send and reports
// Accepted. shown is captured by reference, so it must outlive the command that opens the dialog.
std::function<int(QDialog&)> sendEmail(ShownEmail& shown)
{
    return [&shown](QDialog& dialog) {
        auto* email = qobject_cast<Tfrm_Email*>(&dialog);
        if (!email)
            return int(QDialog::Rejected);
        keepScreenshot(dialog);
        shown = {email->Edit_To->text(), email->Edit_Subject->text(), email->Edit_From->text(),
                 email->RichEdit_Body->toPlainText(), email->Memo_Attachments->toPlainText()};
        email->act_Send->trigger();
        return int(QDialog::Accepted);
    };
}

// Turns CRLF line ends from the received mail into LF, so bodies compare with the data rows' "\n"
// text. A lone CR is left as it is.
QString lf(QString text)
{
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// The pages of a PDF file, as poppler counts them.
int pdfPages(const QString& pdf)
{
    // Runs the pdfinfo tool and reads its "Pages:" line. For example, "Pages:          2" gives 2.
    // The result is -1 when no such line is printed, for example when the tool is missing.
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    // The wait is capped at 10 seconds and its result is not checked. Whatever output came by then
    // is parsed.
    info.waitForFinished(10000);
    for (const QByteArray& line : info.readAllStandardOutput().split('\n'))
        if (line.startsWith("Pages:"))
            return line.mid(6).trimmed().toInt();
    return -1;
}

} // namespace

// Needed so Command can serve as a QTest data column type.
Q_DECLARE_METATYPE(Command)

class TestJobOutputs : public QObject {
    Q_OBJECT
private slots:
    // The rows show who receives each document. A job card goes to the employee, a private
    // document to the client, and an insured document to the insurer. The fax rows use the same
    // recipient's fax number at the gateway domain. The expected job card body has one line break
    // after the greeting, while the other bodies have two. Only the Outsurance row expects a
    // two-page PDF.
    void sendsTheJobsDocument_data()
    {
        QTest::addColumn<Command>("command");
        QTest::addColumn<QString>("docType");
        QTest::addColumn<int>("insurer");
        QTest::addColumn<QString>("outsurance");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("body");
        QTest::addColumn<int>("pages");
        const QString regards = QStringLiteral("\n\nRegards\nAdmin");
        // An empty document type is expected to behave like a job card: employee recipient and
        // "Job Card" subject.
        QTest::newRow("job card without a type: the employee")
            << Command::Email << "" << hollard << "No"
            << "sipho@kestrin.test"
            << "Job Card"
            << "Dear Sipho\nPlease find attached your latest job card" + regards << 1;
        QTest::newRow("private quote: the client")
            << Command::Email << "Quote" << privateInsurer << "No"
            << "peter@adams.test"
            << "Quote"
            << "Dear Peter\n\nPlease find attached your latest quote" + regards << 1;
        QTest::newRow("insured quote: the insurer")
            << Command::Email << "Quote" << hollard << "No"
            << "claims@hollard.test"
            << "Quote"
            << "Dear Claims Desk\n\nPlease find attached your latest quote" + regards << 1;
        QTest::newRow("private invoice: the client")
            << Command::Email << "Invoice" << privateInsurer << "No"
            << "peter@adams.test"
            << "Tax Invoice"
            << "Dear Peter\n\nPlease find attached your latest tax invoice" + regards << 1;
        QTest::newRow("insurer's own documents in one PDF")
            << Command::Email << "Invoice" << hollard << "Yes"
            << "claims@hollard.test"
            << "Tax Invoice"
            << "Dear Claims Desk\n\nPlease find attached your latest tax invoice" + regards << 2;
        QTest::newRow("job card by fax: the employee's fax")
            << Command::Fax << "Job Card" << privateInsurer << "No"
            << "0215559021@fax.example.net"
            << "Job Card"
            << "Dear Sipho\nPlease find attached your latest job card" + regards << 1;
        QTest::newRow("insured quote by fax: the insurer's fax")
            << Command::Fax << "Quote" << hollard << "No"
            << "0114448000@fax.example.net"
            << "Quote"
            << "Dear Claims Desk\n\nPlease find attached your latest quote" + regards << 1;
        QTest::newRow("private invoice by fax: the client's fax")
            << Command::Fax << "Invoice" << privateInsurer << "No"
            << "0215557001@fax.example.net"
            << "Tax Invoice"
            << "Dear Peter\n\nPlease find attached your latest tax invoice" + regards << 1;
    }
    // Follows one send from start to finish. The command saves the PDF under the path given to the
    // save dialog, the handler sends from the e-mail window, and the checks then compare the
    // window, the message box and the mail the server received. The attachment must match the
    // saved file byte for byte.
    void sendsTheJobsDocument()
    {
        QFETCH(Command, command);
        QFETCH(QString, docType);
        QFETCH(int, insurer);
        QFETCH(QString, outsurance);
        QFETCH(QString, to);
        QFETCH(QString, subject);
        QFETCH(QString, body);
        QFETCH(int, pages);
        Office app;
        addJob(app, {.id = 10,
                     .insurer = insurer,
                     .docType = docType,
                     .extra = QStringLiteral("OUTSURANCE = '%1'").arg(outsurance)});
        addLine(app, 1, 10, 1, "1", "80");
        Tfrm_Job_Card& window = app.open(10);
        const QString pdf = app.files.filePath("job.pdf");
        // Answers the save dialog with this path. The PDF written there is later compared with the
        // mailed attachment.
        app.desktop.nextFileName = pdf;
        ShownEmail shown;
        app.desktop.onDialog = sendEmail(shown);

        QAction* action = command == Command::Email ? window.act_Email : window.act_Fax;
        // Checked first because triggering a disabled action does nothing. Without this check, the
        // test would fail later with a less clear message.
        QVERIFY(action->isEnabled());
        action->trigger();

        QCOMPARE(app.desktop.lastFilter, reports::pdfSaveFilter);
        // Exactly one dialog is expected, so the save dialog is not counted among these.
        QCOMPARE(app.desktop.dialogs, QStringList{"E-mail Correspondence"});
        QCOMPARE(shown.to, to);
        QCOMPARE(shown.subject, subject);
        QCOMPARE(shown.from, "office@kestrin.test");
        QCOMPARE(shown.body, body);
        // The attachments memo lists each path followed by "; ".
        QCOMPARE(shown.attachments, pdf + "; ");
        QCOMPARE(app.messages.texts(), QStringList{"Your message was sent successfully!"});

        const QList<ReceivedMail> received = app.server.received(1);
        // Checked on its own so that a missing or extra mail fails here, before received[0] is
        // indexed.
        QCOMPARE(received.size(), 1);
        QCOMPARE(received[0].from, "office@kestrin.test");
        QCOMPARE(received[0].to, QStringList{to});
        const ParsedMail mail = parseMail(received[0].data);
        QCOMPARE(mail.subject, subject);
        // trimmed() drops the line ends that the MIME encoding adds around the body.
        QCOMPARE(lf(mail.body).trimmed(), body);
        QCOMPARE(mail.attachments.size(), 1);
        QCOMPARE(mail.attachments[0].name, "job.pdf");
        // The "%PDF" header check fails early if something other than a PDF file was attached.
        QVERIFY(mail.attachments[0].data.startsWith("%PDF"));
        QCOMPARE(mail.attachments[0].data, readAll(pdf));
        QCOMPARE(pdfPages(pdf), pages);
    }

    // A cancelled file dialog ends the command: no file, no e-mail window, nothing sent.
    // E-mail does not ask for lines first, as Print does.
    void cancelledSaveDialogSendsNothing()
    {
        Office app;
        addJob(app, {.id = 10, .docType = "Invoice"});
        Tfrm_Job_Card& window = app.open(10);
        // An empty next file name answers the save dialog as if it were cancelled. Both commands
        // are then triggered, and neither may open a dialog, show a message or send.
        app.desktop.nextFileName.clear();
        for (QAction* action : {window.act_Email, window.act_Fax})
            action->trigger();
        QCOMPARE(app.desktop.dialogs, QStringList{});
        QCOMPARE(app.messages.texts(), QStringList{});
        QVERIFY(app.server.received(0).isEmpty());
    }

    // The outputs are commands of browse mode: while a job is edited they are off.
    void outputsOnlyInBrowseMode()
    {
        Office app;
        addJob(app, {.id = 10, .docType = "Quote"});
        Tfrm_Job_Card& window = app.open(10);
        // The SMS tool button is looked up by object name and checked apart from the actions,
        // because it has its own enabled state.
        auto* sms = window.findChild<QToolButton*>("btn_SMS");
        QVERIFY(sms);
        const QList<QAction*> outputs = {window.act_Print, window.act_Email, window.act_Fax,
                                         window.act_SMS_Client, window.act_SMS_Employee};
        for (QAction* action : outputs)
            QVERIFY2(action->isEnabled(), qPrintable(action->objectName()));
        QVERIFY(sms->isEnabled());
        window.act_Edit->trigger();
        QCOMPARE(window.mode(), Tfrm_Job_Card::Mode::Edit);
        for (QAction* action : outputs)
            QVERIFY2(!action->isEnabled(), qPrintable(action->objectName()));
        QVERIFY(!sms->isEnabled());
        // Cancel returns the window to browse mode, and every output must be enabled again.
        window.act_Cancel->trigger();
        for (QAction* action : outputs)
            QVERIFY2(action->isEnabled(), qPrintable(action->objectName()));
        // The "&" marks the mnemonic letter of each SMS menu entry.
        QCOMPARE(window.act_SMS_Client->text(), "&Client");
        QCOMPARE(window.act_SMS_Client->toolTip(), "SMS the client");
        QCOMPARE(window.act_SMS_Employee->text(), "&Employee");
        QCOMPARE(window.act_SMS_Employee->toolTip(), "SMS the employee");
    }

    // number is the cell the window preselects, and candidates are numbers that must appear among
    // those offered. The dates merge as stored text turned into yyyy/MM/dd form: '2026-03-05
    // 08:00:00' shows as "2026/03/05 08:00:00". wrapped is the body the gateway receives, with a
    // CRLF break placed as each row expects. For example, the client message breaks after its
    // first 44 characters.
    void smsWithTheMergedTemplate_data()
    {
        QTest::addColumn<bool>("toClient");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("candidates");
        QTest::addColumn<QString>("wrapped");
        QTest::newRow("client") << true << "0821234567"
                                << "Hi Peter, Sipho Dlamini comes at 2026/03/05 08:00:00"
                                << QStringList{"0821234567"}
                                << "Hi Peter, Sipho Dlamini comes at 2026/03/05 \r\n08:00:00";
        QTest::newRow("employee") << false << "0831112222"
                                  << "Job 10 at 12 Oak Street, Rondebosch, Cape Town"
                                  << QStringList{"0831112222", "0833334444"}
                                  << "Job 10 at 12 Oak Street, Rondebosch, Cape \r\nTown";
    }
    void smsWithTheMergedTemplate()
    {
        QFETCH(bool, toClient);
        QFETCH(QString, number);
        QFETCH(QString, message);
        QFETCH(QStringList, candidates);
        QFETCH(QString, wrapped);
        Office app;
        addJob(app,
               {.id = 10, .docType = "Job Card", .extra = "BOOKED_TIME = '2026-03-05 08:00:00'"});
        // Adds a crew entry for job 10, with employee 21 named in the last argument.
        addCrew(app, 1, 10, 21);
        Tfrm_Job_Card& window = app.open(10);
        QString shownNumber, shownMessage, counter;
        QStringList offered;
        // Records the preselected number, the message, the character counter and every number
        // offered in the cell combo, then sends and reports Accepted. Any other dialog is
        // rejected.
        app.desktop.onDialog = [&](QDialog& dialog) {
            auto* sms = qobject_cast<Tfrm_Send_SMS*>(&dialog);
            if (!sms)
                return int(QDialog::Rejected);
            keepScreenshot(dialog);
            shownNumber = sms->LookupComboBox_Cell->currentText();
            shownMessage = sms->memo_Message->toPlainText();
            counter = sms->lbl_Characters->text();
            for (int row = 0; row < sms->LookupComboBox_Cell->count(); ++row)
                offered << sms->LookupComboBox_Cell->itemText(row);
            sms->act_Send->trigger();
            return int(QDialog::Accepted);
        };

        (toClient ? window.act_SMS_Client : window.act_SMS_Employee)->trigger();

        QCOMPARE(app.desktop.dialogs, QStringList{"Send SMS"});
        QCOMPARE(shownNumber, number);
        QCOMPARE(shownMessage, message);
        // The counter uses the merged message's length. For example, the client message has 52
        // characters and shows "52 Characters, 1 Messages".
        QCOMPARE(counter, QStringLiteral("%1 Characters, 1 Messages").arg(message.size()));
        for (const QString& candidate : candidates)
            QVERIFY2(offered.contains(candidate), qPrintable(offered.join(", ")));
        QCOMPARE(app.messages.texts(), QStringList{"Your SMS was sent successfully!"});
        const QList<ReceivedMail> received = app.server.received(1);
        QCOMPARE(received.size(), 1);
        QCOMPARE(received[0].to, QStringList{number + "@sms.example.net"});
        const ParsedMail mail = parseMail(received[0].data);
        // The subject carries USER_NAME and USER_PASSWORD from the settings, between # signs and
        // separated by a comma.
        QCOMPARE(mail.subject, "#gateway@kestrin.test,pw#");
        QString body = lf(mail.body);
        if (body.endsWith(u'\n')) // the MIME part's own line end
            body.chop(1);
        QCOMPARE(body, lf(wrapped));
    }

    // Both SMS commands refuse an empty job list; a template naming a column the job list
    // does not have stops with the data layer's error and opens no window.
    void smsRefusals_data()
    {
        QTest::addColumn<bool>("withJob");
        QTest::addColumn<QString>("clientTemplate");
        QTest::addColumn<QStringList>("messages");
        const QString noJob = QStringLiteral("You cannot send an SMS before entering at least 1 "
                                             "job. Please click new and add a job first");
        QTest::newRow("no jobs") << false << "Hi [CLIENT_NAME]" << QStringList{noJob};
        QTest::newRow("unknown field")
            << true << "Hi [CLIENT_NICKNAME]"
            << QStringList{"qry_Job_Card: Field 'CLIENT_NICKNAME' not found"};
    }
    // The same template is set for both the client and the employee message, so both actions meet
    // the same refusal. Messages are cleared before each action, so each action's own message is
    // compared. No dialog may open for either action.
    void smsRefusals()
    {
        QFETCH(bool, withJob);
        QFETCH(QString, clientTemplate);
        Office app;
        // The template is placed inside quotes in the SQL text as given.
        test::sql(app).execute(
            QStringLiteral("UPDATE TBL_SETTINGS SET CLIENT_SMS = '%1', EMPLOYEE_SMS = '%1'")
                .arg(clientTemplate));
        if (withJob)
            addJob(app, {.id = 10, .docType = "Job Card"});
        app.data.commit();
        // The window is built directly rather than through open(), because open() aborts when no
        // job is listed, which is the "no jobs" case.
        app.window = std::make_unique<Tfrm_Job_Card>(app.context);
        app.window->show();
        for (QAction* action : {app.window->act_SMS_Client, app.window->act_SMS_Employee}) {
            app.messages.clear();
            action->trigger();
            QTEST(app.messages.texts(), "messages");
            // A missing job is reported as information, and an unknown template field as an error.
            QCOMPARE(app.messages.shown.first().kind,
                     withJob ? MessageKind::Error : MessageKind::Information);
        }
        QCOMPARE(app.desktop.dialogs, QStringList{});
    }
};

KESTRIN_TEST_MAIN(TestJobOutputs)
#include "tst_job_outputs.moc"
