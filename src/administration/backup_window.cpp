/*
 * Runs backups and restores of the whole database. Each command asks for a file, builds the
 * service parameters from the login's host and the workstation's account, and hands the work to
 * runService. runService locks the commands and the Close button through setRunning and streams
 * output into the log through runInBackground. A restore first records which shared datasets are
 * open, drops the connection, runs, then reconnects and reopens those datasets. reject and
 * closeEvent refuse to close the dialog while m_running is set.
 */
#include "backup_window.h"

#include "background_service.h"
#include "data/data_access.h"
#include "data/workstation_settings.h"
#include "database/backup_service.h"
#include "dataset/dataset.h"
#include "platform/desktop_services.h"
#include "platform/icons.h"
#include "platform/message_service.h"
#include "platform/window_action.h"
#include "shell/app_context.h"
#include "shell/error_report.h"
#include "shell/kestrin_application.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace kestrin {

namespace {

// The filter is used by both file dialogs. The suffix goes only to the save dialog, and the
// initial name is used only until a first backup file has been chosen.
const char* const backupFilter = "Kestrin Backup (*.GBK)";
const char* const backupSuffix = "GBK";
const char* const initialBackupFile = "KestrinBackup.GBK";

// The button takes its text, icon and enabled state from the action, so disabling act_Backup or
// act_Restore also greys its button.
QToolButton* commandButton(QAction* action, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setDefaultAction(action);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setIconSize(QSize(24, 24));
    button->setMinimumWidth(120);
    return button;
}

} // namespace

// m_endApplication starts as leaving the event loop with exit code 1, until setEndApplication
// replaces it.
Tfrm_Backup::Tfrm_Backup(AppContext& context, QWidget* parent)
    : QDialog(parent),
      act_Backup(
          addWindowAction(this, QStringLiteral("act_Backup"), QStringLiteral("&Backup"),
                          QStringLiteral("Click to backup the database to another file"),
                          themeIcon(QStringLiteral("document-save"), QStyle::SP_DialogSaveButton))),
      act_Restore(
          addWindowAction(this, QStringLiteral("act_Restore"), QStringLiteral("&Restore"),
                          QStringLiteral("Click to restore the database form previous "
                                         "backup"),
                          themeIcon(QStringLiteral("document-revert"), QStyle::SP_BrowserReload))),
      m_context(context), m_log(new QPlainTextEdit(this)), m_progress(new QProgressBar(this)),
      m_progressText(new QLabel(this)), m_close(new QPushButton(QStringLiteral("&Close"), this)),
      m_endApplication([] { QCoreApplication::exit(1); })
{
    setObjectName(QStringLiteral("Tfrm_Backup"));
    setWindowTitle(QStringLiteral("Backup/Restore"));

    m_log->setObjectName(QStringLiteral("mem_Output"));
    m_log->setReadOnly(true);
    m_log->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_log->setLineWrapMode(QPlainTextEdit::NoWrap);

    // Busy bar: the services report no percentage, only their lines.
    m_progress->setRange(0, 0);
    m_progress->setTextVisible(false);
    m_progress->setMaximumWidth(200);
    m_progress->hide();
    m_progressText->hide();

    auto* commands = new QHBoxLayout;
    commands->addWidget(commandButton(act_Backup, this));
    commands->addWidget(commandButton(act_Restore, this));
    commands->addSpacing(12);
    commands->addWidget(m_progressText);
    commands->addWidget(m_progress);
    commands->addStretch();

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(m_close, QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::rejected, this, &Tfrm_Backup::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(commands);
    layout->addWidget(m_log, 1);
    layout->addWidget(buttons);
    resize(640, 480);

    // Only an Admin reaches the Tools menu; anyone else gets here through the exit
    // sequence, where a backup is what was offered.
    act_Restore->setEnabled(context.login.userType == QStringLiteral("Admin"));

    MessageService& messages = context.messages;
    connect(act_Backup, &QAction::triggered, this,
            [this, &messages] { runCommand(messages, [this] { backup(); }); });
    connect(act_Restore, &QAction::triggered, this,
            [this, &messages] { runCommand(messages, [this] { restore(); }); });
}

db::ServiceParams Tfrm_Backup::serviceParams() const
{
    // Both services run where the database is: on the login's host, as the workstation's
    // database account.
    const WorkstationSettings account = WorkstationSettings::load();
    // The workstation settings are loaded again on each call, so a changed account is picked up by
    // the next service run.
    return {m_context.login.dbHost, account.dbUser, account.dbPassword};
}

void Tfrm_Backup::appendLine(const QString& line)
{
    m_log->appendPlainText(line);
    // Scrolls to the bottom after each line so the newest service output stays in view.
    m_log->verticalScrollBar()->setValue(m_log->verticalScrollBar()->maximum());
}

void Tfrm_Backup::setRunning(bool running, const QString& progress)
{
    m_running = running;
    act_Backup->setEnabled(!running);
    // Restore is re-enabled only for Admins, matching the constructor, so the end of a run never
    // unlocks it for other users.
    act_Restore->setEnabled(!running && m_context.login.userType == QStringLiteral("Admin"));
    m_close->setEnabled(!running);
    m_progressText->setText(progress);
    m_progressText->setVisible(running);
    m_progress->setVisible(running);
}

void Tfrm_Backup::runService(
    const QString& progress,
    const std::function<void(const std::function<void(const QString&)>&)>& work)
{
    // The busy cursor lasts for the whole run and ends whether runService returns or throws.
    BusyCursor busy(m_context.desktop);
    setRunning(true, progress);
    try {
        runInBackground(work, this, [this](const QString& line) { appendLine(line); });
    } catch (...) {
        // The controls are unlocked before the error goes on, so the window can be closed after a
        // failure.
        setRunning(false);
        throw;
    }
    setRunning(false);
}

void Tfrm_Backup::backup()
{
    // A cancelled dialog ends the command: a file chosen earlier is not overwritten
    // unasked.
    const QString file = m_context.desktop.saveFileName(
        QStringLiteral("Backup to"),
        m_lastBackupFile.isEmpty() ? QString::fromLatin1(initialBackupFile) : m_lastBackupFile,
        QString::fromLatin1(backupFilter), QString::fromLatin1(backupSuffix));
    if (file.isEmpty())
        return;
    // Remembered so the next backup's dialog starts from this file instead of the initial name.
    m_lastBackupFile = file;

    const db::ServiceParams params = serviceParams();
    const QString database = m_context.login.dbPath;
    // The closure captures copies of params, database and file, and the work uses those copies on
    // the other thread.
    runService(QStringLiteral("Backing up..."),
               [=](const auto& output) { db::runBackup(params, database, file, output); });
    // Reached only when runService returned without throwing.
    m_context.messages.information(QStringLiteral("Backup Successful"));
}

void Tfrm_Backup::restore()
{
    MessageService& messages = m_context.messages;
    if (!messages.confirm(QStringLiteral("Are you sure you want to Replace the current data with "
                                         "a backup?  This process cannot be reversed")))
        return;
    // The file first: a cancelled dialog stops here, with the program still connected.
    const QString file = m_context.desktop.openFileName(
        QStringLiteral("Restore from"), m_lastRestoreFile, QString::fromLatin1(backupFilter));
    if (file.isEmpty())
        return;
    m_lastRestoreFile = file;

    // Every list open now is open again afterwards, so open windows show the restored rows.
    QList<QPointer<Dataset>> wereOpen;
    // QPointer entries become null if a dataset is deleted meanwhile, and reopen then passes them
    // over.
    for (Dataset* dataset : m_context.data.datasets())
        if (dataset->isActive())
            wereOpen << dataset;
    // The program's own connection is dropped before the restore service runs. It is made again
    // only through reconnect.
    disconnectDatabase();
    const db::ServiceParams params = serviceParams();
    const QString database = m_context.login.dbPath;
    try {
        runService(QStringLiteral("Restoring..."), [=](const auto& output) {
            db::runRestore(params, file, database, true, output);
        });
    } catch (...) {
        // The backup file was refused before the database was touched.
        const QString error = currentExceptionText();
        appendLine(error);
        // If the user answers no, the program stays disconnected after the failed restore.
        if (messages.ask(MessageKind::Error,
                         QStringLiteral("The restore did not complete: ") + error +
                             QStringLiteral("\n\nThe database has not been changed. Do you "
                                            "want to connect to it again?")))
            if (reconnect())
                reopen(wereOpen);
        return;
    }
    messages.information(QStringLiteral("System restore completed successfully"));
    // The success message comes before reconnecting. A failed reconnect shows its own error report
    // afterwards.
    if (reconnect())
        reopen(wereOpen);
}

void Tfrm_Backup::reopen(const QList<QPointer<Dataset>>& datasets)
{
    // Datasets already opened again by openAll are skipped, so none is opened twice.
    for (const QPointer<Dataset>& dataset : datasets)
        if (dataset && !dataset->isActive())
            dataset->open();
}

void Tfrm_Backup::disconnectDatabase()
{
    // Commit, close every dataset, force the connection closed; errors do not matter here.
    if (m_context.data.isConnected())
        m_context.data.shutdown();
}

bool Tfrm_Backup::reconnect()
{
    DataAccess& data = m_context.data;
    ErrorReport report(m_context.messages);
    // Starts from the workstation's saved connection and overrides host and path with the login's,
    // so the reconnect goes to the database just restored.
    const db::ConnectionParams params = [&] {
        db::ConnectionParams p = WorkstationSettings::load().connectionParams();
        p.host = m_context.login.dbHost;
        p.path = m_context.login.dbPath;
        return p;
    }();
    try {
        // A connection failure only reports and returns false; the program keeps running,
        // disconnected.
        data.connectTo(params);
    } catch (...) {
        report.report(
            QStringLiteral("Cannot connect to the specified database, the specific error is: ") +
                currentExceptionText(),
            QStringLiteral("System Restore"));
        return false;
    }
    try {
        data.openAll();
    } catch (...) {
        report.report(QStringLiteral("An error has occurred while trying to open the database, "
                                     "the specific error is ") +
                          currentExceptionText() +
                          QStringLiteral(". This is usually caused by a mismatch in the "
                                         "database version and the interface version"),
                      QStringLiteral("Database Field reads: ") + params.databaseName());
        // Unlike a connection failure, a failure to open the datasets ends the program through
        // m_endApplication when one is set.
        if (m_endApplication)
            m_endApplication();
        return false;
    }
    return true;
}

void Tfrm_Backup::reject()
{
    if (m_running)
        return; // the service is still working: closing now would leave it unwatched
    QDialog::reject();
}

void Tfrm_Backup::closeEvent(QCloseEvent* event)
{
    // A close from the window manager is refused under the same rule as reject, so Escape and the
    // title bar behave alike.
    if (m_running) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

} // namespace kestrin
