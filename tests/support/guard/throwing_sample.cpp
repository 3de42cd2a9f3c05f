// Not a test of its own: a test program whose functions throw, run by tst_test_main.
#include "support/test_main.h"

#include <stdexcept>

class ThrowingSample : public QObject {
    Q_OBJECT
private slots:
    void throwsFirst() { throw std::runtime_error("first fault"); }
    void passesAfter() { QVERIFY(true); }
    void throwsOnSecondRow_data()
    {
        QTest::addColumn<int>("row");
        QTest::newRow("one") << 1;
        QTest::newRow("two") << 2;
    }
    void throwsOnSecondRow()
    {
        QFETCH(int, row);
        if (row == 2)
            throw std::logic_error("second row fault");
    }
    void passesLast() { QVERIFY(true); }
};

KESTRIN_TEST_GUILESS_MAIN(ThrowingSample)
#include "throwing_sample.moc"
