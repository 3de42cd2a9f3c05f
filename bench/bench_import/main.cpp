// kestrin-bench-import: 100,000 clients imported as Tools - Import does it (each through
// the client list's insert procedure with its audit row, committed in batches), against
// isql running the same procedure calls with the same commits on another copy of the firm.
//
//   kestrin-bench-import [--clients N] [--per-commit N] [--compare N] [--isql PROGRAM]
//                        [--scratch DIR] firm.fdb
//
// The firm's file is only read: both sides work on copies in the scratch directory,
// removed at the end. --compare N also imports N clients with a commit per record, the
// way the import worked before its batches. Goal: at least half isql's rate.

#include "isql_runner.h"
#include "process_memory.h"
#include "table_row.h"

#include "administration/import_targets.h"
#include "data/data_access.h"
#include "database/database_error.h"
#include "dataset/dataset.h"
#include "platform/message_service.h"
#include "platform/qt_desktop_services.h"
#include "shell/app_context.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>

#include <stdexcept>

using namespace kestrin;
using namespace kestrin::bench;

namespace {

// No question is asked on the way; anything shown is a fault of the run.
class PrintedMessages : public MessageService {
public:
    // Every message is printed to stderr and answered Ok, so nothing ever stops the import to wait
    // for a reply.
    MessageAnswer show(MessageKind, const QString& text, MessageButtons, int) override
    {
        QTextStream(stderr) << "  message: " << text << "\n";
        return MessageAnswer::Ok;
    }
};

// Builds count rows in the eight source columns. Each surname gets the row index appended, so row
// 12 has the third surname followed by 12 and no two rows share a surname. One surname holds an
// apostrophe, which literal must quote for isql. Cell numbers are 082 plus the index padded to
// seven digits, and postal codes run from 1000 to 9999.
transfer::SourceTable clients(int count)
{
    static const QStringList surnames{"Adams",  "Botha",   "Naidoo",  "Dlamini", "Van Wyk",
                                      "Pillay", "Mokoena", "O'Brien", "Smith",   "Nkosi"};
    static const QStringList names{"Peter", "Thandi", "Ann", "Sipho", "Marie", "Ravi", "Lerato"};
    static const QStringList suburbs{"Rondebosch", "Umhlanga", "Sandton", "Hatfield", "Berea"};
    static const QStringList cities{"Cape Town", "Durban", "Johannesburg", "Pretoria"};
    transfer::SourceTable source;
    source.columns = {"SURNAME", "NAME", "ADDRESS", "SUBURB",
                      "CITY",    "CELL", "EMAIL",   "POSTAL_CODE"};
    source.firstRowNumber = 2;
    source.rows.reserve(count);
    for (int i = 0; i < count; ++i)
        source.rows.append(
            {surnames[i % surnames.size()] + QString::number(i), names[i % names.size()],
             QStringLiteral("%1 Oak Street").arg(1 + i % 300), suburbs[i % suburbs.size()],
             cities[i % cities.size()], QStringLiteral("082%1").arg(i, 7, 10, QLatin1Char('0')),
             QStringLiteral("client%1@example.co.za").arg(i),
             QStringLiteral("%1").arg(1000 + i % 9000)});
    return source;
}

db::ConnectionParams embedded(const QString& path)
{
    db::ConnectionParams params;
    params.path = path;
    params.user = QStringLiteral("SYSDBA");
    return params;
}

// QFile::copy will not overwrite, so a copy left from an earlier run is removed first. The copy is
// then made owner read-write, whatever permissions the firm file had. A failed copy throws and
// ends the run.
QString copyOf(const QString& firm, const QDir& scratch, const QString& name)
{
    const QString path = scratch.absoluteFilePath(name);
    QFile::remove(path);
    if (!QFile::copy(firm, path))
        throw std::runtime_error(QStringLiteral("Cannot copy %1").arg(firm).toStdString());
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return path;
}

// rate() gives rows per second: 100,000 rows in 20,000 ms is 5,000 rows/s, and a run with no
// elapsed time rates 0.
struct Run {
    int imported = 0;
    double ms = 0;
    double processorMs = 0;
    double rate() const { return ms > 0 ? imported * 1000.0 / ms : 0; }
};

// Ours: the data module as after login, the clients through the import's own function.
Run importOurs(const QString& path, const transfer::SourceTable& source, int perCommit,
               QString& insertSql, QString& auditSql)
{
    DataAccess data;
    data.connectTo(embedded(path));
    data.openAll();
    PrintedMessages messages;
    QtDesktopServices desktop;
    AppContext context{data, messages, desktop};
    // isqlScript passes the same user name to its audit statement, so both sides write matching
    // rows.
    context.login.userName = QStringLiteral("Admin");
    // findImportTarget must find the Clients target here, because its result is dereferenced
    // directly.
    const transfer::ImportTarget& target = *transfer::findImportTarget(QStringLiteral("Clients"));
    const transfer::ColumnMapping mapping =
        transfer::mapByFieldName(source.columns, transfer::importableFields(data, target));
    // The datasets' own insert statements are handed back so that isqlScript runs the same
    // statements the datasets post.
    insertSql = data.dt_Client->insertSql();
    auditSql = data.dt_Audit->insertSql();

    Run run;
    // Only importRecords is timed; opening the data module and building the mapping happen before
    // the clock starts.
    const double processorBefore = processorMs();
    QElapsedTimer timer;
    timer.start();
    const transfer::ImportOutcome outcome =
        transfer::importRecords(context, target, source, mapping, {}, perCommit);
    run.ms = double(timer.nsecsElapsed()) / 1e6;
    run.processorMs = processorMs() - processorBefore;
    run.imported = outcome.imported;
    // A short import throws with the outcome's own text, so a partial result is never reported as
    // a rate.
    if (outcome.imported != source.rows.size())
        throw std::runtime_error(transfer::importOutcomeText(outcome).toStdString());
    data.shutdown();
    return run;
}

// A null string becomes NULL. Any other text is single-quoted with its quotes doubled, so it's
// becomes 'it''s' and an empty string becomes ''.
QString literal(const QString& text)
{
    return text.isNull() ? QStringLiteral("NULL")
                         : QLatin1Char('\'') + QString(text).replace(u'\'', QStringLiteral("''")) +
                               QLatin1Char('\'');
}

// The statement a dataset posts, its parameters written in as literals.
QString withValues(const QString& sql, const QHash<QString, QString>& values)
{
    // Matches a colon followed by an identifier. Each match is replaced by the literal of the
    // value found under the upper-cased name, so :surname reads SURNAME, and a name not in values
    // becomes NULL. Text between matches is copied unchanged.
    static const QRegularExpression parameter(QStringLiteral(":([A-Za-z_][A-Za-z0-9_$]*)"));
    QString text;
    qsizetype from = 0;
    auto matches = parameter.globalMatch(sql);
    while (matches.hasNext()) {
        const auto match = matches.next();
        text += sql.mid(from, match.capturedStart() - from);
        text += literal(values.value(match.captured(1).toUpper()));
        from = match.capturedEnd();
    }
    return text + sql.mid(from);
}

// isql: the same two procedure calls per client, a COMMIT after as many as ours commits.
QString isqlScript(const transfer::SourceTable& source, const QString& insertSql,
                   const QString& auditSql, int perCommit)
{
    QString script = QStringLiteral("SET HEADING OFF;\n");
    for (qsizetype i = 0; i < source.rows.size(); ++i) {
        QHash<QString, QString> values;
        for (qsizetype c = 0; c < source.columns.size(); ++c)
            values.insert(source.columns[c], source.rows[i][c]);
        script += withValues(insertSql, values) + QStringLiteral(";\n");
        script +=
            withValues(auditSql,
                       {{QStringLiteral("DESCRIPTION"), QStringLiteral("created client")},
                        {QStringLiteral("RECORD_NO"), values.value(QStringLiteral("SURNAME"))},
                        {QStringLiteral("USER_NAME"), QStringLiteral("Admin")}}) +
            QStringLiteral(";\n");
        // With perCommit 1000, a COMMIT follows row indexes 999, 1999 and so on; the final COMMIT
        // covers any remainder.
        if ((i + 1) % perCommit == 0)
            script += QStringLiteral("COMMIT;\n");
    }
    return script + QStringLiteral("COMMIT;\n");
}

// Opens its own connection and transaction for a single COUNT(*). It is called while no import
// holds the file open, and it returns 0 when no row comes back.
qint64 count(const QString& path, const QString& table)
{
    db::Connection connection = db::Connection::attach(embedded(path));
    db::Transaction transaction(connection);
    db::Statement statement(connection, transaction,
                            QStringLiteral("SELECT COUNT(*) FROM %1").arg(table));
    statement.open();
    const qint64 rows = statement.fetch() ? statement.value(0).toLongLong() : 0;
    statement.close();
    transaction.commit();
    connection.close();
    return rows;
}

QString rate(const Run& run)
{
    return QStringLiteral("%1 rows/s (%2 rows in %3)")
        .arg(QString::number(run.rate(), 'f', 0))
        .arg(run.imported)
        .arg(seconds(run.ms));
}

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    // mid(1) drops the program name, leaving the options and the firm path.
    QStringList args = app.arguments().mid(1);
    int clientCount = 100000;
    int perCommit = transfer::importRecordsPerCommit;
    int compare = 300;
    QString isqlProgram = QStringLiteral("isql-fb");
    QString scratchPath;
    // A recognised option and its value are removed and i stays where it is; anything else is
    // stepped over. For example, --clients 5000 firm.fdb leaves just firm.fdb. An option with no
    // value after it stays in args and fails the count check below.
    for (qsizetype i = 0; i + 1 < args.size();) {
        const QString value = args[i + 1];
        // Counts are clamped to at least 1, and --compare to at least 0, where 0 turns the
        // per-record run off.
        if (args[i] == QLatin1String("--clients"))
            clientCount = std::max(1, value.toInt());
        else if (args[i] == QLatin1String("--per-commit"))
            perCommit = std::max(1, value.toInt());
        else if (args[i] == QLatin1String("--compare"))
            compare = std::max(0, value.toInt());
        else if (args[i] == QLatin1String("--isql"))
            isqlProgram = value;
        else if (args[i] == QLatin1String("--scratch"))
            scratchPath = value;
        else {
            ++i;
            continue;
        }
        args.remove(i, 2);
    }
    if (args.size() != 1) {
        err << "usage: kestrin-bench-import [--clients N] [--per-commit N] [--compare N] "
               "[--isql PROGRAM] [--scratch DIR] firm.fdb\n";
        return 2;
    }
    const QString firm = args[0];
    QTemporaryDir temporary;
    // Without --scratch the copies go into a temporary directory removed at exit; mkpath creates a
    // given directory if it does not exist.
    QDir scratch(scratchPath.isEmpty() ? temporary.path() : scratchPath);
    scratch.mkpath(QStringLiteral("."));

    try {
        const transfer::SourceTable source = clients(clientCount);
        QString insertSql;
        QString auditSql;

        const QString ours = copyOf(firm, scratch, QStringLiteral("import-ours.fdb"));
        // These counts come first, so the checks measure only what the import added, whatever the
        // firm already held.
        const qint64 clientsBefore = count(ours, QStringLiteral("TBL_CLIENT"));
        const qint64 auditsBefore = count(ours, QStringLiteral("TBL_AUDIT"));
        const Run batched = importOurs(ours, source, perCommit, insertSql, auditSql);
        const qint64 clientsAdded = count(ours, QStringLiteral("TBL_CLIENT")) - clientsBefore;
        const qint64 auditsAdded = count(ours, QStringLiteral("TBL_AUDIT")) - auditsBefore;
        // Each imported client must bring exactly one audit row.
        if (clientsAdded != clientCount || auditsAdded != clientCount)
            throw std::runtime_error(QStringLiteral("The import stored %1 clients and %2 audit "
                                                    "rows of %3")
                                         .arg(clientsAdded)
                                         .arg(auditsAdded)
                                         .arg(clientCount)
                                         .toStdString());
        QFile::remove(ours);

        Run perRecord;
        if (compare > 0) {
            const QString single = copyOf(firm, scratch, QStringLiteral("import-single.fdb"));
            // The per-record run takes the first compare rows with a commit after each. Its
            // statement texts go to unused, since the batched run has already supplied them.
            transfer::SourceTable few = source;
            few.rows = source.rows.mid(0, compare);
            QString unused;
            perRecord = importOurs(single, few, 1, unused, unused);
            QFile::remove(single);
        }

        const QString theirs = copyOf(firm, scratch, QStringLiteral("import-isql.fdb"));
        IsqlRunner isql(isqlProgram, theirs, scratch.absoluteFilePath(QStringLiteral("isql")));
        const QString script = isql.writeScript(isqlScript(source, insertSql, auditSql, perCommit));
        Run isqlRun;
        isqlRun.imported = clientCount;
        // isql runs as a child process, so its processor time is read from the children's total
        // before and after the run.
        const double childrenBefore = childrenProcessorMs();
        isql.run(script, false, &isqlRun.ms);
        isqlRun.processorMs = childrenProcessorMs() - childrenBefore;
        // clientsBefore, counted on the first copy, holds here too, because every copy is made
        // from the same firm file.
        if (count(theirs, QStringLiteral("TBL_CLIENT")) - clientsBefore != clientCount)
            throw std::runtime_error("isql did not store every client");
        QFile::remove(theirs);

        out << "Import of " << clientCount << " clients into a copy of " << firm << "\n"
            << "  ours:  " << rate(batched) << ", processor " << seconds(batched.processorMs)
            << ", a commit every " << perCommit << " records\n";
        if (compare > 0)
            out << "  ours, a commit per record: " << rate(perRecord) << ", processor "
                << seconds(perRecord.processorMs) << "\n";
        out << "  isql:  " << rate(isqlRun) << ", processor " << seconds(isqlRun.processorMs)
            << ", " << isqlProgram << " -q running ADD_CLIENT and ADD_AUDIT per client\n";
        // share is our rate divided by isql's, or 0 when isql rated 0; 0.5 or more meets the goal.
        const double share = isqlRun.rate() > 0 ? batched.rate() / isqlRun.rate() : 0;
        // The processor ratio divides by at least 1 ms, so a near-zero isql time cannot inflate
        // it.
        tableRow(out, QStringLiteral("import of %1 clients against isql").arg(clientCount),
                 QStringLiteral(">= 50 % of its rate"),
                 QStringLiteral("%1 % (%2 rows/s; isql %3 rows/s)")
                     .arg(QString::number(share * 100, 'f', 0),
                          QString::number(batched.rate(), 'f', 0),
                          QString::number(isqlRun.rate(), 'f', 0)),
                 QStringLiteral("%1; isql %2 (%3 x)")
                     .arg(seconds(batched.processorMs), seconds(isqlRun.processorMs),
                          QString::number(batched.processorMs / std::max(isqlRun.processorMs, 1.0),
                                          'f', 2)),
                 share >= 0.5);
    } catch (const db::DatabaseError& e) {
        // Database errors report their own message and other failures their what(); either exits
        // with 1, while a usage error exits with 2.
        err << "Benchmark failed: " << e.message() << "\n";
        return 1;
    } catch (const std::exception& e) {
        err << "Benchmark failed: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
