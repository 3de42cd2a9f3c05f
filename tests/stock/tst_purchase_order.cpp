// The purchase order: what it prints for a purchase read from the database, and Print
// from the purchase window.

#include "purchase_test_support.h"
#include "support/test_main.h"

#include "reports/documents/purchase_order.h"
#include "reports/output/pdf_writer.h"
#include "reports/output/preview_window.h"

#include <QApplication>
#include <QDir>

using namespace kestrin;
using namespace kestrin::test;

namespace {

// Purchase 7 of Pipe World: two lines, one at a discount, and a note.
void addPurchase(PurchaseFixture& app)
{
    // Purchase 7's header, tied to the fixture's supplier by parameter, with the note that the
    // order prints under Please Note.
    test::sql(app).execute(
        "INSERT INTO TBL_PURCHASES (PURCHASE_ID, SUPPLIER_ID, PURCHASE_DATE, NOTES) "
        "VALUES (7, :SUPPLIER, '2026-03-14', 'Deliver to the back gate')",
        {{"SUPPLIER", app.supplier}});
    const int elbow = addItem(app, "ELB15");
    // Ten of the fixture's item at 100.00 and four of the second item at 2.50, both on purchase 7;
    // the order counts both lines whether they are marked No or Yes.
    addMovement(app, app.item, app.store, {"In", "10", "No", "100.00", {}, 7});
    addMovement(app, elbow, app.store, {"In", "4", "Yes", "2.50", {}, 7});
    // The discount of 10 falls on every movement of the fixture's item, so only on the first line:
    // 10 × 100.00 less 10 % is 900.00, and with the second line's 4 × 2.50 the order comes to
    // 910.00 before tax.
    test::sql(app).execute("UPDATE TBL_INV_TRANS SET ITEM_DISCOUNT = 10 WHERE INVENTORY_ID = :ITEM",
                           {{"ITEM", app.item}});
}

// Collects the text of every text item, page by page in drawing order, so that a value can be read
// by its position after its label.
QStringList texts(const reports::Document& document)
{
    QStringList result;
    for (const reports::Page& page : document.pages)
        for (const reports::DrawItem& item : page.items)
            if (item.kind == reports::DrawKind::Text)
                result << item.text;
    return result;
}

reports::Document order(PurchaseFixture& app)
{
    // With the variable set, each data row also writes a PDF named by its data tag, such as
    // purchase-order-14.pdf.
    reports::Document document = reports::preparePurchaseOrder(app.data, 7);
    // Set KESTRIN_DOCUMENT_PDF_DIR to look at it.
    const QString folder = qEnvironmentVariable("KESTRIN_DOCUMENT_PDF_DIR");
    if (!folder.isEmpty())
        reports::writePdf(document, QDir(folder).filePath(
                                        QStringLiteral("purchase-order-%1.pdf")
                                            .arg(QString::fromLatin1(QTest::currentDataTag()))));
    return document;
}

} // namespace

class TestPurchaseOrder : public QObject {
    Q_OBJECT
private slots:
    void printsThePurchase_data()
    {
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QStringList>("totals");
        // At 14 % the tax on 910.00 is 127.40, giving 1,037.40; at 15 % it is 136.50, giving
        // 1,046.50.
        QTest::newRow("14") << "14" << QStringList{"R 910.00", "R 127.40", "R 1,037.40"};
        QTest::newRow("15") << "15" << QStringList{"R 910.00", "R 136.50", "R 1,046.50"};
    }
    void printsThePurchase()
    {
        QFETCH(QString, rate);
        QFETCH(QStringList, totals);
        PurchaseFixture app(true, rate);
        addPurchase(app);
        const reports::Document document = order(app);
        QCOMPARE(document.title, "Purchase Order");
        QCOMPARE(document.pages.size(), 1);
        const QStringList printed = texts(document);
        for (const QString& text : QStringList{"Purchase Order",
                                               "Kestrin Plumbing",
                                               "PO No.",
                                               "7",
                                               "2026/03/14",
                                               "Pipe World",
                                               "12 Dock Road",
                                               "Cape Town",
                                               "Item",
                                               "Description",
                                               "Price Excl",
                                               "Qty",
                                               "GEY150",
                                               "R 100.00",
                                               "10.00",
                                               "ELB15",
                                               "R 2.50",
                                               "4.00",
                                               "Total Excl",
                                               "Tax",
                                               "Total Incl",
                                               "Please Note",
                                               "Deliver to the back gate",
                                               "Page 1 of "})
            QVERIFY2(printed.contains(text),
                     qPrintable(text + " missing from " + printed.join('|')));
        // The page count is its own text item, right after "Page 1 of ".
        QCOMPARE(printed.value(printed.indexOf("Page 1 of ") + 1), "1");
        // The three totals sit at every second item after "Total Excl", with the "Tax" and "Total
        // Incl" labels between them; value() gives an empty string if the list runs short.
        const qsizetype excl = printed.indexOf("Total Excl");
        QCOMPARE((QStringList{printed.value(excl + 1), printed.value(excl + 3),
                              printed.value(excl + 5)}),
                 totals);
    }

    void printFromTheWindow()
    {
        PurchaseFixture app;
        addPurchase(app);
        // Committed before the window opens and reads its list.
        app.data.commit();
        Tfrm_Purchases w(app.context);
        w.show();
        QVERIFY(w.listQuery()->locate("PURCHASE_ID", 7));
        w.act_Print->trigger();
        QCOMPARE(app.messages.texts(), QStringList{});
        reports::Tfrm_Preview* preview = nullptr;
        // Print opens the preview as a top-level window without a message; the last preview found
        // among the top-level widgets is checked and then closed.
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* found = qobject_cast<reports::Tfrm_Preview*>(widget))
                preview = found;
        QVERIFY(preview);
        QCOMPARE(preview->windowTitle(), "Purchase Order");
        preview->close();
    }
};

KESTRIN_TEST_MAIN(TestPurchaseOrder)
#include "tst_purchase_order.moc"
