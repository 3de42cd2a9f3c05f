#include "plumber_window.h"

#include "data/data_access.h"
#include "grid/data_grid.h"
#include "modal_window.h"
#include "platform/message_service.h"
#include "plumber_form_fields.h"
#include "shell/app_context.h"
#include "shell/kestrin_application.h"
#include "sms_commands.h"

#include <QAction>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace kestrin {

using namespace people;

namespace {

const QStringList listColumns = {
    "TITLE",         "NAME",           "SURNAME",        "ADDRESS",      "SUBURB",     "CITY",
    "PROVINCE",      "TELEPHONE_HOME", "TELEPHONE_WORK", "FAX",          "CELL",       "EMAIL",
    "ID_NO",         "VEHICLE_REG",    "ASSISTANT1",     "ASSISTANT2",   "ASSISTANT3", "EMP_TYPE",
    "EMPLOYEE_CODE", "COMMISSION",     "NORMAL_RATE",    "OVERTIME_RATE"};
const QStringList listCaptions = {
    "Title",     "Name",         "Surname",     "Address",      "Suburb",      "City",
    "Province",  "Home",         "Work",        "Fax",          "Cell",        "E-mail",
    "ID Number", "Vehicle Reg.", "Assistant 1", "Assistant 2",  "Assistant 3", "Type",
    "Code",      "Commission",   "Normal Rate", "Overtime Rate"};

const QStringList provinces = {"Eastern Cape",  "Free State",        "Gauteng",
                               "Kwazulu Natal", "Mpumalanga",        "North West",
                               "Northern Cape", "Northern Province", "Western Cape"};

} // namespace

Tfrm_Plumber::Tfrm_Plumber(AppContext& context, QWidget* parent)
    : TabbedRecordWindow(context, QStringLiteral("Tfrm_Plumber"), QStringLiteral("Employee"),
                         context.data.dt_Employee, context.data.qry_Employee, parent),
      act_SMS(new QAction(QStringLiteral("&SMS"), this))
{
    act_SMS->setObjectName(QStringLiteral("act_SMS"));
    connect(act_SMS, &QAction::triggered, this, [this] {
        AppContext& app = this->context();
        runCommand(app.messages, [&app] { smsSelectedEmployee(app); });
    });
    setStyleSheet(requiredStyleSheet());

    tabs()->addTab(createListTab(), QStringLiteral("Main"));
    QWidget* fields = createFieldsTab();
    tabs()->addTab(fields, QStringLiteral("Primary Information"));
    setFieldsTab(fields);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(toolBar());
    layout->addWidget(tabs(), 1);
}

QWidget* Tfrm_Plumber::createListTab()
{
    Dataset* list = listQuery();
    for (int i = 0; i < listColumns.size(); ++i)
        list->defineField(listColumns[i]).setLabel(listCaptions[i]);

    auto* tab = new QWidget;
    m_grid = new DataGrid(list, listColumns, tab);
    m_grid->setObjectName(QStringLiteral("grd_Employee"));
    setHint(m_grid, QStringLiteral("List of the employees"));
    m_grid->setListName(QStringLiteral("Employee"), true);
    m_grid->view()->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_grid->view()->addAction(act_SMS);

    QGroupBox* search = createSearchGroup(m_grid, list, false);
    act_Filter->setToolTip(QStringLiteral("Filter based on the above conditions"));
    act_Filter->setStatusTip(act_Filter->toolTip());
    act_Reset->setToolTip(QStringLiteral("SHow all records"));
    act_Reset->setStatusTip(act_Reset->toolTip());
    search->setFixedWidth(160);

    auto* layout = new QHBoxLayout(tab);
    layout->addWidget(search);
    layout->addWidget(m_grid, 1);
    setList(m_grid, list);
    keepLayout(m_grid);
    return tab;
}

QWidget* Tfrm_Plumber::createFieldsTab()
{
    DataAccess& data = context().data;
    Dataset* employee = data.dt_Employee;
    auto* tab = new QWidget;
    auto* group = new QGroupBox(QStringLiteral("Employee"), tab);

    auto* title = boundFreeTextCombo(employee, "TITLE", {"Mr", "Mrs", "Miss", "Dr", "Prof"}, group);
    title->lineEdit()->setMaxLength(10);
    auto* name = boundLineEdit(employee, "NAME", 50, group);
    auto* surname = boundLineEdit(employee, "SURNAME", 50, group);
    auto* home = boundLineEdit(employee, "TELEPHONE_HOME", 20, group);
    auto* work = boundLineEdit(employee, "TELEPHONE_WORK", 20, group);
    auto* fax = boundLineEdit(employee, "FAX", 20, group);
    auto* cell = boundLineEdit(employee, "CELL", 20, group);
    auto* province = boundFreeTextCombo(employee, "PROVINCE", provinces, group);
    province->lineEdit()->setMaxLength(50);
    auto* city = new PickListCombo(data.dt_City, "CITY", employee, "CITY", group);
    auto* suburb = new PickListCombo(data.dt_Suburb, "SUBURB", employee, "SUBURB", group);
    auto* address = boundLineEdit(employee, "ADDRESS", 50, group);
    auto* email = boundLineEdit(employee, "EMAIL", 50, group);
    auto* vehicle = boundLineEdit(employee, "VEHICLE_REG", 10, group);
    auto* type =
        new PickListCombo(data.dt_Employee_Type, "EMPLOYEE_TYPE", employee, "EMP_TYPE", group);
    setHint(type, QStringLiteral("The type of employee e.g. plumber, electrician, etc. - click "
                                 "the ellipses to add a new type"));
    auto* commission = boundDecimalEdit(employee, "COMMISSION", group);
    auto* code = boundLineEdit(employee, "EMPLOYEE_CODE", 20, group);
    auto* normalRate = boundDecimalEdit(employee, "NORMAL_RATE", group);
    setHint(normalRate, QStringLiteral("The employee's rate per hour"));
    auto* overtimeRate = boundDecimalEdit(employee, "OVERTIME_RATE", group);
    setHint(overtimeRate, QStringLiteral("The employee's overtime rate per hour"));
    for (QWidget* required :
         {static_cast<QWidget*>(name), static_cast<QWidget*>(surname), static_cast<QWidget*>(cell)})
        markRequired(required);

    m_cityButton = ellipsisButton(QStringLiteral("Click here to add a new city"), group);
    m_suburbButton = ellipsisButton(QStringLiteral("Click here to add a new suburb"), group);
    m_typeButton = ellipsisButton(QStringLiteral("Click here to add a new employee type"), group);
    connectLookupButton(context(), m_cityButton, "Tfrm_City");
    connectLookupButton(context(), m_suburbButton, "Tfrm_Suburb");
    connectLookupButton(context(), m_typeButton, "Tfrm_Emp_Type");

    auto* left = new QFormLayout;
    auto* right = new QFormLayout;
    for (QFormLayout* form : {left, right})
        form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    addRow(left, "Title", title);
    addRow(left, "Name", name);
    addRow(left, "Surname", surname);
    addRow(left, "Telephone Home", home);
    addRow(left, "Telephone Work", work);
    addRow(left, "Fax", fax);
    addRow(left, "Cell/Mobile", cell);
    addRow(left, "E-mail", email);
    addRow(left, "Vehicle Reg.", vehicle);
    addRow(right, "Province/State", province);
    addRow(right, "City", withEllipsis(city, m_cityButton, group), city);
    addRow(right, "Suburb", withEllipsis(suburb, m_suburbButton, group), suburb);
    addRow(right, "Address", address);
    addRow(right, "Type", withEllipsis(type, m_typeButton, group), type);
    addRow(right, "Commission %", commission);
    addRow(right, "Code", code);
    addRow(right, "Normal Rate", normalRate);
    addRow(right, "Overtime Rate", overtimeRate);

    auto* columns = new QGridLayout(group);
    columns->addLayout(left, 0, 0);
    columns->addLayout(right, 0, 1);
    columns->setColumnStretch(0, 1);
    columns->setColumnStretch(1, 1);
    columns->setHorizontalSpacing(24);
    columns->addWidget(requiredLegend(group), 1, 0);

    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(group);
    layout->addStretch();

    addField("TITLE", title);
    addField("NAME", name);
    addField("SURNAME", surname);
    addField("CELL", cell);
    addField("VEHICLE_REG", vehicle);
    addField("EMP_TYPE", type);
    setEditWidgets({group}, title);
    return tab;
}

bool Tfrm_Plumber::checkRecord()
{
    return refuseProblem(checkEmployee(*editable()));
}

void Tfrm_Plumber::normaliseRecord()
{
    normaliseEmployee(*editable());
}

QString Tfrm_Plumber::auditRecordText() const
{
    return employeeAuditText(*editable());
}

bool Tfrm_Plumber::referenceCheck()
{
    const QString message =
        employeeReferenceMessage(context().data, editable()->value(QStringLiteral("EMPLOYEE_ID")));
    if (message.isEmpty())
        return true;
    context().messages.information(message);
    return false;
}

} // namespace kestrin
