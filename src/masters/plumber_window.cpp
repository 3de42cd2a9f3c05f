/*
 * Builds the employee master window from a description and adds an SMS command to it.
 * employeeWindow fills in the class name, caption, editable and list datasets, grid columns and
 * their captions, field rows, and the people:: check, normalise, audit and reference functions,
 * then hands the result to MasterRecordWindow. The constructor adds act_SMS, which opens the
 * send-SMS window for the employee currently held by dt_Employee and is reachable from the grid's
 * right-click menu. The command runs through runCommand, so its errors go to the application's
 * message service.
 */
#include "plumber_window.h"

#include "data/data_access.h"
#include "grid/data_grid.h"
#include "platform/message_service.h"
#include "platform/window_action.h"
#include "shell/app_context.h"
#include "shell/kestrin_application.h"
#include "sms_commands.h"

#include <QAction>
#include <QTreeView>

namespace kestrin {

using form::FieldKind;
using form::Side;

namespace {

// The items of the Province/State row below, kept at namespace scope as one list that every call
// of employeeWindow uses.
const QStringList provinces = {"Eastern Cape",  "Free State",        "Gauteng",
                               "Kwazulu Natal", "Mpumalanga",        "North West",
                               "Northern Cape", "Northern Province", "Western Cape"};

// Returns a fresh description on each call. listColumns and listCaptions pair up by position
// (TITLE with "Title", EMP_TYPE with "Type"), 22 entries each, so a column added to one list needs
// its caption at the same place in the other.
MasterDescription employeeWindow()
{
    using R = form::FieldRow;
    const Side right = Side::Right;
    // The type row comes from pickListRow, given the column EMP_TYPE, the employee-type dataset,
    // its EMPLOYEE_TYPE column and the Tfrm_Emp_Type window name; the header's typeButton looks up
    // the same row's button by EMP_TYPE.
    form::FieldRow type =
        form::pickListRow("Type", "EMP_TYPE", &DataAccess::dt_Employee_Type, "EMPLOYEE_TYPE",
                          "Tfrm_Emp_Type", "Click here to add a new employee type");
    // Set after the call because this row comes back from a helper rather than from a designated
    // initialiser like the other rows.
    type.hint = QStringLiteral("The type of employee e.g. plumber, electrician, etc. - click the "
                               "ellipses to add a new type");
    // Designated initialisers must follow the declaration order of MasterDescription's members; a
    // member written out of order does not compile.
    return {
        .className = "Tfrm_Plumber",
        .caption = "Employee",
        .noun = "employee",
        .editable = &DataAccess::dt_Employee,
        .listQuery = &DataAccess::qry_Employee,
        .listColumns = {"TITLE",          "NAME",         "SURNAME",       "ADDRESS",
                        "SUBURB",         "CITY",         "PROVINCE",      "TELEPHONE_HOME",
                        "TELEPHONE_WORK", "FAX",          "CELL",          "EMAIL",
                        "ID_NO",          "VEHICLE_REG",  "ASSISTANT1",    "ASSISTANT2",
                        "ASSISTANT3",     "EMP_TYPE",     "EMPLOYEE_CODE", "COMMISSION",
                        "NORMAL_RATE",    "OVERTIME_RATE"},
        .listCaptions = {"Title",       "Name",         "Surname",   "Address",      "Suburb",
                         "City",        "Province",     "Home",      "Work",         "Fax",
                         "Cell",        "E-mail",       "ID Number", "Vehicle Reg.", "Assistant 1",
                         "Assistant 2", "Assistant 3",  "Type",      "Code",         "Commission",
                         "Normal Rate", "Overtime Rate"},
        .gridName = "grd_Employee",
        .listName = "Employee",
        .listHint = "List of the employees",
        .filterHint = "Filter based on the above conditions",
        .resetHint = "SHow all records",
        .fieldsTab = "Primary Information",
        .fieldsGroup = "Employee",
        .fields =
            {
                R{.caption = "Title",
                  .column = "TITLE",
                  .kind = FieldKind::FreeText,
                  .maxLength = 10,
                  .items = {"Mr", "Mrs", "Miss", "Dr", "Prof"}},
                R{.caption = "Name", .column = "NAME", .maxLength = 50, .required = true},
                R{.caption = "Surname", .column = "SURNAME", .maxLength = 50, .required = true},
                R{.caption = "Telephone Home", .column = "TELEPHONE_HOME", .maxLength = 20},
                R{.caption = "Telephone Work", .column = "TELEPHONE_WORK", .maxLength = 20},
                R{.caption = "Fax", .column = "FAX", .maxLength = 20},
                R{.caption = "Cell/Mobile", .column = "CELL", .maxLength = 20, .required = true},
                R{.caption = "Province/State",
                  .column = "PROVINCE",
                  .kind = FieldKind::FreeText,
                  .maxLength = 50,
                  .side = right,
                  .items = provinces},
                form::cityRow(),
                form::suburbRow(),
                R{.caption = "Address", .column = "ADDRESS", .maxLength = 50, .side = right},
                R{.caption = "E-mail", .column = "EMAIL", .maxLength = 50},
                R{.caption = "Vehicle Reg.", .column = "VEHICLE_REG", .maxLength = 10},
                type,
                R{.caption = "Commission %",
                  .column = "COMMISSION",
                  .kind = FieldKind::Decimal,
                  .side = right},
                R{.caption = "Code", .column = "EMPLOYEE_CODE", .maxLength = 20, .side = right},
                R{.caption = "Normal Rate",
                  .column = "NORMAL_RATE",
                  .kind = FieldKind::Decimal,
                  .hint = "The employee's rate per hour",
                  .side = right},
                R{.caption = "Overtime Rate",
                  .column = "OVERTIME_RATE",
                  .kind = FieldKind::Decimal,
                  .hint = "The employee's overtime rate per hour",
                  .side = right},
            },
        .check = people::checkEmployee,
        .normalise = people::normaliseEmployee,
        .auditText = people::employeeAuditText,
        .idColumn = "EMPLOYEE_ID",
        .referenceMessage = people::employeeReferenceMessage,
    };
}

} // namespace

// employeeWindow() is evaluated for the base class, which is built before act_SMS, so
// addWindowAction registers the action on a window that already exists.
Tfrm_Plumber::Tfrm_Plumber(AppContext& context, QWidget* parent)
    : MasterRecordWindow(context, employeeWindow(), parent),
      act_SMS(addWindowAction(this, QStringLiteral("act_SMS"), QStringLiteral("&SMS")))
{
    // The context is read when the action fires; smsSelectedEmployee takes the Cell field of
    // dt_Employee's current record, or an empty number when that dataset is closed or empty.
    connect(act_SMS, &QAction::triggered, this, [this] {
        AppContext& app = this->context();
        runCommand(app.messages, [&app] { smsSelectedEmployee(app); });
    });
    // With ActionsContextMenu, right-clicking the grid shows a menu of the view's own actions, to
    // which act_SMS is added next.
    grid()->view()->setContextMenuPolicy(Qt::ActionsContextMenu);
    grid()->view()->addAction(act_SMS);
}

} // namespace kestrin
