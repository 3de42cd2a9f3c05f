/*
 * Tests the e-mail window Tfrm_Email and the entry points that open it, driving the window as a
 * user would. The fixture's desktop runs dialogs through a hook: whenEmailWindowShows installs one
 * that runs the test's steps on the window while it is shown and then rejects it, so
 * showEmailWindow, openEmailWindow and emailDocumentAsPdf return to the test afterwards. File
 * choices come from desktop.nextFileName, where an empty name means the user cancelled. Sending
 * goes to a local SMTP server or a fake sendmail program, and the results are read back from them.
 */
#include "mail_test_fixture.h"
#include "parsed_mail.h"
#include "smtp_test_server.h"

#include "messaging/email_window.h"
#include "messaging/email_window_opener.h"
#include "messaging/pdf_email.h"
#include "reports/engine/document.h"
#include "support/test_main.h"

#include <QAction>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

using namespace kestrin;
using namespace kestrin::test;

namespace {

// Saves what a window looks like when KESTRIN_SCREENSHOTS names a folder.
void keepScreenshot(QWidget& window, const QString& name)
{
    // With the variable unset or empty, no image is written.
    const QString folder = qEnvironmentVariable("KESTRIN_SCREENSHOTS");
    if (!folder.isEmpty())
        window.grab().save(folder + "/" + name + ".png");
}

// Runs `user` on the e-mail window the code under test shows, then closes it.
void whenEmailWindowShows(AppFixture& app, std::function<void(Tfrm_Email&)> user)
{
    // Setting onDialog replaces any earlier hook. user is captured by value so it outlives this
    // call.
    app.desktop.onDialog = [user](QDialog& dialog) {
        auto* window = qobject_cast<Tfrm_Email*>(&dialog);
        // Any other dialog is rejected without running the steps.
        if (!window)
            return int(QDialog::Rejected);
        window->activateWindow();
        user(*window);
        // The return value is Rejected whatever the steps did, so the code under test always sees
        // the window closed without acceptance.
        return int(QDialog::Rejected);
    };
}

} // namespace

class TestEmailWindow : public QObject {
    Q_OBJECT

private slots:
    // Send is pressed with every field empty. Each press warns only about the first empty field,
    // in the order recipient, subject, sender, message, and moves focus to it. Once all four are
    // filled the send succeeds, which makes five messages in all.
    void emptyFieldsAreRefusedInOrder()
    {
        AppFixture app;
        app.context.login.mailMethod = "Outlook"; // needs no sender, but the window still asks
        QTemporaryDir folder;
        setWorkstationValue(mail_keys::sendmailPath, writeFakeSendmail(folder));
        bool shown = false;
        whenEmailWindowShows(app, [&](Tfrm_Email& w) {
            shown = true;
            QCOMPARE(w.windowTitle(), QString("E-mail Correspondence"));
            // Each step pairs the expected warning and focused widget with the fill that clears
            // that warning, so the next press reaches the next field.
            const struct {
                QString warning;
                QWidget* focus;
                std::function<void()> fill;
            } steps[] = {
                {"Please insert a recipient", w.Edit_To,
                 [&] { w.Edit_To->setText("ann@client.example"); }},
                {"Please insert a subject", w.Edit_Subject,
                 [&] { w.Edit_Subject->setText("Quote"); }},
                {"Please insert a sender", w.Edit_From,
                 [&] { w.Edit_From->setText("office@plumbco.example"); }},
                {"Please insert a message", w.RichEdit_Body,
                 [&] { w.RichEdit_Body->setPlainText("Hello"); }},
            };
            for (const auto& step : steps) {
                w.act_Send->trigger();
                QCOMPARE(app.messages.last(), step.warning);
                QCOMPARE(app.messages.shown.last().kind, MessageKind::Warning);
                QCOMPARE(w.focusWidget(), step.focus);
                step.fill();
            }
            w.act_Send->trigger();
            QCOMPARE(app.messages.last(),
                     QString("Your message was sent to Outlook successfully!"));
            QVERIFY(w.isVisible()); // the window stays open after sending
        });
        // The empty initialiser opens the window with every field blank.
        showEmailWindow(app.context, {});
        QVERIFY(shown);
        QCOMPARE(app.messages.shown.size(), 5);
        // The file written by the fake program shows that the final send really ran.
        QVERIFY(QFile::exists(folder.filePath("stdin")));
    }

    // Each Add appends the chosen path followed by "; ", and a cancelled choice appends nothing,
    // so two files give "first; second; " in the order they were picked.
    void twoAddedFilesAreAttachedInOrder()
    {
        AppFixture app;
        SmtpTestServer server;
        if (!server.start())
            QFAIL(qPrintable(server.error()));
        commitAndReread(app, "UPDATE TBL_SETTINGS SET HOST = '" + server.hostSetting() + "'");
        QTemporaryDir files;
        const QString first = writeFile(files, "second opinion.pdf", binaryBytes());
        const QString second = writeFile(files, "photo.jpg", "\xFF\xD8\xFF\xE0 not really");
        whenEmailWindowShows(app, [&](Tfrm_Email& w) {
            app.desktop.nextFileName = first;
            w.act_Attachments->trigger();
            app.desktop.nextFileName = second;
            w.act_Attachments->trigger();
            app.desktop.nextFileName.clear(); // cancelled: nothing added
            w.act_Attachments->trigger();
            QCOMPARE(w.Memo_Attachments->toPlainText(), first + "; " + second + "; ");
            keepScreenshot(w, "email_window");
            w.act_Send->trigger();
        });
        // By its values, the initialiser gives recipient, subject, body, sender and an empty
        // attachment list.
        showEmailWindow(
            app.context,
            {"ann@client.example", "Photos", "See attached.", "office@plumbco.example", {}});
        QCOMPARE(app.messages.last(), QString("Your message was sent successfully!"));
        const auto received = server.received(1);
        QCOMPARE(received.size(), 1);
        const ParsedMail mail = parseMail(received[0].data);
        QCOMPARE(mail.body, QString("See attached."));
        QCOMPARE(mail.attachments.size(), 2);
        QCOMPARE(mail.attachments[0].name, QString("second opinion.pdf"));
        QCOMPARE(mail.attachments[0].data, binaryBytes());
        QCOMPARE(mail.attachments[1].name, QString("photo.jpg"));
    }

    // openEmailWindow takes the sender from the settings EMAIL and appends a blank line, "Regards"
    // and the login's user name to the body. The attachment path is added in the same "path; "
    // form that Add uses.
    void openerSignsTheMessageAndAttachesTheFile()
    {
        AppFixture app;
        app.context.login.userName = "Thandi";
        commitAndReread(app, "UPDATE TBL_SETTINGS SET EMAIL = 'office@plumbco.example'");
        whenEmailWindowShows(app, [&](Tfrm_Email& w) {
            QCOMPARE(w.Edit_To->text(), QString("ann@client.example"));
            QCOMPARE(w.Edit_Subject->text(), QString("Quote"));
            QCOMPARE(w.Edit_From->text(), QString("office@plumbco.example"));
            QCOMPARE(w.RichEdit_Body->toPlainText(),
                     QString("Please find your quote attached.\n\nRegards\nThandi"));
            QCOMPARE(w.Memo_Attachments->toPlainText(), QString("/tmp/Quote 12.PDF; "));
        });
        openEmailWindow(app.context, "ann@client.example", "Quote",
                        "Please find your quote attached.", "/tmp/Quote 12.PDF");
        // desktop.dialogs records the title of each dialog shown, so exactly one e-mail window was
        // opened.
        QCOMPARE(app.desktop.dialogs, QStringList{"E-mail Correspondence"});
    }

    // emailDocumentAsPdf asks for a file name with the "Acrobat (*.PDF)" filter. If that is
    // cancelled it returns false and opens no window. Otherwise it writes the document there as a
    // PDF and attaches that path.
    void pdfHandOffWritesTheDocumentAndOpensTheWindow()
    {
        AppFixture app;
        reports::Document document;
        document.title = "Quote";
        document.pageSize = QSizeF(794, 1123);
        reports::DrawItem text;
        text.rect = QRectF(40, 40, 300, 20);
        text.text = "Quote 12";
        // One page holding one text item is enough for the written file to be a PDF.
        document.pages << reports::Page{{text}};

        // Cancelled: nothing written, no window.
        app.desktop.nextFileName.clear();
        // The filter is recorded even when the choice is cancelled.
        QVERIFY(!emailDocumentAsPdf(app.context, document, "ann@client.example", "Quote", "Hi"));
        QVERIFY(app.desktop.dialogs.isEmpty());
        QCOMPARE(app.desktop.lastFilter, QString("Acrobat (*.PDF)"));

        QTemporaryDir folder;
        const QString pdf = folder.filePath("Quote 12.PDF");
        app.desktop.nextFileName = pdf;
        QString attachments;
        whenEmailWindowShows(
            app, [&](Tfrm_Email& w) { attachments = w.Memo_Attachments->toPlainText(); });
        QVERIFY(emailDocumentAsPdf(app.context, document, "ann@client.example", "Quote", "Hi"));
        // Only the PDF signature at the start of the file is checked.
        QVERIFY(readAll(pdf).startsWith("%PDF"));
        QCOMPARE(attachments, pdf + "; ");
    }
};

KESTRIN_TEST_MAIN(TestEmailWindow)
#include "tst_email_window.moc"
