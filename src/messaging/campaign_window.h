#pragma once

#include "campaign_rules.h"
#include "campaign_run.h"

#include <QWidget>

class QAction;
class QGroupBox;
class QListWidget;
class QProgressDialog;
class QRadioButton;
class QTextEdit;
class QVBoxLayout;

namespace kestrin {

struct AppContext;
class CriteriaBuilder;

// What the e-mail and SMS campaign windows share: Filter By, the criteria builder, the
// recipient list with View Clients, All and None, the message, and the walk over the
// ticked clients with its summary and audit row. Each window adds its own fields and
// sends its own way.
class CampaignWindow : public QWidget {
    Q_OBJECT
public:
    // A campaign to more clients than this shows its progress with a Cancel button.
    static constexpr int progressAfter = 5;

    FilterBy filterBy() const;
    void setFilterBy(FilterBy filterBy);

    // The list's lines as shown, and ticking one of them.
    QStringList recipientLines() const;
    void setTicked(int row, bool ticked);
    // The progress dialog of the last campaign that had one; null otherwise.
    QProgressDialog* progressDialog() const { return m_progress; }

    QGroupBox* rg_Filter_By;
    CriteriaBuilder* fc_Jobs;
    QListWidget* clb_Jobs;
    QTextEdit* RichEdit_Message;

    QAction* act_View_Clients;
    QAction* act_All;
    QAction* act_None;
    QAction* act_Send;

protected:
    struct Hints {
        QString criteria;
        QString viewClients;
        QString all;
        QString none;
        QString send;
    };
    CampaignWindow(AppContext& context, CampaignKind kind, const QString& caption,
                   const Hints& hints, QWidget* parent);

    // The right-hand column: a window puts its own groups before the message.
    void insertMessageColumnWidget(int index, QWidget* widget, int stretch = 0);
    QVBoxLayout* messageGroupLayout() const { return m_messageLayout; }

    // Runs send for every ticked line from the first to the last, with the progress dialog
    // for longer campaigns, then shows the summary and writes the audit row.
    void sendToTicked(const SendToAddress& send);
    // True when there is a message to send and the outgoing server answers; otherwise the
    // user is told why.
    bool messageReady();

    virtual void runSend() = 0;
    // Filter By changed; the message is cleared.
    virtual void clearMessage();

    AppContext& m_context;

private:
    void bindCriteria();
    void viewClients();
    void tickAll(bool ticked);
    bool reportProgress(int done, int total, const QList<int>& rows);

    CampaignKind m_kind;
    QRadioButton* m_jobs;
    QRadioButton* m_clients;
    QGroupBox* m_clientsGroup;
    QVBoxLayout* m_messageColumn;
    QVBoxLayout* m_messageLayout;
    QProgressDialog* m_progress = nullptr;
};

} // namespace kestrin
