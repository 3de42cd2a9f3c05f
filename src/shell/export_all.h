#pragma once

#include <QStringList>

namespace kestrin {

struct AppContext;
class Dataset;

// Every job with its client's, plumber's, insurer's and geysers' columns where it has them:
// once per geyser of its client, once when the client has none.
QStringList exportAllJobsSql();

// What the export commands say when the program has no export wizard.
inline const QString exportNotAvailableText =
    QStringLiteral("Exporting is not available in this version of Kestrin yet");

// Tools - Export All.
void exportAllJobs(AppContext& context);

// A list's Export command: every row of the list through the export wizard.
void exportList(AppContext& context, const Dataset& list, const QString& title);

} // namespace kestrin
