// kestrin-createdb: makes a new Kestrin database from the shipped creation script.
//
//   kestrin-createdb /path/kestrin.fdb              embedded engine, no server needed
//   kestrin-createdb server:/path/kestrin.fdb       through a Firebird server
//   kestrin-createdb --if-missing /path/kestrin.fdb leave an existing file alone
//   kestrin-createdb --upgrade [host:]path          bring a database made by an earlier
//                                                   version to the current structure

#include "data/database_creator.h"
#include "data/schema_upgrade.h"
#include "data/workstation_settings.h"
#include "database/database_error.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>

namespace {

// Attaches to the existing database, applies upgradeSchema's steps and prints each applied one. An
// empty applied list means nothing changed, and only the version is reported. Either kind of error
// ends in exit code 1.
int upgrade(const kestrin::db::ConnectionParams& params, QTextStream& out, QTextStream& err)
{
    try {
        kestrin::db::Connection connection = kestrin::db::Connection::attach(params);
        const kestrin::SchemaUpgrade done = kestrin::upgradeSchema(connection);
        connection.close();
        if (done.applied.isEmpty()) {
            out << params.databaseName() << " is up to date (schema version " << done.to << ")\n";
            return 0;
        }
        for (const QString& step : done.applied)
            out << "  " << step << "\n";
        out << "Upgraded " << params.databaseName() << " from schema version " << done.from
            << " to " << done.to << "\n";
        return 0;
    } catch (const kestrin::db::DatabaseError& e) {
        err << "Could not upgrade the database: " << e.message() << "\n";
    } catch (const std::exception& e) {
        err << "Could not upgrade the database: " << e.what() << "\n";
    }
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);

    QStringList args = app.arguments().mid(1);
    // Flags are removed wherever they stand, so exactly one argument, the [host:]path, must
    // remain; any other argument starting with a dash is refused.
    const bool ifMissing = args.removeAll(QStringLiteral("--if-missing")) > 0;
    const bool upgrading = args.removeAll(QStringLiteral("--upgrade")) > 0;
    // Asking for --if-missing and --upgrade together is also a usage error, with exit code 2.
    if (args.size() != 1 || args[0].startsWith(u'-') || (ifMissing && upgrading)) {
        err << "usage: kestrin-createdb [--if-missing] [host:]path\n"
               "       kestrin-createdb --upgrade [host:]path\n";
        return 2;
    }

    const kestrin::db::ConnectionParams params = kestrin::toolConnectionParams(args[0]);
    // Upgrading skips the existing-file check below, because it needs a database that already
    // exists.
    if (upgrading)
        return upgrade(params, out, err);

    // Only a local path can be checked here. With a host, the path is as the server sees it, so
    // creation goes ahead unchecked.
    if (params.host.isEmpty() && QFileInfo::exists(params.path)) {
        if (ifMissing) {
            out << "Database already exists: " << params.path << "\n";
            return 0;
        }
        err << "Refusing to overwrite the existing file " << params.path << "\n";
        return 1;
    }

    // A DatabaseError reports its own message(), while any other std::exception reports what().
    try {
        kestrin::createKestrinDatabase(params);
    } catch (const kestrin::db::DatabaseError& e) {
        err << "Could not create the database: " << e.message() << "\n";
        return 1;
    } catch (const std::exception& e) {
        err << "Could not create the database: " << e.what() << "\n";
        return 1;
    }
    out << "Created " << params.databaseName() << "\n";
    return 0;
}
