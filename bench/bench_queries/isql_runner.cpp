/*
 * Runs isql as a separate process for each run and times the whole process. writeScript turns a
 * script body into a file in the scratch directory, named from the first 12 hex digits of the
 * body's SHA-1. run starts isql on that file against the database. countRows and time build their
 * scripts on these two, writing each script before any clock starts. An abnormal end, a nonzero
 * exit or any text on standard error throws.
 */
#include "isql_runner.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <stdexcept>

namespace kestrin::bench {

IsqlRunner::IsqlRunner(QString program, QString database, QString scratchDir)
    : m_program(std::move(program)), m_database(std::move(database)),
      m_scratchDir(std::move(scratchDir))
{
    // writeScript opens files in this directory, so it and any missing parents are created up
    // front.
    QDir().mkpath(m_scratchDir);
}

QString IsqlRunner::writeScript(const QString& body)
{
    // One file per distinct script, written before the clock starts.
    const QByteArray bytes = body.toUtf8();
    // The same body always gets the same name, so timing one statement again rewrites one file
    // instead of adding another.
    const QString path =
        QDir(m_scratchDir)
            .absoluteFilePath(QStringLiteral("isql-%1.sql")
                                  .arg(QString::fromLatin1(
                                      QCryptographicHash::hash(bytes, QCryptographicHash::Sha1)
                                          .toHex()
                                          .left(12))));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) < 0)
        throw std::runtime_error(QStringLiteral("Cannot write %1").arg(path).toStdString());
    return path;
}

QString IsqlRunner::run(const QString& script, bool keepOutput, double* ms)
{
    QProcess process;
    // Output that is not kept goes to the null device instead of being buffered in this process,
    // but isql still prints it inside the timed span.
    if (!keepOutput)
        process.setStandardOutputFile(QProcess::nullDevice());
    // -b stops at the first error, so a failing statement cannot pass for a fast one.
    const QStringList args{QStringLiteral("-q"),
                           QStringLiteral("-b"),
                           QStringLiteral("-ch"),
                           QStringLiteral("UTF8"),
                           QStringLiteral("-u"),
                           QStringLiteral("SYSDBA"),
                           QStringLiteral("-i"),
                           script,
                           m_database};
    QElapsedTimer timer;
    timer.start();
    process.start(m_program, args);
    // -1 means no timeout. A process that fails to start leaves finished false, which the check
    // below turns into an exception.
    const bool finished = process.waitForStarted(-1) && process.waitForFinished(-1);
    const qint64 nanoseconds = timer.nsecsElapsed();
    const QString errors = QString::fromUtf8(process.readAllStandardError()).trimmed();
    // Text on standard error counts as failure even when the exit code is 0.
    if (!finished || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0 ||
        !errors.isEmpty())
        throw std::runtime_error(QStringLiteral("%1 failed (%2): %3")
                                     .arg(m_program, process.errorString(), errors)
                                     .toStdString());
    if (ms)
        *ms = double(nanoseconds) / 1e6;
    return keepOutput ? QString::fromUtf8(process.readAllStandardOutput()) : QString();
}

int IsqlRunner::countRows(const QString& statement)
{
    const QString output =
        run(writeScript(QStringLiteral("SET HEADING OFF;\nSET COUNT ON;\n%1;\n").arg(statement)),
            true, nullptr);
    // With SET COUNT ON, isql reports "Records affected: N" after the select, and the first such
    // line is taken.
    static const QRegularExpression records(QStringLiteral("Records affected: (\\d+)"));
    const auto match = records.match(output);
    if (!match.hasMatch())
        throw std::runtime_error("isql did not report how many rows it printed");
    return match.captured(1).toInt();
}

Timing IsqlRunner::time(const QString& statement, int runs, int rows, int copies)
{
    // For example, copies = 4 gives the heading line followed by four identical statement lines,
    // all run in one process.
    const QString script = writeScript(QStringLiteral("SET HEADING OFF;\n") +
                                       QStringLiteral("%1;\n").arg(statement).repeated(copies));
    // The row count returned is the caller's `rows`, since this run's printed output is discarded.
    return measure(runs, [&](double& ms) {
        run(script, false, &ms);
        return rows;
    });
}

} // namespace kestrin::bench
