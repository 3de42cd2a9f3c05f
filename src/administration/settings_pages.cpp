// The tabs of the settings window and the widgets bound to the settings row.

#include "settings_window.h"

#include "company_logo.h"
#include "gateway_addresses.h"
#include "mail_method.h"
#include "sms_template_fields.h"
#include "terms_editors.h"

#include "data/data_access.h"
#include "dataset_widgets/field_binding.h"
#include "masters/field_rows.h"
#include "masters/modal_window.h"
#include "masters/pick_lists.h"
#include "platform/message_service.h"
#include "shell/app_context.h"
#include "shell/kestrin_application.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace kestrin {

using namespace form;

namespace {

// A word-wrapping label for the tabs' notes, owned by the given parent.
QLabel* note(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

QFormLayout* newForm()
{
    // Right-aligned labels and growing fields are shared by every tab's form, and the reset form
    // overrides the growth policy.
    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    return form;
}

QGroupBox* namedGroup(const QString& title, const QString& name, QWidget* parent)
{
    // The title is the shown caption, and the object name identifies the group separately from it.
    auto* group = new QGroupBox(title, parent);
    group->setObjectName(name);
    return group;
}

} // namespace

QPushButton* Tfrm_Settings::commandButton(const QString& name, const QString& caption,
                                          QWidget* parent, const QString& hint)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    // An empty hint leaves the button without one.
    if (!hint.isEmpty())
        setHint(button, hint);
    // Short captions such as Test still get a button at least 110 pixels wide, so buttons in a row
    // line up.
    button->setMinimumWidth(110);
    return button;
}

// Builds the company tab: a form of fields bound to the settings row, beside the logo box and its
// Load button.
QWidget* Tfrm_Settings::createCompanyTab()
{
    DataAccess& data = m_context.data;
    Dataset* settings = data.dt_Settings;
    auto* tab = new QWidget;
    QGroupBox* group = namedGroup(QStringLiteral("Company"), QStringLiteral("grp_Company"), tab);

    auto* company = boundLineEdit(settings, "COMPANY", 50, group);
    auto* address = boundLineEdit(settings, "ADDRESS", 50, group);
    // Each combo takes its entries from a lookup dataset and is tied to the same-named field of
    // the settings row.
    auto* suburb = new PickListCombo(data.dt_Suburb, "SUBURB", settings, "SUBURB", group);
    auto* city = new PickListCombo(data.dt_City, "CITY", settings, "CITY", group);
    auto* telephone = boundLineEdit(settings, "TELEPHONE_WORK", 0, group);
    auto* fax = boundLineEdit(settings, "FAX", 0, group);
    auto* cell = boundLineEdit(settings, "CELL", 0, group);
    auto* email = boundLineEdit(settings, "EMAIL", 50, group);
    auto* vatReg = boundLineEdit(settings, "VAT_REG", 10, group);
    auto* tax = boundDecimalEdit(settings, "TAX_PERCENTAGE", group);
    setHint(company, QStringLiteral("Your company's name as it appears on every document"));
    setHint(tax, QStringLiteral("The tax percentage charged on quotes and invoices"));

    auto* suburbButton = ellipsisButton(QStringLiteral("Click here to add a new suburb"), group);
    auto* cityButton = ellipsisButton(QStringLiteral("Click here to add a new city"), group);
    // connectLookupButton ties each ellipsis button to the named window class, so a missing suburb
    // or city can be added from here.
    connectLookupButton(m_context, suburbButton, "Tfrm_Suburb");
    connectLookupButton(m_context, cityButton, "Tfrm_City");

    auto* form = newForm();
    addRow(form, "Company Name", company);
    addRow(form, "Address", address);
    // The combo is passed alongside the combined combo-and-button widget, so the row's label goes
    // with the combo rather than the pair.
    addRow(form, "Suburb", withEllipsis(suburb, suburbButton), suburb);
    addRow(form, "City", withEllipsis(city, cityButton), city);
    addRow(form, "Telephone", telephone);
    addRow(form, "Fax", fax);
    addRow(form, "Cell/Mobile", cell);
    addRow(form, "E-mail", email);
    addRow(form, "Tax/Bus. Reg. No.", vatReg);
    addRow(form, "Tax %", tax);

    m_logo = new LogoBox(group);
    m_logo->setObjectName(QStringLiteral("img_Company_Picture"));
    setHint(m_logo, QStringLiteral("Your company logo - this will appear on all job cards, "
                                   "quotes and invoices"));
    auto* load = commandButton(QStringLiteral("btn_Load"), QStringLiteral("&Load"), group,
                               QStringLiteral("Load your company logo from a picture file"));
    // Both logo actions run through runCommand with the message service, the same way as every
    // other button on these tabs. Deleting comes from the logo box's own signal, not from a
    // button.
    connect(m_logo, &LogoBox::deleteRequested, this,
            [this] { runCommand(m_context.messages, [this] { deleteLogo(); }); });
    connect(load, &QPushButton::clicked, this,
            [this] { runCommand(m_context.messages, [this] { loadLogo(); }); });
    auto* logoColumn = new QVBoxLayout;
    // The logo takes the spare height with stretch 1, and Load stays centred beneath it at its
    // natural size.
    logoColumn->addWidget(m_logo, 1);
    logoColumn->addWidget(load, 0, Qt::AlignHCenter);

    auto* columns = new QHBoxLayout(group);
    // Stretch factors 3 and 2 give the form three fifths of the width and the logo column two
    // fifths, with 16 pixels between them.
    columns->addLayout(form, 3);
    columns->addSpacing(16);
    columns->addLayout(logoColumn, 2);

    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(group);
    layout->addStretch();

    // Only these four of the tab's editors are recorded in m_fields, keyed by SettingsField.
    m_fields[SettingsField::Company] = company;
    m_fields[SettingsField::Telephone] = telephone;
    m_fields[SettingsField::Fax] = fax;
    m_fields[SettingsField::Email] = email;
    // The whole company group joins m_editGroups, together with the editable parts of the other
    // tabs.
    m_editGroups << group;
    return tab;
}

// Builds the e-mail tab: the mail method radio buttons, the account fields and a Test button.
QWidget* Tfrm_Settings::createEmailTab()
{
    Dataset* settings = m_context.data.dt_Settings;
    auto* tab = new QWidget;
    QGroupBox* method = namedGroup(QStringLiteral("Preferred E-mail Method"),
                                   QStringLiteral("rgp_Email_Method"), tab);
    m_kestrin = new QRadioButton(QStringLiteral("Kestrin"), method);
    m_kestrin->setObjectName(QStringLiteral("rb_Kestrin"));
    m_outlook = new QRadioButton(QStringLiteral("Outlook"), method);
    m_outlook->setObjectName(QStringLiteral("rb_Outlook"));
    auto* methodLayout = new QVBoxLayout(method);
    methodLayout->addWidget(m_kestrin);
    methodLayout->addWidget(m_outlook);
    // toggled fires for the button turned off as well as the one turned on. Acting only on "on"
    // makes each choice call mailMethodChosen once.
    connect(m_kestrin, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            mailMethodChosen(mailMethodKestrin);
    });
    connect(m_outlook, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            mailMethodChosen(mailMethodOutlook);
    });

    QGroupBox* account = namedGroup(QStringLiteral("Account"), QStringLiteral("grp_Account"), tab);
    auto* accountName = boundLineEdit(settings, "NAME_OF_ACCOUNT", 50, account);
    auto* host = boundLineEdit(settings, "HOST", 50, account);
    auto* user = boundLineEdit(settings, "USER_ID", 50, account);
    // Unlike the other account fields, the SMTP password has no field binding, so the settings row
    // neither fills nor stores it.
    m_smtpPassword = new QLineEdit(account);
    m_smtpPassword->setObjectName(QStringLiteral("edt_SMTP_Password"));
    m_smtpPassword->setEchoMode(QLineEdit::Password);
    m_smtpPassword->setMaxLength(100);
    setHint(m_smtpPassword, QStringLiteral("The password of the mail server's user, kept on this "
                                           "workstation only"));
    auto* form = newForm();
    // The group takes the form before any rows are added, so the row widgets end up laid out
    // inside the group.
    account->setLayout(form);
    addRow(form, "Account Name", accountName);
    addRow(form, "Host", host);
    addRow(form, "User", user);
    addRow(form, "Password", m_smtpPassword);

    auto* test = commandButton(QStringLiteral("btn_Email_Test"), QStringLiteral("&Test"), tab,
                               QStringLiteral("Test the current settings"));
    connect(test, &QPushButton::clicked, this,
            [this] { runCommand(m_context.messages, [this] { testEmail(); }); });

    auto* top = new QHBoxLayout;
    top->addWidget(method);
    top->addWidget(account, 1);
    auto* layout = new QVBoxLayout(tab);
    layout->addLayout(top);
    layout->addWidget(test, 0, Qt::AlignLeft);
    layout->addStretch();

    m_fields[SettingsField::AccountName] = accountName;
    m_fields[SettingsField::Host] = host;
    m_fields[SettingsField::User] = user;
    // The method group is editable with the others, the account group is kept apart in
    // m_accountGroup, and Test joins m_browseButtons.
    m_editGroups << method;
    m_accountGroup = account;
    m_browseButtons << test;
    return tab;
}

// Builds the terms tab: an invoice editor and a quote editor, each bound to its terms column,
// under one shared font tool group.
QWidget* Tfrm_Settings::createTermsTab()
{
    Dataset* settings = m_context.data.dt_Settings;
    auto* tab = new QWidget;
    m_invoiceTerms = new QTextEdit(tab);
    // The editors' object names match their columns, INVOICE_TERMS and QUOTE_TERMS.
    m_invoiceTerms->setObjectName(QStringLiteral("INVOICE_TERMS"));
    m_quoteTerms = new QTextEdit(tab);
    m_quoteTerms->setObjectName(QStringLiteral("QUOTE_TERMS"));
    new TermsBinding(settings, QStringLiteral("INVOICE_TERMS"), m_invoiceTerms);
    new TermsBinding(settings, QStringLiteral("QUOTE_TERMS"), m_quoteTerms);

    QGroupBox* font = namedGroup(QStringLiteral("Font"), QStringLiteral("grp_Font"), tab);
    // One TermsFontTools instance is given both editors, so a single set of font controls serves
    // both.
    m_fontTools = new TermsFontTools({m_invoiceTerms, m_quoteTerms}, font);
    auto* fontLayout = new QVBoxLayout(font);
    fontLayout->addWidget(m_fontTools);

    auto* terms = new QTabWidget(tab);
    terms->setObjectName(QStringLiteral("pgc_Terms"));
    terms->addTab(m_invoiceTerms, QStringLiteral("Invoice"));
    terms->addTab(m_quoteTerms, QStringLiteral("Quote"));

    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(font);
    // Stretch 1 lets the terms tabs take whatever height the font group leaves.
    layout->addWidget(terms, 1);
    // The two editors are added to m_editGroups themselves, not the tab widget that holds them.
    m_editGroups << font << m_invoiceTerms << m_quoteTerms;
    return tab;
}

QWidget* Tfrm_Settings::createSmsFaxTab()
{
    Dataset* settings = m_context.data.dt_Settings;
    // The gateway addresses are read once, when the tab is built, and copied into the link
    // buttons' lambdas. testFax and registerFax load them again on each click.
    const GatewayAddresses gateways = GatewayAddresses::load();
    auto* tab = new QWidget;

    QGroupBox* sms = namedGroup(QStringLiteral("SMS"), QStringLiteral("grp_SMS"), tab);
    auto* account = new QWidget(sms);
    account->setObjectName(QStringLiteral("pnl_SMS_Account"));
    auto* userName = boundLineEdit(settings, "USER_NAME", 50, account);
    auto* password = boundLineEdit(settings, "USER_PASSWORD", 50, account);
    // Password echo hides the SMS password on screen only, and the value still lives in the
    // settings row's USER_PASSWORD.
    password->setEchoMode(QLineEdit::Password);
    setHint(userName, QStringLiteral("The user name of your SMS account"));
    setHint(password, QStringLiteral("The password of your SMS account"));
    auto* form = newForm();
    // Zero margins line the account form up with the button row beneath it in the SMS group.
    form->setContentsMargins(0, 0, 0, 0);
    account->setLayout(form);
    addRow(form, "User Name", userName);
    addRow(form, "Password", password);

    auto* smsRegister =
        commandButton(QStringLiteral("btn_SMS_Register"), QStringLiteral("&Register"), sms,
                      QStringLiteral("Sign up for an SMS account"));
    auto* smsTest = commandButton(QStringLiteral("btn_SMS_Test"), QStringLiteral("&Test"), sms,
                                  QStringLiteral("Send a test SMS to the company's cell number"));
    auto* smsBuy =
        commandButton(QStringLiteral("btn_SMS_Buy_Credits"), QStringLiteral("&Buy Credits"), sms,
                      QStringLiteral("Buy SMS credits on the gateway's web site"));
    auto* smsButtons = new QHBoxLayout;
    for (QPushButton* button : {smsRegister, smsTest, smsBuy})
        smsButtons->addWidget(button);
    smsButtons->addStretch();
    auto* smsLayout = new QVBoxLayout(sms);
    smsLayout->addWidget(account);
    smsLayout->addLayout(smsButtons);

    QGroupBox* fax = namedGroup(QStringLiteral("Fax"), QStringLiteral("grp_Fax"), tab);
    auto* faxRegister =
        commandButton(QStringLiteral("btn_Fax_Register"), QStringLiteral("R&egister"), fax,
                      QStringLiteral("Ask the fax service for an account"));
    auto* faxTest = commandButton(QStringLiteral("btn_Fax_Test"), QStringLiteral("Te&st"), fax,
                                  QStringLiteral("Send a test fax to the company's fax number"));
    auto* faxBuy =
        commandButton(QStringLiteral("btn_Fax_Buy_Credits"), QStringLiteral("Buy &Credits"), fax,
                      QStringLiteral("Buy fax credits on the fax service's web site"));
    auto* faxLayout = new QHBoxLayout(fax);
    for (QPushButton* button : {faxRegister, faxTest, faxBuy})
        faxLayout->addWidget(button);
    faxLayout->addStretch();

    MessageService& messages = m_context.messages;
    // The inner lambda keeps its own copy of the command, because connectCommand's argument ends
    // with each call.
    auto connectCommand = [this, &messages](QPushButton* button, std::function<void()> command) {
        connect(button, &QPushButton::clicked, this,
                [&messages, command] { runCommand(messages, command); });
    };
    connectCommand(smsRegister, [this, gateways] { openAddress(gateways.smsSignUpPage); });
    connectCommand(smsBuy, [this, gateways] { openAddress(gateways.smsWebSite); });
    connectCommand(faxBuy, [this, gateways] { openAddress(gateways.faxWebSite); });
    connectCommand(smsTest, [this] { testSms(); });
    connectCommand(faxTest, [this] { testFax(); });
    connectCommand(faxRegister, [this] { registerFax(); });

    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(sms);
    layout->addWidget(fax);
    layout->addStretch();
    // Only the account panel of the SMS group joins m_editGroups, while all six service buttons go
    // to m_browseButtons.
    m_editGroups << account;
    m_browseButtons << smsRegister << smsTest << smsBuy << faxRegister << faxTest << faxBuy;
    return tab;
}

// Builds the SMS templates tab: an employee message and a client message, each bound to its
// column, with the job field list between them.
QWidget* Tfrm_Settings::createCustomiseSmsTab()
{
    Dataset* settings = m_context.data.dt_Settings;
    auto* tab = new QWidget;
    // memo builds one titled group holding an SmsTemplateEdit bound to the named column, using the
    // column name as the object name.
    auto memo = [settings, tab](const char* field, const char* caption) {
        auto* group = new QGroupBox(QString::fromLatin1(caption), tab);
        auto* edit = new SmsTemplateEdit(group);
        edit->setObjectName(QString::fromLatin1(field));
        new FieldBinding(settings, QString::fromLatin1(field), edit, edit);
        auto* layout = new QVBoxLayout(group);
        layout->addWidget(edit);
        return group;
    };
    QGroupBox* employee = memo("EMPLOYEE_SMS", "Employee SMS");
    QGroupBox* client = memo("CLIENT_SMS", "Client SMS");

    auto* fields = new QGroupBox(QStringLiteral("Job Fields"), tab);
    m_fieldList = new JobFieldList(fields);
    m_fieldList->setObjectName(QStringLiteral("lst_Fields"));
    // The hint describes dragging a field from this list into either template editor.
    setHint(m_fieldList, QStringLiteral("Drag a field onto a message to have the job's value "
                                        "put in its place"));
    auto* fieldsLayout = new QVBoxLayout(fields);
    fieldsLayout->addWidget(m_fieldList);

    auto* layout = new QHBoxLayout(tab);
    // Stretch factors 2, 3 and 2 give the field list the middle and widest share, between the two
    // messages.
    layout->addWidget(employee, 2);
    layout->addWidget(fields, 3);
    layout->addWidget(client, 2);
    m_editGroups << employee << fields << client;
    return tab;
}

// Builds one reset row: a number box and a Go button that runs resetNumbers for the given
// sequence.
QWidget* Tfrm_Settings::resetRow(NumberSequence sequence, const QString& name, QWidget* parent)
{
    auto* row = new QWidget(parent);
    // Each box starts at "1", and its validator accepts zero to ten digits, so signs and letters
    // cannot be typed. An empty box is still refused by resetNumbers, and so is a value out of
    // range.
    auto* box = new QLineEdit(QStringLiteral("1"), row);
    box->setObjectName(QStringLiteral("edt_") + name);
    box->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,10}")), box));
    box->setMaximumWidth(120);
    auto* go = new QPushButton(QStringLiteral("Go"), row);
    go->setObjectName(QStringLiteral("btn_Go_") + name);
    // The sequence is captured by value, so each Go button resets only its own sequence.
    connect(go, &QPushButton::clicked, this, [this, sequence] {
        runCommand(m_context.messages, [this, sequence] { resetNumbers(sequence); });
    });
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(box);
    layout->addWidget(go);
    layout->addStretch();
    // resetNumbers and createMiscellaneousTab look the box up with at(), which needs this entry to
    // exist.
    m_resetBoxes[sequence] = box;
    return row;
}

QWidget* Tfrm_Settings::createMiscellaneousTab()
{
    Dataset* settings = m_context.data.dt_Settings;
    auto* tab = new QWidget;
    QGroupBox* reset =
        namedGroup(QStringLiteral("Reset Numbers"), QStringLiteral("grp_Reset_Numbers"), tab);
    m_invoiceLetter = boundLineEdit(settings, "INVOICE_LETTER", 5, reset);
    m_quoteLetter = boundLineEdit(settings, "QUOTE_LETTER", 5, reset);
    for (QLineEdit* letter : {m_invoiceLetter, m_quoteLetter})
        letter->setMaximumWidth(80);
    auto* form = newForm();
    // Fields keep their size hints here, overriding newForm's growth policy, so the narrow boxes
    // stay narrow.
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    // Each tuple holds the sequence, the suffix of the box and button object names (for example
    // edt_Invoice_No and btn_Go_Invoice_No), and the row label.
    const QList<std::tuple<NumberSequence, const char*, const char*>> resets = {
        {NumberSequence::Invoice, "Invoice_No", "Change Invoice No to"},
        {NumberSequence::Quote, "Quote_No", "Change Quote No to"},
        {NumberSequence::JobCard, "Job_Card_No", "Change Job Card No to"},
    };
    for (const auto& [sequence, name, label] : resets) {
        QWidget* row = resetRow(sequence, QString::fromLatin1(name), reset);
        // at() finds the box because resetRow has just stored it.
        addRow(form, QString::fromLatin1(label), row, m_resetBoxes.at(sequence));
    }
    // The letter rows come after the three reset rows, with quote before invoice.
    addRow(form, "Start Quote Numbers with the letter", m_quoteLetter);
    addRow(form, "Start Invoice Numbers with the letter", m_invoiceLetter);
    auto* resetLayout = new QVBoxLayout(reset);
    resetLayout->addLayout(form);

    QGroupBox* display = namedGroup(QStringLiteral("Display"), QStringLiteral("grp_Display"), tab);
    auto* outsurance = new QCheckBox(QStringLiteral("Outsurance Tab"), display);
    outsurance->setObjectName(QStringLiteral("OUTSURANCE"));
    auto* unitBookIn = new QCheckBox(QStringLiteral("Unit Book In Tab"), display);
    unitBookIn->setObjectName(QStringLiteral("UNIT_BOOK_IN"));
    // The two checkboxes are bound to the columns that share their object names.
    new FieldBinding(settings, QStringLiteral("OUTSURANCE"), outsurance, outsurance);
    new FieldBinding(settings, QStringLiteral("UNIT_BOOK_IN"), unitBookIn, unitBookIn);
    auto* displayLayout = new QVBoxLayout(display);
    displayLayout->addWidget(outsurance);
    displayLayout->addWidget(unitBookIn);

    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(note(QStringLiteral("Please note: Numbers will automatically incement by 1 "
                                          "for every job card that you make"),
                           tab));
    layout->addWidget(note(QStringLiteral("Numbers must be unique, therefore do not start on a "
                                          "number that has already been used"),
                           tab));
    layout->addWidget(reset);
    layout->addWidget(display);
    layout->addStretch();
    // Reset and Display both join m_editGroups, while the notes above them stay as plain labels.
    m_editGroups << reset << display;
    return tab;
}

QWidget* Tfrm_Settings::createClearTab()
{
    auto* tab = new QWidget;
    // The Clear button joins neither m_editGroups nor m_browseButtons, unlike the other tabs'
    // buttons.
    auto* clear = commandButton(QStringLiteral("btn_Clear"), QStringLiteral("&Clear"), tab,
                                QStringLiteral("Clear all saved information from Kestrin"));
    // clearTheDatabase asks for confirmation itself, so the click alone clears nothing.
    connect(clear, &QPushButton::clicked, this,
            [this] { runCommand(m_context.messages, [this] { clearTheDatabase(); }); });
    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(note(QStringLiteral("Please note: This section completely clears all saved "
                                          "information in Kestrin"),
                           tab));
    layout->addWidget(note(QStringLiteral("Please make sure you want to clear all your data "
                                          "before proceeding"),
                           tab));
    layout->addWidget(clear, 0, Qt::AlignLeft);
    layout->addStretch();
    return tab;
}

} // namespace kestrin
