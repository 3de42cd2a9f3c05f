// The e-mail and SMS campaign windows driven as a user: Filter By, the criteria builder,
// View Clients, All and None, and Send against a local SMTP server.

#include "mail_test_fixture.h"
#include "parsed_mail.h"
#include "smtp_test_server.h"

#include "messaging/criteria_builder.h"
#include "messaging/marketing_window.h"
#include "messaging/messaging_windows.h"
#include "messaging/sms_marketing_window.h"
#include "shell/main_window.h"
#include "support/test_main.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextEdit>

using namespace kestrin;
using test::AppFixture;

namespace {

// Each campaign window shows this text once when its connection check fails.
const QString noConnection =
    "Could not connect to the outgoing message server, this could be caused by a faulty "
    "internet connection or incorrect smtp settings";

// Four clients: Adams with two jobs, Brown without an e-mail address, Cole whose only job
// has no main employee, and O'Neil without jobs or a cell number.
void seedClients(AppFixture& app)
{
    // Each statement is committed and reread on its own. The doubled quote is the SQL form of the
    // apostrophe in O'Neil.
    for (const char* sql :
         {"INSERT INTO TBL_EMPLOYEE (EMPLOYEE_ID, NAME, SURNAME) VALUES (10, 'Piet', 'Pype')",
          "INSERT INTO TBL_CLIENT (CLIENT_ID, NAME, SURNAME, EMAIL, CELL, CITY) VALUES "
          "(1, 'Anna', 'Adams', 'anna@example.com', '0821112222', 'Durban')",
          "INSERT INTO TBL_CLIENT (CLIENT_ID, NAME, SURNAME, EMAIL, CELL, CITY) VALUES "
          "(2, 'Ben', 'Brown', NULL, '083 111 3333', 'Cape Town')",
          "INSERT INTO TBL_CLIENT (CLIENT_ID, NAME, SURNAME, EMAIL, CELL, CITY) VALUES "
          "(3, 'Cara', 'Cole', 'cara@example.com', '0841114444', 'Durban')",
          "INSERT INTO TBL_CLIENT (CLIENT_ID, NAME, SURNAME, EMAIL, CELL, CITY) VALUES "
          "(4, 'Dan', 'O''Neil', 'dan@example.com', NULL, 'Cape Town')",
          "INSERT INTO TBL_JOB_CARD (JOB_CARD_ID, CLIENT_ID, EMPLOYEE_ID, JOB_TYPE) VALUES "
          "(1, 1, 10, 'Geyser')",
          "INSERT INTO TBL_JOB_CARD (JOB_CARD_ID, CLIENT_ID, EMPLOYEE_ID, JOB_TYPE) VALUES "
          "(2, 1, 10, 'Leak')",
          "INSERT INTO TBL_JOB_CARD (JOB_CARD_ID, CLIENT_ID, EMPLOYEE_ID, JOB_TYPE) VALUES "
          "(3, 2, 10, 'Leak')",
          "INSERT INTO TBL_JOB_CARD (JOB_CARD_ID, CLIENT_ID, EMPLOYEE_ID, JOB_TYPE) VALUES "
          "(4, 3, NULL, 'Geyser')"})
        test::commitAndReread(app, QString::fromLatin1(sql));
}

// Lines read "address |- Surname, Name" in surname order. A client with no address shows nothing
// before " |- ".
const QStringList allClientMails{"anna@example.com |- Adams, Anna", " |- Brown, Ben",
                                 "cara@example.com |- Cole, Cara",
                                 "dan@example.com |- O'Neil, Dan"};

// Adds a condition line as the user does: pick the field, the operator, type the value.
void addCondition(CriteriaBuilder* builder, const QString& fieldLabel, FilterOperator op,
                  const QString& value)
{
    // The click adds a new last condition row, which the rest of this helper fills in.
    QTest::mouseClick(builder->addButton(), Qt::LeftButton);
    const int row = builder->conditionCount() - 1;
    QComboBox* field = builder->fieldBox(row);
    // The field is found by its shown label, and a label the builder does not offer fails with
    // that label in the log.
    const int index = field->findText(fieldLabel);
    QVERIFY2(index >= 0, qPrintable(fieldLabel));
    field->setCurrentIndex(index);
    // Each operator item carries its FilterOperator value as item data, so it is found with
    // findData rather than by text.
    builder->operatorBox(row)->setCurrentIndex(builder->operatorBox(row)->findData(int(op)));
    // The value is typed key by key, so the edit reacts as it would to a user.
    QTest::keyClicks(builder->valueEdit(row), value);
}

QString hintOf(QWidget* widget)
{
    return widget->statusTip();
}

void pointAtServer(AppFixture& app, const QString& host)
{
    test::commitAndReread(app,
                          QStringLiteral("UPDATE TBL_SETTINGS SET HOST = '%1', "
                                         "EMAIL = 'office@kestrin.test', USER_NAME = 'kestrin', "
                                         "USER_PASSWORD = 'secret', SMS_EMAIL = 'sms.example.net'")
                              .arg(host));
}

// The number of TBL_AUDIT rows, used to check that a refused or failed campaign records nothing.
int auditRows(AppFixture& app)
{
    return int(app.column("SELECT DESCRIPTION FROM TBL_AUDIT").size());
}

} // namespace

class TestMarketingWindows : public QObject {
    Q_OBJECT
private slots:
    // Captions and status tips are compared as exact strings. The e-mail window starts on Filter
    // By Jobs, and the SMS counter starts at "0 Characters" with no message count.
    void captionsAndHints()
    {
        AppFixture app;
        Tfrm_Marketing mail(app.context);
        QCOMPARE(mail.windowTitle(), "E-Mail Marketing");
        QCOMPARE(mail.rg_Filter_By->title(), "Filter By");
        QCOMPARE(hintOf(mail.rg_Filter_By),
                 "Choose whether you would like to view only the clients who have had jobs "
                 "done or all clients");
        QCOMPARE(hintOf(mail.fc_Jobs), "Select the criteria you want to filer by");
        QCOMPARE(mail.act_View_Clients->text(), "&View Clients");
        QCOMPARE(mail.act_View_Clients->statusTip(),
                 "Filter the records by the specified criteria");
        QCOMPARE(mail.act_Send->statusTip(), "Sned to the selected recipients");
        QCOMPARE(mail.act_Attachments->text(), "&Add");
        QCOMPARE(mail.act_Attachments->statusTip(), "Click to add an attachment");
        QCOMPARE(hintOf(mail.clb_Jobs), "The list of filtered clients");
        QCOMPARE(hintOf(mail.Edit_Subject1), "The subject of the message");
        QCOMPARE(hintOf(mail.Memo_Attachments1), "The list of attachments");
        QCOMPARE(hintOf(mail.RichEdit_Message), "The message you would like to send");
        QCOMPARE(mail.filterBy(), FilterBy::Jobs);

        Tfrm_SMS_Marketing sms(app.context);
        QCOMPARE(sms.windowTitle(), "SMS Marketing");
        QCOMPARE(hintOf(sms.fc_Jobs), "Choose your criteria by which to filter");
        QCOMPARE(sms.act_View_Clients->statusTip(),
                 "Filter the clients according to the above criteria");
        QCOMPARE(sms.act_All->text(), "&All");
        QCOMPARE(sms.act_All->statusTip(), "Select all clients");
        QCOMPARE(sms.act_None->text(), "&None");
        QCOMPARE(sms.act_None->statusTip(), "Select none of the clients");
        QCOMPARE(sms.act_Send->statusTip(), "Send the SMS");
        QCOMPARE(sms.lbl_Characters->text(), "0 Characters");
    }

    // "Jobs" lists each client with a job that has a main employee, once.
    void viewClientsByJobs()
    {
        // Client 1 has two jobs but is listed once. Client 3 is left out because its only job has
        // no employee, and client 4 because it has no jobs. Lines start unticked, and the hint
        // counts them. The SMS window lists cell numbers exactly as stored, spaces included.
        AppFixture app;
        seedClients(app);
        Tfrm_Marketing window(app.context);
        window.show();
        window.act_View_Clients->trigger();
        QVERIFY2(app.messages.shown.isEmpty(), qPrintable(app.messages.last()));
        QCOMPARE(window.recipientLines(),
                 (QStringList{"anna@example.com |- Adams, Anna", " |- Brown, Ben"}));
        QCOMPARE(hintOf(window.clb_Jobs), "Total Number of Records: 2");
        QCOMPARE(window.clb_Jobs->item(0)->checkState(), Qt::Unchecked);

        Tfrm_SMS_Marketing sms(app.context);
        sms.act_View_Clients->trigger();
        QCOMPARE(sms.recipientLines(),
                 (QStringList{"0821112222 |- Adams, Anna", "083 111 3333 |- Brown, Ben"}));
    }

    // Criteria over job and client fields; a quote in a value is only ever a character of
    // the value, whatever follows it.
    void criteriaFilterTheList_data()
    {
        QTest::addColumn<int>("filterBy");
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("op");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QStringList>("lines");
        // Leak jobs belong to client 1 (job 2) and client 2 (job 3).
        QTest::newRow("job field")
            << int(FilterBy::Jobs) << "Job Type" << int(FilterOperator::Equals) << "Leak"
            << QStringList{allClientMails[0], allClientMails[1]};
        // Clients 1 and 3 are in Durban, but client 3's job has no employee, so only client 1 is
        // listed.
        QTest::newRow("client field of a job")
            << int(FilterBy::Jobs) << "Client City" << int(FilterOperator::Equals) << "Durban"
            << QStringList{allClientMails[0]};
        // Employee 10's surname begins with "Py", and that employee is on the jobs of clients 1
        // and 2.
        QTest::newRow("employee field of a job")
            << int(FilterBy::Jobs) << "Employee Surname" << int(FilterOperator::BeginsWith) << "Py"
            << QStringList{allClientMails[0], allClientMails[1]};
        QTest::newRow("client with a quote in the name")
            << int(FilterBy::Clients) << "Surname" << int(FilterOperator::Equals) << "O'Neil"
            << QStringList{allClientMails[3]};
        // The whole value is compared as one surname, so it matches nobody instead of every
        // client.
        QTest::newRow("a quote cannot widen the criteria")
            << int(FilterBy::Clients) << "Surname" << int(FilterOperator::Equals) << "x' OR '1'='1"
            << QStringList{};
        QTest::newRow("contains with a quote")
            << int(FilterBy::Clients) << "Surname" << int(FilterOperator::Contains) << "'N"
            << QStringList{allClientMails[3]};
    }
    void criteriaFilterTheList()
    {
        QFETCH(int, filterBy);
        QFETCH(QString, field);
        QFETCH(int, op);
        QFETCH(QString, value);
        QFETCH(QStringList, lines);
        AppFixture app;
        seedClients(app);
        Tfrm_Marketing window(app.context);
        window.show();
        // The second radio button in the group selects Clients.
        if (FilterBy(filterBy) == FilterBy::Clients)
            QTest::mouseClick(window.rg_Filter_By->findChildren<QRadioButton*>().at(1),
                              Qt::LeftButton);
        QCOMPARE(window.filterBy(), FilterBy(filterBy));
        addCondition(window.fc_Jobs, field, FilterOperator(op), value);
        window.act_View_Clients->trigger();
        QVERIFY2(app.messages.shown.isEmpty(), qPrintable(app.messages.last()));
        QCOMPARE(window.recipientLines(), lines);
        // The hint's count always equals the number of listed lines.
        QCOMPARE(hintOf(window.clb_Jobs),
                 "Total Number of Records: " + QString::number(lines.size()));
    }

    // Removing the criteria after a filtered view lists every client again.
    void emptiedCriteriaListEveryClient()
    {
        // setFilterBy switches to Clients without clicking. After condition 0 is removed, the list
        // goes from the two Durban clients back to all four.
        AppFixture app;
        seedClients(app);
        Tfrm_Marketing window(app.context);
        window.setFilterBy(FilterBy::Clients);
        addCondition(window.fc_Jobs, "City", FilterOperator::Equals, "Durban");
        window.act_View_Clients->trigger();
        QCOMPARE(window.recipientLines(), (QStringList{allClientMails[0], allClientMails[2]}));
        window.fc_Jobs->removeCondition(0);
        window.act_View_Clients->trigger();
        QCOMPARE(window.recipientLines(), allClientMails);
        QCOMPARE(hintOf(window.clb_Jobs), "Total Number of Records: 4");
    }

    // The typed value "1 OR 1=1" is not a number for a numeric field, so a single explanatory
    // message is shown and the list stays empty.
    void criteriaThatCannotBeWrittenAreRefused()
    {
        AppFixture app;
        seedClients(app);
        Tfrm_Marketing window(app.context);
        window.show();
        addCondition(window.fc_Jobs, "Job Card Id", FilterOperator::Equals, "1 OR 1=1");
        window.act_View_Clients->trigger();
        QCOMPARE(app.messages.texts(),
                 QStringList{"'1 OR 1=1' is not a number. Job Card Id can only be compared with "
                             "numbers."});
        QVERIFY(window.recipientLines().isEmpty());
    }

    // Filter By changes the fields the criteria offer and clears the message.
    void filterByChangeClearsTheMessage()
    {
        // "Winter special" is 14 characters, one SMS. Switching to Clients removes the Job Type
        // condition, clears the message and offers client fields instead.
        AppFixture app;
        Tfrm_SMS_Marketing window(app.context);
        window.show();
        addCondition(window.fc_Jobs, "Job Type", FilterOperator::Equals, "Leak");
        QTest::keyClicks(window.RichEdit_Message, "Winter special");
        QCOMPARE(window.lbl_Characters->text(), "14 Characters, 1 Messages");
        QTest::mouseClick(window.rg_Filter_By->findChildren<QRadioButton*>().at(1), Qt::LeftButton);
        QCOMPARE(window.filterBy(), FilterBy::Clients);
        QCOMPARE(window.RichEdit_Message->toPlainText(), QString());
        QCOMPARE(window.fc_Jobs->conditionCount(), 0);
        QStringList labels;
        for (const FilterColumn& column : window.fc_Jobs->columns())
            labels << column.label;
        QVERIFY(labels.contains("Surname"));
        QVERIFY(!labels.contains("Job Type"));
        QVERIFY(!labels.contains("Full Name")); // worked out, not stored
    }

    void allAndNone()
    {
        AppFixture app;
        seedClients(app);
        Tfrm_SMS_Marketing window(app.context);
        window.setFilterBy(FilterBy::Clients);
        window.act_View_Clients->trigger();
        window.act_All->trigger();
        // Every line is ticked after All and unticked after None.
        for (int row = 0; row < window.clb_Jobs->count(); ++row)
            QCOMPARE(window.clb_Jobs->item(row)->checkState(), Qt::Checked);
        window.act_None->trigger();
        for (int row = 0; row < window.clb_Jobs->count(); ++row)
            QCOMPARE(window.clb_Jobs->item(row)->checkState(), Qt::Unchecked);
    }

    void counterCountsParts_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("counter");
        // 160 characters fit in one SMS, and one more character needs a second.
        QTest::newRow("160") << 160 << "160 Characters, 1 Messages";
        QTest::newRow("161") << 161 << "161 Characters, 2 Messages";
    }
    void counterCountsParts()
    {
        QFETCH(int, length);
        QFETCH(QString, counter);
        AppFixture app;
        Tfrm_SMS_Marketing window(app.context);
        // Typing each character one at a time updates the counter on every change.
        QTest::keyClicks(window.RichEdit_Message, QString(length, u'x'));
        QCOMPARE(window.lbl_Characters->text(), counter);
    }

    // A subject of spaces counts as empty, and so does a message of only whitespace. The subject
    // is checked before the message, and focus moves to the field that needs filling. Only these
    // warnings appear even though the server port is dead, and no audit row is written.
    void emailChecksInOrder()
    {
        AppFixture app;
        seedClients(app);
        pointAtServer(app, "127.0.0.1:" + QString::number(test::SmtpTestServer::freePort()));
        Tfrm_Marketing window(app.context);
        window.show();
        QTest::keyClicks(window.RichEdit_Message, "Hello");
        QTest::keyClicks(window.Edit_Subject1, "   ");
        window.act_Send->trigger();
        QCOMPARE(app.messages.texts(), QStringList{"Please insert a subject"});
        QCOMPARE(window.focusWidget(), window.Edit_Subject1);
        QTest::keyClicks(window.Edit_Subject1, "News");
        window.RichEdit_Message->setPlainText(" \n ");
        window.act_Send->trigger();
        QCOMPARE(app.messages.last(), "Please insert a message");
        QCOMPARE(window.focusWidget(), window.RichEdit_Message);
        QCOMPARE(auditRows(app), 0);
    }

    // A server that cannot be reached: the connection error, nothing sent, no audit row.
    void deadServerStopsTheCampaign()
    {
        // Both windows stop at the connection check with the same Error text, and neither writes
        // an audit row.
        AppFixture app;
        seedClients(app);
        pointAtServer(app, "127.0.0.1:" + QString::number(test::SmtpTestServer::freePort()));
        Tfrm_Marketing mail(app.context);
        mail.act_View_Clients->trigger();
        mail.act_All->trigger();
        QTest::keyClicks(mail.Edit_Subject1, "News");
        QTest::keyClicks(mail.RichEdit_Message, "Hello");
        mail.act_Send->trigger();
        QCOMPARE(app.messages.texts(), QStringList{noConnection});
        QCOMPARE(app.messages.shown.last().kind, MessageKind::Error);

        Tfrm_SMS_Marketing sms(app.context);
        sms.act_View_Clients->trigger();
        sms.act_All->trigger();
        QTest::keyClicks(sms.RichEdit_Message, "Hello");
        sms.act_Send->trigger();
        QCOMPARE(app.messages.texts(), (QStringList{noConnection, noConnection}));
        QCOMPARE(auditRows(app), 0);
    }

    // One e-mail per ticked client with an address; unticked lines are skipped; the
    // summary and the audit row count what went.
    void emailCampaign()
    {
        // All clients are listed and ticked, then row 2 (client 3) is unticked. Client 2 has no
        // address, so the summary reads 2 sent, 0 errors and 1 without an address. Each e-mail
        // goes to a single recipient and carries both attachments in the order they were added.
        AppFixture app;
        seedClients(app);
        test::SmtpTestServer server;
        QVERIFY2(server.start(), qPrintable(server.error()));
        pointAtServer(app, server.hostSetting());
        QTemporaryDir files;
        const QString price = test::writeFile(files, "prices.pdf", test::binaryBytes());
        const QString map = test::writeFile(files, "map.txt", "turn left");

        Tfrm_Marketing window(app.context);
        window.show();
        window.setFilterBy(FilterBy::Clients);
        window.act_View_Clients->trigger();
        window.act_All->trigger();
        // Rows count from zero, so row 2 is the third line.
        window.setTicked(2, false); // Cole
        QTest::keyClicks(window.Edit_Subject1, "Winter special");
        QTest::keyClicks(window.RichEdit_Message, "Geysers serviced at half price.");
        app.desktop.nextFileName = price;
        window.act_Attachments->trigger();
        app.desktop.nextFileName = map;
        window.act_Attachments->trigger();
        QCOMPARE(window.Memo_Attachments1->toPlainText(), price + "; " + map + "; ");
        window.act_Send->trigger();

        QCOMPARE(app.messages.texts(),
                 QStringList{"2 E-mails were sent, 0 errors occurred and 1 recipients had no "
                             "e-mail address"});
        QCOMPARE(app.messages.shown.last().kind, MessageKind::Information);
        QCOMPARE(app.column("SELECT DESCRIPTION FROM TBL_AUDIT"), QStringList{"sent 2 e-mails"});
        const QList<test::ReceivedMail> received = server.received(2);
        QCOMPARE(received.size(), 2);
        QStringList recipients;
        for (const test::ReceivedMail& mail : received) {
            recipients << mail.to;
            QCOMPARE(mail.from, "office@kestrin.test");
            const test::ParsedMail parsed = test::parseMail(mail.data);
            QCOMPARE(parsed.subject, "Winter special");
            QCOMPARE(parsed.body.trimmed(), "Geysers serviced at half price.");
            QCOMPARE(parsed.attachments.size(), 2);
            QCOMPARE(parsed.attachments[0].name, "prices.pdf");
            QCOMPARE(parsed.attachments[0].data, test::binaryBytes());
            QCOMPARE(parsed.attachments[1].name, "map.txt");
        }
        QCOMPARE(recipients, (QStringList{"anna@example.com", "dan@example.com"}));
    }

    // A recipient the server refuses (a mistyped address) is an error, not a sent e-mail,
    // and the campaign goes on with the next.
    void refusedRecipientIsAnError()
    {
        // Client 3's address has two "@", so the server refuses it. The summary counts it as an
        // error and not as sent, and clients 1 and 4 still receive their mail.
        AppFixture app;
        seedClients(app);
        test::commitAndReread(
            app, "UPDATE TBL_CLIENT SET EMAIL = 'cara@home@example.com' WHERE CLIENT_ID = 3");
        test::SmtpTestServer server;
        QVERIFY2(server.start(), qPrintable(server.error()));
        pointAtServer(app, server.hostSetting());
        Tfrm_Marketing window(app.context);
        window.setFilterBy(FilterBy::Clients);
        window.act_View_Clients->trigger();
        window.act_All->trigger();
        QTest::keyClicks(window.Edit_Subject1, "News");
        QTest::keyClicks(window.RichEdit_Message, "Hello");
        window.act_Send->trigger();
        QCOMPARE(app.messages.texts(),
                 QStringList{"2 E-mails were sent, 1 errors occurred and 1 recipients had no "
                             "e-mail address"});
        QCOMPARE(app.column("SELECT DESCRIPTION FROM TBL_AUDIT"), QStringList{"sent 2 e-mails"});
        QList<QStringList> recipients;
        // The test asks for three messages but expects only the two that were accepted.
        for (const test::ReceivedMail& mail : server.received(3))
            recipients << mail.to;
        QCOMPARE(recipients, (QList<QStringList>{{"anna@example.com"}, {"dan@example.com"}}));
    }

    // With nothing ticked, the summary reports zeros, the audit row is still written as "sent 0
    // e-mails", and no progress dialog is created.
    void nothingTickedSendsNothing()
    {
        AppFixture app;
        seedClients(app);
        test::SmtpTestServer server;
        QVERIFY2(server.start(), qPrintable(server.error()));
        pointAtServer(app, server.hostSetting());
        Tfrm_Marketing window(app.context);
        window.act_View_Clients->trigger();
        QTest::keyClicks(window.Edit_Subject1, "News");
        QTest::keyClicks(window.RichEdit_Message, "Hello");
        window.act_Send->trigger();
        QCOMPARE(app.messages.texts(),
                 QStringList{"0 E-mails were sent, 0 errors occurred and 0 recipients had no "
                             "e-mail address"});
        QCOMPARE(app.column("SELECT DESCRIPTION FROM TBL_AUDIT"), QStringList{"sent 0 e-mails"});
        QVERIFY(window.progressDialog() == nullptr);
    }

    // Each client's message goes to the SMS service once, which splits it into parts of
    // 160 characters and wraps each part; every part that leaves counts. 200 characters to
    // three clients are six SMSs; 160 characters that wrap to more than 160 with their line
    // breaks are still one SMS each.
    void smsCampaignCountsParts_data()
    {
        // Each "wordNNN " is 8 characters, so 25 words make exactly 200 characters, which is 2
        // parts. "ab " repeated 54 times is 162 characters, cut to 160, which is 1 part.
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("parts");
        QString words;
        for (int word = 0; words.size() < 200; ++word)
            words += QStringLiteral("word%1 ").arg(word, 3, 10, QLatin1Char('0'));
        QTest::newRow("200 characters") << words.left(200) << 2;
        QTest::newRow("160 characters of short words")
            << QString("ab ").repeated(54).left(160) << 1;
    }
    void smsCampaignCountsParts()
    {
        QFETCH(QString, message);
        QFETCH(int, parts);
        AppFixture app;
        seedClients(app);
        test::SmtpTestServer server;
        QVERIFY2(server.start(), qPrintable(server.error()));
        pointAtServer(app, server.hostSetting());
        Tfrm_SMS_Marketing window(app.context);
        window.show();
        window.setFilterBy(FilterBy::Clients);
        window.act_View_Clients->trigger();
        // Client 4 has no cell, so three clients are sent the message and the summary counts one
        // recipient without an address.
        QCOMPARE(window.recipientLines(),
                 (QStringList{"0821112222 |- Adams, Anna", "083 111 3333 |- Brown, Ben",
                              "0841114444 |- Cole, Cara", " |- O'Neil, Dan"}));
        window.act_All->trigger();
        window.RichEdit_Message->setPlainText(message);
        QCOMPARE(window.lbl_Characters->text(),
                 QStringLiteral("%1 Characters, %2 Messages").arg(message.size()).arg(parts));
        window.act_Send->trigger();

        // For example, 200 characters give 2 parts to each of three clients, which is 6 sends.
        const int sent = 3 * parts;
        QCOMPARE(app.messages.texts(),
                 QStringList{QString::number(sent) + " E-mails were sent, 0 errors occurred and 1 "
                                                     "recipients had no e-mail address"});
        QCOMPARE(app.column("SELECT DESCRIPTION FROM TBL_AUDIT"),
                 QStringList{"sent " + QString::number(sent) + " SMSs"});
        const QList<test::ReceivedMail> received = server.received(sent);
        QCOMPARE(received.size(), sent);
        QStringList recipients, expected;
        // The expected recipients are the cell numbers with their spaces removed, one entry per
        // part, in client order.
        for (const QString& cell : {"0821112222", "0831113333", "0841114444"})
            for (int part = 0; part < parts; ++part)
                expected << cell + QString("@sms.example.net");
        QString firstClientText;
        for (const test::ReceivedMail& mail : received) {
            recipients << mail.to;
            const test::ParsedMail parsed = test::parseMail(mail.data);
            QCOMPARE(parsed.subject, "#kestrin,secret#");
            // Only client 1's parts are joined, in the order received, with the added CRLFs
            // stripped.
            if (mail.to == QStringList{"0821112222@sms.example.net"})
                firstClientText += QString(parsed.body).remove("\r\n");
        }
        QCOMPARE(recipients, expected);
        // The wrapping only adds line breaks: the parts together are the message.
        QCOMPARE(firstClientText, message);
    }

    // With the workstation's own mail system the connection check still needs the SMTP
    // server, and the messages go through the mail system.
    void outlookMethodStillChecksTheServer()
    {
        // The server must be running for the connection check even though the message itself goes
        // through the fake sendmail program, whose arguments name the recipient. The server
        // receives nothing.
        AppFixture app;
        seedClients(app);
        test::SmtpTestServer server;
        QVERIFY2(server.start(), qPrintable(server.error()));
        pointAtServer(app, server.hostSetting());
        QTemporaryDir folder;
        test::setWorkstationValue(mail_keys::sendmailPath, test::writeFakeSendmail(folder));
        app.context.login.mailMethod = "Outlook";
        Tfrm_Marketing window(app.context);
        window.act_View_Clients->trigger();
        // Row 0 is client 1, the only client ticked.
        window.setTicked(0, true); // Adams
        QTest::keyClicks(window.Edit_Subject1, "News");
        QTest::keyClicks(window.RichEdit_Message, "Hello");
        window.act_Send->trigger();
        QCOMPARE(app.messages.texts(),
                 QStringList{"1 E-mails were sent, 0 errors occurred and 0 recipients had no "
                             "e-mail address"});
        QVERIFY(test::readAll(folder.filePath("args")).contains("anna@example.com"));
        QVERIFY(server.received(0).isEmpty());
    }

    // Longer campaigns show their progress with a Cancel button.
    void longCampaignShowsProgress()
    {
        // One more client than progressAfter makes the campaign long enough to show progress. The
        // dialog's maximum is the client count, and the dialog is hidden once sending ends. The
        // literal 6 in the summary ties this test to progressAfter being 5.
        AppFixture app;
        for (int i = 1; i <= CampaignWindow::progressAfter + 1; ++i)
            test::commitAndReread(
                app, QStringLiteral("INSERT INTO TBL_CLIENT (CLIENT_ID, NAME, SURNAME, "
                                    "EMAIL) VALUES (%1, 'C', 'Client %1', 'c%1@x.test')")
                         .arg(i));
        test::SmtpTestServer server;
        QVERIFY2(server.start(), qPrintable(server.error()));
        pointAtServer(app, server.hostSetting());
        Tfrm_Marketing window(app.context);
        window.show();
        window.setFilterBy(FilterBy::Clients);
        window.act_View_Clients->trigger();
        window.act_All->trigger();
        QTest::keyClicks(window.Edit_Subject1, "News");
        QTest::keyClicks(window.RichEdit_Message, "Hello");
        window.act_Send->trigger();
        QVERIFY(window.progressDialog());
        QCOMPARE(window.progressDialog()->maximum(), CampaignWindow::progressAfter + 1);
        QVERIFY(!window.progressDialog()->isVisible());
        QCOMPARE(app.messages.last(),
                 "6 E-mails were sent, 0 errors occurred and 0 recipients had no e-mail address");
        QCOMPARE(server.received(6).size(), 6);
    }

    // The main window opens both under the names of its action table.
    void mainWindowEmbedsBoth()
    {
        // registerMessagingWindows adds both actions to the main window. Each one embeds its
        // window, and the main title becomes "Kestrin - " followed by the embedded window's title.
        AppFixture app;
        Tfrm_Main main(app.context);
        registerMessagingWindows(main);
        main.action("act_Email_Marketing")->trigger();
        QVERIFY(qobject_cast<Tfrm_Marketing*>(main.embeddedWindow()));
        QCOMPARE(main.windowTitle(), "Kestrin - E-Mail Marketing");
        main.action("act_SMS_Marketing")->trigger();
        QVERIFY(qobject_cast<Tfrm_SMS_Marketing*>(main.embeddedWindow()));
        QCOMPARE(main.windowTitle(), "Kestrin - SMS Marketing");
    }
};

KESTRIN_TEST_MAIN(TestMarketingWindows)
#include "tst_marketing_windows.moc"
