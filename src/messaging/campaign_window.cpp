/*
 * One window serves both the e-mail and the SMS campaign. The user picks Jobs or Clients, builds
 * criteria from that query's columns, views the matching clients as a checkable list, writes a
 * message and sends it to the ticked ones. Changing Filter By clears the message and reloads the
 * criteria columns. View Clients rebuilds the recipient query with the criteria and refills the
 * list, keeping each address in its item's data. messageReady and sendToTicked are the steps of a
 * send: the latter walks the ticked items through runCampaign, then reports the counts and writes
 * one audit entry.
 */
#include "campaign_window.h"

#include "campaign_criteria.h"
#include "campaign_mail.h"
#include "criteria_builder.h"

#include "data/data_access.h"
#include "data/data_query.h"
#include "platform/icons.h"
#include "platform/message_service.h"
#include "platform/window_action.h"
#include "shell/action_button.h"
#include "shell/app_context.h"
#include "shell/audit_writer.h"
#include "shell/kestrin_application.h"

#include <QAction>
#include <QButtonGroup>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QProgressDialog>
#include <QRadioButton>
#include <QScrollArea>
#include <QTextEdit>
#include <QVBoxLayout>

namespace kestrin {

using namespace Qt::StringLiterals;

namespace {

// Each list item carries its send address under this role, apart from the shown line, so a client
// without an address keeps an empty string.
constexpr int addressRole = Qt::UserRole;

// Sets the tooltip and the status tip together, so hovering and the status bar show the same text.
void setHint(QWidget* widget, const QString& hint)
{
    widget->setToolTip(hint);
    widget->setStatusTip(hint);
}

} // namespace

CampaignWindow::CampaignWindow(AppContext& context, CampaignKind kind, const QString& caption,
                               const Hints& hints, QWidget* parent)
    : QWidget(parent), m_context(context), m_kind(kind)
{
    setWindowTitle(caption);

    act_View_Clients =
        addWindowAction(this, u"act_View_Clients"_s, tr("&View Clients"), hints.viewClients,
                        themeIcon(u"edit-find"_s, QStyle::SP_FileDialogContentsView));
    act_All = addWindowAction(this, u"act_All"_s, tr("&All"), hints.all);
    act_None = addWindowAction(this, u"act_None"_s, tr("&None"), hints.none);
    act_Send = addWindowAction(this, u"act_Send"_s, tr("&Send"), hints.send,
                               themeIcon(kind == CampaignKind::Sms ? u"phone"_s : u"mail-send"_s,
                                         QStyle::SP_ArrowForward));
    connect(act_View_Clients, &QAction::triggered, this, &CampaignWindow::viewClients);
    connect(act_All, &QAction::triggered, this, [this] { tickAll(true); });
    connect(act_None, &QAction::triggered, this, [this] { tickAll(false); });
    connect(act_Send, &QAction::triggered, this, [this] { runSend(); });

    // Filter By
    rg_Filter_By = new QGroupBox(tr("Filter By"), this);
    rg_Filter_By->setObjectName(u"rg_Filter_By"_s);
    setHint(rg_Filter_By, tr("Choose whether you would like to view only the clients who have "
                             "had jobs done or all clients"));
    m_jobs = new QRadioButton(tr("Jobs"), rg_Filter_By);
    m_clients = new QRadioButton(tr("Clients"), rg_Filter_By);
    auto* choices = new QButtonGroup(this);
    choices->addButton(m_jobs);
    choices->addButton(m_clients);
    // Jobs is checked before the toggled handler is connected, so building the window clears no
    // message. bindCriteria at the end loads the Jobs columns.
    m_jobs->setChecked(true);
    auto* filterLayout = new QHBoxLayout(rg_Filter_By);
    filterLayout->addWidget(m_jobs);
    filterLayout->addWidget(m_clients);
    filterLayout->addStretch(1);
    // Only Jobs' toggled signal is connected. In the exclusive group, choosing either button
    // toggles Jobs, so one handler covers both choices.
    connect(m_jobs, &QRadioButton::toggled, this, [this] {
        clearMessage();
        bindCriteria();
    });

    // Criteria
    auto* criteriaGroup = new QGroupBox(tr("Criteria"), this);
    // Created without a parent; setWidget on the scroll area reparents it and takes ownership.
    fc_Jobs = new CriteriaBuilder;
    fc_Jobs->setObjectName(u"fc_Jobs"_s);
    setHint(fc_Jobs, hints.criteria);
    auto* criteriaScroll = new QScrollArea(criteriaGroup);
    criteriaScroll->setWidget(fc_Jobs);
    criteriaScroll->setWidgetResizable(true);
    criteriaScroll->setFrameShape(QFrame::NoFrame);
    criteriaScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* criteriaLayout = new QVBoxLayout(criteriaGroup);
    criteriaLayout->addWidget(criteriaScroll, 1);
    auto* viewLine = new QHBoxLayout;
    viewLine->addStretch(1);
    viewLine->addWidget(new ActionButton(act_View_Clients, criteriaGroup));
    criteriaLayout->addLayout(viewLine);

    // Clients
    m_clientsGroup = new QGroupBox(tr("Clients"), this);
    clb_Jobs = new QListWidget(m_clientsGroup);
    clb_Jobs->setObjectName(u"clb_Jobs"_s);
    setHint(clb_Jobs, tr("The list of filtered clients"));
    auto* tickLine = new QHBoxLayout;
    tickLine->addWidget(new ActionButton(act_All, m_clientsGroup));
    tickLine->addWidget(new ActionButton(act_None, m_clientsGroup));
    tickLine->addStretch(1);
    auto* clientsLayout = new QVBoxLayout(m_clientsGroup);
    clientsLayout->addWidget(clb_Jobs, 1);
    clientsLayout->addLayout(tickLine);

    // Message
    auto* messageGroup = new QGroupBox(tr("Message"), this);
    RichEdit_Message = new QTextEdit(messageGroup);
    RichEdit_Message->setObjectName(u"RichEdit_Message"_s);
    // Plain text only, as the message is read with toPlainText.
    RichEdit_Message->setAcceptRichText(false);
    setHint(RichEdit_Message, tr("The message you would like to send"));
    m_messageLayout = new QVBoxLayout(messageGroup);
    m_messageLayout->addWidget(RichEdit_Message, 1);

    auto* sendLine = new QHBoxLayout;
    sendLine->addStretch(1);
    sendLine->addWidget(new ActionButton(act_Send, this));

    auto* left = new QVBoxLayout;
    left->addWidget(rg_Filter_By);
    left->addWidget(criteriaGroup, 2);
    left->addWidget(m_clientsGroup, 3);
    m_messageColumn = new QVBoxLayout;
    m_messageColumn->addWidget(messageGroup, 1);
    m_messageColumn->addLayout(sendLine);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(m_messageColumn, 1);

    bindCriteria();
}

FilterBy CampaignWindow::filterBy() const
{
    return m_jobs->isChecked() ? FilterBy::Jobs : FilterBy::Clients;
}

// Choosing the other button fires the toggled handler, so the message is cleared and the criteria
// reloaded. Choosing the current one again changes nothing.
void CampaignWindow::setFilterBy(FilterBy filterBy)
{
    (filterBy == FilterBy::Jobs ? m_jobs : m_clients)->setChecked(true);
}

// Inserts by layout index into the message column, whose items start as the message group at 0 and
// the Send line at 1.
void CampaignWindow::insertMessageColumnWidget(int index, QWidget* widget, int stretch)
{
    m_messageColumn->insertWidget(index, widget, stretch);
}

void CampaignWindow::clearMessage()
{
    RichEdit_Message->clear();
}

// On failure the builder is emptied, so it offers no columns of the previous Filter By choice, and
// the error is shown.
void CampaignWindow::bindCriteria()
{
    try {
        fc_Jobs->setColumns(criteriaColumnsFor(m_context.data, filterBy()));
    } catch (const std::exception&) {
        fc_Jobs->setColumns({});
        m_context.messages.error(currentExceptionText());
    }
}

void CampaignWindow::viewClients()
{
    QString condition;
    try {
        // An invalid criterion stops View Clients with a warning before any query runs, and the
        // list keeps what it showed.
        condition = fc_Jobs->conditionSql();
    } catch (const FilterError& error) {
        m_context.messages.warning(error.message());
        return;
    }
    const QStringList sql =
        recipientQueryWithCriteria(recipientQueryLines(m_kind, filterBy()), condition);
    QList<RecipientRow> rows;
    try {
        const QString address = m_kind == CampaignKind::Sms ? u"CELL"_s : u"EMAIL"_s;
        // The id is read by position, as the first selected column, and the rest by name. The
        // address column is CELL or EMAIL, matching what recipientQueryLines selects for the kind.
        for (const db::Row& row : queryIn(m_context.data).rows(sql.join(u'\n')))
            rows << RecipientRow{row[0], row[address].toString(), row[u"SURNAME"_s].toString(),
                                 row[u"NAME"_s].toString()};
    } catch (const std::exception&) {
        // The list is cleared only after all rows are read, so a failed query leaves the previous
        // list in place.
        m_context.messages.error(currentExceptionText());
        return;
    }

    clb_Jobs->clear();
    const QList<Recipient> recipients = recipientsOf(m_kind, rows);
    for (const Recipient& recipient : recipients) {
        auto* item = new QListWidgetItem(recipient.line, clb_Jobs);
        // New items are checkable and unticked, so nothing is sent until the user ticks clients or
        // uses All.
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        item->setData(addressRole, recipient.address);
    }
    // The count is of distinct clients after recipientsOf, not of the query's rows.
    setHint(clb_Jobs, recordCountHint(int(recipients.size())));
}

void CampaignWindow::tickAll(bool ticked)
{
    for (int row = 0; row < clb_Jobs->count(); ++row)
        setTicked(row, ticked);
}

QStringList CampaignWindow::recipientLines() const
{
    QStringList lines;
    for (int row = 0; row < clb_Jobs->count(); ++row)
        lines << clb_Jobs->item(row)->text();
    return lines;
}

void CampaignWindow::setTicked(int row, bool ticked)
{
    clb_Jobs->item(row)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

bool CampaignWindow::reportProgress(int done, int total, const QList<int>& rows)
{
    // The current row moves to the client about to be sent. done equal to total is runCampaign's
    // closing call, which has no row.
    if (done < total)
        clb_Jobs->setCurrentRow(rows.at(done)); // the selection follows the walk
    if (!m_progress)
        return true;
    if (done < total)
        m_progress->setLabelText(tr("Sending to client %1 of %2...").arg(done + 1).arg(total));
    // setValue(total) on the closing call fills the bar.
    m_progress->setValue(done);
    // Lets a click on Cancel through between two sends.
    QCoreApplication::processEvents();
    return !m_progress->wasCanceled();
}

bool CampaignWindow::messageReady()
{
    // A message of only whitespace counts as empty.
    if (RichEdit_Message->toPlainText().trimmed().isEmpty()) {
        m_context.messages.warning(tr("Please insert a message"));
        RichEdit_Message->setFocus();
        return false;
    }
    try {
        // The server is checked before every send, and any exception becomes the one connection
        // message, whatever its detail.
        checkOutgoingServer(m_context);
    } catch (const std::exception&) {
        m_context.messages.error(kCampaignConnectionError);
        return false;
    }
    return true;
}

void CampaignWindow::sendToTicked(const SendToAddress& send)
{
    QStringList addresses;
    QList<int> rows;
    for (int row = 0; row < clb_Jobs->count(); ++row) {
        const QListWidgetItem* item = clb_Jobs->item(row);
        // Only ticked items go in. rows keeps each one's list row, so the progress callback can
        // select it by its position in addresses.
        if (item->checkState() != Qt::Checked)
            continue;
        addresses << item->data(addressRole).toString();
        rows << row;
    }

    // A dialog left by an earlier send is deleted here, not when that send ended, because it was
    // only hidden.
    delete m_progress;
    m_progress = nullptr;
    // Only more than progressAfter ticked clients get a dialog. Without it, reportProgress only
    // moves the selection and never cancels.
    if (addresses.size() > progressAfter) {
        m_progress = new QProgressDialog(this);
        m_progress->setWindowTitle(windowTitle());
        m_progress->setCancelButtonText(tr("Cancel"));
        m_progress->setRange(0, int(addresses.size()));
        m_progress->setWindowModality(Qt::WindowModal);
        // A minimum duration of 0 shows the dialog at once. With autoClose and autoReset off, the
        // closing setValue(total) neither closes nor resets it, so the code hides it itself.
        m_progress->setMinimumDuration(0);
        m_progress->setAutoClose(false);
        m_progress->setAutoReset(false);
        m_progress->show();
    }
    const CampaignCounts counts = runCampaign(addresses, send, [this, &rows](int done, int total) {
        return reportProgress(done, total, rows);
    });
    if (m_progress)
        m_progress->hide();

    // The summary is shown whether the run finished or was cancelled, with the counts as far as
    // they got.
    m_context.messages.information(campaignSummary(counts));
    try {
        // The audit entry records only the sent count, written in its own unit of work.
        m_context.data.commitUnit(
            [&] { writeAudit(m_context, campaignAuditText(m_kind, counts.sent), QString()); });
    } catch (const std::exception&) {
        // The messages went out all the same; the user learns that the trail lacks them.
        m_context.messages.error(currentExceptionText());
    }
}

} // namespace kestrin
