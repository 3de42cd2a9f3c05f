/*
 * Builds the client record window: a Main tab with the client list, the selected client's jobs and
 * geysers and a search bar, plus Primary Information and Notes tabs holding the bound client form.
 * The constructor opens and labels the datasets, takes the list's own copy of qry_Client, builds
 * the tabs and connects the actions. It also hooks dt_Client's BeforeDelete so that a client's
 * geysers are deleted first, and the destructor removes that hook. The RecordWindow overrides
 * validate and tidy the edited row, and normaliseRecord remembers the row that refreshList reopens
 * the list at.
 */
#include "client_window.h"

#include "client_rules.h"
#include "data/data_access.h"
#include "dataset/dataset.h"
#include "field_rows.h"
#include "geyser_rules.h"
#include "geyser_window.h"
#include "grid/data_grid.h"
#include "modal_window.h"
#include "platform/icons.h"
#include "platform/message_service.h"
#include "platform/window_action.h"
#include "shell/app_context.h"
#include "shell/kestrin_application.h"
#include "sms_commands.h"
#include "statement_commands.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace kestrin {

using namespace form;

namespace {

// Sets the display captions for the client list, the client's job list and, through
// labelGeyserColumns, the geyser columns.
void labelClientColumns(DataAccess& data)
{
    // Each pair is a column name followed by the caption its list shows.
    const QList<QPair<QString, QString>> client = {{"ADDRESS", "Address"},
                                                   {"SUBURB", "Suburb"},
                                                   {"CITY", "City"},
                                                   {"TELEPHONE_HOME", "Home"},
                                                   {"TELEPHONE_WORK", "Work"},
                                                   {"FAX", "Fax"},
                                                   {"CELL", "Cell"},
                                                   {"NAME", "Name"},
                                                   {"SURNAME", "Surname"},
                                                   {"COMPANY", "Company"},
                                                   {"EMAIL", "E-mail"},
                                                   {"ID_NO", "ID Number"},
                                                   {"VAT_REG", "Tax No."},
                                                   {"POSTAL_CODE", "Postal Code"},
                                                   {"TITLE", "Title"},
                                                   {"PROVINCE", "Province"},
                                                   {"CLIENT_ID", "Client No."},
                                                   {"CLIENT_CODE", "Code"}};
    labelColumns(data.qry_Client, client);
    labelColumns(data.qry_Job_Client, {{"CLIENT_ID", "Client No."},
                                       {"JOB_TYPE", "Job Type"},
                                       {"PAYMENT_TYPE", "Payment Type"},
                                       {"INVOICE_NO", "Invoice No."},
                                       {"PAID", "Paid"},
                                       {"CANCELLED", "Cancelled"},
                                       {"COMPLETED", "Completed"},
                                       {"COMPLAINT", "Complaint"},
                                       {"CAST_DATE_TIME", "Date/Time"},
                                       {"CAST_BOOKED_TIME", "Booked Time"},
                                       {"AMOUNT_DUE", "Amount Due"}});
    labelGeyserColumns(data);
}

} // namespace

// The four actions and m_tabs are const or needed at once, so they are made in the initializer
// list, in the header's member order, before the body builds the pages.
Tfrm_Client::Tfrm_Client(AppContext& context, QWidget* parent)
    : RecordWindow(context, QStringLiteral("Tfrm_Client"), QStringLiteral("Client"),
                   context.data.dt_Client, parent),
      act_Geyser(
          addWindowAction(this, QStringLiteral("act_Geyser"), QStringLiteral("&Geyser"),
                          QStringLiteral("Click to add a geyser to the client information"))),
      act_Copy(addWindowAction(this, QStringLiteral("act_Copy"), QStringLiteral("&Copy"),
                               QStringLiteral("Copy the address into the postal address"))),
      act_SMS(addWindowAction(this, QStringLiteral("act_SMS"), QStringLiteral("&SMS"))),
      act_Statement(
          addWindowAction(this, QStringLiteral("act_Statement"), QStringLiteral("&Statement"))),
      m_tabs(new QTabWidget(this))
{
    setAuditPhrases(phrasesFor(QStringLiteral("client")));
    DataAccess& data = context.data;
    openClosed({data.qry_Client, data.dt_Client, data.qry_Job_Client});
    labelClientColumns(data);
    // m_clientQuery must be set before buildMainTab runs, because that method hands it to the
    // client grid and the search group; until here it is null.
    m_clientQuery = ownListQuery(data.qry_Client);

    act_Geyser->setIcon(themeIcon(QStringLiteral("go-next"), QStyle::SP_ArrowRight));
    toolBar()->addSeparator();
    toolBar()->addAction(act_Geyser);

    // buildMainTab also creates m_clientInfo, which setList and installEventFilter use below. The
    // tab indexes are Main 0, Primary Information 1 and Notes 2, and showMainTab and showEvent
    // rely on them.
    m_tabs->addTab(buildMainTab(), QStringLiteral("Main"));
    auto* primaryTab = new QWidget;
    auto* notesTab = new QWidget;
    m_form = buildClientForm(context, primaryTab, notesTab);
    m_tabs->addTab(primaryTab, QStringLiteral("Primary Information"));
    m_tabs->addTab(notesTab, QStringLiteral("Notes"));

    layOutUnderToolBar(m_tabs);

    setEditWidgets({m_form.primary, m_form.notesGroup}, m_form.Title);
    setList(m_clientInfo, m_clientQuery);
    // The geyser button is a toolbar button: it follows the list's enabled state.
    m_clientInfo->installEventFilter(this);

    // The client's geysers go just before the client row itself.
    m_geyserDeleteHook = data.dt_Client->addHook(DatasetEvent::BeforeDelete, [&data](Dataset& c) {
        // Reads CLIENT_ID from the row about to be deleted. The hook lives on the shared dt_Client
        // rather than on this window, so its id is kept for the destructor to remove; otherwise
        // each opened window would leave another hook behind.
        deleteClientGeysers(data, c.field(QStringLiteral("CLIENT_ID")).asInt());
    });

    // The field takes the focus once the new row enables it.
    connect(data.dt_Client, &Dataset::stateChanged, this, [this](DatasetState state) {
        // The focus moves only when the dataset has just entered Insert while the window is in
        // Edit mode.
        if (state == DatasetState::Insert && mode() == Mode::Edit)
            m_form.Title->setFocus();
    });

    MessageService& messages = context.messages;
    // Each action runs its work through runCommand with the application's message service,
    // captured by reference from the context.
    connect(act_Geyser, &QAction::triggered, this,
            [this, &messages] { runCommand(messages, [this] { openGeysers(); }); });
    connect(act_Copy, &QAction::triggered, this,
            [this, &messages] { runCommand(messages, [this] { copyAddress(); }); });
    // The form's Copy button triggers act_Copy, so the button and the action both end in
    // copyAddress.
    connect(m_form.Copy, &QPushButton::clicked, act_Copy, &QAction::trigger);
    connect(act_SMS, &QAction::triggered, this, [this, &messages] {
        runCommand(messages, [this] { smsSelectedClient(this->context()); });
    });
    connect(act_Statement, &QAction::triggered, this, [this, &messages] {
        runCommand(messages, [this] { showClientStatement(this->context(), this); });
    });
    // The "..." buttons beside Suburb and City open the named lookup windows.
    connectLookupButton(context, m_form.SuburbEllipsis, "Tfrm_Suburb");
    connectLookupButton(context, m_form.CityEllipsis, "Tfrm_City");
}

Tfrm_Client::~Tfrm_Client()
{
    // Removes the BeforeDelete hook added in the constructor, using the id it returned.
    context().data.dt_Client->removeHook(m_geyserDeleteHook);
}

QWidget* Tfrm_Client::buildMainTab()
{
    DataAccess& data = context().data;
    auto* tab = new QWidget;

    m_clientInfo = new QGroupBox(QStringLiteral("Client Info"), tab);
    // The client grid shows the window's own query copy, while the jobs and geysers grids show the
    // shared qry_Job_Client and dt_Geyser.
    m_clients = new DataGrid(m_clientQuery, clientListColumns(), m_clientInfo);
    m_clients->setObjectName(QStringLiteral("grd_Client"));
    m_clients->setToolTip(QStringLiteral("The list of the clients"));
    m_clients->setListName(QStringLiteral("Client"), true);

    m_jobs = new DataGrid(data.qry_Job_Client, clientJobColumns(), m_clientInfo);
    m_jobs->setObjectName(QStringLiteral("grd_Job_Client"));
    m_jobs->setListName(QStringLiteral("Job_Client"), true);
    m_geysers = new DataGrid(data.dt_Geyser, geyserListColumns(), m_clientInfo);
    m_geysers->setObjectName(QStringLiteral("grd_Geyser"));
    m_geysers->setListName(QStringLiteral("Geyser"), true);
    sizeGeyserColumns(m_geysers);
    m_jobs->setColumnWidth(QStringLiteral("CAST_DATE_TIME"), 130);
    m_jobs->setColumnWidth(QStringLiteral("CAST_BOOKED_TIME"), 130);
    auto* details = new QTabWidget(m_clientInfo);
    details->addTab(m_jobs, QStringLiteral("Jobs"));
    details->addTab(m_geysers, QStringLiteral("Geyser"));

    auto* infoLayout = new QVBoxLayout(m_clientInfo);
    // The stretch factors 3 and 2 give the client list three fifths of the group's height and the
    // detail tabs two fifths.
    infoLayout->addWidget(m_clients, 3);
    infoLayout->addWidget(details, 2);

    // Search and Show All run along the top of the list.
    QGroupBox* search = createSearchGroup(m_clients, m_clientQuery, false);
    // A widget takes a new layout only once its old one is gone. Deleting the layout leaves its
    // buttons alive as children of search, so they can be re-laid out in a row.
    delete search->layout();
    auto* searchLayout = new QHBoxLayout(search);
    // findChildren searches recursively, so every tool button inside the group gets a fixed height
    // and a 110-pixel minimum width. The closing stretch then pushes them to the left.
    for (QToolButton* button : search->findChildren<QToolButton*>()) {
        button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        button->setMinimumWidth(110);
        searchLayout->addWidget(button);
    }
    searchLayout->addStretch();

    act_Export = addWindowAction(this, QStringLiteral("act_Export"), QStringLiteral("&Export"),
                                 QStringLiteral("Export the records"));
    connectExport(act_Export, m_clientQuery, QStringLiteral("Clients"));
    QTreeView* view = m_clients->view();
    // With ActionsContextMenu, the view's right-click menu lists exactly the actions added to it:
    // Export, SMS and Statement.
    view->setContextMenuPolicy(Qt::ActionsContextMenu);
    view->addActions({act_Export, act_SMS, act_Statement});

    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(search);
    layout->addWidget(m_clientInfo, 1);

    keepLayout(m_clients);
    keepLayout(m_jobs);
    keepLayout(m_geysers);
    return tab;
}

bool Tfrm_Client::eventFilter(QObject* watched, QEvent* event)
{
    // Only the toolbar's button for act_Geyser is enabled or disabled; the action itself keeps its
    // own state. widgetForAction returns null if the action is not on the toolbar, and that case
    // is skipped.
    if (watched == m_clientInfo && event->type() == QEvent::EnabledChange)
        if (QWidget* button = toolBar()->widgetForAction(act_Geyser))
            button->setEnabled(m_clientInfo->isEnabled());
    // Every event, the watched one included, still passes on to RecordWindow.
    return RecordWindow::eventFilter(watched, event);
}

void Tfrm_Client::showMainTab()
{
    // Index 1 is the Primary Information tab.
    m_tabs->setCurrentIndex(1);
}

void Tfrm_Client::showEvent(QShowEvent* event)
{
    RecordWindow::showEvent(event);
    // After the base class has handled the show, a window opened for browsing starts on the Main
    // tab.
    if (mode() == Mode::Browse)
        m_tabs->setCurrentIndex(0);
}

namespace {

// Copies eleven text columns of the given row into ClientTexts. The braced list fills its members
// by position, so the order here must match theirs.
ClientTexts readClient(const Dataset& client)
{
    auto text = [&client](const char* name) {
        return client.field(QLatin1String(name)).asString();
    };
    return {text("NAME"),           text("SURNAME"), text("COMPANY"), text("TELEPHONE_HOME"),
            text("TELEPHONE_WORK"), text("FAX"),     text("CELL"),    text("ADDRESS"),
            text("SUBURB"),         text("CITY"),    text("EMAIL")};
}

} // namespace

bool Tfrm_Client::checkRecord()
{
    // checkClient returns an empty optional when the row passes. Otherwise the problem's field
    // picks the editor to focus, and refuse shows its warning.
    const std::optional<ClientProblem> problem = checkClient(readClient(*editable()));
    if (!problem)
        return true;
    QWidget* field = nullptr;
    switch (problem->field) {
    case ClientField::Name:
        field = m_form.Name;
        break;
    case ClientField::TelephoneHome:
        field = m_form.TelephoneHome;
        break;
    case ClientField::Address:
        field = m_form.Address;
        break;
    case ClientField::Suburb:
        field = m_form.Suburb;
        break;
    case ClientField::City:
        field = m_form.City;
        break;
    }
    return refuse(problem->warning, field);
}

// Rewrites the edited row's texts through normaliseClient. SUBURB and CITY are read for it but are
// not among the nine columns written back.
void Tfrm_Client::normaliseRecord()
{
    Dataset& client = *editable();
    ClientTexts texts = readClient(client);
    normaliseClient(texts);
    const QList<QPair<const char*, QString>> written = {{"NAME", texts.name},
                                                        {"SURNAME", texts.surname},
                                                        {"COMPANY", texts.company},
                                                        {"ADDRESS", texts.address},
                                                        {"EMAIL", texts.email},
                                                        {"TELEPHONE_HOME", texts.telephoneHome},
                                                        {"TELEPHONE_WORK", texts.telephoneWork},
                                                        {"FAX", texts.fax},
                                                        {"CELL", texts.cell}};
    // Each listed column receives its normalised text through setAsString.
    for (const auto& [name, text] : written)
        client.field(QLatin1String(name)).setAsString(text);
    // An edited client comes back to its row; a new one leaves the list at its first row.
    m_returnToRow = client.state() == DatasetState::Edit ? m_clientQuery->recNo() : -1;
}

// The audit entry names the client by the row's name and surname.
QString Tfrm_Client::auditRecordText() const
{
    const Dataset& client = *editable();
    return clientAuditText(client.field(QStringLiteral("NAME")).asString(),
                           client.field(QStringLiteral("SURNAME")).asString());
}

bool Tfrm_Client::referenceCheck()
{
    // If jobCardOfClient finds a job card for this client, the user is told which one and false is
    // returned; with none, true.
    const int clientId = editable()->field(QStringLiteral("CLIENT_ID")).asInt();
    if (const std::optional<int> jobCard = jobCardOfClient(context().data, clientId)) {
        context().messages.information(clientInUseMessage(*jobCard));
        return false;
    }
    return true;
}

void Tfrm_Client::refreshList()
{
    Dataset* list = m_clientQuery;
    // The remembered row is taken and reset before reopening, so a later refresh without a new
    // save stays where open leaves the list. For example, after editing row 4 the list reopens at
    // row 4, but if it now has only 3 rows the bounds check skips the move.
    const int row = m_returnToRow;
    m_returnToRow = -1;
    list->close();
    list->open();
    if (row >= 0 && row < list->recordCount())
        list->moveTo(row);
}

void Tfrm_Client::openGeysers()
{
    // Geysers belong to a client: without one there is nothing to add them to.
    if (m_clientQuery->isEmpty() || editable()->isEmpty())
        return;
    // Opens a new Tfrm_Geyser through runRecordWindowModally.
    runRecordWindowModally(context(), new Tfrm_Geyser(context()), false);
}

void Tfrm_Client::copyAddress()
{
    // Only a row being edited can take the copied address.
    if (!editable()->isEditing())
        return;
    // The text is read from the editors rather than the dataset, so what the user has just typed
    // is what gets copied.
    m_form.PostalAddress->setPlainText(
        copiedPostalAddress(m_form.Address->text(), m_form.Suburb->currentText(),
                            m_form.City->currentText(), m_form.PostalCode->currentText()));
}

} // namespace kestrin
