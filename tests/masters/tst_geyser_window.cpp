// The geyser window of one client, driven through its commands.

#include "grid/data_grid.h"
#include "masters/geyser_rules.h"
#include "masters/geyser_window.h"
#include "support/app_fixture.h"
#include "support/test_main.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

using namespace kestrin;

namespace {

// One client selected in the list, as the client window leaves it.
void addClient(test::AppFixture& app)
{
    // Client 9 is the id these tests expect new geysers to be stored under. Reopening the query
    // makes that client the selected one.
    test::sql(app).execute(
        "INSERT INTO TBL_CLIENT (CLIENT_ID, NAME, SURNAME) VALUES (9, 'Ann', 'Brown')");
    app.data.qry_Client->close();
    app.data.qry_Client->open();
}

void typeGeyser(Tfrm_Geyser& window, const QString& location, const QString& serial)
{
    // Location is an editable combo, so typing goes to its line edit.
    window.Location->lineEdit()->selectAll();
    QTest::keyClicks(window.Location->lineEdit(), location);
    window.Serial->selectAll();
    // Backspace clears the selected serial even when the new serial is empty, since keyClicks
    // sends nothing for "". That is how the empty-serial case is built.
    QTest::keyClick(window.Serial, Qt::Key_Backspace);
    QTest::keyClicks(window.Serial, serial);
}

// Builds one SQL expression that shows each compliance column with NULL as "-", joined by commas.
// With two items it would read "COALESCE(A, '-') || ',' || COALESCE(B, '-')".
QString complianceColumns()
{
    QStringList columns;
    for (const ComplianceItem& item : complianceItems())
        columns << "COALESCE(" + item.column + ", '-')";
    return columns.join(" || ',' || ");
}

QString currentTab(Tfrm_Geyser& window)
{
    return window.tabs()->tabText(window.tabs()->currentIndex());
}

} // namespace

// Each slot starts from its own fixture, with client 9 as the selected client.
class TestGeyserWindow : public QObject {
    Q_OBJECT
private slots:
    // The compliance group is off while browsing and on while inserting, and the grid is off
    // during the insert. The location is trimmed and title-cased ("  roof space " becomes "Roof
    // Space"), the serial is kept as typed, and the audit row names the serial.
    void untouchedBoxesStoreNothing()
    {
        test::AppFixture app;
        addClient(app);
        Tfrm_Geyser window(app.context);
        window.show();
        QCOMPARE(window.mode(), RecordWindow::Mode::Browse);
        QVERIFY(!window.compliantGroup()->isEnabled());

        window.Act_New->trigger();
        QCOMPARE(currentTab(window), "Detail");
        QCOMPARE(window.focusWidget(), window.Location);
        QVERIFY(window.compliantGroup()->isEnabled());
        QVERIFY(!window.grid()->isEnabled());
        typeGeyser(window, "  roof space ", "KW-150-0042");
        window.act_Save->trigger();

        QVERIFY2(app.messages.shown.isEmpty(), qPrintable(app.messages.last()));
        QCOMPARE(window.mode(), RecordWindow::Mode::Browse);
        QCOMPARE(app.column("SELECT CLIENT_ID || '|' || LOCATION || '|' || GEYSER FROM TBL_GEYSER"),
                 QStringList{"9|Roof Space|KW-150-0042"});
        // No box was clicked, so every compliance column is expected to be NULL, shown as "-".
        QCOMPARE(app.column("SELECT " + complianceColumns() + " FROM TBL_GEYSER"),
                 QStringList{"-,-,-,-,-,-,-,-,-,-"});
        QCOMPARE(app.column("SELECT DESCRIPTION || '|' || RECORD_NO FROM TBL_AUDIT"),
                 QStringList{"created geyser|KW-150-0042"});
        QCOMPARE(window.grid()->footerText(), "1 Records");
    }

    // One click stores "Yes". A second click stores "No", not NULL, so a cleared box differs from
    // an untouched one. The rows cover the first and last boxes as well as a middle one.
    void boxesStoreYesOrNo_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<int>("clicks");
        QTest::addColumn<QString>("stored");
        QTest::newRow("ticked") << "DRIP_TRAY" << 1 << "Yes";
        QTest::newRow("ticked and cleared") << "DRIP_TRAY" << 2 << "No";
        QTest::newRow("last box ticked and cleared") << "DRAINCOCK" << 2 << "No";
        QTest::newRow("first box ticked") << "OVERFLOW_PIPE" << 1 << "Yes";
    }
    void boxesStoreYesOrNo()
    {
        QFETCH(QString, column);
        QFETCH(int, clicks);
        QFETCH(QString, stored);
        test::AppFixture app;
        addClient(app);
        Tfrm_Geyser window(app.context);
        window.show();
        window.Act_New->trigger();
        typeGeyser(window, "Roof", "S1");
        for (int i = 0; i < clicks; ++i)
            QTest::mouseClick(window.complianceBox(column), Qt::LeftButton);
        window.act_Save->trigger();
        QVERIFY2(app.messages.shown.isEmpty(), qPrintable(app.messages.last()));
        QCOMPARE(app.column("SELECT " + column + " FROM TBL_GEYSER"), QStringList{stored});
        // ELEMENT is never clicked in these rows, so it must stay NULL, which shows the click
        // changed only the named box.
        QCOMPARE(app.column("SELECT COUNT(*) FROM TBL_GEYSER WHERE ELEMENT IS NULL"),
                 QStringList{"1"});
    }

    void aLocationIsRequired()
    {
        test::AppFixture app;
        addClient(app);
        Tfrm_Geyser window(app.context);
        window.show();
        window.Act_New->trigger();
        typeGeyser(window, "   ", "S1");
        // Leaving the Detail tab first lets the test see the failed check bring it back.
        window.tabs()->setCurrentIndex(2);
        window.act_Save->trigger();
        QCOMPARE(app.messages.texts(), QStringList{"Please insert a location"});
        QCOMPARE(app.messages.shown[0].kind, MessageKind::Warning);
        QCOMPARE(window.focusWidget(), window.Location);
        QCOMPARE(currentTab(window), "Detail");
        QCOMPARE(window.editable()->state(), DatasetState::Insert);

        // the serial is required by the table itself
        app.messages.clear();
        // An empty serial passes the window's own check and is refused when the record is posted.
        // That gives an Error message, leaves the window in Edit and stores nothing.
        typeGeyser(window, "Roof", "");
        window.act_Save->trigger();
        QCOMPARE(app.messages.texts(), QStringList{"Field 'Geyser Serial' must have a value"});
        QCOMPARE(app.messages.shown[0].kind, MessageKind::Error);
        QCOMPARE(window.mode(), RecordWindow::Mode::Edit);
        QCOMPARE(app.column("SELECT COUNT(*) FROM TBL_GEYSER"), QStringList{"0"});
    }

    void editCancelAndDelete()
    {
        test::AppFixture app;
        addClient(app);
        Tfrm_Geyser window(app.context);
        window.show();
        // Delete on an empty list shows only a notice.
        window.act_Delete->trigger();
        QCOMPARE(app.messages.texts(), QStringList{"There are no records to delete."});

        window.Act_New->trigger();
        typeGeyser(window, "garage", "S1");
        window.act_Save->trigger();

        window.act_Edit->trigger();
        QCOMPARE(currentTab(window), "Detail");
        QCOMPARE(window.focusWidget(), window.Location);
        // Capacity is stored as typed, "150 l", with no capitalising.
        window.Capacity->setFocus();
        QTest::keyClicks(window.Capacity, "150 l");
        QTest::mouseClick(window.complianceBox("ELEMENT"), Qt::LeftButton);
        window.act_Save->trigger();
        QCOMPARE(app.column("SELECT CAPACITY || '|' || ELEMENT FROM TBL_GEYSER"),
                 QStringList{"150 l|Yes"});

        window.act_Edit->trigger();
        typeGeyser(window, "Attic", "S2");
        // Cancel brings back the stored "Garage" and the ticked ELEMENT box, not the typed values.
        window.act_Cancel->trigger();
        QCOMPARE(window.mode(), RecordWindow::Mode::Browse);
        QCOMPARE(window.Location->currentText(), "Garage");
        QCOMPARE(window.complianceBox("ELEMENT")->checkState(), Qt::Checked);

        app.messages.clear();
        app.messages.answer({MessageAnswer::Yes});
        window.act_Delete->trigger();
        QCOMPARE(app.messages.texts(), QStringList{"Are you sure you want to delete this record?"});
        QCOMPARE(app.column("SELECT COUNT(*) FROM TBL_GEYSER"), QStringList{"0"});
        // Ordered by audit id, the rows record create, edit and delete, and the delete row ends
        // with the location rather than the serial.
        QCOMPARE(
            app.column("SELECT DESCRIPTION || '|' || RECORD_NO FROM TBL_AUDIT ORDER BY AUDIT_ID"),
            (QStringList{"created geyser|S1", "edited geyser|S1", "deleted geyser |Garage"}));
        QCOMPARE(window.grid()->footerText(), "0 Records");
    }

    void dropDownsOfferStoredValues()
    {
        test::AppFixture app;
        addClient(app);
        // The second geyser belongs to another client id. Location is still expected to offer both
        // locations, sorted, with the manufacturer shown once.
        test::sql(app).execute(
            "INSERT INTO TBL_GEYSER (GEYSER_ID, GEYSER, LOCATION, GEYSER_MANUFACTURER, "
            "CLIENT_ID) VALUES (1, 'S1', 'Roof', 'Kwikot', 9)");
        test::sql(app).execute(
            "INSERT INTO TBL_GEYSER (GEYSER_ID, GEYSER, LOCATION, GEYSER_MANUFACTURER, "
            "CLIENT_ID) VALUES (2, 'S2', 'Garage', 'Kwikot', 1)");
        Tfrm_Geyser window(app.context);
        window.show();
        window.Act_New->trigger();
        for (QComboBox* combo : {window.Location, window.Manufacturer}) {
            QFocusEvent focusIn(QEvent::FocusIn, Qt::TabFocusReason);
            QApplication::sendEvent(combo, &focusIn);
        }
        QCOMPARE(window.Location->count(), 2);
        QCOMPARE(window.Location->itemText(0), "Garage");
        QCOMPARE(window.Manufacturer->count(), 1);
        // Type and Position hold fixed entries that do not come from stored rows.
        QCOMPARE(window.Type->itemText(1), "Pressure");
        QCOMPARE(window.Position->itemText(0), "Horizontal");
        QCOMPARE(window.Location->currentText(), "");
    }

    // Unlike the client window, the geyser window ignores openWithNew and opens in Browse.
    void theNewFlagIsNotRead()
    {
        test::AppFixture app;
        addClient(app);
        app.context.openWithNew = true;
        Tfrm_Geyser window(app.context);
        window.show();
        QCOMPARE(window.mode(), RecordWindow::Mode::Browse);
        QCOMPARE(window.editable()->state(), DatasetState::Browse);
        QCOMPARE(window.caption(), "Geyser Installation");
    }
};

KESTRIN_TEST_MAIN(TestGeyserWindow)
#include "tst_geyser_window.moc"
