// Kestrin: the desktop program. Until the login window lands, it checks that the
// workstation's database can be reached and says where it is.

#include "data/data_access.h"
#include "data/workstation_settings.h"
#include "database/database_error.h"

#include <QApplication>
#include <QTextStream>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kestrin"));
    QApplication::setOrganizationName(QStringLiteral("Kestrin"));
    QTextStream out(stdout);

    const kestrin::WorkstationSettings settings = kestrin::WorkstationSettings::load();
    QStringList args = app.arguments().mid(1);
    kestrin::db::ConnectionParams params = settings.connectionParams();
    if (!args.isEmpty()) {
        params.host.clear();
        params.path = args.first();
    }
    if (params.path.isEmpty()) {
        out << "No database is set up for this workstation yet.\n";
        return 1;
    }
    kestrin::DataAccess data;
    try {
        data.connectTo(params);
        data.openAll();
    } catch (const kestrin::db::DatabaseError& e) {
        out << "Could not open " << params.databaseName() << ": " << e.message() << "\n";
        return 1;
    }
    out << "Kestrin database ready: " << params.databaseName() << "\n"
        << data.qry_Client->recordCount() << " clients, " << data.qry_Job_Card->recordCount()
        << " of the newest job cards listed.\n"
        << "The login window comes with the application shell.\n";
    data.shutdown();
    return 0;
}
