#pragma once

#include "error_report.h"

#include <QString>

namespace kestrin {

struct AppContext;

// Where the database is: the host ("" for the embedded engine) and the path on that host.
struct DatabaseLocation {
    QString host;
    QString path;
};

// The rules of the database set-up dialog: the stored location, choosing a file, and
// trying a location before it is saved as this workstation's.
class DatabaseSetup {
public:
    explicit DatabaseSetup(AppContext& context);

    // Directory/DB_Host and DB_Path (empty when missing); nothing when the settings
    // cannot be read, after saying so.
    std::optional<DatabaseLocation> load();

    // Asks for a database file; empty when the user cancels.
    QString choosePath();

    // Connects to the location and, when that works, saves it. True when the dialog may close.
    bool connectAndSave(const DatabaseLocation& location);

    const ErrorReport& errorReport() const { return m_report; }

private:
    AppContext& m_context;
    ErrorReport m_report;
};

} // namespace kestrin
