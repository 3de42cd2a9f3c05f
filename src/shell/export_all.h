#pragma once

#include <QStringList>

namespace kestrin {

class DataAccess;
class MessageService;

// Every job with its client, plumber, insurer and the client's geysers, one line each: a
// job is listed once per geyser of its client, and jobs whose client has no geyser are left out.
QStringList exportAllJobsSql();

// What the export commands say until the export wizard exists.
inline const QString exportNotAvailableText =
    QStringLiteral("Exporting is not available in this version of Kestrin yet");

// Tools - Export All.
void exportAllJobs(DataAccess& data, MessageService& messages);

} // namespace kestrin
