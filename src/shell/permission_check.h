#pragma once

#include <QString>
#include <QStringList>

namespace kestrin {

// What a user type may reach in the main window.
struct MainWindowRights {
    bool toolsMenu = true;
    bool reportsGroup = true;
    QStringList disabledActions; // action names
};

// The permission check run right after a successful login, by the user type as stored:
// a Consultant loses the Tools menu and the Reports group, a Manager the Tools entries
// Audit, Backup/Restore and Import.
MainWindowRights permissionCheck(const QString& userType);

// Then, once the login window has closed, the Tools menu is for "Admin" users only
// (exactly that spelling), whatever the check left.
MainWindowRights withToolsMenuRule(MainWindowRights rights, const QString& userType);

} // namespace kestrin
