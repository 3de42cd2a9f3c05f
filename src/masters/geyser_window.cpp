#include "geyser_window.h"

#include "client_widgets.h"
#include "data/data_access.h"
#include "dataset/dataset.h"
#include "dataset_widgets/field_binding.h"
#include "geyser_rules.h"
#include "grid/data_grid.h"
#include "shell/app_context.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace kestrin {

using namespace client_ui;

namespace {

QComboBox* freeTextCombo(QWidget* parent, const char* name, int maxLength,
                         const QStringList& items = {})
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QLatin1String(name));
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->lineEdit()->setMaxLength(maxLength);
    combo->addItems(items);
    return combo;
}

QLineEdit* lineEdit(QWidget* parent, const char* name)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setMaxLength(50);
    return edit;
}

} // namespace

void labelGeyserColumns(DataAccess& data)
{
    labelColumns(data.dt_Geyser, {{"LOCATION", "Location"},
                                  {"GEYSER_TYPE", "Type"},
                                  {"GEYSER_POSITION", "Position"},
                                  {"VACUUM_BREAKER", "Vacuum Breaker"},
                                  {"DRIP_TRAY", "Drip Tray"},
                                  {"OVERFLOW_PIPE", "Overflow Pipe"},
                                  {"INSTALLATION_DATE", "Installation Date"}});
}

void sizeGeyserColumns(DataGrid* grid)
{
    for (const char* wide : {"VACUUM_BREAKER", "OVERFLOW_PIPE", "INSTALLATION_DATE"})
        grid->setColumnWidth(QLatin1String(wide), 130);
}

Tfrm_Geyser::Tfrm_Geyser(AppContext& context, QWidget* parent)
    : RecordWindow(context, QStringLiteral("Tfrm_Geyser"), QStringLiteral("Geyser Installation"),
                   context.data.dt_Geyser, parent),
      m_tabs(new QTabWidget(this))
{
    Dataset* geysers = editable();
    if (!geysers->isActive())
        geysers->open();
    labelGeyserColumns(context.data);

    m_grid = new DataGrid(geysers, geyserListColumns(), this);
    m_grid->setObjectName(QStringLiteral("grd_Geyser"));
    m_grid->setToolTip(QStringLiteral("List of geysers for this client"));
    m_grid->setListName(QStringLiteral("Geyser"), true);
    sizeGeyserColumns(m_grid);

    auto* mainTab = new QWidget;
    (new QVBoxLayout(mainTab))->addWidget(m_grid);
    m_tabs->addTab(mainTab, QStringLiteral("Main"));
    m_tabs->addTab(buildDetailTab(), QStringLiteral("Detail"));

    auto* notesTab = new QWidget;
    m_notesGroup = new QGroupBox(QStringLiteral("Notes"), notesTab);
    Notes = new QPlainTextEdit(m_notesGroup);
    Notes->setObjectName(QStringLiteral("NOTES"));
    const QString notesHint = QStringLiteral("Notes pertaining to the geyser");
    Notes->setToolTip(notesHint);
    Notes->setStatusTip(notesHint);
    new FieldBinding(geysers, QStringLiteral("NOTES"), Notes, Notes);
    (new QVBoxLayout(m_notesGroup))->addWidget(Notes);
    (new QVBoxLayout(notesTab))->addWidget(m_notesGroup);
    m_tabs->addTab(notesTab, QStringLiteral("Notes"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(toolBar());
    layout->addWidget(m_tabs, 1);

    setEditWidgets({m_general, m_compliant, m_notesGroup}, Location);
    setList(m_grid, geysers);
    keepLayout(m_grid);
    setMode(Mode::Browse);
    // The field takes the focus once the new row enables it.
    connect(geysers, &Dataset::stateChanged, this, [this](DatasetState state) {
        if (state == DatasetState::Insert && mode() == Mode::Edit)
            Location->setFocus();
    });
}

QWidget* Tfrm_Geyser::buildDetailTab()
{
    Dataset* geysers = editable();
    auto* tab = new QWidget;

    m_general = new QGroupBox(QStringLiteral("Geyser"), tab);
    Location = freeTextCombo(m_general, "LOCATION", 50);
    Serial = lineEdit(m_general, "GEYSER");
    InstallationDate = new QDateEdit(m_general);
    InstallationDate->setObjectName(QStringLiteral("INSTALLATION_DATE"));
    InstallationDate->setCalendarPopup(true);
    InstallationDate->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    Type = freeTextCombo(m_general, "GEYSER_TYPE", 50, {"Gravity", "Pressure"});
    Position = freeTextCombo(m_general, "GEYSER_POSITION", 50, {"Horizontal", "Vertical"});
    Manufacturer = freeTextCombo(m_general, "GEYSER_MANUFACTURER", 100);
    PrvManufacturer = freeTextCombo(m_general, "PRV_MANUFACTURER", 100);
    Capacity = lineEdit(m_general, "CAPACITY");
    PressureRating = lineEdit(m_general, "PRESSURE_RATING");

    auto* form = new QFormLayout(m_general);
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->addRow(QStringLiteral("Location:"), requiredFrame(Location));
    form->addRow(QStringLiteral("Geyser Serial:"), Serial);
    form->addRow(QStringLiteral("Installation Date:"), InstallationDate);
    form->addRow(QStringLiteral("Type:"), Type);
    form->addRow(QStringLiteral("Position:"), Position);
    form->addRow(QStringLiteral("Manufacturer:"), Manufacturer);
    form->addRow(QStringLiteral("PRV Manufacturer:"), PrvManufacturer);
    form->addRow(QStringLiteral("Capacity:"), Capacity);
    form->addRow(QStringLiteral("Pressure Rating:"), PressureRating);
    form->addRow(QString(), requiredLegend(m_general));

    const QList<QPair<QWidget*, const char*>> bound = {{Location, "LOCATION"},
                                                       {Serial, "GEYSER"},
                                                       {InstallationDate, "INSTALLATION_DATE"},
                                                       {Type, "GEYSER_TYPE"},
                                                       {Position, "GEYSER_POSITION"},
                                                       {Manufacturer, "GEYSER_MANUFACTURER"},
                                                       {PrvManufacturer, "PRV_MANUFACTURER"},
                                                       {Capacity, "CAPACITY"},
                                                       {PressureRating, "PRESSURE_RATING"}};
    for (const auto& [widget, field] : bound)
        new FieldBinding(geysers, QLatin1String(field), widget, widget);
    fillOnEntry(context(), Location, geyserLocationValues, QStringLiteral("LOCATION"));
    fillOnEntry(context(), Manufacturer, geyserManufacturerValues,
                QStringLiteral("GEYSER_MANUFACTURER"));
    fillOnEntry(context(), PrvManufacturer, prvManufacturerValues,
                QStringLiteral("PRV_MANUFACTURER"));

    m_compliant = new QGroupBox(QStringLiteral("Compliant"), tab);
    const QString hint = QStringLiteral("Click the components that are compliant");
    m_compliant->setToolTip(hint);
    m_compliant->setStatusTip(hint);
    auto* boxes = new QGridLayout(m_compliant);
    const QList<ComplianceItem>& items = complianceItems();
    for (int i = 0; i < items.size(); ++i) {
        auto* box = new QCheckBox(items[i].caption, m_compliant);
        box->setObjectName(items[i].column);
        new FieldBinding(geysers, items[i].column, box, box);
        m_boxes.insert(items[i].column, box);
        boxes->addWidget(box, i % 5, i / 5);
    }

    auto* layout = new QHBoxLayout(tab);
    layout->addWidget(m_general, 3, Qt::AlignTop);
    layout->addWidget(m_compliant, 2, Qt::AlignTop);
    return tab;
}

void Tfrm_Geyser::showMainTab()
{
    m_tabs->setCurrentIndex(1);
}

void Tfrm_Geyser::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!editable()->isEditing())
        setMode(Mode::Browse);
}

bool Tfrm_Geyser::checkRecord()
{
    const QString problem =
        geyserLocationProblem(editable()->field(QStringLiteral("LOCATION")).asString());
    return problem.isEmpty() ? true : refuse(problem, Location);
}

void Tfrm_Geyser::normaliseRecord()
{
    m_auditingDelete = false;
    Field& location = editable()->field(QStringLiteral("LOCATION"));
    location.setAsString(normalisedLocation(location.asString()));
}

// Saves name the geyser by its serial, a deletion by its location.
QString Tfrm_Geyser::auditRecordText() const
{
    return editable()
        ->field(m_auditingDelete ? QStringLiteral("LOCATION") : QStringLiteral("GEYSER"))
        .asString();
}

bool Tfrm_Geyser::referenceCheck()
{
    m_auditingDelete = true;
    return true;
}

} // namespace kestrin
