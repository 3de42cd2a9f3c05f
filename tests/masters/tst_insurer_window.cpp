// The insurer window driven through its toolbar, with the messages the user sees.

#include "grid/data_grid.h"
#include "masters/insurer_rules.h"
#include "masters/insurer_window.h"
#include "support/app_fixture.h"
#include "support/test_main.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QTest>

using namespace kestrin;

namespace {

void type(QWidget* field, const QString& text)
{
    // The cast means every field passed in must be a line edit.
    auto* edit = qobject_cast<QLineEdit*>(field);
    edit->selectAll();
    // An empty text sends Delete to clear the selection, so the field ends up empty rather than
    // unchanged.
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Delete);
    else
        QTest::keyClicks(edit, text);
}

} // namespace

class TestInsurerWindow : public QObject {
    Q_OBJECT
private slots:
    // Needs no show(), since only action texts, tooltips and the statement menu are read.
    void toolbarCarriesTheInsurerHints()
    {
        test::AppFixture app;
        Tfrm_Insurer window(app.context);
        QCOMPARE(window.act_Edit->toolTip(), "Edit the existing record");
        QCOMPARE(window.act_Delete->toolTip(), "Delete the current record");
        QCOMPARE(window.act_Cancel->toolTip(), "Cancel changes to the current record");
        QCOMPARE(window.act_Statement->text(), "S&tatement");
        QCOMPARE(window.act_Statement->toolTip(), "Generate a statement for the insurer");
        // The statement action's menu holds only the email action.
        QCOMPARE(window.act_Statement->menu()->actions(), QList<QAction*>{window.act_Email});
        QCOMPARE(window.act_Reset->text(), "C&lear");
        QCOMPARE(window.act_Reset->toolTip(), "Clear the search criteria");
        QCOMPARE(window.act_Filter->toolTip(), "Seach for specific records");
    }

    // The fixture already holds one insurer, "Private", so the query skips INSURER_ID 1 and the
    // grid counts two rows.
    void companyKeepsItsCapitalsContactIsCapitalised()
    {
        test::AppFixture app;
        Tfrm_Insurer window(app.context);
        window.show();
        QCOMPARE(window.tabs()->tabText(window.tabs()->currentIndex()), "Main");
        window.Act_New->trigger();
        QCOMPARE(window.tabs()->tabText(window.tabs()->currentIndex()), "Detail");
        type(window.fieldWidget("COMPANY"), "  SANTAM insurance LTD ");
        type(window.fieldWidget("NAME"), "JOHN");
        type(window.fieldWidget("SURNAME"), " van wyk");
        type(window.fieldWidget("TELEPHONE"), "(011) 222-3333");
        window.act_Save->trigger();

        QVERIFY2(app.messages.shown.isEmpty(), qPrintable(app.messages.last()));
        QCOMPARE(window.mode(), RecordWindow::Mode::Browse);
        // The company is trimmed with its capitals kept. The contact name and surname are
        // title-cased ("JOHN" becomes "John", " van wyk" becomes "Van Wyk"), and the telephone
        // keeps only digits.
        QCOMPARE(app.column("SELECT COMPANY || '|' || NAME || '|' || SURNAME || '|' || TELEPHONE "
                            "FROM TBL_INSURER WHERE INSURER_ID > 1"),
                 QStringList{"SANTAM insurance LTD|John|Van Wyk|0112223333"});
        QCOMPARE(app.column("SELECT DESCRIPTION || '|' || RECORD_NO FROM TBL_AUDIT"),
                 QStringList{"created insurer|SANTAM insurance LTD"});
        QCOMPARE(window.grid()->footerText(), "2 Records");
    }

    void blankInsurerIsRefused()
    {
        test::AppFixture app;
        Tfrm_Insurer window(app.context);
        window.show();
        // hasFocus() later only holds in the active window, so the test waits for activation
        // first.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        window.Act_New->trigger();
        type(window.fieldWidget("COMPANY"), "   ");
        type(window.fieldWidget("NAME"), "John");
        window.act_Save->trigger();
        QCOMPARE(app.messages.texts(), QStringList{"Please insert an insurer."});
        QCOMPARE(app.messages.shown[0].kind, MessageKind::Warning);
        QVERIFY(window.fieldWidget("COMPANY")->hasFocus());
        QCOMPARE(window.mode(), RecordWindow::Mode::Edit);
        // The single row is the preloaded "Private", so nothing was added.
        QCOMPARE(app.column("SELECT COUNT(*) FROM TBL_INSURER"), QStringList{"1"});

        window.act_Cancel->trigger();
        QCOMPARE(window.mode(), RecordWindow::Mode::Browse);
        // Cancel returns to the existing row, so the company field shows "Private" again.
        QCOMPARE(qobject_cast<QLineEdit*>(window.fieldWidget("COMPANY"))->text(), "Private");
        QCOMPARE(app.column("SELECT COUNT(*) FROM TBL_AUDIT"), QStringList{"0"});
    }

    void editSavesAndAudits()
    {
        test::AppFixture app;
        Tfrm_Insurer window(app.context);
        window.show();
        // Edits the preloaded "Private" row. The audit text names the company, not the contact.
        window.act_Edit->trigger();
        type(window.fieldWidget("NAME"), "mary");
        window.act_Save->trigger();
        QVERIFY2(app.messages.shown.isEmpty(), qPrintable(app.messages.last()));
        QCOMPARE(app.column("SELECT NAME FROM TBL_INSURER"), QStringList{"Mary"});
        QCOMPARE(app.column("SELECT DESCRIPTION || '|' || RECORD_NO FROM TBL_AUDIT"),
                 QStringList{"edited insurer|Private"});
    }

    void insurerOnAJobCardIsNotDeleted()
    {
        test::AppFixture app;
        Tfrm_Insurer window(app.context);
        window.show();
        test::sql(app).execute(
            "INSERT INTO TBL_INSURER (INSURER_ID, COMPANY) VALUES (5, 'Zurich')");
        test::sql(app).execute("INSERT INTO TBL_JOB_CARD (JOB_CARD_ID, INSURER_ID) VALUES (42, 1)");
        // The rows were added after the window opened, so its list is re-read to include them.
        window.refreshList();

        app.messages.answer({MessageAnswer::Yes});
        // Private is on job card 42, so after Yes the insurer is kept, an information notice names
        // the card, and no audit row is written.
        window.act_Delete->trigger(); // Private, on job card 42
        QCOMPARE(app.messages.texts(),
                 (QStringList{"Are you sure you want to delete this record?",
                              "This insurer is part of job card no. 42, please delete the job "
                              "card first"}));
        QCOMPARE(app.messages.shown.last().kind, MessageKind::Information);
        QCOMPARE(app.column("SELECT COUNT(*) FROM TBL_INSURER"), QStringList{"2"});
        QCOMPARE(app.column("SELECT COUNT(*) FROM TBL_AUDIT"), QStringList{"0"});

        // Row 1 is Zurich, which has no job card and can be deleted.
        window.grid()->dataset()->moveTo(1);
        app.messages.clear();
        app.messages.answer({MessageAnswer::Yes});
        window.act_Delete->trigger();
        QCOMPARE(app.messages.texts(), QStringList{"Are you sure you want to delete this record?"});
        QCOMPARE(app.column("SELECT COMPANY FROM TBL_INSURER"), QStringList{"Private"});
        QCOMPARE(app.column("SELECT DESCRIPTION || '|' || RECORD_NO FROM TBL_AUDIT"),
                 QStringList{"deleted insurer|Zurich"});
        QCOMPARE(window.grid()->footerText(), "1 Records");

        test::sql(app).execute("DELETE FROM TBL_JOB_CARD");
        test::sql(app).execute("DELETE FROM TBL_INSURER");
        // With every insurer gone, Delete shows the empty-list notice and asks no yes/no question.
        window.refreshList();
        app.messages.clear();
        window.act_Delete->trigger();
        QCOMPARE(app.messages.texts(), QStringList{"There are no records to delete."});
    }

    void statementBody_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("body");
        QTest::newRow("contact") << "Mary"
                                 << "Dear Mary\nPlease find attached your latest statement";
        QTest::newRow("no contact") << ""
                                    << "Dear \nPlease find attached your latest statement";
    }
    void statementBody()
    {
        QFETCH(QString, name);
        QFETCH(QString, body);
        // The body is "Dear ", then the name, then a newline and the fixed line. An empty name
        // leaves the trailing space after "Dear".
        QCOMPARE(people::insurerStatementBody(name), body);
    }
};

KESTRIN_TEST_MAIN(TestInsurerWindow)
#include "tst_insurer_window.moc"
