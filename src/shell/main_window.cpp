/*
 * Builds the main window from the action, menu and navigation tables. Each action is created once
 * and shared by its menu or navigation group, and triggering it runs its opening through
 * runCommand. Windows come from a registry of factories. An action is enabled only when it is a
 * command or its window class is registered, and the user's rights allow it, so both
 * registerWindow and applyLogin recompute this. Embedded windows are stacked in a picture panel
 * inside a scroll area beside the navigation bar, and opening one first closes the other windows.
 * Exit asks for confirmation and an optional backup, then closes everything and leaves the event
 * loop.
 */
#include "main_window.h"

#include "platform/desktop_services.h"

#include "about_dialog.h"
#include "app_context.h"
#include "data/data_access.h"
#include "export_all.h"
#include "first_start.h"
#include "help_files.h"
#include "kestrin_application.h"
#include "navigation_bar.h"
#include "platform/message_service.h"
#include "platform/window_action.h"
#include "shell_resources.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QMenuBar>
#include <QPainter>
#include <QScopeGuard>
#include <QScrollArea>
#include <QSplitter>
#include <QStackedLayout>
#include <QStatusBar>
#include <QStyle>
#include <QVBoxLayout>

#include <memory>

namespace kestrin {

namespace {

const char* const statusLineHint =
    "Information will appear here when you hover your mouse over a button";
const char* const backupNotAvailableText =
    "Backing up is not available in this version of Kestrin yet";

// The main panel: its picture stretched over the whole panel.
class PicturePanel : public QWidget {
public:
    explicit PicturePanel(QWidget* parent)
        : QWidget(parent), m_picture(shellPixmap(QStringLiteral("main_background.png")))
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // With no picture loaded, a fixed two-colour gradient is drawn instead.
        if (!m_picture.isNull()) {
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawPixmap(rect(), m_picture);
            return;
        }
        // The gradient runs from the top-left corner to a point 30% of the way along the bottom
        // edge, e.g. for a 1000x600 panel from (0,0) to (300,600).
        QLinearGradient fill(0, 0, width() * 0.3, height());
        fill.setColorAt(0, QColor(0xf4, 0xf7, 0xfb));
        fill.setColorAt(1, QColor(0xc4, 0xd4, 0xe6));
        painter.fillRect(rect(), fill);
    }

private:
    QPixmap m_picture;
};

// The style's picture for an action when the icon theme has none.
QStyle::StandardPixmap fallbackIcon(const MainActionInfo& info)
{
    // Specific names are matched first; any other action gets a picture by its opening, e.g.
    // act_Client_New gets SP_FileIcon and act_Client gets SP_FileDialogDetailedView.
    const QLatin1String name(info.name);
    if (name == QLatin1String("act_Exit"))
        return QStyle::SP_DialogCloseButton;
    if (name == QLatin1String("act_Help"))
        return QStyle::SP_DialogHelpButton;
    if (name == QLatin1String("act_About"))
        return QStyle::SP_MessageBoxInformation;
    if (name == QLatin1String("act_Export_All") || name == QLatin1String("act_Backup"))
        return QStyle::SP_DialogSaveButton;
    if (name == QLatin1String("act_Import"))
        return QStyle::SP_DialogOpenButton;
    return info.opening == Opening::EmbedNew ? QStyle::SP_FileIcon
                                             : QStyle::SP_FileDialogDetailedView;
}

bool isOrdinaryWindow(const QWidget* widget)
{
    // Only plain windows and dialogs count, so closeOtherWindows leaves popups, tooltips and other
    // top-level types alone.
    const Qt::WindowType type = widget->windowType();
    return type == Qt::Window || type == Qt::Dialog;
}

} // namespace

// The guide path is resolved once here and reused by Help and by the first-start guide.
Tfrm_Main::Tfrm_Main(AppContext& context, QWidget* parent)
    : QMainWindow(parent), m_context(context), m_helpGuidePath(helpGuidePath())
{
    setObjectName(QStringLiteral("frm_Main"));
    setWindowTitle(QStringLiteral("Kestrin"));
    // Actions must exist before menus and navigation are built, because both look actions up by
    // name.
    createActions();
    createMenus();
    createCentre();

    statusBar()->setObjectName(QStringLiteral("stb_Main"));
    statusBar()->setStatusTip(QString::fromLatin1(statusLineHint));
    statusBar()->showMessage(QString::fromLatin1(statusLineHint));

    // A registered factory is what enables an action, so act_About becomes enabled once Tfrm_About
    // is in the registry.
    registerWindow(QStringLiteral("Tfrm_About"),
                   [](AppContext&, QWidget* parent) { return new Tfrm_About(parent); });
    updateActions();
    resize(1024, 700);
}

void Tfrm_Main::createActions()
{
    for (const MainActionInfo& info : mainActions()) {
        QAction* action =
            addWindowAction(this, QString::fromLatin1(info.name), QString::fromUtf8(info.caption),
                            QString::fromUtf8(info.hint),
                            themeIcon(QString::fromLatin1(info.icon), fallbackIcon(info)));
        // info is captured by reference, which is valid because mainActions returns a static list.
        // runCommand shows an escaping exception the same way the application handler does, so a
        // direct trigger() behaves like a click.
        connect(action, &QAction::triggered, this,
                [this, &info] { runCommand(m_context.messages, [this, &info] { run(info); }); });
        m_actions.insert(action->objectName(), action);
    }
    action(QStringLiteral("act_Help"))->setShortcut(QKeySequence::HelpContents);
    action(QStringLiteral("act_Exit"))->setMenuRole(QAction::QuitRole);
    action(QStringLiteral("act_About"))->setMenuRole(QAction::AboutRole);
}

void Tfrm_Main::createMenus()
{
    for (const MenuInfo& info : mainMenus()) {
        QMenu* menu = menuBar()->addMenu(QString::fromUtf8(info.caption));
        menu->setObjectName(QString::fromLatin1(info.name));
        menu->setToolTipsVisible(false);
        for (const char* name : info.entries)
            menu->addAction(action(QString::fromLatin1(name)));
        m_menus.insert(menu->objectName(), menu);
    }
}

void Tfrm_Main::createCentre()
{
    m_navigation = new NavigationBar(this);
    for (const NavigationGroupInfo& info : navigationGroups()) {
        NavigationGroup* group =
            m_navigation->addGroup(QString::fromLatin1(info.name), QString::fromUtf8(info.caption),
                                   QString::fromUtf8(info.hint));
        for (const char* name : info.entries)
            group->addEntry(action(QString::fromLatin1(name)));
    }

    // Pnl_Main is the parent of every embedded window, and its stacked layout shows one of them at
    // a time.
    Pnl_Main = new PicturePanel(this);
    Pnl_Main->setObjectName(QStringLiteral("Pnl_Main"));
    m_panelLayout = new QStackedLayout(Pnl_Main);
    m_panelLayout->setContentsMargins(0, 0, 0, 0);

    // A window larger than the room left beside the navigation bar scrolls.
    auto* panelArea = new QScrollArea(this);
    panelArea->setObjectName(QStringLiteral("scr_Main"));
    panelArea->setFrameShape(QFrame::NoFrame);
    panelArea->setWidgetResizable(true);
    panelArea->setWidget(Pnl_Main);

    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setObjectName(QStringLiteral("spl_Main"));
    m_splitter->addWidget(m_navigation);
    m_splitter->addWidget(panelArea);
    // The navigation bar cannot be collapsed and gets no share of extra width, so all growth on
    // resize goes to the panel.
    m_splitter->setCollapsible(0, false);
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);
    setCentralWidget(m_splitter);
}

void Tfrm_Main::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Only on the first show does the splitter have its real width. The bar gets its preferred
    // width and the panel gets the rest, at least 1; e.g. a 1024-wide splitter and a 200-wide bar
    // give 200 and 824. Later shows keep whatever the user dragged.
    if (!m_shownBefore) {
        m_shownBefore = true;
        const int navigation = m_navigation->sizeHint().width();
        m_splitter->setSizes({navigation, qMax(1, m_splitter->width() - navigation)});
    }
}

void Tfrm_Main::registerWindow(const QString& className, WindowFactory factory)
{
    m_windows.registerWindow(className, std::move(factory));
    updateActions();
}

void Tfrm_Main::updateActions()
{
    for (const MainActionInfo& info : mainActions()) {
        const QString name = QString::fromLatin1(info.name);
        // A command needs no window. Any other action is enabled only when its class is registered
        // and the rights do not disable it by name.
        const bool available = info.opening == Opening::Command ||
                               m_windows.contains(QString::fromLatin1(info.windowClass));
        action(name)->setEnabled(available && !m_rights.disabledActions.contains(name));
    }
    menu(QStringLiteral("mnu_Tools"))->menuAction()->setEnabled(m_rights.toolsMenu);
    m_navigation->group(QStringLiteral("grp_Reports"))->setVisible(m_rights.reportsGroup);
}

void Tfrm_Main::applyLogin(const QString& userType)
{
    // Rights come from the user type; updateActions applies them to the actions, the Tools menu
    // and the Reports group.
    m_rights = withToolsMenuRule(permissionCheck(userType), userType);
    updateActions();
}

void Tfrm_Main::run(const MainActionInfo& info)
{
    const QString windowClass = QString::fromLatin1(info.windowClass);
    const QString name = QString::fromLatin1(info.name);
    switch (info.opening) {
    case Opening::Embed:
        embed(windowClass, false);
        return;
    case Opening::EmbedNew:
        embed(windowClass, true);
        return;
    case Opening::Modal:
        runModal(windowClass);
        return;
    case Opening::Command:
        break;
    }
    // Commands are told apart by name; a Command action not named here does nothing.
    if (name == u"act_Export_All")
        exportAllJobs(m_context);
    else if (name == u"act_Help")
        openHelpGuide(m_context.messages, m_context.desktop, m_helpGuidePath);
    else if (name == u"act_Exit")
        exitKestrin();
}

QList<QWidget*> Tfrm_Main::closeOtherWindows()
{
    QList<QWidget*> open;
    // A visible window whose close() returns false has refused to close and is collected; hidden
    // ones are skipped.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window != this && window->isVisible() && isOrdinaryWindow(window) && !window->close())
            open << window;
    // Only direct children of the panel are embedded windows.
    for (QWidget* window : Pnl_Main->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!window->isHidden() && !window->close())
            open << window;
    return open;
}

QWidget* Tfrm_Main::embed(const QString& className, bool withNew)
{
    QWidget* window = nullptr;
    // An open window of the requested class that refused to close is reused instead of creating
    // another; if there are several, the last one wins.
    for (QWidget* open : closeOtherWindows())
        if (WindowRegistry::windowClass(open) == className)
            window = open;

    // The new window reads openWithNew during create or show. The guard clears it if either
    // throws; on success it is dismissed below.
    m_context.openWithNew = withNew;
    auto unflag = qScopeGuard([this] { m_context.openWithNew = false; });
    if (!window) {
        window = m_windows.create(className, m_context, Pnl_Main);
        // WA_DeleteOnClose frees a newly made window when it is later closed, for example by
        // closeOtherWindows.
        window->setAttribute(Qt::WA_DeleteOnClose);
    }
    // Passing Qt::Widget embeds the window even if it was top-level. Reparenting hides a widget,
    // so show() follows.
    window->setParent(Pnl_Main, Qt::Widget);
    window->setAutoFillBackground(true);
    // Adding only when absent keeps a reused window from entering the stack twice.
    if (m_panelLayout->indexOf(window) < 0)
        m_panelLayout->addWidget(window);
    m_panelLayout->setCurrentWidget(window);
    window->show();
    window->raise();
    unflag.dismiss(); // the window clears the flag itself when it has read it
    setWindowTitle(QStringLiteral("Kestrin - ") + window->windowTitle());
    return window;
}

QWidget* Tfrm_Main::embeddedWindow() const
{
    // Returns the first visible direct child; with one window shown at a time, that is the current
    // one.
    for (QWidget* window : Pnl_Main->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!window->isHidden())
            return window;
    return nullptr;
}

void Tfrm_Main::runModal(const QString& className)
{
    // The window is created without a parent and owned by unique_ptr, so a dialog is destroyed
    // when runModal returns.
    std::unique_ptr<QWidget> window(m_windows.create(className, m_context, nullptr));
    if (auto* dialog = qobject_cast<QDialog*>(window.get())) {
        m_context.desktop.execDialog(*dialog);
        return;
    }
    // A window that is not a dialog is shown modally inside one.
    QDialog frame;
    frame.setWindowTitle(window->windowTitle());
    auto* layout = new QVBoxLayout(&frame);
    layout->setContentsMargins(0, 0, 0, 0);
    // Once added to the layout, the inner widget belongs to frame, which deletes it as a child
    // when frame leaves scope.
    QWidget* inner = window.release();
    layout->addWidget(inner);
    m_context.desktop.execDialog(frame);
    // Its own close handling runs too, so a record left half-entered is cancelled.
    inner->close();
}

void Tfrm_Main::showFirstStartGuide()
{
    offerGettingStartedGuide(m_context.messages, m_context.desktop, m_helpGuidePath);
}

bool Tfrm_Main::exitKestrin()
{
    MessageService& messages = m_context.messages;
    // Declining here cancels the exit, and closeEvent then rejects the close.
    if (!messages.confirm(QStringLiteral("Are you sure you want to exit?")))
        return false;
    if (messages.confirm(QStringLiteral("Do you want to backup the database before closing?\r\n"
                                        "It is recommended you do a backup frequently"))) {
        // The user asked for a backup: without the backup window, say so rather than
        // ending without one.
        if (!m_windows.contains(QStringLiteral("Tfrm_Backup"))) {
            messages.information(QString::fromLatin1(backupNotAvailableText));
            // Returning false keeps the program running with m_exiting still unset.
            return false;
        }
        runModal(QStringLiteral("Tfrm_Backup"));
    }
    endWithoutQuestions();
    return true;
}

void Tfrm_Main::endWithoutQuestions()
{
    // Guards re-entry: the close() in the guard below sends a close event, which sees m_exiting
    // and accepts.
    if (m_exiting)
        return;
    // From here on the program ends, even when closing something fails.
    m_exiting = true;
    // The guard closes the main window and leaves the event loop even if closeOtherWindows or
    // shutdown throws.
    const auto end = qScopeGuard([this] {
        close();
        QCoreApplication::exit(0);
    });
    closeOtherWindows();
    if (m_context.data.isConnected())
        m_context.data.shutdown();
}

void Tfrm_Main::closeEvent(QCloseEvent* event)
{
    if (m_exiting) {
        event->accept();
        return;
    }
    // The close button runs the exit sequence; the window closes once it has begun to end.
    runCommand(m_context.messages, [this] { exitKestrin(); });
    // The event is accepted only if exitKestrin reached endWithoutQuestions. A cancel, a missing
    // backup window or an exception before that point keeps the window open.
    event->setAccepted(m_exiting);
}

} // namespace kestrin
