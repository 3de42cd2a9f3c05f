/*
 * Backs the database set-up dialog: it reads the stored host and path from the Kestrin settings,
 * asks the user for a database file, and tries a location by connecting before writing it back.
 * connectAndSave saves only after the connection succeeds and updates the login values only after
 * the settings were written. Each of its failures goes through the error report, which offers to
 * send it.
 */
#include "database_setup.h"

#include "app_context.h"
#include "data/data_access.h"
#include "data/workstation_settings.h"
#include "kestrin_application.h"
#include "platform/desktop_services.h"
#include "platform/message_service.h"

#include <QDir>
#include <QSettings>

#include <memory>

namespace kestrin {

DatabaseSetup::DatabaseSetup(AppContext& context) : m_context(context), m_report(context.messages)
{
}

std::optional<DatabaseLocation> DatabaseSetup::load()
{
    std::unique_ptr<QSettings> settings(newKestrinSettings());
    // Both values are read before the status is checked; a missing key gives an empty string, not
    // an error.
    DatabaseLocation location{settings->value(QStringLiteral("Directory/DB_Host")).toString(),
                              settings->value(QStringLiteral("Directory/DB_Path")).toString()};
    if (settings->status() != QSettings::NoError) {
        m_context.messages.error(QStringLiteral("Could not read from the registry"));
        return std::nullopt;
    }
    return location;
}

QString DatabaseSetup::choosePath()
{
    // The file dialog starts in the "data" folder beside the current working directory, e.g.
    // working directory "/opt/k/bin" gives "/opt/k/data".
    const QString start =
        QDir::cleanPath(QDir::current().absoluteFilePath(QStringLiteral("../data")));
    const QString file = m_context.desktop.openFileName(
        QStringLiteral("Database"), start, QStringLiteral("Firebird Files (*.GDB *.FDB)"));
    // A cancel returns an empty string; a chosen file comes back with the platform's separators.
    return file.isEmpty() ? QString() : QDir::toNativeSeparators(file);
}

bool DatabaseSetup::connectAndSave(const DatabaseLocation& location)
{
    DataAccess& data = m_context.data;
    // The account details come from the workstation settings; only the host and path are replaced
    // by the location being tried.
    db::ConnectionParams params = WorkstationSettings::load().connectionParams();
    params.host = location.host;
    params.path = location.path;
    try {
        data.connectTo(params);
    } catch (...) {
        m_report.report(
            QStringLiteral("Cannot connect to the specified database, the specific error is:") +
                currentExceptionText(),
            QStringLiteral("DB Host = ") + location.host + QStringLiteral(", DB Path = ") +
                location.path);
        return false;
    }

    std::unique_ptr<QSettings> settings(newKestrinSettings());
    settings->setValue(QStringLiteral("Directory/DB_Host"), location.host);
    settings->setValue(QStringLiteral("Directory/DB_Path"), location.path);
    // sync() writes the values out, so the status check that follows sees whether storing them
    // failed.
    settings->sync();
    if (settings->status() != QSettings::NoError) {
        m_report.report(QStringLiteral(
            "Successfully connected to the database but there was an error in saving the "
            "configuration.  Please make sure you have administrative rights on this PC"));
        return false;
    }
    // The login values follow the stored location, so later windows see where it is.
    m_context.login.dbHost = location.host;
    m_context.login.dbPath = location.path;
    m_context.messages.information(QStringLiteral("Successfully connected to the database"));
    return true;
}

} // namespace kestrin
