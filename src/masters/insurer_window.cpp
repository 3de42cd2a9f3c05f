#include "insurer_window.h"

#include "data/data_access.h"
#include "dataset_widgets/field_binding.h"
#include "grid/data_grid.h"
#include "insurer_rules.h"
#include "platform/icons.h"
#include "platform/message_service.h"
#include "plumber_form_fields.h"
#include "shell/app_context.h"
#include "shell/kestrin_application.h"
#include "statement_commands.h"

#include <QAction>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace kestrin {

using namespace people;

namespace {

const QStringList listColumns = {"COMPANY", "NAME",  "SURNAME",        "TELEPHONE", "FAX",
                                 "CELL",    "EMAIL", "POSTAL_ADDRESS", "VAT_NO",    "VENDOR_NO"};
const QStringList listCaptions = {"Company", "Name",   "Surname",        "Telephone", "Fax",
                                  "Cell",    "E-mail", "Postal Address", "Tax No.",   "Vendor No."};

void setActionHint(QAction* action, const QString& hint)
{
    action->setToolTip(hint);
    action->setStatusTip(hint);
}

} // namespace

Tfrm_Insurer::Tfrm_Insurer(AppContext& context, QWidget* parent)
    : TabbedRecordWindow(context, QStringLiteral("Tfrm_Insurer"), QStringLiteral("Insurer"),
                         context.data.dt_Insurer, context.data.qry_Insurer, parent),
      act_Statement(new QAction(
          themeIcon(QStringLiteral("document-print-preview"), QStyle::SP_FileDialogInfoView),
          QStringLiteral("S&tatement"), this)),
      act_Email(new QAction(QStringLiteral("E-mail"), this))
{
    setStyleSheet(requiredStyleSheet());
    setActionHint(act_Edit, QStringLiteral("Edit the existing record"));
    setActionHint(act_Delete, QStringLiteral("Delete the current record"));
    setActionHint(act_Cancel, QStringLiteral("Cancel changes to the current record"));

    act_Statement->setObjectName(QStringLiteral("act_Statement"));
    setActionHint(act_Statement, QStringLiteral("Generate a statement for the insurer"));
    act_Email->setObjectName(QStringLiteral("act_Email"));
    connect(act_Email, &QAction::triggered, this, [this] {
        AppContext& app = this->context();
        runCommand(app.messages, [&app] { emailInsurerStatement(app); });
    });
    connect(act_Statement, &QAction::triggered, this, [this] {
        AppContext& app = this->context();
        runCommand(app.messages, [this, &app] { showInsurerStatement(app, this); });
    });
    auto* statementMenu = new QMenu(this);
    statementMenu->addAction(act_Email);
    act_Statement->setMenu(statementMenu);
    toolBar()->addSeparator();
    toolBar()->addAction(act_Statement);
    if (auto* button = qobject_cast<QToolButton*>(toolBar()->widgetForAction(act_Statement)))
        button->setPopupMode(QToolButton::MenuButtonPopup);

    tabs()->addTab(createListTab(), QStringLiteral("Main"));
    QWidget* fields = createFieldsTab();
    tabs()->addTab(fields, QStringLiteral("Detail"));
    setFieldsTab(fields);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(toolBar());
    layout->addWidget(tabs(), 1);
}

QWidget* Tfrm_Insurer::createListTab()
{
    Dataset* list = listQuery();
    for (int i = 0; i < listColumns.size(); ++i)
        list->defineField(listColumns[i]).setLabel(listCaptions[i]);

    auto* tab = new QWidget;
    m_grid = new DataGrid(list, listColumns, tab);
    m_grid->setObjectName(QStringLiteral("grd_Insurer"));
    setHint(m_grid, QStringLiteral("List of insurers"));
    m_grid->setListName(QStringLiteral("Insurer"), false);

    QGroupBox* search = createSearchGroup(m_grid, list, false);
    setActionHint(act_Filter, QStringLiteral("Seach for specific records"));
    act_Reset->setText(QStringLiteral("C&lear"));
    setActionHint(act_Reset, QStringLiteral("Clear the search criteria"));
    search->setFixedWidth(160);

    auto* layout = new QHBoxLayout(tab);
    layout->addWidget(search);
    layout->addWidget(m_grid, 1);
    setList(m_grid, list);
    keepLayout(m_grid);
    return tab;
}

QWidget* Tfrm_Insurer::createFieldsTab()
{
    Dataset* insurer = context().data.dt_Insurer;
    auto* tab = new QWidget;
    auto* group = new QGroupBox(QStringLiteral("Insurer"), tab);

    auto* company = boundLineEdit(insurer, "COMPANY", 50, group);
    setHint(company, QStringLiteral("The name of the insurance company"));
    markRequired(company);
    auto* phone = boundLineEdit(insurer, "TELEPHONE", 20, group);
    auto* fax = boundLineEdit(insurer, "FAX", 20, group);
    auto* email = boundLineEdit(insurer, "EMAIL", 50, group);
    auto* name = boundLineEdit(insurer, "NAME", 50, group);
    auto* surname = boundLineEdit(insurer, "SURNAME", 50, group);
    auto* postal = new QPlainTextEdit(group);
    postal->setObjectName(QStringLiteral("POSTAL_ADDRESS"));
    postal->setTabChangesFocus(true);
    postal->setFixedHeight(90);
    new FieldBinding(insurer, QStringLiteral("POSTAL_ADDRESS"), postal, postal);
    auto* vatNo = boundLineEdit(insurer, "VAT_NO", 50, group);
    auto* vendorNo = boundLineEdit(insurer, "VENDOR_NO", 20, group);
    setHint(vendorNo, QStringLiteral("Your vendor number for the insurer"));

    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    addRow(form, "Insurer", company);
    addRow(form, "Phone", phone);
    addRow(form, "Fax", fax);
    addRow(form, "E-mail", email);
    addRow(form, "Contact Name", name);
    addRow(form, "Contact Surname", surname);
    addRow(form, "Postal Address", postal);
    addRow(form, "Tax/Bus. Reg. No.", vatNo);
    addRow(form, "Vendor Number", vendorNo);

    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addLayout(form);
    groupLayout->addWidget(requiredLegend(group));
    group->setMaximumWidth(560);

    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(group);
    layout->addStretch();

    addField("COMPANY", company);
    addField("NAME", name);
    addField("SURNAME", surname);
    addField("TELEPHONE", phone);
    setEditWidgets({group}, company);
    return tab;
}

bool Tfrm_Insurer::checkRecord()
{
    return refuseProblem(checkInsurer(*editable()));
}

void Tfrm_Insurer::normaliseRecord()
{
    normaliseInsurer(*editable());
}

QString Tfrm_Insurer::auditRecordText() const
{
    return editable()->field(QStringLiteral("COMPANY")).asString();
}

bool Tfrm_Insurer::referenceCheck()
{
    const std::optional<int> jobCard =
        firstJobCardOfInsurer(context().data, editable()->value(QStringLiteral("INSURER_ID")));
    if (!jobCard)
        return true;
    context().messages.information(insurerInJobCardMessage(*jobCard));
    return false;
}

} // namespace kestrin
