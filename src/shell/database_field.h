#pragma once

#include "database/connection.h"

#include <QString>

namespace kestrin {

struct WorkstationSettings;

// The login window's Database field holds "host:path"; an empty host (":/data/k.fdb")
// means the embedded engine opens the path itself.
QString databaseFieldText(const QString& host, const QString& path);

// Splits the field at its first colon, except a drive letter's colon ("C:\...", "c:/..."),
// which belongs to the path; the account comes from the workstation settings.
db::ConnectionParams connectionParamsFromField(const QString& field,
                                               const WorkstationSettings& account);

} // namespace kestrin
