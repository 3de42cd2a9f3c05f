#pragma once

#include <QList>

namespace kestrin {

// How a main-window action opens its window.
enum class Opening {
    Embed,    // shown inside the main panel
    EmbedNew, // shown inside the main panel, starting a new record
    Modal,    // a fresh window, shown modally and destroyed when it closes
    Command   // no window: the main window runs the command itself
};

struct MainActionInfo {
    const char* name;
    const char* caption;
    const char* hint;
    const char* windowClass; // empty for commands
    Opening opening;
    const char* icon; // freedesktop icon name
};

struct NavigationGroupInfo {
    const char* name; // object name of the group
    const char* caption;
    const char* hint;
    QList<const char*> entries; // action names
};

struct MenuInfo {
    const char* name;
    const char* caption;
    QList<const char*> entries;
};

// Every action of the main window, with the window it opens.
const QList<MainActionInfo>& mainActions();
// The navigation bar's groups, top to bottom.
const QList<NavigationGroupInfo>& navigationGroups();
// The menu bar: File, Tools, Help.
const QList<MenuInfo>& mainMenus();

} // namespace kestrin
