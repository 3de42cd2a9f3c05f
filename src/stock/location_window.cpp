#include "location_window.h"

#include "key_combo_binding.h"
#include "location_rules.h"
#include "required_fields.h"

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
    m_grid->setColumnWidth(QStringLiteral("LOCATION"), 260);
    m_grid->setColumnWidth(QStringLiteral("DEFAULT_LOCATION"), 130);
    Dataset* locations = editable();
    locations->defineField(QStringLiteral("LOCATION")).setLabel(QStringLiteral("Location"));
    locations->defineField(QStringLiteral("DEFAULT_LOCATION"))
        .setLabel(QStringLiteral("Default Location"));
    if (!locations->isActive())
        locations->open();
    Dataset* employees = context.data.qry_Employee;
    if (!employees->isActive())
        employees->open();

    m_location->setObjectName(QStringLiteral("LOCATION"));
    m_location->setMaxLength(50);
    m_location->setToolTip(QStringLiteral("The name of the place where the stock is kept"));
    new FieldBinding(locations, QStringLiteral("LOCATION"), m_location, this);

    m_employee->setObjectName(QStringLiteral("EMPLOYEE_ID"));
    m_employee->setToolTip(QStringLiteral("The employee responsible for this stock"));
    m_employee->setMinimumContentsLength(24);
    new KeyComboBinding(employees, QStringLiteral("FULL_NAME"), QStringLiteral("EMPLOYEE_ID"),
                        locations, QStringLiteral("EMPLOYEE_ID"), m_employee, this);

    m_default->setObjectName(QStringLiteral("DEFAULT_LOCATION"));
    m_default->setToolTip(QStringLiteral("New lines take this location when no other applies"));
    new FieldBinding(locations, QStringLiteral("DEFAULT_LOCATION"), m_default, this);

    stock::markRequired(m_location);
    stock::markRequired(m_employee);

    auto* details = new QGroupBox(QStringLiteral("Location"), this);
    auto* form = new QFormLayout(details);
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto addRow = [&](const QString& text, QWidget* editor) {
        auto* caption = new QLabel(text + u':', details);
        caption->setBuddy(editor);
        caption->setToolTip(editor->toolTip());
        form->addRow(caption, editor);
    };
    addRow(QStringLiteral("Location"), m_location);
    addRow(QStringLiteral("Employee"), m_employee);
    form->addRow(QString(), m_default);
    form->addRow(QString(), stock::requiredFieldsLegend(details));
    details->setMinimumWidth(380);

    auto* body = new QHBoxLayout;
    body->addWidget(m_grid, 1);
    body->addWidget(details, 0, Qt::AlignTop);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(toolBar());
    layout->addLayout(body, 1);

    setEditWidgets({m_location, m_employee, m_default}, m_location);
    setList(m_grid, locations);

    // A new location starts as not the default, so the box shows a plain tick-box.
    m_hooks << locations->addHook(DatasetEvent::AfterInsert, [](Dataset& location) {
        location.field(QStringLiteral("DEFAULT_LOCATION")).setValue(noText);
    });
}

Tfrm_Location::~Tfrm_Location()
{
    for (int hook : std::as_const(m_hooks))
        editable()->removeHook(hook);
}

bool Tfrm_Location::checkRecord()
{
    const LocationCheck check = checkLocation(*editable());
    switch (check.field) {
    case LocationField::None:
        return true;
    case LocationField::Location:
        return refuse(check.warning, m_location);
    case LocationField::Employee:
        return refuse(check.warning, m_employee);
    }
    return true;
}

void Tfrm_Location::normaliseRecord()
{
    normaliseLocation(*editable());
}

QString Tfrm_Location::createdDescription() const
{
    return locationCreated;
}

QString Tfrm_Location::editedDescription() const
{
    return locationEdited;
}

QString Tfrm_Location::deletedDescription() const
{
    return locationDeleted;
}

QString Tfrm_Location::auditRecordText() const
{
    return editable()->field(QStringLiteral("LOCATION")).asString();
}

} // namespace kestrin
