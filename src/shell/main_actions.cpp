/*
 * Tables of the main window's actions, navigation groups and menus. Groups and menus list their
 * entries by action name, and the main window resolves these names against the actions it created
 * from mainActions. Each table is a function-local static built on the first call and returned by
 * reference, so the same objects are returned on every call and live until the program ends.
 * Actions with the Command opening name no window class; the main window runs them itself.
 */
#include "main_actions.h"

namespace kestrin {

const QList<MainActionInfo>& mainActions()
{
    using enum Opening;
    // Each entry gives, in order, the object name, the caption (an ampersand marks the menu
    // mnemonic), the status hint, the window class, the opening and a freedesktop icon name. A New
    // and a View entry share a window class and differ only in opening; for example,
    // act_Client_New and act_Client both open Tfrm_Client, but the first starts a new record. The
    // three Command entries, Export All, Help and Exit, have an empty class. The main window
    // enables a non-command action only once its class has a registered factory.
    static const QList<MainActionInfo> actions{
        {"act_Job_Card_New", "New Job",
         "Create and View Job Cards - This is where you would start a normal job", "Tfrm_Job_Card",
         EmbedNew, "document-new"},
        {"act_Job_Card", "View Jobs", "View, search and edit job cards, quotes and invoices",
         "Tfrm_Job_Card", Embed, "view-pim-tasks"},
        {"act_Client_New", "New Client", "Add a new client", "Tfrm_Client", EmbedNew,
         "contact-new"},
        {"act_Client", "View Clients", "View, search and edit clients and their geysers",
         "Tfrm_Client", Embed, "view-pim-contacts"},
        {"act_Employee_New", "New Employee", "Add a new employee", "Tfrm_Plumber", EmbedNew,
         "list-add-user"},
        {"act_Employee", "View Employees", "View, search and edit your employees", "Tfrm_Plumber",
         Embed, "user-group-properties"},
        {"act_Insurer_New", "New Insurer", "Add a new insurer", "Tfrm_Insurer", EmbedNew,
         "view-certificate-add"},
        {"act_Insurer", "View Insurers", "View, search and edit insurers", "Tfrm_Insurer", Embed,
         "view-certificate"},
        {"act_Supplier_New", "New Supplier", "Add a new supplier", "Tfrm_Supplier", EmbedNew,
         "address-book-new"},
        {"act_Supplier", "View Suppliers", "View, search and edit suppliers", "Tfrm_Supplier",
         Embed, "x-office-address-book"},
        {"act_Purchases_New", "New Purchase", "Record a new purchase from a supplier",
         "Tfrm_Purchases", EmbedNew, "document-new-from-template"},
        {"act_Purchases", "View Purchases", "View purchases and their purchase orders",
         "Tfrm_Purchases", Embed, "view-bank-account"},
        {"act_Inventory_New", "New Inventory", "Add a new stock item", "Tfrm_Inventory", EmbedNew,
         "archive-insert"},
        {"act_Inventory", "View Inventory", "View stock items and the quantity on hand",
         "Tfrm_Inventory", Embed, "package-x-generic"},
        {"act_Inv_Adj_New", "New Inventory Adjustment", "Correct the quantity of stock on hand",
         "Tfrm_Inv_Adj", EmbedNew, "document-edit"},
        {"act_Inv_Adj_View", "View Inventory Adjustments", "View the adjustments made to stock",
         "Tfrm_Inv_Adj", Embed, "view-history"},
        {"act_Location_New", "New Inventory Location", "Add a new place where stock is kept",
         "Tfrm_Location", EmbedNew, "bookmark-new"},
        {"act_Location_View", "View Inventory Locations", "View the places where stock is kept",
         "Tfrm_Location", Embed, "bookmarks"},
        {"act_Calendar", "View Calendar", "View the booked jobs of each employee in a calendar",
         "Tfrm_Calendar", Embed, "view-pim-calendar"},
        {"act_SMS_Marketing", "SMS", "Send an SMS to a selection of your clients",
         "Tfrm_SMS_Marketing", Embed, "phone"},
        {"act_Email_Marketing", "E-mail", "Send an e-mail to a selection of your clients",
         "Tfrm_Marketing", Embed, "mail-send"},
        {"act_Preview_Reports", "Preview Reports", "Preview and print the reports on your company",
         "Tfrm_Report_parameters", Modal, "document-print-preview"},
        {"act_Audit", "&Audit", "View the audit trail of the system", "Tfrm_Audit", Embed,
         "view-history"},
        {"act_Backup", "&Backup/Restore", "Backup/Restore your data", "Tfrm_Backup", Modal,
         "document-save-all"},
        {"act_Export_All", "&Export All", "Export records to various programs", "", Command,
         "document-export"},
        {"act_Import", "&Import", "Import records into various sections of the system",
         "Tfrm_Import", Embed, "document-import"},
        {"act_Settings", "Settings", "Allows you to change the general settings of the system",
         "Tfrm_Settings", Embed, "configure"},
        {"act_User", "User", "Allows you to change user names and passwords", "Tfrm_User", Embed,
         "user-properties"},
        {"act_Help", "&Help", "Shows help on the system", "", Command, "help-contents"},
        {"act_About", "&About", "Shows version information", "Tfrm_About", Modal, "help-about"},
        {"act_Exit", "&Exit", "Exit Kestrin", "", Command, "application-exit"},
    };
    // The main window's trigger handlers keep references to these entries, and those references
    // stay valid because the list is static and never changes.
    return actions;
}

const QList<NavigationGroupInfo>& navigationGroups()
{
    // Groups are listed top to bottom, and each entry is looked up by action name when the bar is
    // built. Suppliers also carries the two purchase actions, and Inventory carries six entries
    // covering stock items, adjustments and locations. grp_Reports is the group whose visibility
    // the main window ties to the user's rights.
    static const QList<NavigationGroupInfo> groups{
        {"grp_Jobs",
         "Jobs",
         "Create and View job cards - Start a new job here",
         {"act_Job_Card_New", "act_Job_Card"}},
        {"grp_Clients",
         "Clients",
         "Create and view clients - Client's details are needed in order to create a new job",
         {"act_Client_New", "act_Client"}},
        {"grp_Employees",
         "Employees",
         "Create or view employees - employees are your staff - plumbers, electricians, handymen, "
         "etc.",
         {"act_Employee_New", "act_Employee"}},
        {"grp_Insurers",
         "Insurers",
         "Create and view insurers - Insurers are the insurance companies that you work on behalf "
         "of.  Insurers can also be property managers or any company that you work on behalf of",
         {"act_Insurer_New", "act_Insurer"}},
        {"grp_Suppliers",
         "Suppliers",
         "Create or view suppliers - suppliers are the merchants that you buy stock from",
         {"act_Supplier_New", "act_Supplier", "act_Purchases_New", "act_Purchases"}},
        {"grp_Inventory",
         "Inventory",
         "Create or view inventory - this includes the different types of stock items and the "
         "quantity on hand",
         {"act_Inventory_New", "act_Inventory", "act_Inv_Adj_New", "act_Inv_Adj_View",
          "act_Location_New", "act_Location_View"}},
        {"grp_Calendar",
         "Calendar",
         "Schedule your jobs visually from here - jobs will only be listed here if they have a "
         "booked time and estimated finish time",
         {"act_Calendar"}},
        {"grp_Marketing_Tools",
         "Marketing Tools",
         "Send bulk e-mails and SMSs to your clients from here",
         {"act_SMS_Marketing", "act_Email_Marketing"}},
        {"grp_Reports",
         "Reports",
         "Generate reports on the health of your company from here",
         {"act_Preview_Reports"}},
    };
    // Between them, these 22 group entries and the 9 menu entries place each of the 31 actions
    // exactly once.
    return groups;
}

const QList<MenuInfo>& mainMenus()
{
    // Menus appear in this order on the menu bar. The main window enables or disables the whole
    // Tools menu according to the user's rights, apart from the per-action checks.
    static const QList<MenuInfo> menus{
        {"mnu_File", "&File", {"act_Exit"}},
        {"mnu_Tools",
         "&Tools",
         {"act_Audit", "act_Backup", "act_Export_All", "act_Import", "act_Settings", "act_User"}},
        {"mnu_Help", "&Help", {"act_Help", "act_About"}},
    };
    return menus;
}

} // namespace kestrin
