// The job card's record tabs: "Pre Job", "Unit Booked In", "Items", "Notes", "Images" and
// "Outsurance", every field bound to the job record dt_Job_Card.
#include "job_card_window.h"

#include "job_attachments.h"
#include "job_card_totals_view.h"
#include "job_client_pick.h"
#include "job_form_rows.h"
#include "job_images_panel.h"
#include "job_notes_editor.h"
#include "job_totals.h"

#include "data/data_access.h"
#include "database/database_error.h"
#include "dataset/dataset.h"
#include "dataset/dataset_error.h"
#include "dataset_widgets/field_binding.h"
#include "dataset_widgets/optional_spin_box.h"
#include "grid/editable_grid.h"
#include "grid/lookup_view.h"
#include "jobs/rules/job_record_rules.h"
#include "masters/field_rows.h"
#include "masters/pick_lists.h"
#include "masters/client_window.h"
#include "masters/insurer_window.h"
#include "masters/modal_window.h"
#include "masters/plumber_drop_down.h"
#include "platform/message_service.h"
#include "shell/app_context.h"
#include "shell/kestrin_application.h"
#include "stock/key_combo_binding.h"
#include "stock/stock_windows_registration.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace kestrin {

namespace {

using form::setHint;
using Kind = JobFieldKind;

// A refused grid row: the server's or the dataset's own text. Another workstation holding
// the job or the row is told in the words Save uses for it.
QString refusalText(const std::exception& refusal)
{
    // Tried from most specific to least: a database error is worded by its kind, a dataset error
    // keeps its own message, and any other exception falls back to what() decoded as UTF-8, so
    // every refusal reaches the user with some text.
    if (const auto* server = dynamic_cast<const db::DatabaseError*>(&refusal))
        return jobRowStoreErrorText(server->kind(), server->message());
    if (const auto* dataset = dynamic_cast<const DatasetError*>(&refusal))
        return dataset->message();
    return QString::fromUtf8(refusal.what());
}

// A grid of the job's own rows (lines, crew); a row the database or the dataset refuses
// shows the refusal's text.
EditableGrid* jobRowsGrid(AppContext& context, Dataset* rows, const QList<EditableColumn>& columns,
                          const char* name, const QString& newRowText, QWidget* parent)
{
    DataAccess& data = context.data;
    // The grid gets a resolver from table name to dataset so its lookup columns can find their
    // source through DataAccess; data is captured by reference, so the DataAccess must live as
    // long as the grid.
    auto* grid = new EditableGrid(
        rows, columns, [&data](const QString& table) { return data.dataset(table); }, parent);
    grid->setObjectName(QString::fromLatin1(name));
    grid->setNewRowText(newRowText);
    // context is captured by reference; a refused row is shown in an error box through the message
    // service instead of leaving the grid as an exception.
    grid->setErrorHandler([&context](const std::exception& refusal) {
        context.messages.error(refusalText(refusal));
    });
    return grid;
}

EditableColumn gridColumn(const char* field, const char* caption, int width,
                          std::optional<LookupView> lookup = {}, bool readOnly = false)
{
    // Designated initializers follow EditableColumn's field order; leaving out lookup gives a
    // plain editable column, and readOnly true gives a shown-only one such as Line_Total.
    return {.fieldName = QString::fromLatin1(field),
            .caption = QString::fromLatin1(caption),
            .width = width,
            .readOnly = readOnly,
            .lookup = std::move(lookup)};
}

// A key pick list (client, insurer): wide enough to read a name.
QComboBox* keyPickList(QWidget* parent, const char* column)
{
    // The combo is only created and named here; the caller binds it (JobClientPick for the client,
    // KeyComboBinding for the insurer).
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QString::fromLatin1(column));
    // The combo sizes itself for at least 16 characters, so a short first entry does not leave it
    // too narrow for longer names filled in later.
    combo->setMinimumContentsLength(16);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return combo;
}

// A pick list of a lookup table whose text itself is stored (advert, job type, payment).
QComboBox* textPickList(QWidget* parent, Dataset* job, Dataset* lookup, const char* column)
{
    const QString name = QString::fromLatin1(column);
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    // FieldBinding ties the combo to the job's column of the same name and PickList fills its
    // items from the lookup dataset; both are parented to the combo, so they are deleted with it.
    new FieldBinding(job, name, combo, combo);
    new PickList(combo, lookup, name, job, name);
    return combo;
}

// The widgets a form made for its Worked rows, under the column they show (prefix
// dropped).
QList<QPair<QString, QLineEdit*>> workedValues(const JobFormWidgets& made, const QString& prefix)
{
    QList<QPair<QString, QLineEdit*>> values;
    // Only read-only line edits whose key starts with the prefix are kept, so a row made of a pick
    // list, such as CLIENT_ID, drops out. Example: key CLIENT_SUBURB with prefix CLIENT_ yields
    // the pair (SUBURB, its edit).
    for (auto it = made.cbegin(); it != made.cend(); ++it)
        if (auto* edit = qobject_cast<QLineEdit*>(it.value());
            edit && edit->isReadOnly() && it.key().startsWith(prefix))
            values.append({it.key().mid(prefix.size()), edit});
    return values;
}

} // namespace

// Lays out four groups in a three-column grid under a header of two labels and the required-field
// legend: client above crew on the left, job information spanning both rows in the middle, insurer
// on the right. The worked edits of the client and insurer groups are kept in m_clientValues and
// m_insurerValues, keyed by column with the prefix dropped.
QWidget* Tfrm_Job_Card::createPreJobPage()
{
    DataAccess& data = m_context.data;
    auto* page = new QWidget(m_tabs);
    page->setObjectName(QStringLiteral("tab_Pre_Job"));

    // Header: what the job is, under which number.
    m_docType = new QLabel(page);
    m_docType->setObjectName(QStringLiteral("lbl_Doc_Type"));
    m_docNumber = new QLabel(page);
    m_docNumber->setObjectName(QStringLiteral("lbl_Doc_No"));
    // Both labels share one style, so type and number read as a single heading.
    for (QLabel* label : {m_docType, m_docNumber})
        label->setStyleSheet(QStringLiteral("QLabel { color: #1c4fd6; font-size: 18pt; "
                                            "font-weight: bold; }"));
    auto* header = new QHBoxLayout;
    header->addWidget(m_docType);
    header->addSpacing(16);
    header->addWidget(m_docNumber);
    header->addStretch();
    header->addWidget(form::requiredLegend(page, form::RequiredLook::Framed));

    // Client
    m_clientGroup = new QGroupBox(QStringLiteral("Client"), page);
    m_clientGroup->setObjectName(QStringLiteral("grp_Client"));
    m_client = keyPickList(m_clientGroup, "CLIENT_ID");
    // JobClientPick links the CLIENT_ID combo to qry_Client and the job record, so choosing a
    // client is stored in the job.
    m_clientPick = new JobClientPick(data.qry_Client, m_job, m_client);
    QToolButton* newClient = ellipsisButton(m_clientGroup, "btn_New_Client",
                                            QStringLiteral("Click here to add a new client"));
    connect(newClient, &QToolButton::clicked, this, [this] {
        // The client window shares qry_Client with the pick list, so a client saved
        // there is offered at once.
        runCommand(m_context.messages,
                   [this] { runRecordWindowModally(m_context, new Tfrm_Client(m_context), true); });
    });
    // Own rows take their widgets from the last argument, keyed by column (here the combo with its
    // ellipsis button); the widgets addJobFormRows makes for the other rows come back in
    // clientRows under their column names.
    const JobFormWidgets clientRows = addJobFormRows(
        topFormOf(m_clientGroup), m_clientGroup, m_job,
        {{"Client", "CLIENT_ID", Kind::Own,
          "The client for whom the job is for - click the ellipses to add a new client", true},
         {"Name", "CLIENT_NAME", Kind::Worked},
         {"Surname", "CLIENT_SURNAME", Kind::Worked},
         {"Company", "CLIENT_COMPANY", Kind::Worked},
         {"Address", "CLIENT_ADDRESS", Kind::Worked},
         {"Suburb", "CLIENT_SUBURB", Kind::Worked},
         {"City", "CLIENT_CITY", Kind::Worked},
         {"Cell/Mobile", "CLIENT_CELL", Kind::Worked}},
        {{QStringLiteral("CLIENT_ID"), {m_client, newClient}}});
    // Only the Worked rows qualify, so the seven client columns from Name to Cell/Mobile end up in
    // m_clientValues.
    m_clientValues = workedValues(clientRows, QStringLiteral("CLIENT_"));

    // Employees
    m_crewGroup = new QGroupBox(QStringLiteral("Employees"), page);
    m_crewGroup->setObjectName(QStringLiteral("grp_Employees"));
    m_crewGrid = createCrewGrid(m_crewGroup);
    auto* crewLayout = new QVBoxLayout(m_crewGroup);
    crewLayout->addWidget(m_crewGrid);

    // The job itself
    auto* jobGroup = new QGroupBox(QStringLiteral("Job Information"), page);
    jobGroup->setObjectName(QStringLiteral("grp_Job"));
    m_advert = textPickList(jobGroup, m_job, data.dt_Advert, "ADVERT");
    m_advert->setEditable(true); // free text is accepted too
    QToolButton* newAdvert = ellipsisButton(jobGroup, "btn_New_Advert",
                                            QStringLiteral("Click to add a new advert type"));
    // The button is linked to the lookup window by its class name given as text.
    connectLookupButton(m_context, newAdvert, "Tfrm_Advert");
    m_jobType = textPickList(jobGroup, m_job, data.dt_Job_Type, "JOB_TYPE");
    QToolButton* newJobType = ellipsisButton(jobGroup, "btn_New_Job_Type", {});
    connectLookupButton(m_context, newJobType, "Tfrm_Job_Type");

    auto* jobNotes = new QPlainTextEdit(jobGroup);
    jobNotes->setObjectName(QStringLiteral("JOB_TYPE_NOTES"));
    jobNotes->setFixedHeight(64);
    new FieldBinding(m_job, QStringLiteral("JOB_TYPE_NOTES"), jobNotes, jobNotes);

    // Empty is not 0: only a reminder of 0 keeps the calendar from reminding.
    auto* reminder = new OptionalSpinBox(jobGroup);
    // From 0 to 100000 minutes, about 69 days, so 0 can be entered, and each step below adds 5
    // minutes.
    reminder->setNumberRange(0, 100000);
    m_reminder = reminder;
    m_reminder->setObjectName(QStringLiteral("REMINDER"));
    m_reminder->setSingleStep(5);
    new FieldBinding(m_job, QStringLiteral("REMINDER"), m_reminder, m_reminder);

    // JOB_TYPE_NOTES and REMINDER are Own rows too, so they use the plain-text edit and the spin
    // box made above instead of a widget made by addJobFormRows.
    const JobFormWidgets jobRows = addJobFormRows(
        topFormOf(jobGroup), jobGroup, m_job,
        {{"Advert Type", "ADVERT", Kind::Own,
          "Select how the client heard about you - Click the ellipses to add a new advert type",
          true},
         {"Job Type", "JOB_TYPE", Kind::Own,
          "Select the type of job - CLick the ellipses to add a new job type"},
         {"Job Notes", "JOB_TYPE_NOTES", Kind::Own,
          "Notes about the job that you want the client to see on the invoice"},
         {"Booked Time", "BOOKED_TIME", Kind::DateTime,
          "The date on which the job is scheduled for"},
         {"Approx. Finish Time", "ESTIMATED_TIME_FINISH", Kind::DateTime,
          "The approximate finish time of the job"},
         {"Reminder (in minutes)", "REMINDER", Kind::Own,
          "Enter the time (in minutes) to be reminded of a job before it starts"},
         {"Policy No", "POLICY_NO", Kind::Text, "The clients policy no for this job if applicable"},
         {"Claim No", "CLAIM_NO", Kind::Text, "The claim number from the insurer"},
         {"Ref No", "REF_NO", Kind::Text, "Any reference number you may want to link to this job "},
         {"Map Coordinates", "COORDINATES", Kind::Text},
         {"Created by", "USER_NAME", Kind::Shown}},
        {{QStringLiteral("ADVERT"), {m_advert, newAdvert}},
         {QStringLiteral("JOB_TYPE"), {m_jobType, newJobType}},
         {QStringLiteral("JOB_TYPE_NOTES"), {jobNotes}},
         {QStringLiteral("REMINDER"), {m_reminder}}});
    // DateTime rows come back as QDateTimeEdit widgets, which the handler below needs to read the
    // booked time and to show the suggested finish.
    auto* booked = qobject_cast<QDateTimeEdit*>(jobRows.value(QStringLiteral("BOOKED_TIME")));
    auto* finish =
        qobject_cast<QDateTimeEdit*>(jobRows.value(QStringLiteral("ESTIMATED_TIME_FINISH")));
    // Leaving the booked time suggests the finish, replacing one typed before.
    connect(booked, &QDateTimeEdit::editingFinished, this, [this, booked, finish] {
        // Nothing is written outside an edit, and the widget's minimum date-time counts as no
        // booked time, so leaving a cleared field suggests no finish.
        if (!m_job->isEditing() || booked->dateTime() == booked->minimumDateTime())
            return;
        const QDateTime suggested = estimatedFinishFor(booked->dateTime());
        // Written to the field and to the finish edit alike, so what is shown matches what Save
        // will store.
        m_job->field(QStringLiteral("ESTIMATED_TIME_FINISH")).setValue(suggested);
        finish->setDateTime(suggested);
    });

    // Insurer
    m_insurerGroup = new QGroupBox(QStringLiteral("Insurer"), page);
    m_insurerGroup->setObjectName(QStringLiteral("grp_Insurer"));
    m_insurer = keyPickList(m_insurerGroup, "INSURER_ID");
    // KeyComboBinding lists qry_Insurer's DROP_DOWN text in the combo while storing INSURER_ID in
    // the job's INSURER_ID, so the user picks by name and the job keeps the key.
    new KeyComboBinding(data.qry_Insurer, QStringLiteral("DROP_DOWN"), QStringLiteral("INSURER_ID"),
                        m_job, QStringLiteral("INSURER_ID"), m_insurer, m_insurer);
    QToolButton* newInsurer = ellipsisButton(m_insurerGroup, "btn_New_Insurer",
                                             QStringLiteral("CLick to add a new insurer"));
    connect(newInsurer, &QToolButton::clicked, this, [this] {
        runCommand(m_context.messages, [this] {
            runRecordWindowModally(m_context, new Tfrm_Insurer(m_context), true);
        });
    });
    auto* contact = new QComboBox(m_insurerGroup);
    contact->setObjectName(QStringLiteral("CONTACT_NAME"));
    contact->setEditable(true);
    // Typed text reaches the field through the binding below but is never added to the item list.
    contact->setInsertPolicy(QComboBox::NoInsert);
    new FieldBinding(m_job, QStringLiteral("CONTACT_NAME"), contact, contact);
    // fillOnEntry is given a query of at most 100 distinct contact names already used on job
    // cards, in name order, to offer as items.
    form::fillOnEntry(m_context, contact,
                           QStringLiteral("SELECT FIRST 100 DISTINCT(CONTACT_NAME) FROM "
                                          "TBL_JOB_CARD ORDER BY CONTACT_NAME"),
                           QStringLiteral("CONTACT_NAME"));
    const JobFormWidgets insurerRows = addJobFormRows(
        topFormOf(m_insurerGroup), m_insurerGroup, m_job,
        {{"Company", "INSURER_ID", Kind::Own,
          "The insurer handling the job - click the ellipses to add a new insurer - for a "
          "private job select private",
          true},
         {"Telephone", "INSURER_TELEPHONE", Kind::Worked},
         {"Fax", "INSURER_FAX", Kind::Worked},
         {"E-mail", "INSURER_EMAIL", Kind::Worked},
         {"Advisor", "ADVISOR", Kind::Text, "The advisor from the insurance company"},
         {"Assessor", "ASSESSOR", Kind::Text, "The assessor from the insurance company"},
         {"Contact Person", "CONTACT_NAME", Kind::Own,
          "The contact person at the insurance company"},
         {"Time Contacted", "CONTACT_TIME", Kind::DateTime,
          "The time the  contact person was contacted"}},
        {{QStringLiteral("INSURER_ID"), {m_insurer, newInsurer}},
         {QStringLiteral("CONTACT_NAME"), {contact}}});
    // Only the three Worked columns (telephone, fax, e-mail) qualify; Advisor, Assessor and the
    // contact rows are editable and stay out.
    m_insurerValues = workedValues(insurerRows, QStringLiteral("INSURER_"));

    // The job group spans rows 0 and 1 of the middle column; row 1 takes the spare height, so the
    // crew grid grows while the client and insurer groups keep their size.
    auto* columns = new QGridLayout;
    columns->addWidget(m_clientGroup, 0, 0);
    columns->addWidget(m_crewGroup, 1, 0);
    columns->addWidget(jobGroup, 0, 1, 2, 1);
    columns->addWidget(m_insurerGroup, 0, 2);
    columns->setRowStretch(1, 1);
    columns->setColumnStretch(0, 4);
    columns->setColumnStretch(1, 4);
    columns->setColumnStretch(2, 4);

    auto* layout = new QVBoxLayout(page);
    layout->addLayout(header);
    layout->addLayout(columns, 1);
    // Each record page except Images adds the groups that hold its editors to m_editGroups.
    m_editGroups << m_clientGroup << m_crewGroup << jobGroup << m_insurerGroup;
    return page;
}

QWidget* Tfrm_Job_Card::createUnitPage()
{
    auto* page = new QWidget(m_tabs);
    page->setObjectName(QStringLiteral("tab_Unit_Booked_In"));
    auto* group = new QGroupBox(QStringLiteral("Details"), page);
    group->setObjectName(QStringLiteral("grp_Unit"));
    addJobFormRows(
        topFormOf(group), group, m_job,
        {{"Unit", "ITEM", Kind::Text, "The instrument code"},
         {"Model", "MODEL", Kind::Text, "The model of the instrument"},
         {"Serial No", "SERIAL_NO", Kind::Text, "The serial number of the instrument"},
         {"Fault Description", "FAULT", Kind::Memo, "What is wrong with the unit"},
         {"Repairs Required", "REPAIRS", Kind::Memo, "What repairs are required"},
         {"Accessories", "ACCESSORIES", Kind::Memo, "The accessories that accompanied the unit"}});
    // Capped at 700 wide so the memo rows stay readable on a wide window; the stretch below keeps
    // the group at the top.
    group->setMaximumWidth(700);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(group);
    layout->addStretch();
    m_editGroups << group;
    return page;
}

QWidget* Tfrm_Job_Card::createItemsPage()
{
    DataAccess& data = m_context.data;
    auto* page = new QWidget(m_tabs);
    page->setObjectName(QStringLiteral("tab_Items"));

    // Payment: what the client owes and what was paid.
    auto* payment = new QGroupBox(QStringLiteral("Payment"), page);
    payment->setObjectName(QStringLiteral("grp_Payment"));
    // The wider minimum keeps payment type names readable next to its ellipsis button.
    m_paymentType = textPickList(payment, m_job, data.dt_Payment_Type, "PAYMENT_TYPE");
    m_paymentType->setMinimumContentsLength(14);
    m_paymentType->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    QToolButton* newPaymentType = ellipsisButton(payment, "btn_New_Payment_Type", {});
    connectLookupButton(m_context, newPaymentType, "Tfrm_Payment_Type");
    // makeJobField returns a QWidget; the cast relies on Flag rows being made as check boxes.
    m_paid = static_cast<QCheckBox*>(makeJobField(
        payment, m_job, {"Paid", "PAID", Kind::Flag, "Click if the job is fully paid"}));
    // Ticking copies the amount due into the payment amount; clearing sets it to 0.
    connect(m_paid, &QCheckBox::clicked, this, [this](bool ticked) {
        runCommand(m_context.messages, [this, ticked] {
            // A click can come while the record is only browsed, so the job is put into edit
            // first; applyPaidFlag is then given the amount due last worked out in m_totals.
            if (!m_job->isEditing())
                m_job->edit();
            applyPaidFlag(*m_job, ticked, m_totals->amountDueValue);
        });
    });

    QFormLayout* left = jobForm();
    QFormLayout* right = jobForm();
    auto* paymentColumns = new QHBoxLayout(payment);
    paymentColumns->addLayout(left);
    paymentColumns->addSpacing(12);
    paymentColumns->addLayout(right);
    // The flags column is added to the row now but filled only after the totals rows exist,
    // because PAID is placed first.
    auto* flags = new QVBoxLayout;
    paymentColumns->addSpacing(12);
    paymentColumns->addLayout(flags);

    addJobFormRows(
        left, payment, m_job,
        {{"Payment Type", "PAYMENT_TYPE", Kind::Own,
          "Select the method of payment - Click the ellipses to add a new payment type"},
         {"CC/Cheque No", "CHEQUE_NO", Kind::Text,
          "The number of the credit card or cheque if applicable"},
         {"Discount %", "DISCOUNT", Kind::Amount},
         {"Excess", "EXCESS", Kind::Amount, "The amount of excess due by the client"},
         {"Insurance Payment", "INSURANCE_PAYMENT", Kind::Amount, "How much the insurance paid"}},
        {{QStringLiteral("PAYMENT_TYPE"), {m_paymentType, newPaymentType}}});
    // The returned widgets give m_totals its edits for the four worked figures, so the totals view
    // can write into them; PAYMENT_AMOUNT stays an amount the user types.
    const JobFormWidgets totals = addJobFormRows(
        right, payment, m_job,
        {{"Total Excl", "INVOICE_PRICE_EXCL", Kind::WorkedAmount, "Total Excl Tax"},
         {"Tax", "TAX", Kind::WorkedAmount, "Tax Payable"},
         {"Price Incl", "INVOICE_PRICE_INCL", Kind::WorkedAmount, "The price inclusive of VAT"},
         {"Amount Due", "AMOUNT_DUE", Kind::WorkedAmount, "Amount due by the client"},
         {"Payment Amount", "PAYMENT_AMOUNT", Kind::Amount, "The amount paid"}});
    m_totals->totalExcl =
        static_cast<QLineEdit*>(totals.value(QStringLiteral("INVOICE_PRICE_EXCL")));
    m_totals->tax = static_cast<QLineEdit*>(totals.value(QStringLiteral("TAX")));
    m_totals->priceIncl =
        static_cast<QLineEdit*>(totals.value(QStringLiteral("INVOICE_PRICE_INCL")));
    m_totals->amountDue = static_cast<QLineEdit*>(totals.value(QStringLiteral("AMOUNT_DUE")));
    flags->addWidget(m_paid);
    // PAID was made separately above because it needs its own click handler; the remaining flags
    // are bound directly and need none.
    for (const JobFormRow& flag :
         {JobFormRow{"Excess Paid", "EXCESS_PAID", Kind::Flag},
          JobFormRow{"Complaint", "COMPLAINT", Kind::Flag, "Tick if there is a complaint"},
          JobFormRow{"Cancelled", "CANCELLED", Kind::Flag, "Tick if the job is cancelled"},
          JobFormRow{"Completed", "COMPLETED", Kind::Flag, "Click if the job has been completed"}})
        flags->addWidget(makeJobField(payment, m_job, flag));
    flags->addStretch();

    // Costs to the business, times and the document's own number and dates.
    auto* costs = new QGroupBox(QStringLiteral("Costs Excl"), page);
    costs->setObjectName(QStringLiteral("grp_Costs"));
    QFormLayout* costLeft = jobForm();
    QFormLayout* costRight = jobForm();
    auto* costColumns = new QHBoxLayout(costs);
    costColumns->addLayout(costLeft);
    costColumns->addSpacing(12);
    costColumns->addLayout(costRight);
    // The first three costs are shown but not typed; cell, petrol and travel time are entered by
    // hand.
    addJobFormRows(
        costLeft, costs, m_job,
        {{"Materials", "MATERIAL", Kind::ShownAmount, "The cost of the materials excl Tax"},
         {"Labour", "LABOUR", Kind::ShownAmount, "The cost of labour Excl VAT"},
         {"Callout", "CALLOUT", Kind::ShownAmount, "The cost of callout excl VAT"},
         {"Cell/Mobile", "STD_CELL", Kind::Amount, "Standard cellphone cost of the job excl VAT"},
         {"Petrol", "STD_PETROL", Kind::Amount, "STandard petrol cost of the job excl VAT"},
         {"Travel Time", "TRAVEL_TIME", Kind::Amount, "The travel time in minutes"}});
    const JobFormWidgets times = addJobFormRows(
        costRight, costs, m_job,
        {{"Start Time", "TIME_START", Kind::DateTime, "The time the job started"},
         {"Finish Time", "TIME_FINISH", Kind::DateTime, "The time the job finished"},
         {"Time Taken", "TIME_TAKEN", Kind::WorkedAmount, "The number of hours taken"},
         {"Document No", "INVOICE_NO", Kind::Text,
          "You can manually cange the quote/invoice number here"},
         {"Quote Date", "QUOTE_DATE", Kind::Date,
          "The date that the job card was converted into a quote"},
         {"Invoice Date", "INVOICE_DATE", Kind::Date,
          "The date the job card was converted into an invoice"}});
    // TIME_TAKEN is the only worked value among the times, so its edit joins the totals view as
    // well.
    m_totals->timeTaken = static_cast<QLineEdit*>(times.value(QStringLiteral("TIME_TAKEN")));

    // The item grid sits below both groups and gets the page's spare height through the stretch
    // factor of 1.
    m_itemGrid = createItemGrid(page);

    auto* top = new QHBoxLayout;
    top->addWidget(payment, 3);
    top->addWidget(costs, 2);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(top);
    layout->addWidget(m_itemGrid, 1);
    m_editGroups << payment << costs;
    return page;
}

QWidget* Tfrm_Job_Card::createNotesPage()
{
    auto* page = new QWidget(m_tabs);
    page->setObjectName(QStringLiteral("tab_Notes"));
    auto* notesGroup = new QGroupBox(QStringLiteral("Notes"), page);
    notesGroup->setObjectName(QStringLiteral("grp_Notes"));
    // The notes editor works on m_job like the bound fields, inside its own group so the group can
    // be collected below.
    m_notes = new JobNotesEditor(m_context, m_job, notesGroup);
    auto* notesLayout = new QVBoxLayout(notesGroup);
    notesLayout->addWidget(m_notes);
    // Parented to the page beside the notes group, and collected in m_editGroups like it.
    m_attachments = new JobAttachmentsGroup(m_context, m_job, page);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(notesGroup, 1);
    layout->addWidget(m_attachments);
    m_editGroups << notesGroup << m_attachments;
    return page;
}

QWidget* Tfrm_Job_Card::createImagesPage()
{
    auto* page = new QWidget(m_tabs);
    page->setObjectName(QStringLiteral("tab_Images"));
    // The images panel works on dt_Images rather than m_job and adds nothing to m_editGroups.
    m_images = new JobImagesPanel(m_context, m_context.data.dt_Images, page);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(m_images);
    return page;
}

QWidget* Tfrm_Job_Card::createOutsurancePage()
{
    auto* page = new QWidget(m_tabs);
    page->setObjectName(QStringLiteral("tab_Outsurance"));
    auto* group = new QGroupBox(QStringLiteral("Outsurance"), page);
    group->setObjectName(QStringLiteral("grp_Outsurance"));

    // The two detail groups sit side by side under the form with the flag and person rows.
    auto* geyser = new QGroupBox(QStringLiteral("Geyser Details"), group);
    addJobFormRows(
        topFormOf(geyser), geyser, m_job,
        {{"Geyser Size", "GEYSER_SIZE", Kind::Text, "The size of the geyser (in litres)"},
         {"Geyser Serial", "GEYSER_SERIAL", Kind::Text, "The serial number of the geyser"},
         {"Geyser Tray Size", "GEYSER_TRAY_SIZE", Kind::Text, "The size of the geyser tray"}});

    auto* quantities = new QGroupBox(QStringLiteral("Quantities Used"), group);
    // Count rows hold quantities, one column per accessory, ACCESSORY1 to ACCESSORY5.
    addJobFormRows(topFormOf(quantities), quantities, m_job,
                   {{"Multi KH3.224 400kpa (CXM)", "ACCESSORY1", Kind::Count},
                    {"Multi KH3.214 400kpa (CXC)", "ACCESSORY2", Kind::Count},
                    {"Mono KH3.112 200kpa (CXC)", "ACCESSORY3", Kind::Count},
                    {"M/Flo \"1\" PA3.132 400kpa ", "ACCESSORY4", Kind::Count},
                    {"Vacuum Breakers KH4.200", "ACCESSORY5", Kind::Count}});

    QFormLayout* form = jobForm();
    addJobFormRows(form, group, m_job,
                   {{"Outsurance Claim", "OUTSURANCE", Kind::Flag},
                    {"Person Present", "PERSON_PRESENT", Kind::Text}});
    auto* layout = new QVBoxLayout(group);
    layout->addLayout(form);
    auto* details = new QHBoxLayout;
    details->addWidget(geyser);
    details->addWidget(quantities);
    layout->addLayout(details);
    layout->addStretch();
    // Capped at 900 wide; the stretches inside the group and on the page keep everything at the
    // top.
    group->setMaximumWidth(900);

    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->addWidget(group);
    pageLayout->addStretch();
    m_editGroups << group;
    return page;
}

EditableGrid* Tfrm_Job_Card::createItemGrid(QWidget* parent)
{
    DataAccess& data = m_context.data;
    // The shared inventory view is copied and only the copy shows STOCK_CODE, so the shared view
    // itself is left unchanged.
    LookupView stockCodes = sharedLookupView(SharedLookup::Inventory);
    stockCodes.displayField = QStringLiteral("STOCK_CODE");
    const QList<EditableColumn> columns{
        gridColumn("INVENTORY_ID", "Stock Code", 110, stockCodes),
        gridColumn("ITEM_DESCRIPTION", "Item Description", 300, {}, true),
        gridColumn("LOCATION_ID", "Location", 160, sharedLookupView(SharedLookup::Location)),
        gridColumn("QUANTITY", "Quantity", 80),
        gridColumn("COST_PRICE", "Cost Price", 100),
        gridColumn("SELLING_PRICE", "Selling Price", 100),
        gridColumn("ITEM_DISCOUNT", "Item Discount", 100),
        gridColumn("Line_Total", "Line Total", 100, {}, true)};
    // Rows are dt_Job_Card_Inventory, the job's item lines; a refused row is reported through
    // refusalText.
    EditableGrid* grid = jobRowsGrid(m_context, data.dt_Job_Card_Inventory, columns, "grd_Items",
                                     QStringLiteral("Click here to add a new item"), parent);
    setHint(grid, QStringLiteral("The list of items costed to the job"));
    grid->setListName(QStringLiteral("Materials"));
    // Rows are deleted only after the user confirms in a message box.
    grid->setDeleteConfirmation(
        [this] { return m_context.messages.confirm(QStringLiteral("Delete record?")); });
    // The request names the column it came from; only the stock code and location columns open a
    // window, and any other column does nothing.
    connect(grid, &EditableGrid::newEntryRequested, this, [this](const QString& field) {
        runCommand(m_context.messages, [this, field] {
            if (field == u"INVENTORY_ID")
                openInventoryForNewEntry(m_context);
            else if (field == u"LOCATION_ID")
                openLocationForNewEntry(m_context);
        });
    });
    return grid;
}

EditableGrid* Tfrm_Job_Card::createCrewGrid(QWidget* parent)
{
    DataAccess& data = m_context.data;
    // Two columns only; EMPLOYEE_ID picks from the shared employee view.
    const QList<EditableColumn> columns{
        gridColumn("EMPLOYEE_ID", "Employee", 200, sharedLookupView(SharedLookup::Employee)),
        gridColumn("COMMISSION", "Commission", 90)};
    EditableGrid* grid =
        jobRowsGrid(m_context, data.dt_Job_Card_Employee, columns, "grd_Employees",
                    QStringLiteral("Click here to assign an employee to this job"), parent);
    // The last column, Commission, stretches to fill the group's width.
    grid->view()->horizontalHeader()->setStretchLastSection(true);
    grid->setDeleteOnlyNavigator(true);
    grid->setFooterVisible(false);
    // Any column's request opens the employee window, since the employee is the grid's only
    // lookup.
    connect(grid, &EditableGrid::newEntryRequested, this, [this](const QString&) {
        runCommand(m_context.messages, [this] { showEmployeeWindowFromDropDown(m_context); });
    });
    return grid;
}

} // namespace kestrin
