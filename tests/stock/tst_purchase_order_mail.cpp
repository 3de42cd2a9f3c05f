// The purchase order's E-mail and Fax from the purchase window: the order saved as PDF,
// the e-mail window filled in for the supplier, and the mail as it went out, by the SMTP
// server or by the workstation's own mail system.

#include "purchase_test_support.h"
#include "support/test_main.h"

#include "messaging/email_window.h"
#include "messaging/mail_test_fixture.h"
#include "messaging/parsed_mail.h"
#include "messaging/smtp_test_server.h"
#include "reports/output/export_filters.h"

#include <QAction>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextEdit>

using namespace kestrin;
using namespace kestrin::test;

namespace {

// Turns CRLF line ends into LF so that the mail's body, read from the raw message, can be compared
// with the plain text in the test.
QString lf(QString text)
{
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

} // namespace

class TestPurchaseOrderMail : public QObject {
    Q_OBJECT
private slots:
    void sendsTheOrderToTheSupplier_data()
    {
        QTest::addColumn<bool>("byFax");
        QTest::addColumn<bool>("bySendmail");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("sent");
        // Every row sends the same order; only the action and the sending route differ, and with
        // them the recipient and the confirmation text.
        QTest::newRow("e-mail by SMTP") << false << false << "orders@pipeworld.test"
                                        << "Your message was sent successfully!";
        // The fax recipient is the supplier's fax number with its spaces removed, followed by the
        // gateway domain set in the workstation settings.
        QTest::newRow("fax by SMTP") << true << false << "0215550202@fax.example.net"
                                     << "Your message was sent successfully!";
        QTest::newRow("e-mail by the workstation's mail system")
            << false << true << "orders@pipeworld.test"
            << "Your message was sent to Outlook successfully!";
    }
    void sendsTheOrderToTheSupplier()
    {
        QFETCH(bool, byFax);
        QFETCH(bool, bySendmail);
        QFETCH(QString, to);
        QFETCH(QString, sent);
        PurchaseFixture app;
        QTemporaryDir folder;
        SmtpTestServer server;
        QVERIFY2(server.start(), qPrintable(server.error()));
        // Every supplier row gets the fax number that the fax row turns into its recipient.
        test::sql(app).execute("UPDATE TBL_SUPPLIER SET FAX = '021 555 0202'");
        test::sql(app).execute(
            "INSERT INTO TBL_PURCHASES (PURCHASE_ID, SUPPLIER_ID, PURCHASE_DATE) "
            "VALUES (7, :SUPPLIER, '2026-03-14')",
            {{"SUPPLIER", app.supplier}});
        addMovement(app, app.item, app.store, {"In", "10", "No", "100.00", {}, 7});
        // The settings point the sender at the office address and the mail host at the test
        // server, and are committed and read again before the window opens.
        commitAndReread(app,
                        QStringLiteral("UPDATE TBL_SETTINGS SET EMAIL = 'office@kestrin.test', "
                                       "HOST = '%1'")
                            .arg(server.hostSetting()));
        setWorkstationValue("Fax/Gateway_Domain", "@fax.example.net");
        // The sendmail route swaps the login's mail method and points the workstation at a fake
        // sendmail in the temporary folder; the test later reads that program's arguments and
        // input from its args and stdin files.
        if (bySendmail) {
            app.context.login.mailMethod = "Outlook";
            setWorkstationValue(mail_keys::sendmailPath, writeFakeSendmail(folder));
        }
        Tfrm_Purchases w(app.context);
        w.show();
        QVERIFY(w.listQuery()->locate("PURCHASE_ID", 7));

        const QString pdf = folder.filePath("PO7.PDF");
        // The desktop stub answers the save dialog with this path, so the order is saved there as
        // a PDF.
        app.desktop.nextFileName = pdf;
        QString shownTo, subject, from, body, attachments;
        // The stub reads what the e-mail window shows, then presses Send and accepts; any other
        // dialog is rejected.
        app.desktop.onDialog = [&](QDialog& dialog) {
            auto* email = qobject_cast<Tfrm_Email*>(&dialog);
            if (!email)
                return int(QDialog::Rejected);
            shownTo = email->Edit_To->text();
            subject = email->Edit_Subject->text();
            from = email->Edit_From->text();
            body = email->RichEdit_Body->toPlainText();
            attachments = email->Memo_Attachments->toPlainText();
            email->act_Send->trigger();
            return int(QDialog::Accepted);
        };
        QAction* action = byFax ? w.act_Fax : w.act_Email;
        QVERIFY(action->isEnabled());
        action->trigger();

        QCOMPARE(app.desktop.lastFilter, reports::pdfSaveFilter);
        QCOMPARE(app.desktop.dialogs, QStringList{"E-mail Correspondence"});
        QCOMPARE(shownTo, to);
        QCOMPARE(subject, "Purchase Order");
        QCOMPARE(from, "office@kestrin.test");
        // The order goes out as two lines, without the signature of prepared e-mails.
        const QString lines = "Dear Pipe World\nPlease find attached the latest purchase order";
        QCOMPARE(body, lines);
        // Each attachment path is followed by "; ".
        QCOMPARE(attachments, pdf + "; ");
        QCOMPARE(app.messages.texts(), QStringList{sent});

        QByteArray message;
        if (bySendmail) {
            // The recipients come last on sendmail's command line.
            const QStringList args =
                QString::fromUtf8(readAll(folder.filePath("args"))).trimmed().split(u'\n');
            QCOMPARE(args.last(), to);
            message = readAll(folder.filePath("stdin"));
            // Nothing may reach the SMTP server when the workstation's mail system sends.
            QVERIFY(server.received(0).isEmpty());
        } else {
            const QList<ReceivedMail> received = server.received(1);
            QCOMPARE(received.size(), 1);
            QCOMPARE(received[0].to, QStringList{to});
            message = received[0].data;
        }
        // Whichever way it went out, the message carries the same subject, the two lines and one
        // attachment that is byte for byte equal to the saved PDF.
        const ParsedMail mail = parseMail(message);
        QCOMPARE(mail.subject, "Purchase Order");
        QCOMPARE(lf(mail.body).trimmed(), lines);
        QCOMPARE(mail.attachments.size(), 1);
        QCOMPARE(mail.attachments[0].name, "PO7.PDF");
        QVERIFY(mail.attachments[0].data.startsWith("%PDF-"));
        QCOMPARE(mail.attachments[0].data, readAll(pdf));
    }

    void cancelledSaveDialogSendsNothing()
    {
        PurchaseFixture app;
        test::sql(app).execute(
            "INSERT INTO TBL_PURCHASES (PURCHASE_ID, SUPPLIER_ID, PURCHASE_DATE) "
            "VALUES (7, :SUPPLIER, '2026-03-14')",
            {{"SUPPLIER", app.supplier}});
        app.data.commit();
        Tfrm_Purchases w(app.context);
        w.show();
        QVERIFY(w.listQuery()->locate("PURCHASE_ID", 7));
        // An empty next file name makes the stub cancel the save dialog, so neither action goes on
        // to the e-mail window or shows a message.
        app.desktop.nextFileName.clear();
        w.act_Email->trigger();
        w.act_Fax->trigger();
        QCOMPARE(app.desktop.dialogs, QStringList{});
        QCOMPARE(app.messages.texts(), QStringList{});
    }
};

KESTRIN_TEST_MAIN(TestPurchaseOrderMail)
#include "tst_purchase_order_mail.moc"
