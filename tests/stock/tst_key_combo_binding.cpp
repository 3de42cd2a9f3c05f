// A pick list bound by key, as the location's employee box is: it shows the target's key
// under the list's text, stores the key picked, and keeps the target's key shown when the
// list is read again with other rows.

#include "inventory_test_support.h"
#include "support/test_main.h"

#include "stock/key_combo_binding.h"

#include <QAbstractItemModelTester>
#include <QComboBox>

using namespace kestrin;
using namespace kestrin::test;

namespace {

struct BoundBox {
    QComboBox combo;
    KeyComboBinding binding;
    QAbstractItemModelTester tester;

    explicit BoundBox(AppFixture& app)
        : binding(app.data.qry_Employee, QStringLiteral("FULL_NAME"), QStringLiteral("EMPLOYEE_ID"),
                  app.data.dt_Location, QStringLiteral("EMPLOYEE_ID"), &combo),
          tester(combo.model(), QAbstractItemModelTester::FailureReportingMode::QtTest)
    {
    }

    QStringList texts() const
    {
        QStringList all;
        for (int i = 0; i < combo.count(); ++i)
            all << combo.itemText(i);
        return all;
    }
};

QVariant storedEmployee(AppFixture& app)
{
    return app.data.dt_Location->field(QStringLiteral("EMPLOYEE_ID")).value();
}

} // namespace

class TestKeyComboBinding : public QObject {
    Q_OBJECT
private slots:
    void showsTheTargetsKeyAndStoresThePick()
    {
        AppFixture app;
        const int botha = addEmployee(app, "Ben", "Botha");
        const int adams = addEmployee(app, "Ann", "Adams");
        const int van = addLocation(app, "Van 1", botha);
        const int store = addLocation(app, "Main Store");
        reopen(app.data.qry_Employee);
        reopen(app.data.dt_Location);
        QVERIFY(app.data.dt_Location->locate("LOCATION_ID", van));

        BoundBox box(app);
        // The list's order and text; each row's key beside it.
        const QStringList texts = box.texts();
        QVERIFY2(texts.indexOf("Ann Adams") >= 0 &&
                     texts.indexOf("Ann Adams") < texts.indexOf("Ben Botha"),
                 qPrintable(texts.join(", ")));
        QCOMPARE(box.combo.itemData(box.combo.findText("Ann Adams")).toInt(), adams);
        QCOMPARE(box.combo.currentText(), "Ben Botha");

        box.combo.setCurrentIndex(box.combo.findText("Ann Adams"));
        QVERIFY(app.data.dt_Location->isEditing());
        QCOMPARE(storedEmployee(app).toInt(), adams);
        box.combo.setCurrentIndex(-1);
        QVERIFY(storedEmployee(app).isNull());
        app.data.dt_Location->cancel();
        QCOMPARE(box.combo.currentText(), "Ben Botha");

        // A row without a key shows nothing; moving back shows the key again.
        QVERIFY(app.data.dt_Location->locate("LOCATION_ID", store));
        QCOMPARE(box.combo.currentIndex(), -1);
        QVERIFY(app.data.dt_Location->locate("LOCATION_ID", van));
        QCOMPARE(box.combo.currentText(), "Ben Botha");
        QVERIFY(!app.data.dt_Location->isEditing());
    }

    void keepsTheTargetsKeyWhenTheListIsReadAgain()
    {
        AppFixture app;
        const int botha = addEmployee(app, "Ben", "Botha");
        const int van = addLocation(app, "Van 1", botha);
        reopen(app.data.qry_Employee);
        reopen(app.data.dt_Location);
        QVERIFY(app.data.dt_Location->locate("LOCATION_ID", van));
        BoundBox box(app);
        const int before = box.combo.count();
        const int bothaRow = box.combo.currentIndex();
        QCOMPARE(box.combo.currentText(), "Ben Botha");

        // Two more that sort before Botha move him down the list.
        addEmployee(app, "Ann", "Adams");
        addEmployee(app, "Abe", "Abrahams");
        reopen(app.data.qry_Employee);
        QCOMPARE(box.combo.count(), before + 2);
        QCOMPARE(box.combo.currentIndex(), bothaRow + 2);
        QCOMPARE(box.combo.currentText(), "Ben Botha");
        QCOMPARE(box.combo.currentData().toInt(), botha);
        // Reading the list is not an edit of the target.
        QVERIFY(!app.data.dt_Location->isEditing());

        // A closed list empties the box.
        app.data.qry_Employee->close();
        QCOMPARE(box.combo.count(), 0);
        QCOMPARE(box.combo.currentIndex(), -1);
        QVERIFY(!app.data.dt_Location->isEditing());
    }
};

KESTRIN_TEST_MAIN(TestKeyComboBinding)
#include "tst_key_combo_binding.moc"
