#pragma once

#include <QString>

namespace kestrin {

class DataAccess;
class MessageService;
class DesktopServices;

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
};

} // namespace kestrin
