/*
 * Maps a user type to what it may reach in the main window, and then applies the separate rule
 * that only "Admin" gets the Tools menu.
 */
#include "permission_check.h"

namespace kestrin {

MainWindowRights permissionCheck(const QString& userType)
{
    MainWindowRights rights;
    // Exact comparisons: any other type, an empty one included, keeps the default full rights.
    if (userType == u"Consultant") {
        rights.toolsMenu = false;
        rights.reportsGroup = false;
    } else if (userType == u"Manager") {
        rights.disabledActions = {QStringLiteral("act_Audit"), QStringLiteral("act_Backup"),
                                  QStringLiteral("act_Import")};
    }
    return rights;
}

MainWindowRights withToolsMenuRule(MainWindowRights rights, const QString& userType)
{
    // This overwrites the check's result, so a Manager loses the Tools menu here as well.
    rights.toolsMenu = userType == u"Admin";
    return rights;
}

} // namespace kestrin
