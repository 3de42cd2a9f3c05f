#pragma once

#include <QString>

#include <functional>

namespace kestrin {

class DataAccess;
class MessageService;
class DesktopServices;
struct ExportRows;

// What the login sets and every window reads for the rest of the run.
struct LoginValues {
    QString userName;
    QString userType;
    QString dbHost;
    QString dbPath;
    QString mailMethod; // "Outlook" or anything else
};

// The services a window works with, created once at start-up and handed to each window.
// Tests build their own with scripted message and desktop services.
struct AppContext {
    DataAccess& data;
    MessageService& messages;
    DesktopServices& desktop;
    LoginValues login;
    // Set by a caller just before opening a record window that should start a new record;
    // the window clears it when it is shown.
    bool openWithNew = false;
    // Lets the user write rows to a file of a chosen format; set by the administration
    // windows (empty where they are not part of the program).
    std::function<void(AppContext& context, const ExportRows& rows)> exportWizard;
};

} // namespace kestrin
