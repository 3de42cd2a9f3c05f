/*
 * Converts between the login window's Database field text and connection parameters: host and path
 * are joined with a colon, and the field is split back into them while the account details come
 * from the workstation settings.
 */
#include "database_field.h"

#include "data/workstation_settings.h"

namespace kestrin {

QString databaseFieldText(const QString& host, const QString& path)
{
    return host + u':' + path;
}

namespace {

bool isDriveColon(const QString& text, qsizetype colon)
{
    // A colon at index 1 followed by a slash or backslash marks a drive letter: in "C:\k.fdb" the
    // colon is at 1 and text[2] is '\\', so the whole field is the path.
    return colon == 1 && text.size() > 2 && (text[2] == u'\\' || text[2] == u'/');
}

} // namespace

db::ConnectionParams connectionParamsFromField(const QString& field,
                                               const WorkstationSettings& account)
{
    db::ConnectionParams params = WorkstationSettings::databaseCredentials(account);
    const qsizetype colon = field.indexOf(u':');
    // Examples: "srv:/data/k.fdb" gives host "srv" and path "/data/k.fdb"; ":/data/k.fdb" has its
    // colon at 0, which is not a drive colon, so the host is empty; a field without a colon is all
    // path.
    if (colon < 0 || isDriveColon(field, colon)) {
        params.path = field;
    } else {
        params.host = field.left(colon);
        params.path = field.mid(colon + 1);
    }
    return params;
}

} // namespace kestrin
