#pragma once

#include "main_actions.h"
#include "permission_check.h"
#include "window_registry.h"

#include <QHash>
#include <QMainWindow>

class QAction;
class QMenu;
class QSplitter;
class QStackedLayout;

namespace kestrin {

struct AppContext;
class NavigationBar;

// The main window: the navigation bar, the menus, the status line, and the panel
// Pnl_Main in which one record window at a time is shown.
class Tfrm_Main : public QMainWindow {
    Q_OBJECT
public:
    explicit Tfrm_Main(AppContext& context, QWidget* parent = nullptr);

    // Makes a window class available; the actions that open it become usable.
    void registerWindow(const QString& className, WindowFactory factory);

    // Shows a window of the class inside Pnl_Main after closing every other window; a
    // window of the class that is still open is shown again rather than a second one.
    QWidget* embed(const QString& className, bool withNew = false);
    // A fresh window of the class, shown modally and destroyed when it closes.
    void runModal(const QString& className);
    // The window shown in Pnl_Main, if any.
    QWidget* embeddedWindow() const;

    // After a successful login: the permission check for the user type, then the rule
    // that only "Admin" reaches the Tools menu.
    void applyLogin(const QString& userType);
    // Offers the getting started guide the first time Kestrin runs for this user.
    void showFirstStartGuide();
    // The exit sequence; false when the user chose to stay.
    bool exitKestrin();
    // The end of the exit sequence without its questions (the system asks the program to
    // end): every window runs its close handling, so pending edits are cancelled, then the
    // connection closes and the event loop ends.
    void endWithoutQuestions();
    // True once the program has begun to end.
    bool isEnding() const { return m_exiting; }

    void setHelpGuidePath(const QString& path) { m_helpGuidePath = path; }

    AppContext& context() const { return m_context; }
    QAction* action(const QString& name) const { return m_actions.value(name); }
    QMenu* menu(const QString& name) const { return m_menus.value(name); }
    NavigationBar* navigationBar() const { return m_navigation; }

    QWidget* Pnl_Main;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void createActions();
    void createMenus();
    void createCentre();
    void updateActions();
    void run(const MainActionInfo& info);
    // Closes every window but this one; returns those that would not close.
    QList<QWidget*> closeOtherWindows();

    AppContext& m_context;
    WindowRegistry m_windows;
    QHash<QString, QAction*> m_actions;
    QHash<QString, QMenu*> m_menus;
    NavigationBar* m_navigation = nullptr;
    QSplitter* m_splitter = nullptr;
    QStackedLayout* m_panelLayout = nullptr;
    MainWindowRights m_rights;
    QString m_helpGuidePath;
    bool m_exiting = false;
    bool m_shownBefore = false;
};

} // namespace kestrin
