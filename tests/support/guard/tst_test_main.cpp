// A test function that throws fails alone, with the exception's text, and the functions
// after it still run.
#include "support/test_main.h"

#include <QProcess>

// Runs the throwing sample as a separate program and checks its exit and output, so the exceptions
// never reach this test's own functions.
class TestTestMain : public QObject {
    Q_OBJECT
private slots:
    void anEscapingExceptionFailsOnlyItsFunction()
    {
        QProcess sample;
        // Path to the sample program, from the KESTRIN_THROWING_SAMPLE macro.
        sample.start(QStringLiteral(KESTRIN_THROWING_SAMPLE), QStringList{});
        QVERIFY(sample.waitForFinished(30000));
        const QString out = QString::fromUtf8(sample.readAllStandardOutput());
        QCOMPARE(sample.exitStatus(), QProcess::NormalExit);
        // QtTest exits with the number of failed functions: throwsFirst and row "two" of
        // throwsOnSecondRow give 2, and NormalExit shows no crash.
        QCOMPARE(sample.exitCode(), 2);
        QVERIFY2(out.contains(QLatin1String("The exception in throwsFirst(): first fault")), qPrintable(out));
        // A PASS after each throwing function shows the run went on past the exception.
        QVERIFY2(out.contains(QLatin1String("PASS   : ThrowingSample::passesAfter()")), qPrintable(out));
        QVERIFY2(out.contains(QLatin1String("The exception in throwsOnSecondRow(): second row fault")),
                 qPrintable(out));
        QVERIFY2(out.contains(QLatin1String("PASS   : ThrowingSample::passesLast()")), qPrintable(out));
    }
};

KESTRIN_TEST_GUILESS_MAIN(TestTestMain)
#include "tst_test_main.moc"
