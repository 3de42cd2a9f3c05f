// What the master windows send: the "&SMS" entries of the client, employee and supplier
// lists, and the insurer statement's E-mail, driven as the user drives them and read back
// from a local mail server.

#include "messaging/mail_test_fixture.h"
#include "messaging/parsed_mail.h"
#include "messaging/smtp_test_server.h"
#include "support/app_fixture.h"
#include "support/test_main.h"

#include "dataset/dataset.h"
#include "grid/data_grid.h"
#include "masters/client_window.h"
#include "masters/insurer_window.h"
#include "masters/plumber_window.h"
#include "masters/supplier_window.h"
#include "messaging/email_window.h"
#include "messaging/send_sms_window.h"
#include "reports/output/export_filters.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

using namespace kestrin;
using namespace kestrin::test;

namespace {

// Fixture shared by both tests: it seeds two clients, an employee, a supplier and an insurer, sets
// the mail settings, starts the local SMTP server and points the HOST setting at it.
struct Office : AppFixture {
    SmtpTestServer server;

    Office()
    {
        test::sql(*this).execute("INSERT INTO TBL_CLIENT (CLIENT_ID, NAME, SURNAME, CELL) "
                                 "VALUES (1, 'Peter', 'Adams', '0821234567')");
        test::sql(*this).execute("INSERT INTO TBL_CLIENT (CLIENT_ID, NAME, SURNAME, CELL) "
                                 "VALUES (2, 'Jane', 'Botha', '0827654321')");
        test::sql(*this).execute("INSERT INTO TBL_EMPLOYEE (EMPLOYEE_ID, NAME, SURNAME, CELL) "
                                 "VALUES (21, 'Sipho', 'Dlamini', '0831112222')");
        test::sql(*this).execute("INSERT INTO TBL_SUPPLIER (SUPPLIER_ID, COMPANY, TELEPHONE) "
                                 "VALUES (3, 'Acme Pipes', '0214567890')");
        test::sql(*this).execute("INSERT INTO TBL_INSURER (INSURER_ID, COMPANY, NAME, EMAIL) "
                                 "VALUES (50, 'Hollard', 'Claims Desk', 'claims@hollard.test')");
        // The checks below show how these settings are used: SMS_EMAIL is the domain appended to
        // the cell number, USER_NAME and USER_PASSWORD travel in the SMS subject, and EMAIL is the
        // sender of correspondence.
        test::sql(*this).execute(
            "UPDATE TBL_SETTINGS SET EMAIL = 'office@kestrin.test', SMS_EMAIL = "
            "'sms.example.net', USER_NAME = 'gateway@kestrin.test', USER_PASSWORD = 'pw'");
        // qFatal stops the whole run, because every test here depends on the server receiving
        // mail.
        if (!server.start())
            qFatal("%s", qPrintable(server.error()));
        // The HOST value comes from the started server, so it can only be written after start()
        // succeeds. It is committed and read back so the application uses it.
        commitAndReread(
            *this, QStringLiteral("UPDATE TBL_SETTINGS SET HOST = '%1'").arg(server.hostSetting()));
        // The four shared query datasets are refreshed so they include the rows inserted above.
        for (Dataset* list :
             {data.qry_Client, data.qry_Employee, data.qry_Supplier, data.qry_Insurer})
            list->refresh();
    }
};

enum class Master { Client, Employee, Supplier };

// Creates the master window chosen by the enum, sizes it and shows it. The caller owns it through
// the returned pointer, and the switch covers all three enumerators.
std::unique_ptr<QWidget> openWindow(Office& app, Master master)
{
    std::unique_ptr<QWidget> window;
    switch (master) {
    case Master::Client:
        window = std::make_unique<Tfrm_Client>(app.context);
        break;
    case Master::Employee:
        window = std::make_unique<Tfrm_Plumber>(app.context);
        break;
    case Master::Supplier:
        window = std::make_unique<Tfrm_Supplier>(app.context);
        break;
    }
    window->resize(1280, 760);
    window->show();
    return window;
}

// Turns CRLF line ends into LF so mail bodies can be compared with literals written with "\n". For
// example, "a\r\nb" becomes "a\nb". The text is taken by value, so replace works on the copy.
QString lf(QString text)
{
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

} // namespace

// Registers Master with the meta-type system, which QTest::addColumn<Master> and QFETCH need.
Q_DECLARE_METATYPE(Master)

class TestMasterOutputs : public QObject {
    Q_OBJECT
private slots:
    // Each row gives the window, its grid's object name, the key column and id of the record to
    // select, the number the SMS window should preselect, and an entry that must appear among the
    // offered numbers.
    void smsFromTheList_data()
    {
        QTest::addColumn<Master>("master");
        QTest::addColumn<QString>("grid");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("candidate"); // the list's entry, as its columns show it
        QTest::newRow("client") << Master::Client << "grd_Client"
                                << "CLIENT_ID" << 2 << "0827654321"
                                << "0827654321";
        QTest::newRow("employee") << Master::Employee << "grd_Employee"
                                  << "EMPLOYEE_ID" << 21 << "0831112222"
                                  << "0831112222";
        QTest::newRow("supplier: its telephone") << Master::Supplier << "grd_Supplier"
                                                 << "SUPPLIER_ID" << 3 << "0214567890"
                                                 << "0214567890";
    }
    void smsFromTheList()
    {
        QFETCH(Master, master);
        QFETCH(QString, grid);
        QFETCH(QString, key);
        QFETCH(int, id);
        QFETCH(QString, number);
        QFETCH(QString, candidate);
        Office app;
        std::unique_ptr<QWidget> window = openWindow(app, master);
        auto* list = window->findChild<DataGrid*>(grid);
        QVERIFY(list);
        // locate makes the chosen record current, so the SMS action acts on it rather than on the
        // first row.
        QVERIFY(list->dataset()->locate(key, id));
        auto* sms = window->findChild<QAction*>("act_SMS");
        QVERIFY(sms);
        QCOMPARE(sms->text(), "&SMS");
        QVERIFY(sms->isEnabled());

        QString shownNumber, shownMessage;
        QStringList offered;
        // The stub records what the SMS window shows on opening, namely the selected number, the
        // message text and every offered entry, before it types a message and sends.
        app.desktop.onDialog = [&](QDialog& dialog) {
            auto* smsWindow = qobject_cast<Tfrm_Send_SMS*>(&dialog);
            if (!smsWindow)
                return int(QDialog::Rejected);
            shownNumber = smsWindow->LookupComboBox_Cell->currentText();
            shownMessage = smsWindow->memo_Message->toPlainText();
            for (int row = 0; row < smsWindow->LookupComboBox_Cell->count(); ++row)
                offered << smsWindow->LookupComboBox_Cell->itemText(row);
            QTest::keyClicks(smsWindow->memo_Message, "Your order is ready");
            smsWindow->act_Send->trigger();
            return int(QDialog::Accepted);
        };
        sms->trigger();

        QCOMPARE(app.desktop.dialogs, QStringList{"Send SMS"});
        QCOMPARE(shownNumber, number);
        // The message box opens empty; the text arrives only from the stub's typing.
        QCOMPARE(shownMessage, QString());
        QVERIFY2(offered.contains(candidate), qPrintable(offered.join(", ")));
        QCOMPARE(app.messages.texts(), QStringList{"Your SMS was sent successfully!"});
        // The mail is read back from the local server, and exactly one must have arrived.
        const QList<ReceivedMail> received = app.server.received(1);
        QCOMPARE(received.size(), 1);
        QCOMPARE(received[0].to, QStringList{number + "@sms.example.net"});
        const ParsedMail mail = parseMail(received[0].data);
        // The subject carries the gateway USER_NAME and USER_PASSWORD, joined by a comma and
        // wrapped in '#'.
        QCOMPARE(mail.subject, "#gateway@kestrin.test,pw#");
        QCOMPARE(lf(mail.body).trimmed(), "Your order is ready");
    }

    void insurerStatementByEmail()
    {
        Office app;
        // Job card 10 is an unpaid, completed invoice for insurer 50. It is committed before the
        // window opens, so the statement can include it.
        test::sql(app).execute(
            "INSERT INTO TBL_JOB_CARD (JOB_CARD_ID, CLIENT_ID, INSURER_ID, DOC_TYPE, "
            "INVOICE_NO, PAID, COMPLETED) VALUES (10, 1, 50, 'Invoice', 'D10', 'No', 'Yes')");
        app.data.commit();
        Tfrm_Insurer window(app.context);
        window.show();
        QVERIFY(window.grid()->dataset()->locate("INSURER_ID", 50));
        QCOMPARE(window.act_Email->text(), "E-mail");
        QVERIFY(window.act_Email->isEnabled());

        // Cancelling the file dialog sends nothing.
        window.act_Email->trigger();
        // The first trigger gets no file name from the desktop stub, so no e-mail dialog is
        // recorded.
        QCOMPARE(app.desktop.dialogs, QStringList{});

        // The temporary folder holds the saved PDF and is removed when the test ends. nextFileName
        // is what the next save dialog answers.
        QTemporaryDir folder;
        app.desktop.nextFileName = folder.filePath("Statement.PDF");
        QString to, subject, from, body, attachments;
        // The stub copies every field of the e-mail window as it opened, then sends.
        app.desktop.onDialog = [&](QDialog& dialog) {
            auto* email = qobject_cast<Tfrm_Email*>(&dialog);
            if (!email)
                return int(QDialog::Rejected);
            to = email->Edit_To->text();
            subject = email->Edit_Subject->text();
            from = email->Edit_From->text();
            body = email->RichEdit_Body->toPlainText();
            attachments = email->Memo_Attachments->toPlainText();
            email->act_Send->trigger();
            return int(QDialog::Accepted);
        };
        window.act_Email->trigger();

        // The save dialog must have been offered the PDF filter.
        QCOMPARE(app.desktop.lastFilter, reports::pdfSaveFilter);
        QCOMPARE(app.desktop.dialogs, QStringList{"E-mail Correspondence"});
        QCOMPARE(to, "claims@hollard.test");
        QCOMPARE(subject, "Statement");
        QCOMPARE(from, "office@kestrin.test");
        // The body greets the insurer's NAME, not its COMPANY, and is signed with the user name
        // Admin.
        const QString signedBody = "Dear Claims Desk\nPlease find attached your latest "
                                   "statement\n\nRegards\nAdmin";
        QCOMPARE(body, signedBody);
        // The attachments memo lists the saved path followed by "; ".
        QCOMPARE(attachments, app.desktop.nextFileName + "; ");
        QCOMPARE(app.messages.texts(), QStringList{"Your message was sent successfully!"});

        const QList<ReceivedMail> received = app.server.received(1);
        QCOMPARE(received.size(), 1);
        QCOMPARE(received[0].to, QStringList{"claims@hollard.test"});
        const ParsedMail mail = parseMail(received[0].data);
        QCOMPARE(mail.subject, "Statement");
        QCOMPARE(lf(mail.body).trimmed(), signedBody);
        QCOMPARE(mail.attachments.size(), 1);
        QCOMPARE(mail.attachments[0].name, "Statement.PDF");
        // The attachment starts with the PDF signature and matches the saved file byte for byte,
        // so the file written is the file sent.
        QVERIFY(mail.attachments[0].data.startsWith("%PDF-"));
        QCOMPARE(mail.attachments[0].data, readAll(app.desktop.nextFileName));
    }
};

KESTRIN_TEST_MAIN(TestMasterOutputs)
#include "tst_master_outputs.moc"
