#pragma once

// KESTRIN_TEST_MAIN(TestClass), KESTRIN_TEST_GUILESS_MAIN(TestClass): QTEST_MAIN and
// QTEST_GUILESS_MAIN, except that an exception escaping one test function fails that
// function and the program goes on with the next one. Plain QtTest reports "Caught
// unhandled exception" without the exception's text and then ends the whole program,
// hiding the results of every function after it.

#include <QTest>
#if defined(QT_WIDGETS_LIB)
#include <QApplication>
#define KESTRIN_TEST_APPLICATION QApplication
#elif defined(QT_GUI_LIB)
#include <QGuiApplication>
#define KESTRIN_TEST_APPLICATION QGuiApplication
#else
#define KESTRIN_TEST_APPLICATION QCoreApplication
#endif

namespace kestrin::test {

// Runs the test object's functions; an escaping exception is reported with its text and
// the run resumes after the function that threw. Returns the number of failures.
int runGuarded(QObject& testObject, int argc, char** argv);

} // namespace kestrin::test

// The application QTEST_MAIN would make: widgets, GUI or core, by what the test links.
#define KESTRIN_TEST_MAIN(TestObject)                                                    \
    int main(int argc, char** argv)                                                      \
    {                                                                                    \
        KESTRIN_TEST_APPLICATION app(argc, argv);                                        \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                         \
        TestObject tc;                                                                   \
        QTEST_SET_MAIN_SOURCE_PATH                                                       \
        return kestrin::test::runGuarded(tc, argc, argv);                                \
    }

#define KESTRIN_TEST_GUILESS_MAIN(TestObject)                                            \
    int main(int argc, char** argv)                                                      \
    {                                                                                    \
        QCoreApplication app(argc, argv);                                                \
        TestObject tc;                                                                   \
        QTEST_SET_MAIN_SOURCE_PATH                                                       \
        return kestrin::test::runGuarded(tc, argc, argv);                                \
    }
