// The packed row store gives back every value exactly as it was put in.

#include "support/test_main.h"

#include "common/decimal.h"
#include "dataset/row_store.h"

#include <QDateTime>
#include <QTest>
#include <QTimeZone>

using namespace kestrin;

// Each test builds its own RowStore, so no stored rows carry over from one test to the next.
class TestRowStore : public QObject {
    Q_OBJECT
private slots:
    void valuesComeBackAsTheyWent_data()
    {
        // One QVariant per row, and each must come back with its type and its content: ints within
        // and beyond 32 bits, two Decimals, local and UTC timestamps, text within and outside
        // Latin-1, empty versus null text, and bytes.
        QTest::addColumn<QVariant>("value");
        QTest::newRow("null") << QVariant();
        QTest::newRow("int") << QVariant(-42);
        QTest::newRow("big int") << QVariant(qlonglong(9'000'000'000'123LL));
        QTest::newRow("money") << QVariant::fromValue(Decimal(-123456, 2));
        QTest::newRow("exact, 4 places") << QVariant::fromValue(Decimal(5, 4));
        QTest::newRow("date") << QVariant(QDate(2026, 2, 28));
        QTest::newRow("time") << QVariant(QTime(23, 59, 58, 999));
        QTest::newRow("local timestamp") << QVariant(QDateTime(QDate(2024, 1, 2), QTime(8, 30)));
        QTest::newRow("utc timestamp")
            << QVariant(QDateTime(QDate(2024, 1, 2), QTime(8, 30), QTimeZone::utc()));
        QTest::newRow("double") << QVariant(0.1);
        QTest::newRow("bool") << QVariant(true);
        QTest::newRow("latin-1 text") << QVariant(QString("Müller, 12 Long St"));
        QTest::newRow("other text") << QVariant(QString("Ševčík ✓"));
        QTest::newRow("empty text") << QVariant(QString(""));
        QTest::newRow("null text") << QVariant(QString());
        // The explicit length keeps the leading zero byte, which would otherwise end the string at
        // once.
        QTest::newRow("bytes") << QVariant(QByteArray("\x00\x01", 2));
    }
    void valuesComeBackAsTheyWent()
    {
        QFETCH(QVariant, value);
        RowStore store;
        // The value sits between an int and a text, so a value packed at the wrong width would
        // disturb column 2, and the check on "after" would catch it.
        const std::vector<QVariant> row{QVariant(1), value, QVariant(QString("after"))};
        store.append(row);
        const QVariant back = store.value(0, 1);
        // Types are compared first, since QVariant's == can call values of different types equal.
        QCOMPARE(back.userType(), value.userType());
        QCOMPARE(back, value);
        // QVariant's == treats a null and an empty QString as equal, so for text the null-ness is
        // checked on its own.
        if (value.typeId() == QMetaType::QString)
            QCOMPARE(back.toString().isNull(), value.toString().isNull());
        QCOMPARE(store.value(0, 2).toString(), "after"); // text after it is where it was
        QVERIFY(!store.value(0, 3).isValid());           // a column the row never had
    }

    // A column of few texts shares them; one of many keeps each in its row. The change
    // from one to the other happens part way through the rows.
    void textsComeBackWhetherSharedOrNot()
    {
        RowStore store;
        const int rows = 1500;
        for (int i = 0; i < rows; ++i)
            store.append(
                {QVariant(QString("Client %1").arg(i)), QVariant(QString(i % 3 ? "Yes" : "No"))});
        // Rows are read only after all 1500 are in, so both sides of the switch in storage are
        // checked.
        for (int i = 0; i < rows; ++i) {
            QCOMPARE(store.value(i, 0).toString(), QString("Client %1").arg(i));
            QCOMPARE(store.value(i, 1).toString(), QString(i % 3 ? "Yes" : "No"));
        }
    }

    void rowsAreReplacedInsertedAndErased()
    {
        RowStore store;
        for (const char* name : {"Ceres", "Paarl"})
            store.append({QVariant(QString(name))});
        // Bellville goes in before Paarl, then setRow replaces Ceres with a two-value row, which
        // leaves the order Citrusdal, Bellville, Paarl.
        store.insert(1, {QVariant(QString("Bellville")), QVariant(3)});
        store.setRow(0, {QVariant(QString("Citrusdal")), QVariant(7)});
        QCOMPARE(store.size(), 3);
        QCOMPARE(store.row(0, 2), (std::vector<QVariant>{QString("Citrusdal"), 7}));
        // Asking three values of a two-value row pads the third with an invalid QVariant.
        QCOMPARE(store.row(1, 3), (std::vector<QVariant>{QString("Bellville"), 3, QVariant()}));
        // Erasing row 0 moves the rest up, so Bellville is now row 0 and Paarl row 1.
        store.erase(0);
        QCOMPARE(store.value(0, 0).toString(), "Bellville");
        QCOMPARE(store.value(1, 0).toString(), "Paarl");
        store.clear();
        QCOMPARE(store.size(), 0);
    }
};

KESTRIN_TEST_MAIN(TestRowStore)
#include "tst_row_store.moc"
