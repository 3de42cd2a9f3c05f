/*
 * Builds the job register panel: a two-row filter group of tool buttons driven by window actions,
 * a row-limit box, and a DataGrid over the context's job list query with crew rows as details.
 * Quick filters go through showOnly and the grid's Search goes through filterBy, and both end in
 * applyQueryFilter on the same job query. The crew query is limited to the listed jobs again
 * whenever the job query's structure changes. Each row's colour comes from its flags through
 * jobStatus. refresh rereads the settings and reopens both queries, and showEvent opens whichever
 * one is still closed.
 */
#include "job_register_panel.h"

#include "job_register.h"

#include "data/data_access.h"
#include "data/job_list_crew.h"
#include "dataset/dataset.h"
#include "grid/data_grid.h"
#include "platform/icons.h"
#include "platform/message_service.h"
#include "platform/window_action.h"
#include "shell/app_context.h"
#include "shell/export_all.h"
#include "shell/filter_actions.h"
#include "shell/kestrin_application.h"
#include "shell/query_filter.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

namespace kestrin {

namespace {

// The list's columns in the order the user first sees them.
const QStringList jobListFields = {
    QStringLiteral("JOB_CARD_ID"),
    QStringLiteral("CLIENT_NAME"),
    QStringLiteral("CLIENT_SURNAME"),
    QStringLiteral("CLIENT_COMPANY"),
    QStringLiteral("JOB_TYPE"),
    QStringLiteral("DATE_TIME"),
    QStringLiteral("INVOICE_NO"),
    QStringLiteral("CLAIM_NO"),
    QStringLiteral("STD_CELL"),
    QStringLiteral("STD_PETROL"),
    QStringLiteral("PAID"),
    QStringLiteral("CANCELLED"),
    QStringLiteral("COMPLETED"),
    QStringLiteral("PRINTED"),
    QStringLiteral("COMPLAINT"),
    QStringLiteral("USER_NAME"),
    QStringLiteral("TRAVEL_TIME"),
    QStringLiteral("CHEQUE_NO"),
    QStringLiteral("ADVERT"),
    QStringLiteral("PAYMENT_TYPE"),
    QStringLiteral("EXCESS"),
    QStringLiteral("INSURANCE_PAYMENT"),
    QStringLiteral("INVOICE_PRICE_INCL"),
    QStringLiteral("Amount_Due"),
    QStringLiteral("PAYMENT_AMOUNT"),
    QStringLiteral("POLICY_NO"),
    QStringLiteral("REF_NO"),
    QStringLiteral("CLIENT_ADDRESS"),
    QStringLiteral("CLIENT_SUBURB"),
    QStringLiteral("CLIENT_CITY"),
    QStringLiteral("CLIENT_TELEPHONE_HOME"),
    QStringLiteral("CLIENT_TELEPHONE_WORK"),
    QStringLiteral("CLIENT_FAX"),
    QStringLiteral("CLIENT_CELL"),
    QStringLiteral("CLIENT_EMAIL"),
    QStringLiteral("CLIENT_PROVINCE"),
    QStringLiteral("TIME_START"),
    QStringLiteral("TIME_FINISH"),
    QStringLiteral("FULL_ADDRESS"),
    QStringLiteral("BOOKED_TIME"),
    QStringLiteral("BOOKED_DATE"),
    QStringLiteral("INSURER_COMPANY"),
    QStringLiteral("INSURER_TELEPHONE"),
    QStringLiteral("INSURER_FAX"),
    QStringLiteral("INSURER_EMAIL"),
    QStringLiteral("DOC_TYPE"),
    QStringLiteral("FULL_NAME"),
    QStringLiteral("EXCESS_PAID"),
    QStringLiteral("DISCOUNT"),
    QStringLiteral("ESTIMATED_TIME_FINISH"),
    QStringLiteral("QUOTE_DATE"),
    QStringLiteral("INVOICE_DATE"),
    QStringLiteral("TIME_TAKEN"),
    QStringLiteral("EMPLOYEE_COUNT"),
    QStringLiteral("ADVISOR"),
    QStringLiteral("ASSESSOR"),
    QStringLiteral("COORDINATES"),
    QStringLiteral("INVOICE_PRICE_EXCL"),
    QStringLiteral("TAX"),
    QStringLiteral("EMPLOYEE_NAME"),
};

// The detail columns shown for each job's crew rows.
const QStringList crewFields = {
    QStringLiteral("NAME"),          QStringLiteral("SURNAME"),     QStringLiteral("COMMISSION"),
    QStringLiteral("CELL"),          QStringLiteral("VEHICLE_REG"), QStringLiteral("NORMAL_RATE"),
    QStringLiteral("OVERTIME_RATE"),
};

// The limits offered in the Show box. initialRowLimit must be one of them, because it is picked by
// findData and a missing value would give index -1.
const int rowLimits[] = {10, 100, 1000, 2000, 3000, 5000, 10000, 100000};
const int initialRowLimit = 100;
// Up to this many rows are read without asking.
const int rowsWithoutQuestion = 1000;

// The button is text-only when the action has no icon. An invalid colour, the default, leaves the
// palette alone. Otherwise the colour is set for both ButtonText and WindowText.
QToolButton* makeButton(QWidget* parent, QAction* action, const QColor& textColour = {})
{
    auto* button = new QToolButton(parent);
    button->setDefaultAction(action);
    button->setToolButtonStyle(action->icon().isNull() ? Qt::ToolButtonTextOnly
                                                       : Qt::ToolButtonTextBesideIcon);
    button->setAutoRaise(true);
    if (textColour.isValid()) {
        QPalette palette = button->palette();
        palette.setColor(QPalette::ButtonText, textColour);
        palette.setColor(QPalette::WindowText, textColour);
        button->setPalette(palette);
    }
    return button;
}

} // namespace

// m_jobs and m_crew are the context's job and crew queries, so the panel shares them with other
// users of the context.
JobRegisterPanel::JobRegisterPanel(AppContext& context, QWidget* parent)
    : QWidget(parent),
      act_Filter(addWindowAction(
          this, QStringLiteral("act_Filter"), QStringLiteral("&Search"),
          QStringLiteral("Filter the jobs by the selected criteria"),
          themeIcon(QStringLiteral("edit-find"), QStyle::SP_FileDialogContentsView))),
      act_Reset(
          addWindowAction(this, QStringLiteral("act_Reset"), QStringLiteral("&Clear"),
                          QStringLiteral("Show all jobs"),
                          themeIcon(QStringLiteral("edit-clear"), QStyle::SP_DialogResetButton))),
      act_Job_Card(
          addWindowAction(this, QStringLiteral("act_Job_Card"), QStringLiteral("&Job Card"))),
      act_Quote(addWindowAction(this, QStringLiteral("act_Quote"), QStringLiteral("&Quote"))),
      act_Invoice(addWindowAction(this, QStringLiteral("act_Invoice"), QStringLiteral("&Invoice"))),
      act_Unallocated(addWindowAction(this, QStringLiteral("act_Unallocated"),
                                      QStringLiteral("&Unallocated"),
                                      QStringLiteral("Show only unallocated jobs"))),
      act_Allocated(addWindowAction(this, QStringLiteral("act_Allocated"),
                                    QStringLiteral("&Allocated"),
                                    QStringLiteral("Show only allocated jobs"))),
      act_Completed(addWindowAction(this, QStringLiteral("act_Completed"),
                                    QStringLiteral("&Completed"),
                                    QStringLiteral("Show only completed jobs"))),
      act_Paid(addWindowAction(this, QStringLiteral("act_Paid"), QStringLiteral("&Paid"),
                               QStringLiteral("Show only paid jobs"))),
      act_Cancelled(addWindowAction(this, QStringLiteral("act_Cancelled"),
                                    QStringLiteral("Ca&ncelled"),
                                    QStringLiteral("Show only cancelled jobs"))),
      act_Complaint(
          addWindowAction(this, QStringLiteral("act_Complaint"), QStringLiteral("Co&mplaint"))),
      act_Today(addWindowAction(
          this, QStringLiteral("act_Today"), QStringLiteral("&Today"),
          QStringLiteral("Show jobs only for yesterday, today or tomorrow"),
          themeIcon(QStringLiteral("view-calendar-day"), QStyle::SP_FileDialogInfoView))),
      act_Yesterday(
          addWindowAction(this, QStringLiteral("act_Yesterday"), QStringLiteral("&Yesterday"),
                          QStringLiteral("Show jobs only for yesterday, today or tomorrow"))),
      act_Tomorrow(
          addWindowAction(this, QStringLiteral("act_Tomorrow"), QStringLiteral("&Tomorrow"),
                          QStringLiteral("Show jobs only for yesterday, today or tomorrow"))),
      act_ExportToExcel(addWindowAction(
          this, QStringLiteral("act_ExportToExcel"), QStringLiteral("&Export"), {},
          themeIcon(QStringLiteral("document-export"), QStyle::SP_DialogSaveButton))),
      m_context(context), m_jobs(context.data.qry_Job_Card),
      m_crew(context.data.qry_Job_Card_Employee)
{
    setObjectName(QStringLiteral("ts_Cases"));
    // However the list was read (filter, row limit, refresh), the crews follow it.
    limitCrewToListedJobs(*m_jobs, *m_crew);
    // Keeps the crew limited after every re-read of the job list, not only the first.
    connect(m_jobs, &Dataset::structureChanged, this,
            [this] { limitCrewToListedJobs(*m_jobs, *m_crew); });
    // The grid is created first because the layout, connectFilterActions and the filterChanged
    // connection all use m_grid.
    createGrid();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(createFilterGroup());
    layout->addWidget(m_grid, 1);

    MessageService& messages = context.messages;
    connectFilterActions(act_Filter, act_Reset, m_grid, messages);
    // A Search arrives as SQL and goes through filterBy; runCommand reports any failure through
    // the message service.
    connect(m_grid, &DataGrid::filterChanged, this, [this, &messages](const QString& sql) {
        runCommand(messages, [&] { filterBy(sql); });
    });
    // Each quick-filter action is bound to its filter here, and every trigger replaces the current
    // filter through showOnly.
    const std::pair<QAction*, JobListFilter> quickFilters[] = {
        {act_Job_Card, JobListFilter::JobCard},    {act_Quote, JobListFilter::Quote},
        {act_Invoice, JobListFilter::Invoice},     {act_Unallocated, JobListFilter::Unallocated},
        {act_Allocated, JobListFilter::Allocated}, {act_Completed, JobListFilter::Completed},
        {act_Paid, JobListFilter::Paid},           {act_Cancelled, JobListFilter::Cancelled},
        {act_Complaint, JobListFilter::Complaint}, {act_Today, JobListFilter::Today},
        {act_Yesterday, JobListFilter::Yesterday}, {act_Tomorrow, JobListFilter::Tomorrow},
    };
    for (const auto& [action, filter] : quickFilters)
        connect(action, &QAction::triggered, this, [this, &messages, filter] {
            runCommand(messages, [this, filter] { showOnly(filter); });
        });
    // Exports the whole job query under the name "Jobs", whatever the grid currently shows.
    connect(act_ExportToExcel, &QAction::triggered, this, [this] {
        runCommand(m_context.messages,
                   [this] { exportList(m_context, *m_jobs, QStringLiteral("Jobs")); });
    });
}

JobRegisterPanel::~JobRegisterPanel() = default;

QGroupBox* JobRegisterPanel::createFilterGroup()
{
    m_filterGroup = new QGroupBox(QStringLiteral("Filter"), this);
    m_filterGroup->setObjectName(QStringLiteral("gb_Filter"));
    // Two rows, so the job card still fits beside the navigation on a 1024-pixel screen:
    // search, document types, Today and the row limit above, the job states below.
    auto* rows = new QVBoxLayout(m_filterGroup);
    auto* top = new QHBoxLayout;
    auto* states = new QHBoxLayout;
    rows->addLayout(top);
    rows->addLayout(states);

    top->addWidget(makeButton(m_filterGroup, act_Filter));
    top->addWidget(makeButton(m_filterGroup, act_Reset));
    top->addSpacing(8);

    // The document-type buttons take the palette's highlight colour, not a status colour.
    const QColor docColour = palette().color(QPalette::Highlight);
    for (QAction* action : {act_Job_Card, act_Quote, act_Invoice})
        top->addWidget(makeButton(m_filterGroup, action, docColour));
    top->addSpacing(8);

    const QPalette& own = palette();
    const QColor grey = jobStatusColour(JobStatus::Cancelled, own);
    states->addWidget(
        makeButton(m_filterGroup, act_Unallocated, jobStatusColour(JobStatus::Unallocated, own)));
    states->addWidget(
        makeButton(m_filterGroup, act_Allocated, jobStatusColour(JobStatus::Allocated, own)));
    states->addWidget(
        makeButton(m_filterGroup, act_Completed, jobStatusColour(JobStatus::Completed, own)));
    // Paid uses fixed black here, while paid rows in the list take the palette's text colour.
    states->addWidget(makeButton(m_filterGroup, act_Paid, QColor(Qt::black)));
    states->addWidget(makeButton(m_filterGroup, act_Cancelled, grey));
    // Complaint shares the cancelled grey.
    states->addWidget(makeButton(m_filterGroup, act_Complaint, grey));
    states->addStretch();

    // With MenuButtonPopup, a click on the button triggers Today, and its arrow offers Yesterday
    // and Tomorrow.
    QToolButton* today = makeButton(m_filterGroup, act_Today);
    today->setObjectName(QStringLiteral("btn_Today"));
    auto* days = new QMenu(today);
    days->addAction(act_Yesterday);
    days->addAction(act_Tomorrow);
    today->setMenu(days);
    today->setPopupMode(QToolButton::MenuButtonPopup);
    top->addWidget(today);
    top->addStretch();

    m_showBox = new QComboBox(m_filterGroup);
    m_showBox->setObjectName(QStringLiteral("cbo_Show"));
    for (int limit : rowLimits)
        m_showBox->addItem(QString::number(limit), limit);
    // This only selects the entry; the query's row limit is not changed here.
    m_showBox->setCurrentIndex(m_showBox->findData(initialRowLimit));
    auto* show = new QLabel(QStringLiteral("Show"), m_filterGroup);
    show->setBuddy(m_showBox);
    top->addWidget(show);
    top->addWidget(m_showBox);
    top->addWidget(new QLabel(QStringLiteral("Records"), m_filterGroup));
    // A choice made again after No asks again, so only the user's choices count.
    connect(m_showBox, &QComboBox::activated, this, [this](int index) {
        // Each item's data holds its limit as an int, for example 5000.
        runCommand(m_context.messages,
                   [this, index] { chooseRowLimit(m_showBox->itemData(index).toInt()); });
    });
    return m_filterGroup;
}

void JobRegisterPanel::createGrid()
{
    m_grid = new DataGrid(m_jobs, jobListFields, this);
    m_grid->setObjectName(QStringLiteral("grd_Jobs"));
    m_grid->setToolTip(QStringLiteral("The list of jobs"));
    m_grid->setStatusTip(QStringLiteral("The list of jobs"));
    m_grid->setListName(QStringLiteral("Job_Card"), true);
    // EMPLOYEE_COUNT stays in the query although it is hidden, because rowColour reads it.
    m_grid->setColumnVisible(QStringLiteral("EMPLOYEE_COUNT"), false);
    // The grid asks for each row's foreground by dataset row index.
    m_grid->setRowForeground([this](int row) { return rowColour(row); });
    // Crew rows are matched to their job by JOB_CARD_ID.
    m_grid->setDetailRows(m_crew, QStringLiteral("JOB_CARD_ID"), crewFields);
    connect(m_grid, &DataGrid::rowDoubleClicked, this, &JobRegisterPanel::editRequested);

    m_listMenu = new QMenu(this);
    m_listMenu->setObjectName(QStringLiteral("pm_Jobs"));
    m_listMenu->addAction(act_ExportToExcel);
    QTreeView* view = m_grid->view();
    // The menu pops up at the click point; that point is in viewport coordinates, so it is mapped
    // from the viewport to global.
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view, &QWidget::customContextMenuRequested, this, [this, view](const QPoint& at) {
        m_listMenu->popup(view->viewport()->mapToGlobal(at));
    });
}

// Fields are looked up by name on each call, and a field the list lacks gives a null value. The
// result is a QBrush wrapped in a QVariant for the grid.
QVariant JobRegisterPanel::rowColour(int datasetRow) const
{
    const auto value = [this, datasetRow](const QString& name) {
        const Field* field = m_jobs->findField(name);
        return field ? m_jobs->rowValue(datasetRow, field->index()) : QVariant();
    };
    const JobStatus status =
        jobStatus(value(QStringLiteral("CANCELLED")), value(QStringLiteral("EMPLOYEE_COUNT")),
                  value(QStringLiteral("COMPLETED")), value(QStringLiteral("PAID")));
    return QBrush(jobStatusColour(status, palette()));
}

void JobRegisterPanel::showOnly(JobListFilter filter)
{
    const QString condition = jobFilterCondition(filter);
    // A quick filter replaces the search but is not the list's own filter: the stored
    // layout keeps only what Search set, so the next start shows every job.
    m_grid->setFilterSql(QString());
    // The condition itself is applied like a Search, through the same query filter helper.
    filterBy(condition);
}

void JobRegisterPanel::filterBy(const QString& condition)
{
    // Every filter, from Search or a quick filter, ends here on the shared job query.
    applyQueryFilter(m_context, *m_jobs, condition);
}

void JobRegisterPanel::chooseRowLimit(int rowLimit)
{
    // For example, 1000 is applied at once, while 2000 asks first; a No leaves the query's limit
    // as it was.
    if (rowLimit > rowsWithoutQuestion && !m_context.messages.confirm(jobManyRecordsQuestion))
        return;
    setJobListRowLimit(*m_jobs, rowLimit);
}

void JobRegisterPanel::refresh()
{
    // The money columns use the settings' tax rate, which another workstation may have
    // changed since.
    m_context.data.rereadSettings();
    // The job query is closed and opened so it is read again with the new settings.
    m_jobs->close();
    m_jobs->open();
    // The crew is reread after the jobs, so it matches the freshly listed jobs.
    m_crew->close();
    m_crew->open();
}

void JobRegisterPanel::refreshKeepingPosition()
{
    // -1 marks a closed list, whose position is not restored.
    const int bookmark = m_jobs->isActive() ? m_jobs->bookmark() : -1;
    refresh();
    // The old position is clamped to the new last row. For example, bookmark 57 with 40 rows left
    // goes to 39; an empty list keeps no position.
    if (bookmark >= 0 && !m_jobs->isEmpty())
        m_jobs->gotoBookmark(std::min(bookmark, m_jobs->recordCount() - 1));
}

void JobRegisterPanel::showEvent(QShowEvent* event)
{
    // Base handling runs first, then the queries are opened inside runCommand so a failed read is
    // reported, not thrown out of the event.
    QWidget::showEvent(event);
    // The window may already have opened the list (a kept filter does); what is still
    // closed is read now.
    runCommand(m_context.messages, [this] {
        // An open query is not reread, so a filter the window already applied is kept.
        if (!m_jobs->isActive())
            m_jobs->open();
        if (!m_crew->isActive())
            m_crew->open();
    });
}

} // namespace kestrin
