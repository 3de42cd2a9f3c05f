/*
 * Supplies the databases the query benchmarks measure: a generated firm with a given job count, a
 * firm file named by path, or an empty database made from the creation script. Generated and empty
 * files are cached in the data directory next to a .stamp file recording the creation script's
 * hash, the firm version, the job count and the seed. A cached file is reused only when its stamp
 * matches and its counted size fits. Otherwise makeDatabase builds it under a .part name, renames
 * it and writes the stamp last.
 */
#include "bench_data.h"

#include "firm_generator.h"

#include "data/database_creator.h"
#include "database/connection.h"
#include "database/statement.h"
#include "database/transaction.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <functional>
#include <stdexcept>

namespace kestrin::bench {

namespace {

db::ConnectionParams embedded(const QString& path)
{
    db::ConnectionParams params;
    params.path = path;
    params.user = QStringLiteral("SYSDBA");
    return params;
}

// What the file was made from; a different creation script means different tables or
// procedures, so the old file must not be measured.
QString stampFor(int jobs, quint64 seed)
{
    // Any edit to the creation script changes its SHA-1 and so the stamp, which forces a rebuild.
    // The stamp is never empty, so a missing stamp file, read as empty, never matches.
    const QByteArray script = creationScript().toUtf8();
    return QStringLiteral("script %1\nfirm %2\njobs %3\nseed %4\n")
        .arg(
            QString::fromLatin1(QCryptographicHash::hash(script, QCryptographicHash::Sha1).toHex()))
        .arg(firmVersion)
        .arg(jobs)
        .arg(seed);
}

// A missing or unreadable file gives an empty string rather than an error.
QString readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

void writeFile(const QString& path, const QString& text)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text.toUtf8()) < 0)
        throw std::runtime_error(QStringLiteral("Cannot write %1").arg(path).toStdString());
}

// Returns the first column of the first row, or 0 when there is no row.
qint64 count(db::Connection& connection, db::Transaction& transaction, const QString& sql)
{
    db::Statement statement(connection, transaction, sql);
    statement.open();
    const qint64 rows = statement.fetch() ? statement.value(0).toLongLong() : 0;
    statement.close();
    return rows;
}

// Counts only lines described as Sale; this is the count the reuse check compares with the number
// of jobs.
void measureSize(BenchDatabase& database)
{
    db::Connection connection = db::Connection::attach(embedded(database.path));
    db::Transaction transaction(connection);
    database.jobs =
        count(connection, transaction, QStringLiteral("SELECT COUNT(*) FROM TBL_JOB_CARD"));
    database.lines = count(connection, transaction,
                           QStringLiteral("SELECT COUNT(*) FROM TBL_INV_TRANS "
                                          "WHERE DESCRIPTION = 'Sale'"));
    transaction.commit();
    connection.close();
}

// Made under a temporary name and renamed at the end, so that an interrupted run never
// leaves a half-filled file that looks reusable.
void makeDatabase(const QString& path, const QString& stamp,
                  const std::function<void(db::Connection&)>& fill)
{
    // The old file and its stamp are removed before building, so a failure part way leaves neither
    // a stale pair nor a file that passes the stamp check.
    const QString part = path + QStringLiteral(".part");
    QFile::remove(part);
    QFile::remove(path);
    QFile::remove(path + QStringLiteral(".stamp"));
    createKestrinDatabase(embedded(part));
    {
        db::Connection connection = db::Connection::attach(embedded(part));
        fill(connection);
        connection.close();
    }
    if (!QFile::rename(part, path))
        throw std::runtime_error(QStringLiteral("Cannot rename %1").arg(part).toStdString());
    writeFile(path + QStringLiteral(".stamp"), stamp);
}

} // namespace

BenchDatabase prepareFirmDatabase(const QString& dataDir, int jobs, quint64 seed, QTextStream& log)
{
    QDir().mkpath(dataDir);
    BenchDatabase database;
    database.path = QDir(dataDir).absoluteFilePath(QStringLiteral("kestrin-%1-jobs.fdb").arg(jobs));
    const QString stamp = stampFor(jobs, seed);

    if (QFile::exists(database.path) &&
        readFile(database.path + QStringLiteral(".stamp")) == stamp) {
        measureSize(database);
        // Reuse needs the exact job count and at least 3.5 sale lines per job in integer
        // arithmetic: 1000 jobs need 3500 lines, and 3 jobs need 10.
        if (database.jobs == jobs && database.lines >= jobs * 7 / 2) {
            database.reused = true;
            return database;
        }
        log << "The cached database no longer holds " << jobs << " jobs; making it again\n";
    }

    log << "Making a firm of " << jobs << " jobs in " << database.path
        << " (once; later runs reuse it)" << Qt::endl;
    QElapsedTimer timer;
    timer.start();
    makeDatabase(database.path, stamp, [&](db::Connection& connection) {
        FirmOptions options;
        options.jobs = jobs;
        options.seed = seed;
        generateFirm(connection, options,
                     [&log](const QString& line) { log << "  " << line << Qt::endl; });
    });
    log << "Made it in " << QString::number(double(timer.elapsed()) / 1000.0, 'f', 1) << " s"
        << Qt::endl;
    measureSize(database);
    return database;
}

BenchDatabase givenFirmDatabase(const QString& path)
{
    if (!QFile::exists(path))
        throw std::runtime_error(QStringLiteral("There is no %1").arg(path).toStdString());
    BenchDatabase database;
    database.path = QFileInfo(path).absoluteFilePath();
    // A given file is never rebuilt or stamped; it is only measured, and it counts as reused.
    database.reused = true;
    measureSize(database);
    return database;
}

BenchDatabase prepareEmptyDatabase(const QString& dataDir, QTextStream& log)
{
    QDir().mkpath(dataDir);
    BenchDatabase database;
    database.path = QDir(dataDir).absoluteFilePath(QStringLiteral("kestrin-empty.fdb"));
    const QString stamp = stampFor(0, 0);
    if (QFile::exists(database.path) &&
        readFile(database.path + QStringLiteral(".stamp")) == stamp) {
        measureSize(database);
        // An empty database is reused only while it still holds no jobs.
        if (database.jobs == 0) {
            database.reused = true;
            return database;
        }
    }
    log << "Making an empty database in " << database.path << Qt::endl;
    // The fill does nothing, so the file holds only what createKestrinDatabase made.
    makeDatabase(database.path, stamp, [](db::Connection&) {});
    measureSize(database);
    return database;
}

} // namespace kestrin::bench
