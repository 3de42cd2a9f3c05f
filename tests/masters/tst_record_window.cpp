// The search group that larger record windows share, on the client list.

#include "grid/data_grid.h"
#include "grid/filter_editor_dialog.h"
#include "masters/record_window.h"
#include "support/app_fixture.h"
#include "support/test_main.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QTest>
#include <QToolBar>
#include <QVBoxLayout>

using namespace kestrin;

namespace {

// A bare record window over the client dataset: a grid on qry_Client showing SURNAME and CITY sits
// under the window's toolbar, with the shared search group below the grid. The description
// overrides give fixed texts and an empty audit text.
class ClientListWindow : public RecordWindow {
public:
    explicit ClientListWindow(AppContext& context)
        : RecordWindow(context, "Tfrm_Test", "Test", context.data.dt_Client),
          grid(new DataGrid(context.data.qry_Client, {"SURNAME", "CITY"}, this))
    {
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(toolBar());
        layout->addWidget(grid);
        // The search group is kept in a field so the test can check that it is disabled while a
        // record is being edited.
        search = createSearchGroup(grid, context.data.qry_Client, true);
        layout->addWidget(search);
        setList(grid, context.data.qry_Client);
    }
    DataGrid* grid;
    QGroupBox* search;

protected:
    QString createdDescription() const override { return "created client"; }
    QString editedDescription() const override { return "edited client"; }
    QString deletedDescription() const override { return "deleted client"; }
    QString auditRecordText() const override { return {}; }
};

} // namespace

class TestRecordWindow : public QObject {
    Q_OBJECT
private slots:
    void searchFiltersTheListOnTheServer()
    {
        test::AppFixture app;
        // The surname with an apostrophe is the one the search later picks, so the test also sees
        // how a quote reaches the SQL.
        for (const char* surname : {"Botha", "O'Brien", "Adams"})
            test::sql(app).execute("INSERT INTO TBL_CLIENT (CLIENT_ID, SURNAME) "
                                   "VALUES (NEXT VALUE FOR GEN_CLIENT_ID, :SURNAME)",
                                   {{"SURNAME", surname}});
        app.data.commit();
        app.data.qry_Client->refresh();
        ClientListWindow window(app.context);
        window.show();
        QCOMPARE(window.act_Filter->text(), "&Search");
        QCOMPARE(window.act_Reset->text(), "S&how All");
        QCOMPARE(window.act_Export->text(), "&Export");

        window.act_Filter->trigger();
        FilterEditorDialog* editor = window.grid->filterEditor();
        QVERIFY(editor);
        // A condition is added only when the editor opens with none, so that row 0 exists for the
        // column box and value edit used next.
        if (editor->conditionCount() == 0)
            editor->addCondition();
        editor->columnBox(0)->setCurrentIndex(editor->columnBox(0)->findText("SURNAME"));
        editor->valueEdit(0)->setText("O'Brien");
        editor->accept();
        QVERIFY2(app.messages.shown.isEmpty(), qPrintable(app.messages.last()));
        QCOMPARE(app.data.qry_Client->recordCount(), 1);
        QCOMPARE(app.data.qry_Client->field("SURNAME").asString(), "O'Brien");
        // The quote appears doubled inside the query's own select text, which shows the filter was
        // written into the server query rather than applied to rows already fetched.
        QVERIFY(app.data.qry_Client->selectText().contains("(SURNAME = 'O''Brien')"));

        window.act_Reset->trigger();
        QCOMPARE(app.data.qry_Client->recordCount(), 3);

        // While a new record is being entered the search group is disabled; cancelling the edit
        // enables it again.
        window.Act_New->trigger();
        QVERIFY(!window.search->isEnabled()); // the record cannot change while edited
        window.act_Cancel->trigger();
        QVERIFY(window.search->isEnabled());
    }
};

KESTRIN_TEST_MAIN(TestRecordWindow)
#include "tst_record_window.moc"
