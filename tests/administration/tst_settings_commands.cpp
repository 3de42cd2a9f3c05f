// The settings window's commands: number resets, clearing the database, and the test and
// register buttons.

#include "settings_test_support.h"
#include "support/test_main.h"

#include "administration/database_clearing.h"
#include "administration/gateway_addresses.h"
#include "administration/number_reset.h"
#include "database/transaction.h"

#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

using namespace kestrin;
using test::type;

// Drives the settings window's command buttons through test::SettingsFixture, then reads back from
// the fixture what was shown, sent, opened and backed up.
class TestSettingsCommands : public QObject {
    Q_OBJECT
private slots:
    // One row per resettable number: the widget suffix after edt_ and btn_Go_, the database
    // generator it sets, the warning for an empty box, and the next number announced once the box
    // holds 40. The row tag also fills the %1 of the refusal and question texts.
    void resetNumbers_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("generator");
        QTest::addColumn<QString>("empty");
        QTest::addColumn<QString>("nextNumber");
        QTest::newRow("invoice") << "Invoice_No"
                                 << "GEN_INVOICE_NO"
                                 << "Please enter an invoice number"
                                 << "INV41";
        QTest::newRow("quote") << "Quote_No"
                               << "GEN_QUOTE_NO"
                               << "Please enter an quote number"
                               << "Q41";
        // Job card numbers carry no letter, so the announced next number is the bare 41.
        QTest::newRow("job card") << "Job_Card_No"
                                  << "GEN_JOB_CARD_ID"
                                  << "Please enter a job card number"
                                  << "41";
    }

    // Issued so far: invoices up to INV30 (and 90 under an old letter), quotes up to Q30,
    // jobs up to 30.
    void resetNumbers()
    {
        QFETCH(QString, name);
        QFETCH(QString, generator);
        QFETCH(QString, empty);
        QFETCH(QString, nextNumber);
        test::SettingsFixture app;
        // Seeds five job cards. The highest invoice under INV is 30, and X90 sits under another
        // letter. The only quote is Q30, and the highest JOB_CARD_ID is 30, although the job
        // card's own number is 25. Every row's refusal names 30.
        for (const char* row :
             {"(12, 'Invoice', 'INV12')", "(30, 'Invoice', 'INV30')", "(13, 'Invoice', 'X90')",
              "(20, 'Quote', 'Q30')", "(25, 'Job Card', '25')"})
            test::sql(app).execute(
                QStringLiteral("INSERT INTO TBL_JOB_CARD (JOB_CARD_ID, DOC_TYPE, "
                               "INVOICE_NO) VALUES ") +
                QLatin1String(row));
        // The seeded rows are committed before any reset is tried, so the refusals below rest on
        // stored data.
        app.data.commit();
        // GEN_ID with an increment of 0 reads the generator's current value without moving it, so
        // the value can be compared before and after each attempt.
        const QString generatorValue =
            QStringLiteral("SELECT GEN_ID(%1, 0) FROM RDB$DATABASE").arg(generator);
        const QString before = app.one(generatorValue);

        auto* box = app.widget("edt_" + name);
        auto* go = app.widget<QPushButton>("btn_Go_" + name);
        QCOMPARE(box->text(), "1");
        QVERIFY(!go->isEnabled()); // read-only until Edit
        // Edit enables the Go buttons. The reset does not wait for Save, as the check in another
        // transaction at the end shows.
        app.window.act_Edit->trigger();
        QVERIFY(go->isEnabled());

        // An empty box is refused with one error and no question.
        type(box, "");
        go->click();
        QCOMPARE(app.messages.texts(), QStringList{empty});
        QCOMPARE(app.messages.shown.first().kind, MessageKind::Error);

        // Only digits go in.
        type(box, "-4a0 .1");
        // Typing drops every character that is not a digit, so "-4a0 .1" leaves 401. The box holds
        // at most ten digits, so eleven nines become ten.
        QCOMPARE(box->text(), "401");
        type(box, "99999999999");
        QCOMPARE(box->text(), "9999999999");

        app.messages.clear();
        go->click(); // too large for a document number
        // Ten nines pass the box but exceed the upper bound named in the message, so nothing is
        // asked.
        QCOMPARE(app.messages.texts(),
                 QStringList{"Please enter a whole number from 1 to 2147483646"});

        app.messages.clear();
        // Both 30, equal to the highest used number, and 7, below it, are refused with the same
        // text, and the generator keeps its value.
        for (const char* used : {"30", "7"}) {
            type(box, used);
            go->click();
        }
        const QString refusal = QStringLiteral("Numbers must be unique: %1 numbers up to 30 have "
                                               "already been used. Please enter a number above 30")
                                    .arg(QString(QTest::currentDataTag()));
        QCOMPARE(app.messages.texts(), (QStringList{refusal, refusal}));
        QCOMPARE(app.one(generatorValue), before);

        app.messages.clear();
        // 40 is above every used number, so the window asks instead of refusing. The next number
        // it announces is one past the typed value, here 41 with the row's letter.
        type(box, "40");
        go->click(); // asked, and answered No
        const QString question =
            QStringLiteral("Are you sure you want to change the %1 numbers? The next %1 will be "
                           "number %2")
                .arg(QString(QTest::currentDataTag()), nextNumber);
        QCOMPARE(app.messages.texts(), QStringList{question});
        QCOMPARE(app.messages.shown.first().buttons, MessageButtons::YesNo);
        QCOMPARE(app.one(generatorValue), before);

        // With Yes queued, the same click asks again and then writes 40 to the generator. The
        // second question is the only new message, so a successful reset shows no confirmation.
        app.messages.answer({MessageAnswer::Yes});
        go->click();
        QCOMPARE(app.messages.shown.size(), 2);
        QCOMPARE(app.one(generatorValue), "40");
        // Committed: another transaction sees the new value too.
        db::Transaction other(app.data.db_Kestrin);
        QCOMPARE(db::Query(app.data.db_Kestrin, other).scalar<qlonglong>(generatorValue), 40);
    }

    void numbersUnderALetterBeingTypedCount()
    {
        // A letter typed but not saved yet: numbers already issued under either letter stop
        // a reset below them.
        test::SettingsFixture app;
        // B55 is committed before the letter is typed, so only the unsaved INVOICE_LETTER text can
        // make it count.
        test::sql(app).execute(
            "INSERT INTO TBL_JOB_CARD (JOB_CARD_ID, DOC_TYPE, INVOICE_NO) VALUES "
            "(1, 'Invoice', 'B55')");
        app.data.commit();
        app.window.act_Edit->trigger();
        type(app.widget("INVOICE_LETTER"), "B");
        type(app.widget("edt_Invoice_No"), "50");
        app.widget<QPushButton>("btn_Go_Invoice_No")->click();
        // The typed 50 lies below B55, so the refusal names 55.
        QVERIFY2(app.messages.last().contains("up to 55"), qPrintable(app.messages.last()));
        // The assertions pin the parsing. Surrounding blanks are ignored, so " B60 " counts as 60.
        // The rest after the prefix must be all digits, so B, B5x and BB70 count for nothing, and
        // 61 lacks the prefix. The highest value, 60, is returned.
        QCOMPARE(highestNumberUnderPrefix({"B55", "B", "B5x", " B60 ", "BB70", "61"}, "B"), 60);
        // With an empty prefix only all-digit values count: 12 does and INV7 does not.
        QCOMPARE(highestNumberUnderPrefix({"12", "INV7"}, ""), 12);
    }

    // Runs the clear twice: once with every table free, and once with another transaction holding
    // an uncommitted update on the client row.
    void clearTheDatabase_data()
    {
        QTest::addColumn<bool>("clientInUse");
        QTest::newRow("every table emptied") << false;
        QTest::newRow("a table kept its rows") << true;
    }

    void clearTheDatabase()
    {
        QFETCH(bool, clientInUse);
        test::SettingsFixture app;
        // Seeds a client, a quote for it, a TBL_INV_TRANS row, a city through ADD_CITY and an
        // audit row, so each has rows to clear. The audit row's later absence shows the audit
        // table is emptied too.
        for (const char* sql :
             {"INSERT INTO TBL_CLIENT (CLIENT_ID, SURNAME) VALUES (1, 'Adams')",
              "INSERT INTO TBL_JOB_CARD (JOB_CARD_ID, CLIENT_ID, DOC_TYPE) VALUES (1, 1, 'Quote')",
              "INSERT INTO TBL_INV_TRANS (INV_TRANS_ID, JOB_CARD_ID) VALUES (1, 1)",
              "EXECUTE PROCEDURE ADD_CITY('Cape Town')",
              "INSERT INTO TBL_AUDIT (AUDIT_ID, DESCRIPTION) VALUES (-1, 'created client')"})
            test::sql(app).execute(QLatin1String(sql));
        app.data.commit();
        // Another workstation is in the middle of storing the client.
        db::Transaction other(app.data.db_Kestrin);
        // The update stays uncommitted in other, so the clear cannot delete that client row.
        if (clientInUse) {
            db::Query(app.data.db_Kestrin, other)
                .execute("UPDATE TBL_CLIENT SET NAME = 'Ann' WHERE CLIENT_ID = 1");
        }

        app.window.showTab(SettingsTab::Clear);
        // Answering No to the first question stops everything: no backup is taken and the quote is
        // still there.
        app.messages.answer({MessageAnswer::No});
        app.widget<QPushButton>("btn_Clear")->click();
        QCOMPARE(app.messages.texts(), QStringList{clearDatabaseQuestion});
        QCOMPARE(app.backups, 0);
        QCOMPARE(app.one("SELECT COUNT(*) FROM TBL_JOB_CARD"), "1");

        app.messages.clear();
        app.messages.answer({MessageAnswer::Yes});
        // After Yes the window shows the backup advice, takes one backup, and then reports. A
        // partial clear is reported as a warning that names each table that kept rows.
        app.widget<QPushButton>("btn_Clear")->click();
        const QString outcome =
            clientInUse ? QStringLiteral("The database was not cleared completely. These tables "
                                         "kept their rows, perhaps because another workstation "
                                         "is using them: TBL_CLIENT. Close Kestrin on the other "
                                         "workstations and clear the database again.")
                        : databaseClearedMessage;
        QCOMPARE(app.messages.texts(),
                 (QStringList{clearDatabaseQuestion, clearDatabaseBackupAdvice, outcome}));
        QCOMPARE(app.messages.shown.last().kind,
                 clientInUse ? MessageKind::Warning : MessageKind::Information);
        QCOMPARE(app.backups, 1);
        // Rolled back so the other transaction's pending update is discarded.
        if (clientInUse)
            other.rollback();

        // Every cleared table must be empty, with two exceptions. TBL_CLIENT keeps its row in the
        // in-use run. TBL_AUDIT holds only the clear's own entry, with any kept tables in
        // RECORD_NO.
        for (const QString& table : clearedTables()) {
            const QString rows = app.one("SELECT COUNT(*) FROM " + table);
            if (table == "TBL_AUDIT")
                QCOMPARE(app.column("SELECT DESCRIPTION || '|' || COALESCE(RECORD_NO, '') FROM "
                                    "TBL_AUDIT"),
                         QStringList{"Cleared the database|" +
                                     QString(clientInUse ? "kept TBL_CLIENT" : "")});
            else
                QVERIFY2(rows == (clientInUse && table == "TBL_CLIENT" ? "1" : "0"),
                         qPrintable(table + ": " + rows));
        }
        // Users and the settings row survive the clear: the single user and the fixture's company
        // name remain.
        QCOMPARE(app.one("SELECT COUNT(*) FROM TBL_USER"), "1");
        QCOMPARE(app.one("SELECT COMPANY FROM TBL_SETTINGS"), "Kestrin Plumbing");
    }

    // Clicks every test, register and buy button once in read-only mode, then checks what each
    // produced, in click order.
    void testAndRegisterButtons()
    {
        test::SettingsFixture app;
        // The settings are committed and reread so the buttons use the new e-mail, fax, cell and
        // company.
        test::sql(app).execute(
            "UPDATE TBL_SETTINGS SET EMAIL = 'office@acme.example', FAX = '0215554321', "
            "CELL = '0825551234', COMPANY = 'Acme'");
        app.data.commit();
        app.data.rereadSettings();
        // Loaded here so the expected addresses follow whatever GatewayAddresses::load returns,
        // rather than fixed strings.
        const GatewayAddresses gateways = GatewayAddresses::load();

        for (const char* button :
             {"btn_Email_Test", "btn_SMS_Test", "btn_Fax_Test", "btn_Fax_Register",
              "btn_SMS_Register", "btn_SMS_Buy_Credits", "btn_Fax_Buy_Credits"})
            app.widget<QPushButton>(button)->click();

        // Three of the seven clicks send mail: the e-mail test, the fax test and the fax sign-up.
        // The SMS test sends one SMS, and the SMS sign-up and both buy-credits buttons open pages.
        QCOMPARE(app.mails.size(), 3);
        const test::SentMail& email = app.mails[0];
        QCOMPARE(
            QStringList({email.from, email.to, email.subject, email.body}),
            QStringList({"office@acme.example", "office@acme.example", "Test E-mail from Kestrin2",
                         "If you can read this you have successfully set up your e-mail in "
                         "Kestrin"}));
        // A fax goes out as mail from the company e-mail to the fax number at the gateway's fax
        // domain.
        const test::SentMail& fax = app.mails[1];
        QCOMPARE(QStringList({fax.from, fax.to, fax.subject, fax.body}),
                 QStringList({"office@acme.example", "0215554321@" + gateways.faxDomain, "Test Fax",
                              "If you can read this you have successfully set up your fax "
                              "function in Kestrin"}));
        // The sign-up body lists company, name, surname, cell and e-mail on separate lines. Name
        // and surname are empty because the test sets neither.
        const test::SentMail& signUp = app.mails[2];
        QCOMPARE(QStringList({signUp.from, signUp.to, signUp.subject, signUp.body}),
                 QStringList({"office@acme.example", gateways.faxSignUpAddress,
                              "I would like to sign up for faxes on Kestrin",
                              "Company: Acme\nName: \nSurname: \nCell Number: 0825551234\nE-mail: "
                              "office@acme.example"}));
        QCOMPARE(app.sms, QList<QStringList>{
                              QStringList({"0825551234", "If you can read this you have "
                                                         "successfully set up your SMS function "
                                                         "in Kestrin"})});
        QCOMPARE(app.messages.shown.size(), 1); // the fax sign-up's notice
        QCOMPARE(app.messages.shown.first().kind, MessageKind::Information);
        // Pages open in click order: SMS register, then SMS buy credits, then fax buy credits.
        QCOMPARE(app.desktop.opened,
                 (QStringList{gateways.smsSignUpPage, gateways.smsWebSite, gateways.faxWebSite}));

        // While the row is edited they wait.
        app.window.act_Edit->trigger();
        // In edit mode the buttons are disabled, from the first to the last in the click list.
        QVERIFY(!app.widget<QPushButton>("btn_Email_Test")->isEnabled());
        QVERIFY(!app.widget<QPushButton>("btn_Fax_Buy_Credits")->isEnabled());
    }

    // The E-mail "&Test" goes through the workstation's mail system once the method is
    // switched to "Outlook", without a restart.
    void testEmailGoesOutByTheChosenMethod()
    {
        test::SettingsFixture app(false);
        QTemporaryDir folder;
        // Writes an executable shell script into the temporary folder. It saves its arguments, one
        // per line, to args and its standard input to stdin. The workstation setting
        // Email/Sendmail_Path is pointed at it.
        const QString program = folder.filePath("sendmail");
        QFile script(program);
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1/args'\n"
                                    "cat > '%1/stdin'\n")
                         .arg(folder.path())
                         .toUtf8());
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QSettings("Kestrin").setValue("Email/Sendmail_Path", program);
        test::sql(app).execute("UPDATE TBL_SETTINGS SET EMAIL = 'office@acme.example'");
        app.data.commit();
        app.data.rereadSettings();

        app.window.act_Edit->trigger();
        // Choosing Outlook and then cancelling still leaves Outlook in effect, since the method is
        // applied on the click rather than by Save.
        app.widget<QRadioButton>("rb_Outlook")->click();
        app.window.act_Cancel->trigger();
        // The window is read-only again after Cancel, so the test button is enabled.
        app.widget<QPushButton>("btn_Email_Test")->click();

        QCOMPARE(app.messages.texts(),
                 QStringList{"Your message was sent to Outlook successfully!"});
        QFile args(folder.filePath("args"));
        QVERIFY(args.open(QIODevice::ReadOnly));
        // The mail program receives -i, then --, then the recipient, which is the company e-mail;
        // the message with its headers arrives on standard input.
        QCOMPARE(QString::fromUtf8(args.readAll()), "-i\n--\noffice@acme.example\n");
        QFile mail(folder.filePath("stdin"));
        QVERIFY(mail.open(QIODevice::ReadOnly));
        QVERIFY(mail.readAll().contains("Subject: Test E-mail from Kestrin2"));
    }
};

KESTRIN_TEST_MAIN(TestSettingsCommands)
#include "tst_settings_commands.moc"
