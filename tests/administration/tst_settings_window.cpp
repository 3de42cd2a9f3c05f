// The settings window driven as a user: states, checks, the stored row, the mail method,
// SMS templates, the terms' font tools and the logo.

#include "settings_test_support.h"
#include "support/test_main.h"

#include "administration/administration_windows.h"
#include "administration/company_logo.h"
#include "administration/mail_method.h"
#include "administration/settings_row_guard.h"
#include "administration/sms_template_fields.h"
#include "data/workstation_settings.h"
#include "database/blob_value.h"
#include "database/transaction.h"
#include "masters/master_windows.h"
#include "messaging/mail_settings.h"
#include "shell/main_window.h"

#include <QAction>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QGroupBox>
#include <QImageReader>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QToolBar>

using namespace kestrin;
using test::type;

namespace {

// The seven fields the save checks refuse when empty, in the order the checks run;
// checksRefuseInOrder relies on that order.
const QStringList checkedFields = {"COMPANY",         "TELEPHONE_WORK", "FAX",    "EMAIL",
                                   "NAME_OF_ACCOUNT", "HOST",           "USER_ID"};

// Types a valid value into each checked field so a save passes its checks. values[i] belongs to
// checkedFields[i], so both lists must keep the same length and order.
void fillRequired(test::SettingsFixture& app)
{
    const QStringList values = {
        "Acme Plumbing", "0215551234",        "0215554321", "info@acme.example",
        "Acme",          "mail.acme.example", "acme"};
    for (int i = 0; i < checkedFields.size(); ++i)
        type(app.widget(checkedFields[i]), values[i]);
}

// Returns the visible text of the selected tab, which the tests compare against names such as
// Company and E-mail.
QString currentTab(const Tfrm_Settings& window)
{
    return window.tabs()->tabText(window.tabs()->currentIndex());
}

} // namespace

// Drives Tfrm_Settings through its actions and widgets as a user would. It checks the widgets, the
// stored TBL_SETTINGS row, the audit table and the workstation settings.
class TestSettingsWindow : public QObject {
    Q_OBJECT
private slots:
    // Opens the window through the main window's act_Settings action and checks its read-only
    // state and the switch to edit. It also checks that leaving the window cancels an unsaved
    // edit.
    void opensFromTheMainWindowReadOnly()
    {
        test::AppFixture app;
        Tfrm_Main main(app.context);
        registerMasterWindows(main);
        registerAdministrationWindows(main);
        main.applyLogin(app.context.login.userType);
        main.show();
        main.action(QStringLiteral("act_Settings"))->trigger();
        // The settings window is embedded in the main window, so it is reached through
        // embeddedWindow.
        auto* window = qobject_cast<Tfrm_Settings*>(main.embeddedWindow());
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), "Settings");
        QCOMPARE(currentTab(*window), "Company");
        QVERIFY(!window->isEditing());
        QVERIFY(window->act_Edit->isEnabled());
        QVERIFY(!window->act_Save->isEnabled() && !window->act_Cancel->isEnabled());
        // Read-only: the groups are off, the test and register buttons on.
        for (const char* group : {"grp_Company", "rgp_Email_Method", "grp_Account", "grp_Font",
                                  "grp_Reset_Numbers", "grp_Display"})
            QVERIFY2(!window->findChild<QWidget*>(group)->isEnabled(), group);
        QVERIFY(!window->findChild<QWidget*>("pnl_SMS_Account")->isEnabled());
        QVERIFY(!window->findChild<QWidget*>("CLIENT_SMS")->isEnabled());
        for (const char* button :
             {"btn_Email_Test", "btn_SMS_Register", "btn_SMS_Test", "btn_SMS_Buy_Credits",
              "btn_Fax_Register", "btn_Fax_Test", "btn_Fax_Buy_Credits", "btn_Clear"})
            QVERIFY2(window->findChild<QPushButton*>(button)->isEnabled(), button);
        // Before any edit the box shows the company seeded by the fixture.
        QCOMPARE(window->findChild<QLineEdit*>("COMPANY")->text(), "Kestrin Plumbing");

        window->act_Edit->trigger();
        QVERIFY(window->isEditing());
        // Edit puts the settings dataset itself into edit, not only the widgets.
        QVERIFY(app.data.dt_Settings->isEditing());
        QVERIFY(window->findChild<QWidget*>("grp_Company")->isEnabled());
        QVERIFY(window->findChild<QWidget*>("grp_Account")->isEnabled()); // mail method Kestrin
        // While editing, the test buttons are disabled, the reverse of the read-only state above.
        QVERIFY(!window->findChild<QPushButton*>("btn_Email_Test")->isEnabled());
        QVERIFY(!window->act_Edit->isEnabled() && window->act_Save->isEnabled());

        // Leaving the window cancels the edit.
        type(window->findChild<QLineEdit*>("COMPANY"), "Not stored");
        // Opening another window from the main window ends the edit without saving, so the typed
        // company never reaches the table.
        main.action(QStringLiteral("act_Insurer"))->trigger();
        QVERIFY(!app.data.dt_Settings->isEditing());
        QCOMPARE(app.column("SELECT COMPANY FROM TBL_SETTINGS"), QStringList{"Kestrin Plumbing"});
    }

    // Each row blanks the field that should fail; in four rows it also blanks a field checked
    // later. Only the earlier warning may appear, which fixes the check order. The tab and focus
    // columns say where the window sends the user.
    void checksRefuseInOrder_data()
    {
        QTest::addColumn<QStringList>("blanked");
        QTest::addColumn<QString>("warning");
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("focus");
        // COMPANY is filled with blanks rather than emptied, so the check must trim before
        // testing.
        QTest::newRow("company of blanks")
            << QStringList{"COMPANY"} << "Please insert a company name"
            << "Company"
            << "COMPANY";
        QTest::newRow("telephone")
            << QStringList{"TELEPHONE_WORK", "HOST"} << "Please insert a telephone number"
            << "Company"
            << "TELEPHONE_WORK";
        QTest::newRow("fax") << QStringList{"FAX", "EMAIL"} << "Please insert a fax number"
                             << "Company"
                             << "FAX";
        QTest::newRow("e-mail") << QStringList{"EMAIL", "USER_ID"} << "Please insert an e-mail"
                                << "Company"
                                << "EMAIL";
        // The account, host and user fields sit on the E-mail tab, so their warnings switch to it.
        QTest::newRow("account") << QStringList{"NAME_OF_ACCOUNT", "HOST"}
                                 << "Please insert an account name"
                                 << "E-mail"
                                 << "NAME_OF_ACCOUNT";
        QTest::newRow("host") << QStringList{"HOST"} << "Please insert a host"
                              << "E-mail"
                              << "HOST";
        QTest::newRow("user") << QStringList{"USER_ID"} << "Please insert a user"
                              << "E-mail"
                              << "USER_ID";
    }

    void checksRefuseInOrder()
    {
        QFETCH(QStringList, blanked);
        QFETCH(QString, warning);
        QFETCH(QString, tab);
        QFETCH(QString, focus);
        test::SettingsFixture app;
        app.window.act_Edit->trigger();
        fillRequired(app);
        for (const QString& field : blanked)
            type(app.widget(field), field == "COMPANY" ? "   " : "");
        // Saving from the Terms tab shows that the window moves to the tab holding the failing
        // field.
        app.window.showTab(SettingsTab::Terms);
        app.window.act_Save->trigger();

        QCOMPARE(app.messages.texts(), QStringList{warning});
        QCOMPARE(app.messages.shown.first().kind, MessageKind::Warning);
        QCOMPARE(currentTab(app.window), tab);
        // Focus lands on the failing field itself.
        QCOMPARE(app.window.focusWidget()->objectName(), focus);
        // A refused check leaves the window and dataset in edit and writes no audit row.
        QVERIFY(app.window.isEditing());
        QVERIFY(app.data.dt_Settings->isEditing());
        QCOMPARE(app.column("SELECT COUNT(*) FROM TBL_AUDIT"), QStringList{"0"});
    }

    void saveStoresTrimmedCompanyAndLowerCaseEmail()
    {
        test::SettingsFixture app;
        app.window.act_Edit->trigger();
        fillRequired(app);
        // Leading and trailing blanks are trimmed and the e-mail is lowered on save; inner blanks
        // and the ampersand are kept.
        type(app.widget("COMPANY"), "  Acme Plumbing & Sons  ");
        type(app.widget("EMAIL"), "Info@ACME.example");
        // 14.5 is read back with two decimals, as 14.50.
        type(app.widget("TAX_PERCENTAGE"), "14.5");
        // One click on OUTSURANCE makes the stored value Yes.
        app.widget<QCheckBox>("OUTSURANCE")->click();
        app.window.act_Save->trigger();

        QVERIFY2(app.messages.shown.isEmpty(), qPrintable(app.messages.last()));
        QVERIFY(!app.window.isEditing());
        QVERIFY(app.data.dt_Settings->isActive() && !app.data.dt_Settings->isEditing());
        QCOMPARE(app.column("SELECT COMPANY || '|' || EMAIL || '|' || TELEPHONE_WORK || '|' || "
                            "TAX_PERCENTAGE || '|' || OUTSURANCE || '|' || HOST FROM TBL_SETTINGS"),
                 QStringList{"Acme Plumbing & Sons|info@acme.example|0215551234|14.50|Yes|"
                             "mail.acme.example"});
        // A save adds exactly one audit row, with no record number and the logged-in user's name.
        QCOMPARE(app.column("SELECT DESCRIPTION || '|' || COALESCE(RECORD_NO, '') || '|' || "
                            "USER_NAME FROM TBL_AUDIT"),
                 QStringList{"edited settings||Admin"});
        // After saving, the box shows the trimmed value and the groups are disabled again.
        QCOMPARE(app.widget("COMPANY")->text(), "Acme Plumbing & Sons");
        QVERIFY(!app.widget<QGroupBox>("grp_Company")->isEnabled());
    }

    // The mail server's password is kept on the workstation, written by Save only and
    // shown only while editing.
    void smtpPasswordIsKeptOnTheWorkstation()
    {
        test::SettingsFixture app;
        // Reads the stored password from the workstation's Kestrin settings, opening a new
        // QSettings on each call so it sees the current value.
        auto stored = [] {
            const std::unique_ptr<QSettings> settings(newKestrinSettings());
            return settings->value(mail_keys::smtpPassword);
        };
        auto* password = app.window.findChild<QLineEdit*>("edt_SMTP_Password");
        QVERIFY(password);
        QCOMPARE(password->echoMode(), QLineEdit::Password);
        app.window.act_Edit->trigger();
        fillRequired(app);
        type(password, "s3cret");
        // Cancel writes nothing to the workstation and clears the box.
        app.window.act_Cancel->trigger();
        QVERIFY(!stored().isValid());
        QCOMPARE(password->text(), QString());

        app.window.act_Edit->trigger();
        fillRequired(app);
        type(password, "s3cret");
        app.window.act_Save->trigger();
        QVERIFY2(app.messages.shown.isEmpty(), qPrintable(app.messages.last()));
        QCOMPARE(stored().toString(), "s3cret");
        // After Save the password is written, but the read-only window shows an empty box; the
        // next Edit fills it again.
        QCOMPARE(password->text(), QString());
        app.window.act_Edit->trigger();
        QCOMPARE(password->text(), "s3cret");
    }

    // Covers two database refusals of a save. In the first, a BEFORE UPDATE trigger raises an
    // exception. In the second, an uncommitted update of the same row in another transaction makes
    // the save fail with an update conflict.
    void refusedSaveLeavesTheRowInEdit_data()
    {
        QTest::addColumn<bool>("byTrigger");
        QTest::addColumn<QString>("message");
        QTest::newRow("the database refuses the post") << true << "Settings are frozen by the test";
        QTest::newRow("another workstation is storing the row")
            << false << "update conflicts with concurrent update";
    }

    void refusedSaveLeavesTheRowInEdit()
    {
        QFETCH(bool, byTrigger);
        QFETCH(QString, message);
        test::SettingsFixture app;
        if (byTrigger) {
            // The exception is created and committed before the trigger that raises it.
            test::sql(app).execute("CREATE EXCEPTION E_FROZEN 'Settings are frozen by the test'");
            app.data.commit();
            test::sql(app).execute(
                "CREATE TRIGGER T_FROZEN FOR TBL_SETTINGS BEFORE UPDATE AS BEGIN "
                "EXCEPTION E_FROZEN; END");
            app.data.commit();
        }
        // The second transaction starts before Edit. In the conflict row it updates ADDRESS
        // without committing while this window holds its edit.
        db::Transaction other(app.data.db_Kestrin);
        app.window.act_Edit->trigger();
        fillRequired(app);
        type(app.widget("COMPANY"), "Typed Company");
        if (!byTrigger) {
            db::Query(app.data.db_Kestrin, other)
                .execute("UPDATE TBL_SETTINGS SET ADDRESS = 'Elsewhere'");
        }
        app.window.act_Save->trigger();

        QCOMPARE(app.messages.shown.size(), 1);
        QCOMPARE(app.messages.shown.first().kind, MessageKind::Error);
        QVERIFY2(app.messages.last().contains(message), qPrintable(app.messages.last()));
        QVERIFY(app.window.isEditing());
        QVERIFY(app.data.dt_Settings->isEditing());
        // After the refusal the typed value survives in both the widget and the dataset field, so
        // the same save can be retried.
        QCOMPARE(app.widget("COMPANY")->text(), "Typed Company");
        QCOMPARE(app.data.dt_Settings->field("COMPANY").asString(), "Typed Company");
        if (!byTrigger)
            other.rollback();
        // In both cases the stored row and the audit table are untouched.
        QCOMPARE(app.column("SELECT COMPANY FROM TBL_SETTINGS"), QStringList{"Kestrin Plumbing"});
        QCOMPARE(app.column("SELECT COUNT(*) FROM TBL_AUDIT"), QStringList{"0"});

        if (!byTrigger) { // the other workstation gave up: the same edit now saves
            app.messages.clear();
            app.window.act_Save->trigger();
            QVERIFY2(app.messages.shown.isEmpty(), qPrintable(app.messages.last()));
            QCOMPARE(app.column("SELECT COMPANY FROM TBL_SETTINGS"), QStringList{"Typed Company"});
        }
    }

    // Another workstation commits a change after this edit began. The save is then refused with
    // settingsChangedMessage instead of overwriting their company and terms.
    void rowChangedOnAnotherWorkstationIsNotOverwritten()
    {
        test::SettingsFixture app;
        app.window.act_Edit->trigger();
        fillRequired(app);
        type(app.widget("COMPANY"), "Our Copy");
        {
            db::Transaction other(app.data.db_Kestrin);
            db::Query(app.data.db_Kestrin, other)
                .execute("UPDATE TBL_SETTINGS SET COMPANY = 'Their Company', "
                         "INVOICE_TERMS = 'Pay in 7 days'");
            other.commit();
        }
        app.window.act_Save->trigger();

        QCOMPARE(app.messages.texts(), QStringList{settingsChangedMessage});
        QVERIFY(app.window.isEditing());
        // Their committed company stays, and no audit row is written.
        QCOMPARE(app.column("SELECT COMPANY FROM TBL_SETTINGS"), QStringList{"Their Company"});
        QCOMPARE(app.column("SELECT COUNT(*) FROM TBL_AUDIT"), QStringList{"0"});

        // Cancel and edit again: the edit starts from their row, and saves.
        app.messages.clear();
        app.window.act_Cancel->trigger();
        app.window.act_Edit->trigger();
        // Cancel followed by Edit rereads the row, so the box shows their company.
        QCOMPARE(app.widget("COMPANY")->text(), "Their Company");
        fillRequired(app);
        type(app.widget("COMPANY"), "Our Company");
        app.window.act_Save->trigger();
        QVERIFY2(app.messages.shown.isEmpty(), qPrintable(app.messages.last()));
        // The second save keeps their INVOICE_TERMS, because the edit started from their row. The
        // blob is cast to VARCHAR so it reads as text.
        QCOMPARE(app.column("SELECT COMPANY || '|' || CAST(INVOICE_TERMS AS VARCHAR(200)) FROM "
                            "TBL_SETTINGS"),
                 QStringList{"Our Company|Pay in 7 days"});
    }

    // The e-mail method radio buttons act at once, without Save. Each click updates the login
    // context and the workstation setting Email/Uses, and grp_Account is enabled only for Kestrin.
    void mailMethodIsStoredAndTakesEffect()
    {
        test::SettingsFixture app;
        auto* kestrin = app.widget<QRadioButton>("rb_Kestrin");
        auto* outlook = app.widget<QRadioButton>("rb_Outlook");
        auto* account = app.widget<QGroupBox>("grp_Account");
        QVERIFY(kestrin->isChecked());
        // In read-only mode the radio buttons are disabled.
        QVERIFY(!outlook->isEnabled());

        app.window.act_Edit->trigger();
        // Clicks six pixels in from the left edge at mid-height of the radio button.
        QTest::mouseClick(outlook, Qt::LeftButton, {}, QPoint(6, outlook->height() / 2));
        QVERIFY(outlook->isChecked());
        QCOMPARE(app.context.login.mailMethod, "Outlook");
        QVERIFY(usesOutlook(app.context));
        QCOMPARE(QSettings("Kestrin").value("Email/Uses").toString(), "Outlook");
        QVERIFY(!account->isEnabled());

        { // Remembered for the workstation: the next window shows it.
            // A new window built on the same context shows the stored choice. Its scope closes it
            // before the next click.
            Tfrm_Settings again(app.context);
            again.show();
            QVERIFY(again.findChild<QRadioButton*>("rb_Outlook")->isChecked());
        }

        QTest::mouseClick(kestrin, Qt::LeftButton, {}, QPoint(6, kestrin->height() / 2));
        QCOMPARE(app.context.login.mailMethod, "Kestrin");
        QCOMPARE(QSettings("Kestrin").value("Email/Uses").toString(), "Kestrin");
        QVERIFY(account->isEnabled());
        // Neither switch shows a message.
        QVERIFY(app.messages.shown.isEmpty());
    }

    // Dragging a field from lst_Fields onto an SMS template replaces the selected text with the
    // field name in brackets. The drop moves focus to that template, and the result is saved with
    // the row.
    void droppedFieldReplacesTheSelection()
    {
        test::SettingsFixture app;
        app.window.act_Edit->trigger();
        app.window.showTab(SettingsTab::CustomiseSms);
        auto* list = app.widget<JobFieldList>("lst_Fields");
        auto* memo = app.widget<SmsTemplateEdit>("CLIENT_SMS");
        QCOMPARE(list->headerItem()->text(0), "Name");
        QCOMPARE(list->headerItem()->text(1), "Field Name");
        // The list holds one item per field of qry_Job_Card, with the display name in column 0 and
        // the field name in column 1.
        QCOMPARE(list->topLevelItemCount(), app.data.qry_Job_Card->fieldCount());
        const auto found = list->findItems("CLIENT_NAME", Qt::MatchExactly, 1);
        QCOMPARE(found.size(), 1);
        QCOMPARE(found.first()->text(0), "Client Name");

        memo->setFocus();
        QTest::keyClicks(memo, "Dear client, your plumber is on the way");
        QTextCursor cursor = memo->textCursor();
        // Positions 5 to 11 select "client": D, e, a, r and the blank fill positions 0 to 4.
        cursor.setPosition(5);
        cursor.setPosition(11, QTextCursor::KeepAnchor); // "client"
        memo->setTextCursor(cursor);
        // Focus is moved to the other template so the test can show that the drop brings it back.
        app.widget<SmsTemplateEdit>("EMPLOYEE_SMS")->setFocus();

        // Builds the drag's mime data from the list's model for that one item, then sends enter
        // and drop events straight to the memo's viewport.
        const QModelIndex index = list->model()->index(list->indexOfTopLevelItem(found.first()), 0);
        std::unique_ptr<QMimeData> mime(list->model()->mimeData({index}));
        QVERIFY(mime);
        QDragEnterEvent enter(QPoint(40, 10), Qt::CopyAction, mime.get(), Qt::LeftButton, {});
        QApplication::sendEvent(memo->viewport(), &enter);
        QVERIFY(enter.isAccepted());
        // The drop point lies away from the selection, yet the selection is what gets replaced.
        QDropEvent drop(QPointF(200, 10), Qt::CopyAction, mime.get(), Qt::LeftButton, {});
        QApplication::sendEvent(memo->viewport(), &drop);

        QCOMPARE(memo->toPlainText(), "Dear [CLIENT_NAME], your plumber is on the way");
        QCOMPARE(app.window.focusWidget(), memo);
        app.window.act_Save->trigger();
        // The first save stops at the telephone check, the company check having passed; after
        // fillRequired the save goes through.
        QCOMPARE(app.messages.texts(), QStringList{"Please insert a telephone number"});
        app.messages.clear();
        fillRequired(app);
        app.window.act_Save->trigger();
        QVERIFY2(app.messages.shown.isEmpty(), qPrintable(app.messages.last()));
        QCOMPARE(app.column("SELECT CAST(CLIENT_SMS AS VARCHAR(200)) FROM TBL_SETTINGS"),
                 QStringList{"Dear [CLIENT_NAME], your plumber is on the way"});
    }

    // The bold and underline checkboxes and the size list apply to the selection in both terms
    // editors at once. The stored terms carry that formatting.
    void fontToolsFormatBothTermsEditors()
    {
        test::SettingsFixture app;
        // QUOTE_TERMS is seeded as RTF, so the editor must turn it into plain visible text.
        test::sql(app).execute("UPDATE TBL_SETTINGS SET INVOICE_TERMS = 'Payment within 30 days', "
                               "QUOTE_TERMS = '{\\rtf1\\ansi Valid for \\b 14\\b0  days\\par}'");
        app.data.commit();
        app.window.act_Edit->trigger();
        auto* invoice = app.widget<QTextEdit>("INVOICE_TERMS");
        auto* quote = app.widget<QTextEdit>("QUOTE_TERMS");
        // Terms kept as RTF by the old program show as text.
        QCOMPARE(quote->toPlainText(), "Valid for 14 days");
        // Selects the first five characters of each editor.
        for (QTextEdit* editor : {invoice, quote}) {
            QTextCursor cursor = editor->textCursor();
            cursor.setPosition(0);
            cursor.setPosition(5, QTextCursor::KeepAnchor);
            editor->setTextCursor(cursor);
        }
        app.widget<QCheckBox>("chk_Bold")->click();
        app.widget<QCheckBox>("chk_Underline")->click();
        auto* size = app.widget<QComboBox>("cbx_Size");
        // The size list has 24 entries running from 2 to 48.
        QCOMPARE(size->count(), 24);
        QCOMPARE(size->itemText(0), "2");
        QCOMPARE(size->itemText(23), "48");

        // Both editors got bold and underline, and italic stays off.
        for (QTextEdit* editor : {invoice, quote}) {
            const QTextCharFormat format = editor->textCursor().charFormat();
            QCOMPARE(format.fontWeight(), int(QFont::Bold));
            QVERIFY(format.fontUnderline());
            QVERIFY(!format.fontItalic());
        }
        fillRequired(app);
        app.window.act_Save->trigger();
        QVERIFY2(app.messages.shown.isEmpty(), qPrintable(app.messages.last()));
        for (const char* column : {"INVOICE_TERMS", "QUOTE_TERMS"}) {
            // The terms are cast to VARCHAR so the blob reads as text. Both must carry the weight
            // 700 and underline.
            const QString stored = app.one(QStringLiteral("SELECT CAST(%1 AS VARCHAR(8000)) FROM "
                                                          "TBL_SETTINGS")
                                               .arg(column));
            QVERIFY2(stored.contains("font-weight:700") && stored.contains("underline"),
                     qPrintable(stored));
        }
    }

    // btn_Load accepts only readable pictures and stores them as JPEG at their own size; Delete on
    // the picture box clears the picture.
    void logoLoadsAnyPictureAsJpeg()
    {
        test::SettingsFixture app;
        QTemporaryDir dir;
        // A 40 by 30 red image with alpha 128, so storing it as JPEG must flatten the
        // transparency.
        QImage png(40, 30, QImage::Format_ARGB32);
        png.fill(QColor(200, 0, 0, 128));
        const QString pngFile = dir.filePath("logo.png");
        QVERIFY(png.save(pngFile, "PNG"));
        // A text file with a .png name shows that the check reads the content, not the name.
        QFile notes(dir.filePath("notes.png"));
        QVERIFY(notes.open(QIODevice::WriteOnly));
        notes.write("not a picture");
        notes.close();

        auto* load = app.widget<QPushButton>("btn_Load");
        // Load is enabled only while editing.
        QVERIFY(!load->isEnabled());
        app.window.act_Edit->trigger();
        // The fixture's desktop returns this name from the next file dialog.
        app.desktop.nextFileName = notes.fileName();
        load->click();
        QCOMPARE(app.messages.texts(),
                 QStringList{"\"" + notes.fileName() + "\" is not a picture Kestrin can read"});
        QVERIFY(app.data.dt_Settings->field("COMPANY_PICTURE").isNull());

        app.messages.clear();
        app.desktop.nextFileName = pngFile;
        load->click();
        // The open dialog's filter offers PNG files.
        QVERIFY(app.desktop.lastFilter.contains("*.png"));
        QVERIFY(app.messages.shown.isEmpty());
        QVERIFY(!app.widget<LogoBox>("img_Company_Picture")->pixmap().isNull());
        fillRequired(app);
        app.window.act_Save->trigger();
        QVERIFY2(app.messages.shown.isEmpty(), qPrintable(app.messages.last()));

        QByteArray stored =
            test::sql(app).scalar<QByteArray>("SELECT COMPANY_PICTURE FROM TBL_SETTINGS").value();
        // JPEG data begins with the bytes FF D8, and the reader then confirms the format.
        QVERIFY(stored.startsWith("\xFF\xD8"));
        QBuffer buffer(&stored);
        QImageReader reader(&buffer);
        QCOMPARE(reader.format(), QByteArray("jpeg"));
        const QImage back = reader.read();
        QCOMPARE(back.size(), QSize(40, 30));
        // Half-transparent red on white.
        QVERIFY(qAbs(back.pixelColor(20, 15).red() - 228) < 12);

        // Delete on the picture box clears it.
        app.window.act_Edit->trigger();
        auto* box = app.widget<LogoBox>("img_Company_Picture");
        box->setFocus();
        // The key press goes to the focused box while the window is editing.
        QTest::keyClick(box, Qt::Key_Delete);
        QVERIFY(app.data.dt_Settings->field("COMPANY_PICTURE").isNull());
        QVERIFY(box->pixmap().isNull());
    }

    // Saves a screenshot of every tab in edit mode at 1280x800 and 1024x768 into the folder named
    // by KESTRIN_WINDOW_PICTURES. The test is skipped when that variable is unset or empty.
    void pictures()
    {
        const QString folder = qEnvironmentVariable("KESTRIN_WINDOW_PICTURES");
        if (folder.isEmpty())
            QSKIP("Set KESTRIN_WINDOW_PICTURES to a folder to picture the window");
        for (const QSize size : {QSize(1280, 800), QSize(1024, 768)}) {
            // Each size gets a fresh fixture and main window, so one run's state cannot reach the
            // next.
            test::AppFixture app;
            Tfrm_Main main(app.context);
            registerAdministrationWindows(main);
            main.applyLogin(app.context.login.userType);
            main.resize(size);
            main.show();
            QVERIFY(QTest::qWaitForWindowExposed(&main));
            main.action(QStringLiteral("act_Settings"))->trigger();
            auto* window = qobject_cast<Tfrm_Settings*>(main.embeddedWindow());
            QVERIFY(window);
            window->act_Edit->trigger();
            for (int tab = 0; tab < window->tabs()->count(); ++tab) {
                window->tabs()->setCurrentIndex(tab);
                // Lets the new tab lay out and paint before the grab.
                QCoreApplication::processEvents();
                // Files are named settings_<width>x<height>_<tab index>.png.
                main.grab().save(QDir(folder).filePath(QStringLiteral("settings_%1x%2_%3.png")
                                                           .arg(size.width())
                                                           .arg(size.height())
                                                           .arg(tab)));
            }
            // Cancel ends the edit before the fixture goes out of scope.
            window->act_Cancel->trigger();
        }
    }
};

KESTRIN_TEST_MAIN(TestSettingsWindow)
#include "tst_settings_window.moc"
