// The job card's record tabs: "Pre Job", "Unit Booked In", "Items", "Notes", "Images" and
// "Outsurance", every field bound to the job record dt_Job_Card.
#include "job_card_window.h"

#include "job_attachments.h"
#include "job_card_totals_view.h"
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
#include "masters/client_window.h"
#include "masters/field_rows.h"
#include "masters/insurer_window.h"
#include "masters/modal_window.h"
#include "masters/pick_lists.h"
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
#include <QHeaderView>
#include <QTableView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace kestrin {

namespace {

using form::addRow;
using form::setHint;

// A refused grid row: the server's or the dataset's own text.
QString refusalText(const std::exception& refusal)
{
    if (const auto* server = dynamic_cast<const db::DatabaseError*>(&refusal))
        return server->message();
    if (const auto* dataset = dynamic_cast<const DatasetError*>(&refusal))
        return dataset->message();
    return QString::fromUtf8(refusal.what());
}

// The binding holds the box to its column's length.
QLineEdit* textField(QWidget* parent, Dataset* job, const char* column, const QString& hint)
{
    QLineEdit* edit = form::boundLineEdit(job, QString::fromLatin1(column), 0, parent);
    setHint(edit, hint);
    return edit;
}

// Money and counts: the binding lets through only what the column holds (whole numbers
// for the discount, travel time and such, two decimals for money, never a minus sign).
QLineEdit* moneyField(QWidget* parent, Dataset* job, const char* column, const QString& hint)
{
    QLineEdit* edit = textField(parent, job, column, hint);
    edit->setAlignment(Qt::AlignRight);
    return edit;
}

// A value shown, never typed: joined from another table or worked out.
QLineEdit* shownValue(QWidget* parent, const QString& name, const QString& hint = {},
                      bool number = false)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::ClickFocus);
    if (number)
        edit->setAlignment(Qt::AlignRight);
    setHint(edit, hint);
    return edit;
}

QDateTimeEdit* dateTimeField(QWidget* parent, Dataset* job, const char* column,
                             const QString& hint, bool withTime = true)
{
    auto* edit = new QDateTimeEdit(parent);
    edit->setObjectName(QString::fromLatin1(column));
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(withTime ? QStringLiteral("yyyy/MM/dd hh:mm")
                                    : QStringLiteral("yyyy/MM/dd"));
    // The minimum stands for "no date".
    edit->setSpecialValueText(QStringLiteral(" "));
    setHint(edit, hint);
    new FieldBinding(job, edit->objectName(), edit, edit);
    return edit;
}

QCheckBox* flagField(QWidget* parent, Dataset* job, const char* column, const QString& caption,
                     const QString& hint)
{
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(QString::fromLatin1(column));
    setHint(box, hint);
    new FieldBinding(job, box->objectName(), box, box);
    return box;
}

QToolButton* ellipsis(QWidget* parent, const char* name, const QString& hint)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    setHint(button, hint);
    return button;
}

// A group's rows from the top; a taller group leaves its spare room below them.
QFormLayout* formOf(QWidget* group)
{
    auto* column = new QVBoxLayout(group);
    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    column->addLayout(form);
    column->addStretch();
    return form;
}

} // namespace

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
    m_client = new QComboBox(m_clientGroup);
    m_client->setObjectName(QStringLiteral("CLIENT_ID"));
    m_client->setMinimumContentsLength(16);
    m_client->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setHint(m_client, QStringLiteral(
                          "The client for whom the job is for - click the ellipses to add a new client"));
    new KeyComboBinding(data.qry_Client, QStringLiteral("DROP_DOWN"), QStringLiteral("CLIENT_ID"),
                        m_job, QStringLiteral("CLIENT_ID"), m_client, m_client);
    QToolButton* newClient = ellipsis(m_clientGroup, "btn_New_Client",
                                      QStringLiteral("Click here to add a new client"));
    connect(newClient, &QToolButton::clicked, this, [this] {
        // The client window shares qry_Client with the pick list, so a client saved
        // there is offered at once.
        runCommand(m_context.messages, [this] {
            runRecordWindowModally(m_context, new Tfrm_Client(m_context), true);
        });
    });
    auto* clientForm = formOf(m_clientGroup);
    addRow(
        clientForm, QStringLiteral("Client"),
        form::withEllipsis(form::markRequired(m_client, form::RequiredLook::Framed), newClient, 4),
        m_client);
    const std::pair<const char*, const char*> clientValues[] = {
        {"Name", "CLIENT_NAME"},       {"Surname", "CLIENT_SURNAME"}, {"Company", "CLIENT_COMPANY"},
        {"Address", "CLIENT_ADDRESS"}, {"Suburb", "CLIENT_SUBURB"},   {"City", "CLIENT_CITY"},
        {"Cell/Mobile", "CLIENT_CELL"}};
    for (const auto& [caption, column] : clientValues) {
        QLineEdit* value = shownValue(m_clientGroup, QString::fromLatin1(column));
        addRow(clientForm, QString::fromLatin1(caption), value);
        m_clientValues.append({QString::fromLatin1(column).mid(7), value});
    }

    // Employees
    m_crewGroup = new QGroupBox(QStringLiteral("Employees"), page);
    m_crewGroup->setObjectName(QStringLiteral("grp_Employees"));
    m_crewGrid = createCrewGrid(m_crewGroup);
    auto* crewLayout = new QVBoxLayout(m_crewGroup);
    crewLayout->addWidget(m_crewGrid);

    // The job itself
    auto* jobGroup = new QGroupBox(QStringLiteral("Job Information"), page);
    jobGroup->setObjectName(QStringLiteral("grp_Job"));
    m_advert = new QComboBox(jobGroup);
    m_advert->setObjectName(QStringLiteral("ADVERT"));
    setHint(m_advert, QStringLiteral(
                          "Select how the client heard about you - Click the ellipses to add a new advert type"));
    new FieldBinding(m_job, QStringLiteral("ADVERT"), m_advert, m_advert);
    new PickList(m_advert, data.dt_Advert, QStringLiteral("ADVERT"), m_job,
                 QStringLiteral("ADVERT"));
    m_advert->setEditable(true); // free text is accepted too
    QToolButton* newAdvert = ellipsis(jobGroup, "btn_New_Advert",
                                      QStringLiteral("Click to add a new advert type"));
    connectLookupButton(m_context, newAdvert, "Tfrm_Advert");

    m_jobType = new QComboBox(jobGroup);
    m_jobType->setObjectName(QStringLiteral("JOB_TYPE"));
    setHint(m_jobType, QStringLiteral(
                           "Select the type of job - CLick the ellipses to add a new job type"));
    new FieldBinding(m_job, QStringLiteral("JOB_TYPE"), m_jobType, m_jobType);
    new PickList(m_jobType, data.dt_Job_Type, QStringLiteral("JOB_TYPE"), m_job,
                 QStringLiteral("JOB_TYPE"));
    QToolButton* newJobType = ellipsis(jobGroup, "btn_New_Job_Type", {});
    connectLookupButton(m_context, newJobType, "Tfrm_Job_Type");

    auto* jobNotes = new QPlainTextEdit(jobGroup);
    jobNotes->setObjectName(QStringLiteral("JOB_TYPE_NOTES"));
    jobNotes->setFixedHeight(64);
    setHint(jobNotes, QStringLiteral("Notes about the job that you want the client to see on the invoice"));
    new FieldBinding(m_job, QStringLiteral("JOB_TYPE_NOTES"), jobNotes, jobNotes);

    // Empty is not 0: only a reminder of 0 keeps the calendar from reminding.
    auto* reminder = new OptionalSpinBox(jobGroup);
    reminder->setNumberRange(0, 100000);
    m_reminder = reminder;
    m_reminder->setObjectName(QStringLiteral("REMINDER"));
    m_reminder->setSingleStep(5);
    setHint(m_reminder, QStringLiteral(
                            "Enter the time (in minutes) to be reminded of a job before it starts"));
    new FieldBinding(m_job, QStringLiteral("REMINDER"), m_reminder, m_reminder);

    auto* jobForm = formOf(jobGroup);
    addRow(
        jobForm, QStringLiteral("Advert Type"),
        form::withEllipsis(form::markRequired(m_advert, form::RequiredLook::Framed), newAdvert, 4),
        m_advert);
    addRow(jobForm, QStringLiteral("Job Type"), form::withEllipsis(m_jobType, newJobType, 4),
           m_jobType);
    addRow(jobForm, QStringLiteral("Job Notes"), jobNotes);
    QDateTimeEdit* booked = dateTimeField(
        jobGroup, m_job, "BOOKED_TIME", QStringLiteral("The date on which the job is scheduled for"));
    QDateTimeEdit* finish = dateTimeField(jobGroup, m_job, "ESTIMATED_TIME_FINISH",
                                          QStringLiteral("The approximate finish time of the job"));
    // Leaving the booked time suggests the finish, replacing one typed before.
    connect(booked, &QDateTimeEdit::editingFinished, this, [this, booked, finish] {
        if (!m_job->isEditing() || booked->dateTime() == booked->minimumDateTime())
            return;
        const QDateTime suggested = estimatedFinishFor(booked->dateTime());
        m_job->field(QStringLiteral("ESTIMATED_TIME_FINISH")).setValue(suggested);
        finish->setDateTime(suggested);
    });
    addRow(jobForm, QStringLiteral("Booked Time"), booked);
    addRow(jobForm, QStringLiteral("Approx. Finish Time"), finish);
    addRow(jobForm, QStringLiteral("Reminder (in minutes)"), m_reminder);
    addRow(jobForm, QStringLiteral("Policy No"),
           textField(jobGroup, m_job, "POLICY_NO",
                     QStringLiteral("The clients policy no for this job if applicable")));
    addRow(jobForm, QStringLiteral("Claim No"),
           textField(jobGroup, m_job, "CLAIM_NO",
                     QStringLiteral("The claim number from the insurer")));
    addRow(jobForm, QStringLiteral("Ref No"),
           textField(jobGroup, m_job, "REF_NO",
                     QStringLiteral("Any reference number you may want to link to this job ")));
    addRow(jobForm, QStringLiteral("Map Coordinates"),
           textField(jobGroup, m_job, "COORDINATES", {}));
    QLineEdit* createdBy = shownValue(jobGroup, QStringLiteral("USER_NAME"));
    new FieldBinding(m_job, QStringLiteral("USER_NAME"), createdBy, createdBy);
    addRow(jobForm, QStringLiteral("Created by"), createdBy);

    // Insurer
    m_insurerGroup = new QGroupBox(QStringLiteral("Insurer"), page);
    m_insurerGroup->setObjectName(QStringLiteral("grp_Insurer"));
    m_insurer = new QComboBox(m_insurerGroup);
    m_insurer->setObjectName(QStringLiteral("INSURER_ID"));
    m_insurer->setMinimumContentsLength(16);
    m_insurer->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setHint(m_insurer, QStringLiteral("The insurer handling the job - click the ellipses to add a "
                                      "new insurer - for a private job select private"));
    new KeyComboBinding(data.qry_Insurer, QStringLiteral("DROP_DOWN"), QStringLiteral("INSURER_ID"),
                        m_job, QStringLiteral("INSURER_ID"), m_insurer, m_insurer);
    QToolButton* newInsurer = ellipsis(m_insurerGroup, "btn_New_Insurer",
                                       QStringLiteral("CLick to add a new insurer"));
    connect(newInsurer, &QToolButton::clicked, this, [this] {
        runCommand(m_context.messages, [this] {
            runRecordWindowModally(m_context, new Tfrm_Insurer(m_context), true);
        });
    });
    auto* contact = new QComboBox(m_insurerGroup);
    contact->setObjectName(QStringLiteral("CONTACT_NAME"));
    contact->setEditable(true);
    contact->setInsertPolicy(QComboBox::NoInsert);
    setHint(contact, QStringLiteral("The contact person at the insurance company"));
    new FieldBinding(m_job, QStringLiteral("CONTACT_NAME"), contact, contact);
    form::fillOnEntry(m_context, contact,
                      QStringLiteral("SELECT FIRST 100 DISTINCT(CONTACT_NAME) FROM "
                                     "TBL_JOB_CARD ORDER BY CONTACT_NAME"),
                      QStringLiteral("CONTACT_NAME"));
    auto* insurerForm = formOf(m_insurerGroup);
    addRow(insurerForm, QStringLiteral("Company"),
           form::withEllipsis(form::markRequired(m_insurer, form::RequiredLook::Framed), newInsurer,
                              4),
           m_insurer);
    const std::pair<const char*, const char*> insurerValues[] = {
        {"Telephone", "TELEPHONE"}, {"Fax", "FAX"}, {"E-mail", "EMAIL"}};
    for (const auto& [caption, column] : insurerValues) {
        QLineEdit* value = shownValue(m_insurerGroup, QStringLiteral("INSURER_") + QLatin1String(column));
        addRow(insurerForm, QString::fromLatin1(caption), value);
        m_insurerValues.append({QString::fromLatin1(column), value});
    }
    addRow(insurerForm, QStringLiteral("Advisor"),
           textField(m_insurerGroup, m_job, "ADVISOR",
                     QStringLiteral("The advisor from the insurance company")));
    addRow(insurerForm, QStringLiteral("Assessor"),
           textField(m_insurerGroup, m_job, "ASSESSOR",
                     QStringLiteral("The assessor from the insurance company")));
    addRow(insurerForm, QStringLiteral("Contact Person"), contact);
    addRow(insurerForm, QStringLiteral("Time Contacted"),
           dateTimeField(m_insurerGroup, m_job, "CONTACT_TIME",
                         QStringLiteral("The time the  contact person was contacted")));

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
    m_editGroups << m_clientGroup << m_crewGroup << jobGroup << m_insurerGroup;
    return page;
}

QWidget* Tfrm_Job_Card::createUnitPage()
{
    auto* page = new QWidget(m_tabs);
    page->setObjectName(QStringLiteral("tab_Unit_Booked_In"));
    auto* group = new QGroupBox(QStringLiteral("Details"), page);
    group->setObjectName(QStringLiteral("grp_Unit"));
    auto* form = formOf(group);
    addRow(form, QStringLiteral("Unit"),
           textField(group, m_job, "ITEM", QStringLiteral("The instrument code")));
    addRow(form, QStringLiteral("Model"),
           textField(group, m_job, "MODEL", QStringLiteral("The model of the instrument")));
    addRow(form, QStringLiteral("Serial No"),
           textField(group, m_job, "SERIAL_NO",
                     QStringLiteral("The serial number of the instrument")));
    const std::pair<const char*, const char*> memos[] = {
        {"Fault Description", "FAULT"}, {"Repairs Required", "REPAIRS"}, {"Accessories", "ACCESSORIES"}};
    const QString memoHints[] = {QStringLiteral("What is wrong with the unit"),
                                 QStringLiteral("What repairs are required"),
                                 QStringLiteral("The accessories that accompanied the unit")};
    int hint = 0;
    for (const auto& [caption, column] : memos) {
        auto* memo = new QPlainTextEdit(group);
        memo->setObjectName(QString::fromLatin1(column));
        memo->setFixedHeight(90);
        setHint(memo, memoHints[hint++]);
        new FieldBinding(m_job, memo->objectName(), memo, memo);
        addRow(form, QString::fromLatin1(caption), memo);
    }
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
    m_paymentType = new QComboBox(payment);
    m_paymentType->setObjectName(QStringLiteral("PAYMENT_TYPE"));
    m_paymentType->setMinimumContentsLength(14);
    m_paymentType->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setHint(m_paymentType, QStringLiteral("Select the method of payment - Click the ellipses to add "
                                          "a new payment type"));
    new FieldBinding(m_job, QStringLiteral("PAYMENT_TYPE"), m_paymentType, m_paymentType);
    new PickList(m_paymentType, data.dt_Payment_Type, QStringLiteral("PAYMENT_TYPE"), m_job,
                 QStringLiteral("PAYMENT_TYPE"));
    QToolButton* newPaymentType = ellipsis(payment, "btn_New_Payment_Type", {});
    connectLookupButton(m_context, newPaymentType, "Tfrm_Payment_Type");

    m_totals->totalExcl = shownValue(payment, QStringLiteral("INVOICE_PRICE_EXCL"),
                                     QStringLiteral("Total Excl Tax"), true);
    m_totals->tax = shownValue(payment, QStringLiteral("TAX"), QStringLiteral("Tax Payable"), true);
    m_totals->priceIncl = shownValue(payment, QStringLiteral("INVOICE_PRICE_INCL"),
                                     QStringLiteral("The price inclusive of VAT"), true);
    m_totals->amountDue = shownValue(payment, QStringLiteral("AMOUNT_DUE"),
                                     QStringLiteral("Amount due by the client"), true);
    m_paid = flagField(payment, m_job, "PAID", QStringLiteral("Paid"),
                       QStringLiteral("Click if the job is fully paid"));
    // Ticking copies the amount due into the payment amount; clearing sets it to 0.
    connect(m_paid, &QCheckBox::clicked, this, [this](bool ticked) {
        runCommand(m_context.messages, [this, ticked] {
            if (!m_job->isEditing())
                m_job->edit();
            applyPaidFlag(*m_job, ticked, m_totals->amountDueValue);
        });
    });

    auto* left = new QFormLayout;
    left->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* right = new QFormLayout;
    right->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* paymentColumns = new QHBoxLayout(payment);
    paymentColumns->addLayout(left);
    paymentColumns->addSpacing(12);
    paymentColumns->addLayout(right);
    auto* flags = new QVBoxLayout;
    paymentColumns->addSpacing(12);
    paymentColumns->addLayout(flags);

    addRow(left, QStringLiteral("Payment Type"),
           form::withEllipsis(m_paymentType, newPaymentType, 4), m_paymentType);
    addRow(left, QStringLiteral("CC/Cheque No"),
           textField(payment, m_job, "CHEQUE_NO",
                     QStringLiteral("The number of the credit card or cheque if applicable")));
    addRow(left, QStringLiteral("Discount %"), moneyField(payment, m_job, "DISCOUNT", {}));
    addRow(left, QStringLiteral("Excess"),
           moneyField(payment, m_job, "EXCESS",
                      QStringLiteral("The amount of excess due by the client")));
    addRow(left, QStringLiteral("Insurance Payment"),
           moneyField(payment, m_job, "INSURANCE_PAYMENT",
                      QStringLiteral("How much the insurance paid")));
    addRow(right, QStringLiteral("Total Excl"), m_totals->totalExcl);
    addRow(right, QStringLiteral("Tax"), m_totals->tax);
    addRow(right, QStringLiteral("Price Incl"), m_totals->priceIncl);
    addRow(right, QStringLiteral("Amount Due"), m_totals->amountDue);
    addRow(right, QStringLiteral("Payment Amount"),
           moneyField(payment, m_job, "PAYMENT_AMOUNT", QStringLiteral("The amount paid")));
    flags->addWidget(m_paid);
    flags->addWidget(flagField(payment, m_job, "EXCESS_PAID", QStringLiteral("Excess Paid"), {}));
    flags->addWidget(flagField(payment, m_job, "COMPLAINT", QStringLiteral("Complaint"),
                               QStringLiteral("Tick if there is a complaint")));
    flags->addWidget(flagField(payment, m_job, "CANCELLED", QStringLiteral("Cancelled"),
                               QStringLiteral("Tick if the job is cancelled")));
    flags->addWidget(flagField(payment, m_job, "COMPLETED", QStringLiteral("Completed"),
                               QStringLiteral("Click if the job has been completed")));
    flags->addStretch();

    // Costs to the business, times and the document's own number and dates.
    auto* costs = new QGroupBox(QStringLiteral("Costs Excl"), page);
    costs->setObjectName(QStringLiteral("grp_Costs"));
    auto* costLeft = new QFormLayout;
    costLeft->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* costRight = new QFormLayout;
    costRight->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* costColumns = new QHBoxLayout(costs);
    costColumns->addLayout(costLeft);
    costColumns->addSpacing(12);
    costColumns->addLayout(costRight);

    const std::pair<const char*, const char*> costSums[] = {
        {"Materials", "MATERIAL"}, {"Labour", "LABOUR"}, {"Callout", "CALLOUT"}};
    const QString costHints[] = {QStringLiteral("The cost of the materials excl Tax"),
                                 QStringLiteral("The cost of labour Excl VAT"),
                                 QStringLiteral("The cost of callout excl VAT")};
    int hint = 0;
    for (const auto& [caption, column] : costSums) {
        QLineEdit* sum = shownValue(costs, QString::fromLatin1(column), costHints[hint++], true);
        new FieldBinding(m_job, sum->objectName(), sum, sum);
        addRow(costLeft, QString::fromLatin1(caption), sum);
    }
    addRow(costLeft, QStringLiteral("Cell/Mobile"),
           moneyField(costs, m_job, "STD_CELL",
                      QStringLiteral("Standard cellphone cost of the job excl VAT")));
    addRow(costLeft, QStringLiteral("Petrol"),
           moneyField(costs, m_job, "STD_PETROL",
                      QStringLiteral("STandard petrol cost of the job excl VAT")));
    addRow(costLeft, QStringLiteral("Travel Time"),
           moneyField(costs, m_job, "TRAVEL_TIME", QStringLiteral("The travel time in minutes")));
    addRow(costRight, QStringLiteral("Start Time"),
           dateTimeField(costs, m_job, "TIME_START", QStringLiteral("The time the job started")));
    addRow(costRight, QStringLiteral("Finish Time"),
           dateTimeField(costs, m_job, "TIME_FINISH", QStringLiteral("The time the job finished")));
    m_totals->timeTaken = shownValue(costs, QStringLiteral("TIME_TAKEN"),
                                     QStringLiteral("The number of hours taken"), true);
    addRow(costRight, QStringLiteral("Time Taken"), m_totals->timeTaken);
    addRow(costRight, QStringLiteral("Document No"),
           textField(costs, m_job, "INVOICE_NO",
                     QStringLiteral("You can manually cange the quote/invoice number here")));
    addRow(costRight, QStringLiteral("Quote Date"),
           dateTimeField(costs, m_job, "QUOTE_DATE",
                         QStringLiteral("The date that the job card was converted into a quote"),
                         false));
    addRow(costRight, QStringLiteral("Invoice Date"),
           dateTimeField(costs, m_job, "INVOICE_DATE",
                         QStringLiteral("The date the job card was converted into an invoice"),
                         false));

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
    m_notes = new JobNotesEditor(m_context, m_job, notesGroup);
    auto* notesLayout = new QVBoxLayout(notesGroup);
    notesLayout->addWidget(m_notes);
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

    auto* geyser = new QGroupBox(QStringLiteral("Geyser Details"), group);
    auto* geyserForm = formOf(geyser);
    addRow(geyserForm, QStringLiteral("Geyser Size"),
           textField(geyser, m_job, "GEYSER_SIZE",
                     QStringLiteral("The size of the geyser (in litres)")));
    addRow(geyserForm, QStringLiteral("Geyser Serial"),
           textField(geyser, m_job, "GEYSER_SERIAL",
                     QStringLiteral("The serial number of the geyser")));
    addRow(geyserForm, QStringLiteral("Geyser Tray Size"),
           textField(geyser, m_job, "GEYSER_TRAY_SIZE",
                     QStringLiteral("The size of the geyser tray")));

    auto* quantities = new QGroupBox(QStringLiteral("Quantities Used"), group);
    auto* quantityForm = formOf(quantities);
    const std::pair<const char*, QString> accessories[] = {
        {"ACCESSORY1", QStringLiteral("Multi KH3.224 400kpa (CXM)")},
        {"ACCESSORY2", QStringLiteral("Multi KH3.214 400kpa (CXC)")},
        {"ACCESSORY3", QStringLiteral("Mono KH3.112 200kpa (CXC)")},
        {"ACCESSORY4", QStringLiteral("M/Flo \"1\" PA3.132 400kpa ")},
        {"ACCESSORY5", QStringLiteral("Vacuum Breakers KH4.200")}};
    for (const auto& [column, caption] : accessories) {
        auto* count = new QSpinBox(quantities);
        count->setObjectName(QString::fromLatin1(column));
        count->setRange(0, 100000);
        new FieldBinding(m_job, count->objectName(), count, count);
        addRow(quantityForm, caption, count);
    }

    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->addRow(flagField(group, m_job, "OUTSURANCE", QStringLiteral("Outsurance Claim"), {}));
    addRow(form, QStringLiteral("Person Present"), textField(group, m_job, "PERSON_PRESENT", {}));
    auto* layout = new QVBoxLayout(group);
    layout->addLayout(form);
    auto* details = new QHBoxLayout;
    details->addWidget(geyser);
    details->addWidget(quantities);
    layout->addLayout(details);
    layout->addStretch();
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
    QList<EditableColumn> columns{
        {.fieldName = QStringLiteral("INVENTORY_ID"),
         .caption = QStringLiteral("Stock Code"),
         .width = 110,
         .lookup = [] {
             LookupView view = sharedLookupView(SharedLookup::Inventory);
             view.displayField = QStringLiteral("STOCK_CODE");
             return view;
         }()},
        {.fieldName = QStringLiteral("ITEM_DESCRIPTION"),
         .caption = QStringLiteral("Item Description"),
         .width = 300,
         .readOnly = true},
        {.fieldName = QStringLiteral("LOCATION_ID"),
         .caption = QStringLiteral("Location"),
         .width = 160,
         .lookup = sharedLookupView(SharedLookup::Location)},
        {.fieldName = QStringLiteral("QUANTITY"), .caption = QStringLiteral("Quantity"), .width = 80},
        {.fieldName = QStringLiteral("COST_PRICE"), .caption = QStringLiteral("Cost Price"), .width = 100},
        {.fieldName = QStringLiteral("SELLING_PRICE"),
         .caption = QStringLiteral("Selling Price"),
         .width = 100},
        {.fieldName = QStringLiteral("ITEM_DISCOUNT"),
         .caption = QStringLiteral("Item Discount"),
         .width = 100},
        {.fieldName = QStringLiteral("Line_Total"),
         .caption = QStringLiteral("Line Total"),
         .width = 100,
         .readOnly = true}};
    auto* grid = new EditableGrid(data.dt_Job_Card_Inventory, columns,
                                  [&data](const QString& name) { return data.dataset(name); }, parent);
    grid->setObjectName(QStringLiteral("grd_Items"));
    setHint(grid, QStringLiteral("The list of items costed to the job"));
    grid->setNewRowText(QStringLiteral("Click here to add a new item"));
    grid->setListName(QStringLiteral("Materials"));
    grid->setDeleteConfirmation([this] { return m_context.messages.confirm(QStringLiteral("Delete record?")); });
    grid->setErrorHandler(
        [this](const std::exception& refusal) { m_context.messages.error(refusalText(refusal)); });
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
    QList<EditableColumn> columns{
        {.fieldName = QStringLiteral("EMPLOYEE_ID"),
         .caption = QStringLiteral("Employee"),
         .width = 200,
         .lookup = sharedLookupView(SharedLookup::Employee)},
        {.fieldName = QStringLiteral("COMMISSION"), .caption = QStringLiteral("Commission"), .width = 90}};
    auto* grid = new EditableGrid(data.dt_Job_Card_Employee, columns,
                                  [&data](const QString& name) { return data.dataset(name); }, parent);
    grid->setObjectName(QStringLiteral("grd_Employees"));
    grid->view()->horizontalHeader()->setStretchLastSection(true);
    grid->setNewRowText(QStringLiteral("Click here to assign an employee to this job"));
    grid->setDeleteOnlyNavigator(true);
    grid->setFooterVisible(false);
    grid->setErrorHandler(
        [this](const std::exception& refusal) { m_context.messages.error(refusalText(refusal)); });
    connect(grid, &EditableGrid::newEntryRequested, this, [this](const QString&) {
        runCommand(m_context.messages, [this] { showEmployeeWindowFromDropDown(m_context); });
    });
    return grid;
}

} // namespace kestrin
