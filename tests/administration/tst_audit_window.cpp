// The audit window: the row limit, the >1000 question, and a search that runs on the
// server over the whole trail while the row limit still holds.

#include "administration/audit_window.h"
#include "grid/data_grid.h"
#include "grid/filter_editor_dialog.h"
#include "shell/audit_writer.h"
#include "support/app_fixture.h"
#include "support/test_main.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

using namespace kestrin;

namespace {

// 150 rows: "edited client" for the even numbers, "created job card" for the odd ones.
void fillTrail(test::AppFixture& app)
{
    // Each entry is committed in its own unit, with record number i. Odd numbers get "created job
    // card" and even ones "edited client", so the newest, 150, is "edited client".
    for (int i = 1; i <= 150; ++i)
        app.data.commitUnit([&] {
            writeAudit(app.context,
                       i % 2 ? QStringLiteral("created job card") : QStringLiteral("edited client"),
                       QString::number(i));
        });
}

// setCurrentIndex alone does not emit activated, so the signal is emitted by hand, as a user's
// choice would. A count not in the list gives index -1.
void chooseRowCount(Tfrm_Audit& window, int count)
{
    QComboBox* box = window.rowCountBox();
    const int index = box->findText(QString::number(count));
    box->setCurrentIndex(index);
    emit box->activated(index);
}

// Opens the filter editor through the Search action and fills condition 0, adding it if the editor
// has none. After accept the editor's message must be empty.
void search(Tfrm_Audit& window, const QString& column, const QString& op, const QString& value)
{
    window.act_Filter->trigger();
    FilterEditorDialog* editor = window.grid()->filterEditor();
    QVERIFY(editor);
    if (editor->conditionCount() == 0)
        editor->addCondition();
    editor->columnBox(0)->setCurrentIndex(editor->columnBox(0)->findText(column));
    editor->operatorBox(0)->setCurrentIndex(editor->operatorBox(0)->findText(op));
    editor->valueEdit(0)->setText(value);
    editor->accept();
    QVERIFY2(editor->message().isEmpty(), qPrintable(editor->message()));
}

// Reads RECORD_NO by moving the current record through every row, so the dataset is left on its
// last row.
QStringList recordTexts(Dataset* audits)
{
    QStringList texts;
    for (int row = 0; row < audits->recordCount(); ++row) {
        audits->moveTo(row);
        texts << audits->field(QStringLiteral("RECORD_NO")).asString();
    }
    return texts;
}

} // namespace

class TestAuditWindow : public QObject {
    Q_OBJECT
private slots:
    // The row-count choices and the default of 100 match the purchase window's Show box. The
    // headers are the field labels of the grid's columns, in order.
    void commandsAndColumns()
    {
        test::AppFixture app;
        Tfrm_Audit window(app.context);
        QCOMPARE(window.windowTitle(), QStringLiteral("Audit"));
        QCOMPARE(window.act_Filter->text(), QStringLiteral("&Search"));
        QCOMPARE(window.act_Filter->statusTip(), QStringLiteral("Search through the records"));
        QCOMPARE(window.act_Reset->text(), QStringLiteral("C&lear"));
        QCOMPARE(window.act_Reset->statusTip(), QStringLiteral("Show all records"));
        QStringList items;
        for (int i = 0; i < window.rowCountBox()->count(); ++i)
            items << window.rowCountBox()->itemText(i);
        QCOMPARE(items,
                 (QStringList{"10", "100", "1000", "2000", "3000", "5000", "10000", "100000"}));
        QCOMPARE(window.rowCountBox()->currentText(), QStringLiteral("100"));
        QStringList headers;
        for (const QString& name : window.grid()->fieldNames())
            headers << app.data.qry_Audit->field(name).label();
        QCOMPARE(headers,
                 (QStringList{"Description", "Date and Time", "Record Number", "User Name"}));
    }

    // 150 rows with the default limit show 100. At limit 10 the newest ten appear, 150 down to
    // 141.
    void rowLimitAndSearch()
    {
        test::AppFixture app;
        fillTrail(app);
        Tfrm_Audit window(app.context);
        window.show();
        Dataset* audits = app.data.qry_Audit;
        QCOMPARE(audits->recordCount(), 100);

        chooseRowCount(window, 10);
        QVERIFY(app.messages.shown.isEmpty());
        QCOMPARE(recordTexts(audits), (QStringList{"150", "149", "148", "147", "146", "145", "144",
                                                   "143", "142", "141"}));
        QCOMPARE(window.grid()->footerText(), QStringLiteral("10 Records"));

        // Searched on the server, case ignored, and still at most ten rows.
        search(window, QStringLiteral("Description"), QStringLiteral("equals"),
               QStringLiteral("EDITED CLIENT"));
        QVERIFY2(app.messages.shown.isEmpty(), qPrintable(app.messages.last()));
        // Only even numbers match "EDITED CLIENT", so case was ignored. They run 150 down by twos
        // to 132, ten rows, so the limit still holds.
        QCOMPARE(recordTexts(audits), (QStringList{"150", "148", "146", "144", "142", "140", "138",
                                                   "136", "134", "132"}));
        search(window, QStringLiteral("Record Number"), QStringLiteral("equals"),
               QStringLiteral("3"));
        // Record 3 lies outside the newest ten, so the search ran over the whole trail.
        QCOMPARE(recordTexts(audits), QStringList{"3"});
        // A quote typed in the value stays a value.
        search(window, QStringLiteral("Description"), QStringLiteral("contains"),
               QStringLiteral("x' OR 'a'='a"));
        // No description contains the typed text, so no rows come back.
        QCOMPARE(audits->recordCount(), 0);

        // Clear lists the newest rows again, with the chosen limit.
        window.act_Reset->trigger();
        // After Clear the newest record is first again, and the limit of 10 chosen earlier still
        // applies.
        QCOMPARE(recordTexts(audits).first(), QStringLiteral("150"));
        QCOMPARE(audits->recordCount(), 10);
    }

    // Choosing more than 1000 rows asks first. A No leaves the rows alone; a Yes loads them.
    void manyRowsAreAskedFor()
    {
        test::AppFixture app;
        fillTrail(app);
        Tfrm_Audit window(app.context);
        window.show();
        Dataset* audits = app.data.qry_Audit;

        chooseRowCount(window, 10);
        chooseRowCount(window, 2000); // answered No
        QCOMPARE(app.messages.texts(),
                 QStringList{QStringLiteral("Displaying many records can take time depending on "
                                            "the speed of your system. Continue?")});
        // After the question is declined the list keeps its 10 rows, while the box still reads
        // 2000.
        QCOMPARE(audits->recordCount(), 10);
        QCOMPARE(window.rowCountBox()->currentText(), QStringLiteral("2000"));

        app.messages.answer({MessageAnswer::Yes});
        chooseRowCount(window, 5000);
        // The limit of 5000 exceeds the 150 rows, so all are loaded. The limit goes into the query
        // as "FIRST 5000".
        QCOMPARE(audits->recordCount(), 150);
        QVERIFY(audits->selectText().startsWith(QStringLiteral(" SELECT FIRST 5000")));
    }
};

KESTRIN_TEST_MAIN(TestAuditWindow)
#include "tst_audit_window.moc"
