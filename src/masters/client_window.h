#pragma once

#include "client_form.h"
#include "record_window.h"

class QTabWidget;

namespace kestrin {

class DataGrid;

// The clients: the list with each client's jobs and geysers, the client's fields and
// notes, and the way to its geysers.
class Tfrm_Client : public RecordWindow {
    Q_OBJECT
public:
    explicit Tfrm_Client(AppContext& context, QWidget* parent = nullptr);
    ~Tfrm_Client() override;

    QAction* const act_Geyser;
    QAction* const act_Copy;
    // The list's pop-up menu; SMS and Statement come alive with their windows.
    QAction* const act_SMS;
    QAction* const act_Statement;

    QTabWidget* tabs() const { return m_tabs; }
    DataGrid* clientList() const { return m_clients; }
    DataGrid* jobList() const { return m_jobs; }
    DataGrid* geyserList() const { return m_geysers; }
    const ClientForm& form() const { return m_form; }

    // Opens the geyser window for the client selected in the list.
    void openGeysers();
    // Fills Postal Address from the address fields.
    void copyAddress();

    void refreshList() override;

protected:
    bool checkRecord() override;
    void normaliseRecord() override;
    QString auditRecordText() const override;
    bool referenceCheck() override;
    void showMainTab() override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildMainTab();

    QTabWidget* m_tabs;
    Dataset* m_clientQuery = nullptr; // the list's own copy of qry_Client
    ClientForm m_form;
    DataGrid* m_clients = nullptr;
    DataGrid* m_jobs = nullptr;
    DataGrid* m_geysers = nullptr;
    QWidget* m_clientInfo = nullptr;
    int m_returnToRow = -1;
    int m_geyserDeleteHook = 0;
};

} // namespace kestrin
