#include "test_main.h"

#include <QFile>
#include <QMetaMethod>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <cstdio>
#include <exception>
#include <string>

namespace kestrin::test {

namespace {

// The test functions in the order QtTest runs them: private slots without parameters,
// less the data functions and the fixture slots.
QStringList testFunctions(const QMetaObject& meta)
{
    static const QStringList fixtures{QStringLiteral("initTestCase"),
                                      QStringLiteral("initTestCase_data"),
                                      QStringLiteral("cleanupTestCase"), QStringLiteral("init"),
                                      QStringLiteral("cleanup")};
    QStringList names;
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
        const QMetaMethod method = meta.method(i);
        if (method.methodType() != QMetaMethod::Slot || method.access() != QMetaMethod::Private ||
            method.parameterCount() != 0)
            continue;
        const QString name = QString::fromLatin1(method.name());
        if (!name.endsWith(QLatin1String("_data")) && !fixtures.contains(name))
            names << name;
    }
    return names;
}

std::string currentExceptionText()
{
    try {
        throw;
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return "(not a std::exception)";
    }
}

// QtTest names the function it caught the exception in only in its log; a second logger
// into a file keeps that log readable after the run was cut short.
QString functionThatThrew(const QString& trailPath)
{
    QFile trail(trailPath);
    if (!trail.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    static const QRegularExpression failure(
        QStringLiteral(R"(FAIL!\s*:\s*\w+::(\w+)\(.*\)\s+Caught unhandled exception)"));
    QString name;
    for (auto match = failure.globalMatch(QString::fromUtf8(trail.readAll())); match.hasNext();)
        name = match.next().captured(1);
    return name;
}

} // namespace

int runGuarded(QObject& testObject, int argc, char** argv)
{
    // Options or chosen functions on the command line: QtTest's own run, as asked.
    if (argc > 1)
        return QTest::qExec(&testObject, argc, argv);

    QTemporaryFile trail;
    if (!trail.open())
        return QTest::qExec(&testObject, argc, argv);
    trail.close();

    QStringList remaining = testFunctions(*testObject.metaObject());
    int failures = 0;
    while (!remaining.isEmpty()) {
        const QStringList arguments =
            QStringList{QString::fromLocal8Bit(argv[0]), QStringLiteral("-o"),
                        QStringLiteral("-,txt"), QStringLiteral("-o"),
                        trail.fileName() + QStringLiteral(",txt")} +
            remaining;
        try {
            return failures + QTest::qExec(&testObject, arguments);
        } catch (...) {
            ++failures;
            const std::string text = currentExceptionText();
            const QString threw = functionThatThrew(trail.fileName());
            std::fprintf(stdout, "   The exception in %s: %s\n",
                         threw.isEmpty() ? "the test fixture" : qPrintable(threw + QStringLiteral("()")),
                         text.c_str());
            std::fflush(stdout);
            const qsizetype at = remaining.indexOf(threw);
            if (at < 0)
                break; // thrown outside a test function: nothing after it can run
            remaining = remaining.mid(at + 1);
        }
    }
    return failures;
}

} // namespace kestrin::test
