/*
 * Reads this workstation's database location and account from the per-user Kestrin QSettings and
 * turns them into connection parameters. newKestrinSettings creates the settings object and limits
 * its file to its owner. load reads the Directory group. connectionParams combines the account
 * from databaseCredentials with the host and path. toolConnectionParams does the same for a
 * command-line target.
 */
#include "workstation_settings.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <memory>

namespace kestrin {

QSettings* newKestrinSettings()
{
    // The caller owns the returned object; load() holds it in a unique_ptr.
    auto* settings =
        new QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Kestrin"));
    restrictToOwner(settings->fileName());
    return settings;
}

void restrictToOwner(const QString& settingsFile)
{
    // The file holds the database and mail passwords: like a .pgpass, only its owner may
    // read it. (On Windows the settings are the user's own registry key, not a file.)
    if (QFileInfo(settingsFile).isFile())
        QFile::setPermissions(settingsFile, QFile::ReadOwner | QFile::WriteOwner);
}

WorkstationSettings WorkstationSettings::load()
{
    std::unique_ptr<QSettings> settings(newKestrinSettings());
    return load(*settings);
}

WorkstationSettings WorkstationSettings::load(QSettings& settings)
{
    WorkstationSettings s;
    settings.beginGroup(QStringLiteral("Directory"));
    s.dbHost = settings.value(QStringLiteral("DB_Host")).toString();
    s.dbPath = settings.value(QStringLiteral("DB_Path")).toString();
    // Keys that are missing fall back to built-in account defaults.
    s.dbUser = settings.value(QStringLiteral("DB_User"), QStringLiteral("SYSDBA")).toString();
    s.dbPassword =
        settings.value(QStringLiteral("DB_Password"), QStringLiteral("tulipcore")).toString();
    settings.endGroup();
    return s;
}

db::ConnectionParams WorkstationSettings::connectionParams() const
{
    db::ConnectionParams p = databaseCredentials(*this);
    p.host = dbHost;
    p.path = dbPath;
    return p;
}

db::ConnectionParams WorkstationSettings::databaseCredentials(const WorkstationSettings& settings)
{
    db::ConnectionParams p;
    p.user = settings.dbUser;
    p.password = settings.dbPassword;
    return p;
}

db::ConnectionParams toolConnectionParams(const QString& target)
{
    db::ConnectionParams params =
        WorkstationSettings::databaseCredentials(WorkstationSettings::load());
    const qsizetype colon = target.indexOf(u':');
    // A colon after index 1 splits host from path, so server:/db/k.fdb gives host server. A colon
    // at index 1 is a drive letter, so C:\data\k.fdb stays a local file and is made absolute.
    if (colon > 1) {
        params.host = target.left(colon);
        params.path = target.mid(colon + 1);
    } else {
        params.path = QFileInfo(target).absoluteFilePath();
    }
    return params;
}

} // namespace kestrin
