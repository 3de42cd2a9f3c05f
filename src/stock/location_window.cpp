/*
 * Builds the editor for dt_Location: a grid listing the name and default flag, beside a form with
 * the name, the responsible employee and the Default box, each bound to the editable dataset.
 * RecordWindow drives the editing, and this class supplies the check, the normalising and the
 * audit text through its overrides. Those overrides pass the record to checkLocation and
 * normaliseLocation. New records get their default flag from an AfterInsert hook.
 */
#include "location_window.h"

#include "key_combo_binding.h"
#include "location_rules.h"
#include "masters/field_rows.h"

#include "data/data_access.h"
#include "dataset/dataset.h"
#include "dataset_widgets/field_binding.h"
#include "grid/data_grid.h"
#include "shell/app_context.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>
#include <QVBoxLayout>

namespace kestrin {

Tfrm_Location::Tfrm_Location(AppContext& context, QWidget* parent)
    : RecordWindow(context, QStringLiteral("Tfrm_Location"), QStringLiteral("Location"),
                   context.data.dt_Location, parent),
      m_location(new QLineEdit(this)), m_employee(new QComboBox(this)),
      m_default(new QCheckBox(QStringLiteral("Default"), this)),
      m_grid(new DataGrid(context.data.dt_Location, {"LOCATION", "DEFAULT_LOCATION"}, this))
{
    setAuditPhrases({locationCreated, locationEdited, locationDeleted});
    m_grid->setColumnWidth(QStringLiteral("LOCATION"), 260);
    m_grid->setColumnWidth(QStringLiteral("DEFAULT_LOCATION"), 130);
    Dataset* locations = editable();
    locations->defineField(QStringLiteral("LOCATION")).setLabel(QStringLiteral("Location"));
    locations->defineField(QStringLiteral("DEFAULT_LOCATION"))
        .setLabel(QStringLiteral("Default Location"));
    Dataset* employees = context.data.qry_Employee;
    // Both datasets are opened here, before the bindings below are attached, and the employee
    // query supplies the names the combo lists.
    openClosed({locations, employees});

    m_location->setObjectName(QStringLiteral("LOCATION"));
    // 50 characters is the longest name the edit accepts.
    m_location->setMaxLength(50);
    form::setHint(m_location, QStringLiteral("The name of the place where the stock is kept"));
    new FieldBinding(locations, QStringLiteral("LOCATION"), m_location, this);

    m_employee->setObjectName(QStringLiteral("EMPLOYEE_ID"));
    form::setHint(m_employee, QStringLiteral("The employee responsible for this stock"));
    m_employee->setMinimumContentsLength(24);
    // The combo lists FULL_NAME from the employee query and writes the matching EMPLOYEE_ID into
    // the location's EMPLOYEE_ID field.
    new KeyComboBinding(employees, QStringLiteral("FULL_NAME"), QStringLiteral("EMPLOYEE_ID"),
                        locations, QStringLiteral("EMPLOYEE_ID"), m_employee, this);

    m_default->setObjectName(QStringLiteral("DEFAULT_LOCATION"));
    form::setHint(m_default, QStringLiteral("New lines take this location when no other applies"));
    new FieldBinding(locations, QStringLiteral("DEFAULT_LOCATION"), m_default, this);

    // Only the name and the employee are marked required, the two fields checkLocation tests; the
    // Default box is not.
    form::markRequired(m_location, form::RequiredLook::Bordered);
    form::markRequired(m_employee, form::RequiredLook::Bordered);

    QFormLayout* details = layOutListAndDetails(m_grid, QStringLiteral("Location"), 380);
    form::addRow(details, QStringLiteral("Location"), m_location);
    form::addRow(details, QStringLiteral("Employee"), m_employee);
    details->addRow(QString(), m_default);
    details->addRow(QString(),
                    form::requiredLegend(m_default->parentWidget(), form::RequiredLook::Bordered));

    setEditWidgets({m_location, m_employee, m_default}, m_location);
    setList(m_grid, locations);

    // A new location starts as not the default, so the box shows a plain tick-box.
    hookEditable(DatasetEvent::AfterInsert, [](Dataset& location) {
        location.field(QStringLiteral("DEFAULT_LOCATION")).setValue(noText);
    });
}

bool Tfrm_Location::checkRecord()
{
    // refuseAt pairs the field the check names with its widget: a missing name points to
    // m_location and a missing employee to m_employee, while a passed check names neither.
    return refuseAt(checkLocation(*editable()),
                    {{LocationField::Location, m_location}, {LocationField::Employee, m_employee}});
}

void Tfrm_Location::normaliseRecord()
{
    normaliseLocation(*editable());
}

QString Tfrm_Location::auditRecordText() const
{
    // The audit row names the record by its LOCATION value.
    return editable()->field(QStringLiteral("LOCATION")).asString();
}

} // namespace kestrin
