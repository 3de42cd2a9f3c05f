#pragma once

#include "database/service_manager.h"

#include <QDialog>
#include <QPointer>

#include <functional>

class QAction;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace kestrin {

struct AppContext;
class Dataset;

// Tfrm_Backup: a backup of the whole database to a .GBK file and a restore from one, both
// run by the database server of the login's host (or the engine in this program for an
// empty host), with the service's output shown line by line as it comes. Always run
// modally. Users who are not Admins reach it only through the exit sequence, and may
// only back up.
class Tfrm_Backup : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_Backup(AppContext& context, QWidget* parent = nullptr);

    QAction* const act_Backup;
    QAction* const act_Restore;

    QPlainTextEdit* log() const { return m_log; }
    bool isRunning() const { return m_running; }

    // What ends the program when the restored database cannot be opened (the main
    // window's end of the exit sequence); by default the event loop is left.
    void setEndApplication(std::function<void()> end) { m_endApplication = std::move(end); }

    // The flows behind the commands; errors reach the caller (the actions show them).
    void backup();
    void restore();

    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    db::ServiceParams serviceParams() const;
    // Runs the service off this thread, showing progress; the window stays responsive.
    void runService(const QString& progress,
                    const std::function<void(const std::function<void(const QString&)>&)>& work);
    void setRunning(bool running, const QString& progress = {});
    void appendLine(const QString& line);
    void disconnectDatabase();
    // Opens the connection and the shared datasets again; false when that failed (after
    // its error report).
    bool reconnect();
    // Opens again the lists that were open before the restore.
    void reopen(const QList<QPointer<Dataset>>& datasets);

    AppContext& m_context;
    QPlainTextEdit* m_log;
    QProgressBar* m_progress;
    QLabel* m_progressText;
    QPushButton* m_close;
    QString m_lastBackupFile;
    QString m_lastRestoreFile;
    bool m_running = false;
    std::function<void()> m_endApplication;
};

} // namespace kestrin
