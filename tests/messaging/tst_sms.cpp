/*
 * Exercises SmsService and the Send SMS window end to end, against either a local SMTP test server
 * or a fake sendmail script written into a temporary folder. Each test builds a fresh AppFixture,
 * commits gateway account settings into TBL_SETTINGS with commitAndReread, sends, and then checks
 * both what reached the transport and which user messages the fixture recorded. The SMTP path is
 * checked through the mails the server received. The other mail method is checked through the
 * files the fake sendmail leaves behind (calls, args, stdin). Messages longer than 160 characters
 * go out as several parts, one mail per part.
 */
#include "mail_test_fixture.h"
#include "parsed_mail.h"
#include "smtp_test_server.h"

#include "dataset/dataset.h"
#include "messaging/send_sms_window.h"
#include "messaging/sms_service.h"
#include "messaging/sms_text.h"
#include "support/test_main.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>

using namespace kestrin;
using namespace kestrin::test;

namespace {

// Sets the gateway account name and password and the SMS domain; most tests commit this first,
// because the service builds each mail's subject and recipient from these columns.
const QString gateway =
    "UPDATE TBL_SETTINGS SET USER_NAME = 'plumbco@gateway.example', USER_PASSWORD = 's3cret', "
    "SMS_EMAIL = 'sms.gateway.example'";

// Builds predictable text of the given length: every seventh character (i = 6, 13, 20, ...) is a
// blank so the wrapper has break points, and the others cycle through a to z, e.g. letters(8) is
// "abcdef h".
QString letters(int count)
{
    QString text;
    for (int i = 0; i < count; ++i)
        text += (i % 7 == 6) ? QChar(u' ') : QChar(u'a' + i % 26);
    return text;
}

// Counts fake sendmail invocations as the number of newline characters in its calls file.
int calls(const QTemporaryDir& folder)
{
    return int(readAll(folder.filePath("calls")).count('\n'));
}

} // namespace

class TestSms : public QObject {
    Q_OBJECT

private slots:
    // 161 letters become a 160-character part and a 1-character part. The formatted number "+27
    // (82) 123-4567" must reach the gateway as the digits 27821234567 followed by the domain.
    void partsGoToTheGatewayBySmtp()
    {
        AppFixture app;
        SmtpTestServer server;
        // A server that cannot start fails the test with its own error instead of a later, less
        // clear mismatch.
        if (!server.start())
            QFAIL(qPrintable(server.error()));
        commitAndReread(app, gateway);
        // Committed after the gateway settings, so that the SMTP path points at the local test
        // server.
        commitAndReread(app, "UPDATE TBL_SETTINGS SET HOST = '" + server.hostSetting() + "'");
        const QString message = letters(161);
        SmsService sms(app.context);
        QVERIFY2(sms.sendSms("+27 (82) 123-4567", message, true), qPrintable(sms.lastError()));
        QCOMPARE(sms.partsSent(), 2);
        QCOMPARE(app.messages.texts(), QStringList{"Your SMS was sent successfully!"});

        const auto received = server.received(2);
        QCOMPARE(received.size(), 2);
        for (const auto& mail : received) {
            QCOMPARE(mail.from, QString("plumbco@gateway.example"));
            QCOMPARE(mail.to, QStringList{"27821234567@sms.gateway.example"});
            const ParsedMail parsed = parseMail(mail.data);
            QCOMPARE(parsed.subject, QString("#plumbco@gateway.example,s3cret#"));
            QVERIFY(parsed.attachments.isEmpty());
        }
        // SMTP ends the data with a line break of its own.
        const auto body = [](const ReceivedMail& mail) {
            QString text = parseMail(mail.data).body;
            return text.endsWith("\r\n") ? text.chopped(2) : text;
        };
        // Only the first part is long enough to be wrapped with CRLF breaks, which the next line
        // checks; the single-character second part arrives unchanged.
        QCOMPARE(body(received[0]), wrapSmsText(message.left(160)));
        QVERIFY(body(received[0]).contains("\r\n"));
        QCOMPARE(body(received[1]), message.right(1));
    }

    // With the mail-system method, each part is handed to the sendmail path from the workstation
    // settings, so 320 letters (two full parts) give exactly two calls. The args file must still
    // hold a single argument set: -i, --, and the recipient.
    void outlookMethodHandsEveryPartToTheMailSystem()
    {
        AppFixture app;
        app.context.login.mailMethod = "Outlook";
        QTemporaryDir folder;
        setWorkstationValue(mail_keys::sendmailPath, writeFakeSendmail(folder));
        commitAndReread(app, gateway);
        // Clearing SMS_EMAIL makes the recipient domain come from the workstation smsGatewayDomain
        // set on the next line.
        commitAndReread(app, "UPDATE TBL_SETTINGS SET SMS_EMAIL = NULL");
        setWorkstationValue(mail_keys::smsGatewayDomain, "fallback.gateway.example");
        SmsService sms(app.context);
        QVERIFY2(sms.sendSms("082 123 4567", letters(320), true), qPrintable(sms.lastError()));
        QCOMPARE(calls(folder), 2);
        QCOMPARE(app.messages.texts(), QStringList{"Your SMS was sent to Outlook successfully!"});
        QCOMPARE(QString(readAll(folder.filePath("args"))),
                 QString("-i\n--\n0821234567@fallback.gateway.example\n"));

        // The account is read afresh for every SMS.
        commitAndReread(app, "UPDATE TBL_SETTINGS SET USER_PASSWORD = 'changed'");
        // The subject read from the last stdin carries the new password, so SmsService must not
        // keep the account it read for the first SMS.
        QVERIFY(sms.sendSms("0821234567", "Short", false));
        QCOMPARE(parseMail(readAll(folder.filePath("stdin"))).subject,
                 QString("#plumbco@gateway.example,changed#"));
    }

    // An empty message gives a warning and must not invoke the transport at all.
    void emptyMessageIsRefused()
    {
        AppFixture app;
        app.context.login.mailMethod = "Outlook";
        QTemporaryDir folder;
        setWorkstationValue(mail_keys::sendmailPath, writeFakeSendmail(folder));
        commitAndReread(app, gateway);
        SmsService sms(app.context);
        QVERIFY(!sms.sendSms("0821234567", "", true));
        QCOMPARE(app.messages.texts(), QStringList{"Please insert a message"});
        QCOMPARE(app.messages.shown.last().kind, MessageKind::Warning);
        QCOMPARE(calls(folder), 0);
    }

    // The fake sendmail fails with exit status 1 and the text "gateway refused". 400 letters would
    // need three parts, yet only one call happens and partsSent stays 0, because sending stops at
    // the first failure. The warning embeds the script's error text and carries a help context.
    void firstFailureStopsTheRest()
    {
        AppFixture app;
        app.context.login.mailMethod = "Outlook";
        QTemporaryDir folder;
        setWorkstationValue(mail_keys::sendmailPath,
                            writeFakeSendmail(folder, 1, "gateway refused"));
        commitAndReread(app, gateway);
        SmsService sms(app.context);
        QVERIFY(!sms.sendSms("0821234567", letters(400), true));
        QCOMPARE(calls(folder), 1);
        QCOMPARE(sms.partsSent(), 0);
        const ShownMessage shown = app.messages.shown.last();
        QCOMPARE(shown.text,
                 QString("Your SMS was not sent successfully to Outlook! \nThe following "
                         "error occurred: gateway refused\nPlease open Outlook and try again"));
        QCOMPARE(shown.kind, MessageKind::Warning);
        QCOMPARE(shown.helpContext, 56);
    }

    // On the SMTP path a failed connection is shown as an Error, whereas the sendmail failure
    // above is a Warning.
    void smtpFailureIsShown()
    {
        AppFixture app;
        commitAndReread(app, gateway);
        // HOST takes the host:port form and uses a port from freePort, so the connection attempt
        // cannot reach a server.
        commitAndReread(app, QString("UPDATE TBL_SETTINGS SET HOST = '127.0.0.1:%1'")
                                 .arg(SmtpTestServer::freePort()));
        SmsService sms(app.context);
        QVERIFY(!sms.sendSms("0821234567", "Hello", true));
        QCOMPARE(app.messages.last(), QString("Your SMS was not sent successfully! \nThe following "
                                              "error occurred: Error while connecting socket.: "
                                              "Connection timed out\n"));
        QCOMPARE(app.messages.shown.last().kind, MessageKind::Error);
    }

    // Covers the window: the lookup list built from employee rows, the live character counter,
    // sending through the action, and picking a candidate.
    void windowCountsAndSendsTheDigits()
    {
        AppFixture app;
        app.context.login.mailMethod = "Outlook";
        QTemporaryDir folder;
        setWorkstationValue(mail_keys::sendmailPath, writeFakeSendmail(folder));
        commitAndReread(app, gateway);
        commitAndReread(app, "INSERT INTO TBL_EMPLOYEE (EMPLOYEE_ID, NAME, SURNAME, CELL) "
                             "VALUES (901, 'Sipho', 'Dlamini', '0831112222')");
        commitAndReread(app, "INSERT INTO TBL_EMPLOYEE (EMPLOYEE_ID, NAME, SURNAME, CELL) "
                             "VALUES (902, 'Anna', 'Botha', '0724445555')");
        // The employee query is refreshed so that the two inserted rows are present before the
        // window reads it.
        app.data.qry_Employee->refresh();

        Tfrm_Send_SMS window(app.context);
        QCOMPARE(window.windowTitle(), QString("Send SMS"));
        QCOMPARE(window.lbl_Characters->text(), QString("0 Characters"));
        // The lookup model has two columns, cell number then full name. The row is found by name
        // because its position in the list is not fixed.
        window.setCandidates({"ds_qry_Employee", "Cell; Full_Name", "Cell"});
        const QAbstractItemModel* list = window.LookupComboBox_Cell->model();
        QCOMPARE(list->columnCount(), 2);
        int anna = -1;
        for (int row = 0; row < list->rowCount(); ++row)
            if (list->index(row, 1).data().toString() == "Anna Botha")
                anna = row;
        QVERIFY(anna >= 0);
        QCOMPARE(list->index(anna, 0).data().toString(), QString("0724445555"));

        // The formatted number is typed as a user would enter it; the args check below shows that
        // only its digits are sent.
        window.setCellNumber("(083) 111-2222");
        window.setMessage(letters(160));
        QCOMPARE(window.lbl_Characters->text(), QString("160 Characters, 1 Messages"));
        window.show();
        window.memo_Message->setFocus();
        window.memo_Message->moveCursor(QTextCursor::End);
        // One real keystroke takes the text from 160 to 161 characters, so the label must move
        // from 1 to 2 messages, proving it updates on editing and not only on setMessage.
        QTest::keyClick(window.memo_Message, Qt::Key_X);
        QCOMPARE(window.lbl_Characters->text(), QString("161 Characters, 2 Messages"));

        // The send action uses the same service path as the tests above; the window must remain
        // visible after a successful send.
        window.act_Send->trigger();
        QCOMPARE(app.messages.texts(), QStringList{"Your SMS was sent to Outlook successfully!"});
        QCOMPARE(calls(folder), 2);
        QCOMPARE(QString(readAll(folder.filePath("args"))),
                 QString("-i\n--\n0831112222@sms.gateway.example\n"));
        QVERIFY(window.isVisible());

        // Picking a candidate takes its number.
        window.LookupComboBox_Cell->setCurrentIndex(anna);
        QCOMPARE(window.LookupComboBox_Cell->currentText(), QString("0724445555"));

        window.memo_Message->clear();
        // Once edited, an empty memo shows "0 Messages", while the freshly opened window shows
        // only "0 Characters".
        QCOMPARE(window.lbl_Characters->text(), QString("0 Characters, 0 Messages"));
        // A screenshot of the window is saved only when KESTRIN_SCREENSHOTS names a folder;
        // otherwise this step is skipped.
        const QString folderName = qEnvironmentVariable("KESTRIN_SCREENSHOTS");
        if (!folderName.isEmpty()) {
            window.setMessage(
                "Your geyser service is booked for tomorrow at 08:00. Regards Kestrin");
            window.grab().save(folderName + "/send_sms_window.png");
        }
    }
};

KESTRIN_TEST_MAIN(TestSms)
#include "tst_sms.moc"
