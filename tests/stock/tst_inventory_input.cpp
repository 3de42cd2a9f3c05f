// What the inventory window's boxes let through: the prices are exact money typed with
// a point or a comma, and the texts stop at their columns' lengths, so the Save that
// follows stores exactly what the boxes show.

#include "inventory_test_support.h"
#include "support/test_main.h"

#include "stock/inventory_window.h"

#include <QAction>
#include <QComboBox>

using namespace kestrin;
using namespace kestrin::test;

class TestInventoryInput : public QObject {
    Q_OBJECT
private slots:
    void typedItemIsStoredAsShown_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("cost");
        QTest::addColumn<QString>("selling");
        QTest::addColumn<QString>("prices"); // cost|selling, as shown once typed and as stored
        QTest::addColumn<int>("codeLength");
        QTest::newRow("decimal comma") << "CU15" << "12,50" << "20,5" << "12.50|20.50" << 4;
        QTest::newRow("minus, letters and a third decimal dropped")
            << "CU15" << "-7a.255" << "1x0" << "7.25|10.00" << 4;
        QTest::newRow("point without decimals") << "CU15" << "30." << ".5" << "30.00|0.50" << 4;
        QTest::newRow("code longer than its column")
            << QString(70, u'C') << "1" << "2" << "1.00|2.00" << 50;
    }
    void typedItemIsStoredAsShown()
    {
        QFETCH(QString, code);
        QFETCH(QString, cost);
        QFETCH(QString, selling);
        QFETCH(QString, prices);
        QFETCH(int, codeLength);
        AppFixture app;
        Tfrm_Inventory window(app.context);
        window.show();
        window.Act_New->trigger();
        type(window.stockCodeEdit(), code);
        type(window.costPriceEdit(), cost);
        type(window.sellingPriceEdit(), selling);
        type(window.descriptionEdit(), QString(250, u'd'));
        window.typeBox()->lineEdit()->selectAll();
        QTest::keyClicks(window.typeBox()->lineEdit(), QString(40, u'M'));
        // no error box on a keystroke; the prices read as the item holds them
        QVERIFY2(app.messages.shown.isEmpty(), qPrintable(app.messages.last()));
        QCOMPARE(window.costPriceEdit()->text() + u'|' + window.sellingPriceEdit()->text(),
                 prices);
        QCOMPARE(window.stockCodeEdit()->text().size(), codeLength);

        window.act_Save->trigger();
        QVERIFY2(app.messages.shown.isEmpty(), qPrintable(app.messages.last()));
        QCOMPARE(window.mode(), RecordWindow::Mode::Browse);
        QCOMPARE(app.column("SELECT COST_PRICE || '|' || SELLING_PRICE FROM TBL_INVENTORY "
                            "WHERE DESCRIPTION STARTING 'd'"),
                 QStringList{prices});
        QCOMPARE(app.column("SELECT CHAR_LENGTH(STOCK_CODE) || '|' || CHAR_LENGTH(DESCRIPTION) "
                            "|| '|' || CHAR_LENGTH(INVENTORY_TYPE) FROM TBL_INVENTORY "
                            "WHERE DESCRIPTION STARTING 'd'"),
                 QStringList{QStringLiteral("%1|200|20").arg(codeLength)});
    }
};

KESTRIN_TEST_MAIN(TestInventoryInput)
#include "tst_inventory_input.moc"
