// kestrin-backup: backs up or restores a Kestrin database through the server's backup and
// restore services, for scheduled backups (cron) without the program open.
//
//   kestrin-backup [host:]path --to FILE.GBK [--verbose]
//   kestrin-backup --restore FILE.GBK --to [host:]path [--replace] [--verbose]
//
// The database account is the workstation's (Directory\DB_User and DB_Password). A bare
// path runs on the engine inside this program; with a host, the server reads and writes
// the files, so paths are as that machine sees them.

#include "data/workstation_settings.h"
#include "database/backup_service.h"
#include "database/database_error.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>

#include <cstdlib>
#include <optional>

namespace {

struct Command {
    bool restore = false;
    QString database; // [host:]path
    QString backupFile;
    bool replace = false;
    bool verbose = false;
};

const char* const usage = "usage: kestrin-backup [host:]path --to FILE.GBK [--verbose]\n"
                          "       kestrin-backup --restore FILE.GBK --to [host:]path "
                          "[--replace] [--verbose]\n";

std::optional<Command> parse(QStringList args)
{
    Command c;
    c.verbose = args.removeAll(QStringLiteral("--verbose")) > 0;
    c.replace = args.removeAll(QStringLiteral("--replace")) > 0;
    QString to;
    QString restoreFrom;
    QStringList rest;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if ((a == u"--to" || a == u"--restore") && i + 1 < args.size()) {
            (a == u"--to" ? to : restoreFrom) = args[++i];
            c.restore = c.restore || a == u"--restore";
        } else if (a.startsWith(u'-')) {
            return std::nullopt;
        } else {
            rest << a;
        }
    }
    if (to.isEmpty())
        return std::nullopt;
    if (c.restore) {
        if (!rest.isEmpty() || restoreFrom.isEmpty())
            return std::nullopt;
        c.backupFile = restoreFrom;
        c.database = to;
    } else {
        if (rest.size() != 1 || c.replace)
            return std::nullopt;
        c.database = rest[0];
        c.backupFile = to;
    }
    return c;
}

} // namespace

namespace {

int run(const Command& command, QTextStream& out, QTextStream& err)
{
    const kestrin::db::ConnectionParams target = kestrin::toolConnectionParams(command.database);
    // On this machine's engine a relative backup file is relative to where we run.
    const QString backupFile = target.host.isEmpty()
                                   ? QFileInfo(command.backupFile).absoluteFilePath()
                                   : command.backupFile;
    try {
        const kestrin::db::ServiceParams service{target.host, target.user, target.password};
        const auto print = [&](const QString& line) {
            if (command.verbose) {
                out << line << "\n";
                out.flush();
            }
        };
        if (command.restore)
            kestrin::db::runRestore(service, backupFile, target.path, command.replace, print);
        else
            kestrin::db::runBackup(service, target.path, backupFile, print);
    } catch (const kestrin::db::DatabaseError& e) {
        out.flush();
        err << (command.restore ? "Restore failed: " : "Backup failed: ") << e.message() << "\n";
        return 1;
    }
    out << (command.restore ? "Restored " + target.databaseName() + " from " + backupFile
                            : "Backed up " + target.databaseName() + " to " + backupFile)
        << "\n";
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);

    const std::optional<Command> command = parse(app.arguments().mid(1));
    if (!command) {
        err << usage;
        return 2;
    }
    const int exitCode = run(*command, out, err);
    out.flush();
    err.flush();
    // The engine inside this program ends a finished service's thread on its own time;
    // unloading it under that thread, as a normal exit does, crashes. The database work is
    // complete and detached by now, so the program leaves without unloading anything.
    std::_Exit(exitCode);
}
