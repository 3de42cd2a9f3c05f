// The main window: its menus and navigation bar, embedding record windows, the status
// line, the first-start guide, Help, About, Export All and the exit sequence.

#include "shell_fixture.h"
#include "support/test_main.h"

#include "shell/about_dialog.h"
#include "shell/main_window.h"
#include "shell/navigation_bar.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

using namespace kestrin;
using test::ShellFixture;

namespace {

// Stands in for a record window: notes whether it was asked to start a new record, and
// keeps an edit field that may hold unsaved text.
class FakeRecordWindow : public QWidget {
public:
    // The caption becomes the window title, which the main window appends to its own title
    // ("Kestrin - Client"). The context is kept so that showEvent can read and clear the
    // open-with-new flag.
    FakeRecordWindow(AppContext& context, const QString& caption, QWidget* parent)
        : QWidget(parent), m_context(context)
    {
        setWindowTitle(caption);
        edit = new QLineEdit(this);
        (new QVBoxLayout(this))->addWidget(edit);
    }

    // Lets the exit tests type unsaved text and then check that it is still there when exiting is
    // refused.
    QLineEdit* edit;
    // Copied from context.openWithNew when the window is shown, so it records whether act_..._New
    // or the plain action opened this window.
    bool startedNew = false;
    // When true, closeEvent ignores the close, standing in for a record window that refuses to
    // close.
    bool refuseClose = false;
    // Counts every close event, whether accepted or refused, so tests can tell whether the main
    // window asked at all.
    int closeRequests = 0;

protected:
    // Reads openWithNew and then clears it, so the flag is used up by the one window shown. The
    // embedding test checks that it is false afterwards.
    void showEvent(QShowEvent*) override
    {
        startedNew = m_context.openWithNew;
        m_context.openWithNew = false;
    }
    // Accepting or ignoring the event is what makes the main window keep or replace this window.
    void closeEvent(QCloseEvent* event) override
    {
        ++closeRequests;
        event->setAccepted(!refuseClose);
    }

private:
    // Holds a reference rather than a copy, so the context must outlive every window made from it.
    AppContext& m_context;
};

// Builds a shown main window with only Tfrm_Client and Tfrm_Insurer registered. Every other record
// window class stays unregistered, which is what leaves its actions disabled.
struct MainFixture : ShellFixture {
    MainFixture()
    {
        // Help and the first-start guide open this path, so the tests compare what the desktop
        // double opened against the same string.
        main.setHelpGuidePath(guide);
        // Each factory captures the caption by value. Each window it makes is recorded in made
        // before being handed back, so tests can later see which windows were destroyed.
        for (const auto& [className, caption] :
             {std::pair{"Tfrm_Client", "Client"}, std::pair{"Tfrm_Insurer", "Insurer"}})
            main.registerWindow(QString::fromLatin1(className), [this, caption](AppContext& context,
                                                                                QWidget* parent) {
                auto* window = new FakeRecordWindow(context, QString::fromLatin1(caption), parent);
                made << window;
                return window;
            });
        // The window is shown up front so the exit tests can check that it becomes hidden.
        main.show();
    }

    // Windows the main window disposed of with deleteLater are flushed first. After that, their
    // QPointer entries read null and are left out of the result.
    QList<FakeRecordWindow*> alive() const
    {
        // Without this, a replaced window would still count as alive until the event loop ran. The
        // one-window checks would then see two.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QList<FakeRecordWindow*> windows;
        for (const QPointer<FakeRecordWindow>& window : made)
            if (window)
                windows << window.data();
        return windows;
    }

    // QFINDTESTDATA yields an empty string when the file cannot be found. menusAndNavigationBar
    // checks for this so that path comparisons cannot pass on two empty strings.
    const QString guide = QFINDTESTDATA("../../docs/help/KestrinHelpFile.html");
    // Entries are never removed. A destroyed window leaves a null QPointer behind, which alive
    // skips.
    QList<QPointer<FakeRecordWindow>> made;
    // Built from the base fixture's context, which exists before any member of MainFixture is
    // initialised.
    Tfrm_Main main{context};
};

const QString exitQuestion = QStringLiteral("Are you sure you want to exit?");
// The \r\n is part of the exact text the message double records, so it must match character for
// character.
const QString backupQuestion = QStringLiteral(
    "Do you want to backup the database before closing?\r\nIt is recommended you do a backup "
    "frequently");

// Action texts keep their & mnemonic markers, so the expected lists spell them out ("&Exit").
QStringList captions(const QList<QAction*>& actions)
{
    QStringList texts;
    for (const QAction* action : actions)
        texts << action->text();
    return texts;
}

// Sends a synthetic enter event straight to the widget, with no real mouse involved. The local
// position is (1,1) and the global position is mapped from the widget, which is enough for the
// status-line hint to react.
void hover(QWidget* widget)
{
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), widget->mapToGlobal(QPointF(1, 1)));
    QApplication::sendEvent(widget, &enter);
}

} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    // QtTest runs this once before any test function, so settings such as FirstTime/FirstTime land
    // in isolated folders.
    void initTestCase() { test::isolateUserFolders(); }

    // Checks the exact menu contents and order, and the navigation bar as an indented outline:
    // each group header followed by its entries, each prefixed with two spaces.
    void menusAndNavigationBar()
    {
        MainFixture f;
        QCOMPARE(f.main.windowTitle(), QStringLiteral("Kestrin"));
        QVERIFY(!f.guide.isEmpty());
        QCOMPARE(captions(f.main.menu(QStringLiteral("mnu_File"))->actions()),
                 QStringList{QStringLiteral("&Exit")});
        QCOMPARE(captions(f.main.menu(QStringLiteral("mnu_Tools"))->actions()),
                 (QStringList{"&Audit", "&Backup/Restore", "&Export All", "&Import", "Settings",
                              "User"}));
        QCOMPARE(captions(f.main.menu(QStringLiteral("mnu_Help"))->actions()),
                 (QStringList{"&Help", "&About"}));

        QStringList shown;
        for (auto* group : f.main.navigationBar()->widget()->findChildren<NavigationGroup*>()) {
            shown << group->header()->text();
            for (auto* entry : group->findChildren<NavigationEntry*>())
                shown << QStringLiteral("  ") + entry->text();
        }
        QCOMPARE(shown, (QStringList{"Jobs",
                                     "  New Job",
                                     "  View Jobs",
                                     "Clients",
                                     "  New Client",
                                     "  View Clients",
                                     "Employees",
                                     "  New Employee",
                                     "  View Employees",
                                     "Insurers",
                                     "  New Insurer",
                                     "  View Insurers",
                                     "Suppliers",
                                     "  New Supplier",
                                     "  View Suppliers",
                                     "  New Purchase",
                                     "  View Purchases",
                                     "Inventory",
                                     "  New Inventory",
                                     "  View Inventory",
                                     "  New Inventory Adjustment",
                                     "  View Inventory Adjustments",
                                     "  New Inventory Location",
                                     "  View Inventory Locations",
                                     "Calendar",
                                     "  View Calendar",
                                     "Marketing Tools",
                                     "  SMS",
                                     "  E-mail",
                                     "Reports",
                                     "  Preview Reports"}));
        // Every navigation entry must carry an icon. On failure, the entry's text names the
        // culprit.
        for (auto* entry : f.main.navigationBar()->widget()->findChildren<NavigationEntry*>())
            QVERIFY2(!entry->icon().isNull(), qPrintable(entry->text()));
    }

    // An action whose window class is not registered is disabled in the menu and in the navigation
    // bar (object name "nav_" plus the action name). Registering the class later enables both
    // without rebuilding the window.
    void windowsNotYetThereStayDisabled()
    {
        MainFixture f;
        const auto enabled = [&](const char* name) {
            return f.main.action(QString::fromLatin1(name))->isEnabled();
        };
        QVERIFY(enabled("act_Client") && enabled("act_Client_New"));
        QVERIFY(!enabled("act_Job_Card") && !enabled("act_Job_Card_New"));
        auto* entry =
            f.main.navigationBar()->findChild<NavigationEntry*>(QStringLiteral("nav_act_Job_Card"));
        QVERIFY(entry && !entry->isEnabled());
        // These four do not depend on any registered record window, so they stay enabled from the
        // start.
        for (const char* always : {"act_About", "act_Help", "act_Exit", "act_Export_All"})
            QVERIFY2(enabled(always), always);

        // The factory may return any QWidget. Only registration matters for enabling act_Job_Card
        // and act_Job_Card_New.
        f.main.registerWindow(QStringLiteral("Tfrm_Job_Card"),
                              [](AppContext&, QWidget* parent) { return new QWidget(parent); });
        QVERIFY(enabled("act_Job_Card") && enabled("act_Job_Card_New"));
        QVERIFY(entry->isEnabled());
    }

    // Triggering an action for the class already embedded closes the current window (one close
    // request) and embeds a fresh one. So exactly one record window is alive at a time, even
    // across classes.
    void embeddingTheSameWindowAgainKeepsOne()
    {
        MainFixture f;
        f.main.action(QStringLiteral("act_Client"))->trigger();
        QCOMPARE(f.alive().size(), 1);
        FakeRecordWindow* first = f.alive().first();
        QVERIFY(!first->startedNew);

        f.main.action(QStringLiteral("act_Client"))->trigger();
        QCOMPARE(first->closeRequests, 1);
        QCOMPARE(f.alive().size(), 1);
        FakeRecordWindow* shown = f.alive().first();
        QCOMPARE(f.main.embeddedWindow(), shown);
        // The window is embedded as a child of Pnl_Main filling its rectangle, not shown as a
        // separate top-level window.
        QCOMPARE(shown->parentWidget(), f.main.Pnl_Main);
        QVERIFY(!shown->isWindow() && shown->isVisible());
        QCOMPARE(shown->geometry(), f.main.Pnl_Main->rect());
        QCOMPARE(f.main.windowTitle(), QStringLiteral("Kestrin - Client"));
        // Replacing an embedded window that accepts its close raises no message.
        QVERIFY(f.messages.shown.isEmpty());

        // The _New variant sets openWithNew before the new window is shown. The fake reads and
        // clears it, so startedNew is true and the context flag is false again.
        f.main.action(QStringLiteral("act_Client_New"))->trigger();
        QCOMPARE(f.alive().size(), 1);
        QVERIFY(f.alive().first()->startedNew);
        QVERIFY(!f.context.openWithNew);

        // A different class replaces the Client window, and the main title follows the new
        // caption.
        f.main.action(QStringLiteral("act_Insurer"))->trigger();
        QCOMPARE(f.alive().size(), 1);
        QCOMPARE(f.alive().first()->windowTitle(), QStringLiteral("Insurer"));
        QCOMPARE(f.main.windowTitle(), QStringLiteral("Kestrin - Insurer"));
    }

    // When the embedded window refuses to close, no replacement is made. The same window stays
    // alive and embedded, and the new-record request is dropped.
    void windowThatStaysOpenIsShownAgain()
    {
        MainFixture f;
        f.main.action(QStringLiteral("act_Client"))->trigger();
        FakeRecordWindow* client = f.alive().first();
        client->refuseClose = true;
        f.main.action(QStringLiteral("act_Client_New"))->trigger();
        QCOMPARE(f.alive(), QList<FakeRecordWindow*>{client});
        QCOMPARE(f.main.embeddedWindow(), client);
    }

    // The status line shows a default hint until something with its own hint is hovered. Hovering
    // the status bar itself brings the default back.
    void statusLineShowsHints()
    {
        MainFixture f;
        QStatusBar* status = f.main.statusBar();
        const QString own =
            QStringLiteral("Information will appear here when you hover your mouse over a button");
        QCOMPARE(status->currentMessage(), own);

        hover(f.main.navigationBar()->findChild<NavigationEntry*>(
            QStringLiteral("nav_act_Job_Card_New")));
        QCOMPARE(status->currentMessage(),
                 QStringLiteral(
                     "Create and View Job Cards - This is where you would start a normal job"));
        // Group headers carry hints of their own, not only the entries under them.
        hover(f.main.navigationBar()->group(QStringLiteral("grp_Calendar"))->header());
        QCOMPARE(status->currentMessage(),
                 QStringLiteral("Schedule your jobs visually from here - jobs will only be listed "
                                "here if they have a booked time and estimated finish time"));
        hover(status);
        QCOMPARE(status->currentMessage(), own);
    }

    void firstStartOffersTheGuide_data()
    {
        QTest::addColumn<bool>("view");
        QTest::newRow("Yes") << true;
        QTest::newRow("No") << false;
    }

    // The first start asks a Confirmation question. Yes opens the guide; No shows a second message
    // saying where to find it. Either way the FirstTime setting is written, so a second call asks
    // nothing.
    void firstStartOffersTheGuide()
    {
        QFETCH(bool, view);
        MainFixture f;
        // The message double hands out queued answers in order. Only one question is answered
        // here.
        f.messages.answer({view ? MessageAnswer::Yes : MessageAnswer::No});
        f.main.showFirstStartGuide();
        QCOMPARE(f.messages.shown[0].kind, MessageKind::Confirmation);
        QStringList expected{QStringLiteral(
            "Since this is the first time you are using Kestrin it is recommended that you view "
            "the getting started guide\nWould you like to do that now?")};
        if (!view)
            expected << QStringLiteral("You can view the getting started guide and help file at "
                                       "any time by selecting Help - Help in Kestrin or by "
                                       "pressing F1");
        QCOMPARE(f.messages.texts(), expected);
        QCOMPARE(f.desktop.opened, view ? QStringList{f.guide} : QStringList{});
        // The flag is stored as the string "1", and it is the stored setting that keeps the second
        // call quiet.
        QCOMPARE(f.settings()->value(QStringLiteral("FirstTime/FirstTime")).toString(),
                 QStringLiteral("1"));

        f.messages.clear();
        f.main.showFirstStartGuide();
        QVERIFY(f.messages.shown.isEmpty());
    }

    void helpOpensTheGuide()
    {
        MainFixture f;
        f.main.action(QStringLiteral("act_Help"))->trigger();
        QCOMPARE(f.desktop.opened, QStringList{f.guide});
        // F1 is bound to the Help action itself, so it works from anywhere in the main window.
        QCOMPARE(f.main.action(QStringLiteral("act_Help"))->shortcut(), QKeySequence(Qt::Key_F1));
    }

    void aboutShowsTheVersion()
    {
        MainFixture f;
        QString version;
        // The desktop double calls this in place of running each modal dialog. Returning Rejected
        // closes About at once while the version label is captured.
        f.desktop.onDialog = [&](QDialog& dialog) {
            if (auto* about = qobject_cast<Tfrm_About*>(&dialog))
                version = about->lbl_Version->text();
            return int(QDialog::Rejected);
        };
        f.main.action(QStringLiteral("act_About"))->trigger();
        QCOMPARE(f.desktop.dialogs, QStringList{QStringLiteral("About")});
        QCOMPARE(version, QStringLiteral("Version 2.4.5.2."));
    }

    // Four cases: answering No stops after the question; with no job cards an error follows; with
    // any job card, with or without a geyser, the not-yet-available notice follows.
    void exportAll_data()
    {
        QTest::addColumn<bool>("proceed");
        QTest::addColumn<bool>("job");
        QTest::addColumn<bool>("geyser");
        QTest::addColumn<QString>("outcome");
        const QString none = QStringLiteral("No records to export");
        QTest::newRow("answered No") << false << true << true << QString();
        QTest::newRow("no jobs") << true << false << false << none;
        // Jobs are exported whether their client has geysers or not.
        const QString exported =
            QStringLiteral("Exporting is not available in this version of Kestrin yet");
        QTest::newRow("client without geyser") << true << true << false << exported;
        QTest::newRow("jobs to export") << true << true << true << exported;
    }

    // A client is always inserted. A geyser and a job card are added per row, so only the presence
    // of job cards decides the outcome.
    void exportAll()
    {
        QFETCH(bool, proceed);
        QFETCH(bool, job);
        QFETCH(bool, geyser);
        QFETCH(QString, outcome);
        MainFixture f;
        f.exec(QStringLiteral("INSERT INTO TBL_CLIENT (CLIENT_ID, NAME) VALUES (1, 'Anne')"));
        if (geyser)
            f.exec(QStringLiteral("INSERT INTO TBL_GEYSER (GEYSER_ID, CLIENT_ID, GEYSER) "
                                  "VALUES (1, 1, 'Kwikot 150l')"));
        if (job)
            f.exec(QStringLiteral(
                "INSERT INTO TBL_JOB_CARD (JOB_CARD_ID, CLIENT_ID, EMPLOYEE_ID, INSURER_ID) "
                "SELECT 1, 1, MIN(EMPLOYEE_ID), MIN(INSURER_ID) FROM TBL_EMPLOYEE, TBL_INSURER"));

        f.messages.answer({proceed ? MessageAnswer::Yes : MessageAnswer::No});
        f.main.action(QStringLiteral("act_Export_All"))->trigger();
        // The question is of kind Information with Yes/No buttons, not Confirmation, unlike the
        // exit and first-start questions.
        QCOMPARE(f.messages.shown[0].kind, MessageKind::Information);
        QCOMPARE(f.messages.shown[0].buttons, MessageButtons::YesNo);
        QStringList expected{QStringLiteral("If you have many records in your database this may "
                                            "take a long time, do you want to continue?")};
        if (!outcome.isEmpty())
            expected << outcome;
        QCOMPARE(f.messages.texts(), expected);
        // Only the "No records to export" outcome starts with N, so only that row checks for an
        // Error as the last message.
        if (outcome.startsWith(u'N'))
            QCOMPARE(f.messages.shown.last().kind, MessageKind::Error);
    }

    // No answer is queued, so both exit questions get the message double's default reply. The
    // checks rely on it not being Yes.
    void answeringNoToExitChangesNothing()
    {
        MainFixture f;
        f.data.connectTo(f.file.params());
        f.main.action(QStringLiteral("act_Client"))->trigger();
        FakeRecordWindow* client = f.alive().first();
        client->edit->setText(QStringLiteral("unsaved"));

        // Closing and Exit ask the same question. QWidget::close returns false because the close
        // event was ignored.
        QVERIFY(!f.main.close());
        f.main.action(QStringLiteral("act_Exit"))->trigger();

        QCOMPARE(f.messages.texts(), (QStringList{exitQuestion, exitQuestion}));
        QCOMPARE(f.messages.shown[0].kind, MessageKind::Confirmation);
        QVERIFY(f.main.isVisible());
        QCOMPARE(f.alive(), QList<FakeRecordWindow*>{client});
        // The question comes before the embedded window is touched, so refusing to exit leaves its
        // unsaved text, the title and the connection as they were.
        QCOMPARE(client->closeRequests, 0);
        QCOMPARE(client->edit->text(), QStringLiteral("unsaved"));
        QCOMPARE(f.main.windowTitle(), QStringLiteral("Kestrin - Client"));
        QVERIFY(f.data.isConnected());
    }

    // Exiting through the Exit action or the window's close button must behave the same. The third
    // row registers a backup window so that answering Yes to the backup question has something to
    // open.
    void exitClosesEverything_data()
    {
        QTest::addColumn<bool>("closeButton");
        QTest::addColumn<bool>("backupWindow");
        QTest::newRow("Exit") << false << false;
        QTest::newRow("close button") << true << false;
        QTest::newRow("Exit, backup window there") << false << true;
    }

    // Without a backup wanted, or after the backup window has closed, everything closes.
    void exitClosesEverything()
    {
        QFETCH(bool, closeButton);
        QFETCH(bool, backupWindow);
        MainFixture f;
        f.data.connectTo(f.file.params());
        f.data.openAll();
        if (backupWindow)
            f.main.registerWindow(QStringLiteral("Tfrm_Backup"), [](AppContext&, QWidget* parent) {
                auto* dialog = new QDialog(parent);
                dialog->setWindowTitle(QStringLiteral("Backup/Restore"));
                return dialog;
            });
        f.main.action(QStringLiteral("act_Client"))->trigger();
        FakeRecordWindow* client = f.alive().first();

        // The first Yes answers the exit question. The backup question gets Yes only when a backup
        // window is registered.
        f.messages.answer(
            {MessageAnswer::Yes, backupWindow ? MessageAnswer::Yes : MessageAnswer::No});
        if (closeButton)
            QVERIFY(f.main.close());
        else
            f.main.action(QStringLiteral("act_Exit"))->trigger();

        QCOMPARE(f.messages.texts(), (QStringList{exitQuestion, backupQuestion}));
        QCOMPARE(f.messages.shown[1].kind, MessageKind::Confirmation);
        QCOMPARE(f.desktop.dialogs,
                 backupWindow ? QStringList{QStringLiteral("Backup/Restore")} : QStringList{});
        // The embedded window gets exactly one close request during exit, then is deleted. The
        // database connection and the open client dataset are closed before the window hides.
        QCOMPARE(client->closeRequests, 1);
        QVERIFY(f.alive().isEmpty());
        QVERIFY(!f.data.isConnected());
        QVERIFY(!f.data.dt_Client->isActive());
        QVERIFY(!f.main.isVisible());
    }

    // Until the backup window exists, a wanted backup is not silently skipped.
    void backupNotYetThereKeepsKestrinOpen_data()
    {
        QTest::addColumn<bool>("closeButton");
        QTest::newRow("Exit") << false;
        QTest::newRow("close button") << true;
    }

    // With no Tfrm_Backup registered, answering Yes to the backup question shows an Information
    // notice and aborts the exit. The unsaved text, the embedded window and the connection all
    // survive, and close() reports the window as not closed.
    void backupNotYetThereKeepsKestrinOpen()
    {
        QFETCH(bool, closeButton);
        MainFixture f;
        f.data.connectTo(f.file.params());
        f.main.action(QStringLiteral("act_Client"))->trigger();
        FakeRecordWindow* client = f.alive().first();
        client->edit->setText(QStringLiteral("unsaved"));

        f.messages.answer({MessageAnswer::Yes, MessageAnswer::Yes});
        if (closeButton)
            QVERIFY(!f.main.close());
        else
            f.main.action(QStringLiteral("act_Exit"))->trigger();

        QCOMPARE(f.messages.texts(),
                 (QStringList{exitQuestion, backupQuestion,
                              QStringLiteral(
                                  "Backing up is not available in this version of Kestrin yet")}));
        QCOMPARE(f.messages.shown[2].kind, MessageKind::Information);
        QVERIFY(f.main.isVisible());
        QCOMPARE(f.alive(), QList<FakeRecordWindow*>{client});
        QCOMPARE(client->closeRequests, 0);
        QCOMPARE(client->edit->text(), QStringLiteral("unsaved"));
        QVERIFY(f.data.isConnected());
    }

    // Asked to end by the system: no questions, the embedded window's own close handling
    // runs, the connection closes, and a second request changes nothing.
    void endingWithoutQuestions()
    {
        // Unlike the exit action, no question is asked at all. The embedded window still receives
        // its close event, and the main window reports that it is ending.
        MainFixture f;
        f.data.connectTo(f.file.params());
        f.data.openAll();
        f.main.action(QStringLiteral("act_Client"))->trigger();
        FakeRecordWindow* client = f.alive().first();

        f.main.endWithoutQuestions();
        QVERIFY(f.messages.shown.isEmpty());
        QCOMPARE(client->closeRequests, 1);
        QVERIFY(f.alive().isEmpty());
        QVERIFY(f.main.isEnding());
        QVERIFY(!f.data.isConnected());
        QVERIFY(!f.main.isVisible());

        // Once ending, a second request neither asks anything nor repeats the closing work.
        f.main.endWithoutQuestions();
        QVERIFY(f.messages.shown.isEmpty());
    }
};

KESTRIN_TEST_MAIN(TestMainWindow)
#include "tst_main_window.moc"
