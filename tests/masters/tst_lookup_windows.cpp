// The six lookup lists driven through their commands, as a user drives them.

#include "grid/data_grid.h"
#include "masters/lookup_window.h"
#include "masters/modal_window.h"
#include "support/app_fixture.h"
#include "support/test_main.h"

#include <QAction>
#include <QLineEdit>
#include <QTest>

using namespace kestrin;

namespace {

QString tableOf(const LookupList& list)
{
    return list.datasetName == "dt_Advert" ? QStringLiteral("TBL_ADVERT")
                                           : "TBL_" + list.datasetName.mid(3).toUpper();
}

// Select all first so the keystrokes replace whatever the box holds instead of adding to it.
void type(QLineEdit* edit, const QString& text)
{
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

} // namespace

// One test row per entry of lookupLists(), named by its class name, so each test that uses this
// data runs once for every lookup list.
void eachList_data()
{
    QTest::addColumn<QString>("className");
    for (const LookupList& list : lookupLists())
        QTest::newRow(qPrintable(list.className)) << list.className;
}

// Each list with its audit phrases, written out here so that a wrong phrase in the lists'
// own table shows.
void auditPhrases_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("created");
    QTest::addColumn<QString>("edited");
    QTest::addColumn<QString>("deleted");
    // Each row is named by its class name and carries the three phrases converted from Latin-1
    // literals; the tests compare them exactly, so trailing spaces count.
    const auto row = [](const char* className, const char* created, const char* edited,
                        const char* deleted) {
        QTest::newRow(className) << QString::fromLatin1(className) << QString::fromLatin1(created)
                                 << QString::fromLatin1(edited) << QString::fromLatin1(deleted);
    };
    row("Tfrm_Job_Type", "created job type", "edited job type", "deleted job type");
    row("Tfrm_Suburb", "created suburb", "edited suburb", "deleted suburb");
    row("Tfrm_City", "created city", "edited city", "deleted city ");
    row("Tfrm_Emp_Type", "created employee type", "edited employee type", "deleted employee type ");
    row("Tfrm_Advert_Type", "created advert type", "edited advert type", "deleted advert");
    row("Tfrm_Payment_Type", "created payment type", "edited payment type", "deleted payment type");
}

class TestLookupWindows : public QObject {
    Q_OBJECT
private slots:
    void blanksAreRefused_data() { eachList_data(); }
    // A value of three blanks must be refused at Save. The window stays in Edit with the dataset
    // still editing, and no row reaches the table.
    void blanksAreRefused()
    {
        QFETCH(QString, className);
        const LookupList& list = *findLookupList(className);
        test::AppFixture app;
        LookupWindow window(app.context, list);
        window.show();
        window.Act_New->trigger();
        QCOMPARE(window.mode(), RecordWindow::Mode::Edit);
        type(window.editor(), "   ");
        window.act_Save->trigger();

        // Exactly one message is expected. Its kind depends on the list: lists without an
        // emptyWarning fall through to the dataset's required-field error, and the others show
        // their own warning text.
        QCOMPARE(app.messages.shown.size(), 1);
        if (list.emptyWarning.isEmpty()) {
            // no check of its own: the dataset's required rule refuses the post
            QCOMPARE(app.messages.shown[0].kind, MessageKind::Error);
            QCOMPARE(app.messages.last(), "Field '" + list.label + "' must have a value");
        } else {
            QCOMPARE(app.messages.shown[0].kind, MessageKind::Warning);
            QCOMPARE(app.messages.last(), list.emptyWarning);
        }
        QCOMPARE(window.mode(), RecordWindow::Mode::Edit);
        QVERIFY(window.editable()->isEditing());
        // A count of "0" proves the refused post wrote nothing, so the user can still correct the
        // value in place.
        QVERIFY(app.column("SELECT COUNT(*) FROM " + tableOf(list)).first() == "0");
    }

    void textIsCapitalisedAndAudited_data() { auditPhrases_data(); }
    // Typed "  sea point  " must be stored trimmed with each word capitalised, as "Sea Point". The
    // audit row must join the list's created phrase, the stored text as record number and the user
    // Admin.
    void textIsCapitalisedAndAudited()
    {
        QFETCH(QString, className);
        QFETCH(QString, created);
        QFETCH(QString, edited);
        const LookupList& list = *findLookupList(className);
        test::AppFixture app;
        LookupWindow window(app.context, list);
        window.show();
        window.Act_New->trigger();
        type(window.editor(), "  sea point  ");
        window.act_Save->trigger();
        // QVERIFY2 prints the last message shown if any appeared, so an unexpected refusal is
        // named in the failure.
        QVERIFY2(app.messages.shown.isEmpty(), qPrintable(app.messages.last()));
        QCOMPARE(window.mode(), RecordWindow::Mode::Browse);
        QCOMPARE(app.column("SELECT " + list.field + " FROM " + tableOf(list)),
                 QStringList{"Sea Point"});
        QCOMPARE(
            app.column("SELECT DESCRIPTION || '|' || RECORD_NO || '|' || USER_NAME FROM TBL_AUDIT"),
            QStringList{created + "|Sea Point|Admin"});
        // The grid footer counts the saved rows, here one.
        QCOMPARE(window.grid()->footerText(), "1 Records");

        // An all-capitals edit "CAPE TOWN" becomes "Cape Town" in the table and also in the
        // dataset field. The newest audit row, by AUDIT_ID, carries the edited phrase.
        window.act_Edit->trigger();
        type(window.editor(), "CAPE TOWN");
        window.act_Save->trigger();
        QCOMPARE(app.column("SELECT " + list.field + " FROM " + tableOf(list)),
                 QStringList{"Cape Town"});
        QCOMPARE(app.column("SELECT DESCRIPTION FROM TBL_AUDIT ORDER BY AUDIT_ID").last(), edited);
        QCOMPARE(window.editable()->field(list.field).asString(), "Cape Town");
    }

    void deleteAsksAndAudits_data() { auditPhrases_data(); }
    void deleteAsksAndAudits()
    {
        QFETCH(QString, className);
        QFETCH(QString, deleted);
        const LookupList& list = *findLookupList(className);
        test::AppFixture app;
        LookupWindow window(app.context, list);
        window.show();

        // On an empty table Delete only informs. The notice comes as a Confirmation with an Ok
        // button and nothing else.
        window.act_Delete->trigger();
        QCOMPARE(app.messages.last(), "There are no records to delete.");
        QCOMPARE(app.messages.shown.last().kind, MessageKind::Confirmation);
        QCOMPARE(app.messages.shown.last().buttons, MessageButtons::Ok);

        // Two records are saved one after the other. Row 1 is the one the Yes branch below
        // removes, which the later check shows is Beta.
        for (const char* text : {"Alpha", "Beta"}) {
            window.Act_New->trigger();
            type(window.editor(), text);
            window.act_Save->trigger();
        }
        window.editable()->moveTo(1);
        // Clearing the messages leaves texts() holding only the delete question, and the queued No
        // answers it.
        app.messages.clear();
        app.messages.answer({MessageAnswer::No});
        window.act_Delete->trigger();
        QCOMPARE(app.messages.texts(), QStringList{"Are you sure you want to delete this record?"});
        QCOMPARE(app.column("SELECT COUNT(*) FROM " + tableOf(list)).first(), "2");
        // some lists go back to their first row after No
        QCOMPARE(window.editable()->recNo(), list.refreshAfterDeclinedDelete ? 0 : 1);

        // Move back to row 1, because lists with refreshAfterDeclinedDelete return to row 0 after
        // the declined delete.
        window.editable()->moveTo(1);
        app.messages.answer({MessageAnswer::Yes});
        window.act_Delete->trigger();
        QCOMPARE(app.column("SELECT " + list.field + " FROM " + tableOf(list)),
                 QStringList{"Alpha"});
        // The deletion's audit row records the deleted text, "Beta", as its record number.
        QCOMPARE(
            app.column("SELECT DESCRIPTION || '|' || RECORD_NO FROM TBL_AUDIT ORDER BY AUDIT_ID")
                .last(),
            deleted + "|Beta");
        QCOMPARE(window.grid()->footerText(), "1 Records");
    }

    // The window lives in an inner scope, so close and destruction happen before the commit. The
    // commit makes any pending write visible, and the zero counts in both tables show none was
    // made.
    void closingDropsAnUnsavedRecord()
    {
        const LookupList& list = *findLookupList("Tfrm_Suburb");
        test::AppFixture app;
        {
            LookupWindow window(app.context, list);
            window.show();
            window.Act_New->trigger();
            type(window.editor(), "Muizenberg");
            window.close();
        }
        app.data.commit();
        QCOMPARE(app.column("SELECT COUNT(*) FROM TBL_SUBURB").first(), "0");
        QCOMPARE(app.column("SELECT COUNT(*) FROM TBL_AUDIT").first(), "0");
    }

    void ellipsisOpensTheListStartingANewRecord()
    {
        test::AppFixture app;
        // The desktop stub answers each modal dialog. It saves only when the dialog holds a
        // LookupWindow already in Insert state, which proves openLookupWindow starts a new record;
        // any other dialog is rejected.
        app.desktop.onDialog = [](QDialog& dialog) {
            auto* window = dialog.findChild<LookupWindow*>();
            if (!window || window->editable()->state() != DatasetState::Insert)
                return int(QDialog::Rejected);
            type(window->editor(), "sea point");
            window->act_Save->trigger();
            return int(QDialog::Accepted);
        };
        openLookupWindow(app.context, "Tfrm_Suburb");
        // app.desktop.dialogs records the title of every dialog shown; exactly one "Suburb" list
        // opened.
        QCOMPARE(app.desktop.dialogs, QStringList{"Suburb"});
        QCOMPARE(app.column("SELECT SUBURB FROM TBL_SUBURB"), QStringList{"Sea Point"});
        // the shared dataset offers it at once to the field that opened the list
        QVERIFY(app.data.dt_Suburb->locate("SUBURB", "Sea Point"));

        // The second opening types a value but rejects the dialog. After the commit, only Sea
        // Point is in the table and the openWithNew flag is left cleared.
        app.desktop.onDialog = [](QDialog& dialog) {
            type(dialog.findChild<LookupWindow*>()->editor(), "Muizenberg");
            return int(QDialog::Rejected); // closed without saving
        };
        openLookupWindow(app.context, "Tfrm_Suburb");
        app.data.commit();
        QCOMPARE(app.column("SELECT SUBURB FROM TBL_SUBURB"), QStringList{"Sea Point"});
        QVERIFY(!app.context.openWithNew);
    }

    // With openWithNew set before construction, showing the window must consume the flag and start
    // an Insert. Cancel then returns to Browse and leaves zero records.
    void openWithNewStartsARecord()
    {
        test::AppFixture app;
        app.context.openWithNew = true;
        LookupWindow window(app.context, *findLookupList("Tfrm_City"));
        window.show();
        QVERIFY(!app.context.openWithNew);
        QCOMPARE(window.mode(), RecordWindow::Mode::Edit);
        QCOMPARE(window.editable()->state(), DatasetState::Insert);
        window.act_Cancel->trigger();
        QCOMPARE(window.mode(), RecordWindow::Mode::Browse);
        QCOMPARE(window.editable()->recordCount(), 0);
    }
};

KESTRIN_TEST_MAIN(TestLookupWindows)
#include "tst_lookup_windows.moc"
