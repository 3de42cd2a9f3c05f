/*
 * Builds the geyser installation window over the dt_Geyser dataset: a Main tab with the list, a
 * Detail tab with the general field rows beside a grid of compliance check boxes, and a Notes tab.
 * The constructor opens the dataset, labels and sizes the list columns, then hands the three edit
 * groups and the list to RecordWindow, which switches between browse and edit. A save passes
 * through checkRecord, which refuses an empty location, and normaliseRecord, which capitalises it.
 * The m_auditingDelete flag, set in referenceCheck and cleared in normaliseRecord, makes
 * auditRecordText name a geyser by its location after a delete check and by its serial otherwise.
 */
#include "geyser_window.h"

#include "data/data_access.h"
#include "dataset/dataset.h"
#include "dataset_widgets/field_binding.h"
#include "field_rows.h"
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

using namespace form;

namespace {

// The general rows of the Detail tab, in their Tab order.
QList<form::FieldRow> geyserRows()
{
    using form::FieldKind;
    using R = form::FieldRow;
    // Location is the only required row, and its combo box is filled from the distinct locations
    // already stored; Type and Position get fixed item lists instead of a query.
    return {
        R{.caption = "Location",
          .column = "LOCATION",
          .kind = FieldKind::FreeText,
          .maxLength = 50,
          .required = true,
          .fillSelect = geyserLocationValues},
        R{.caption = "Geyser Serial", .column = "GEYSER", .maxLength = 50},
        R{.caption = "Installation Date", .column = "INSTALLATION_DATE", .kind = FieldKind::Date},
        R{.caption = "Type",
          .column = "GEYSER_TYPE",
          .kind = FieldKind::FreeText,
          .maxLength = 50,
          .items = {"Gravity", "Pressure"}},
        R{.caption = "Position",
          .column = "GEYSER_POSITION",
          .kind = FieldKind::FreeText,
          .maxLength = 50,
          .items = {"Horizontal", "Vertical"}},
        R{.caption = "Manufacturer",
          .column = "GEYSER_MANUFACTURER",
          .kind = FieldKind::FreeText,
          .maxLength = 100,
          .fillSelect = geyserManufacturerValues},
        R{.caption = "PRV Manufacturer",
          .column = "PRV_MANUFACTURER",
          .kind = FieldKind::FreeText,
          .maxLength = 100,
          .fillSelect = prvManufacturerValues},
        R{.caption = "Capacity", .column = "CAPACITY", .maxLength = 50},
        R{.caption = "Pressure Rating", .column = "PRESSURE_RATING", .maxLength = 50},
    };
}

} // namespace

void labelGeyserColumns(DataAccess& data)
{
    // Only seven of the eight list columns get a caption here; GEYSER is not in the map.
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
    // The delete's phrase has always ended in a blank.
    setAuditPhrases({QStringLiteral("created geyser"), QStringLiteral("edited geyser"),
                     QStringLiteral("deleted geyser ")});
    // editable() is the dt_Geyser dataset passed to RecordWindow; it is opened before the grid is
    // built on it.
    Dataset* geysers = editable();
    openClosed({geysers});
    labelGeyserColumns(context.data);

    // The grid shows geyserListColumns in order, the same columns the client window's detail uses.
    m_grid = new DataGrid(geysers, geyserListColumns(), this);
    m_grid->setObjectName(QStringLiteral("grd_Geyser"));
    m_grid->setToolTip(QStringLiteral("List of geysers for this client"));
    m_grid->setListName(QStringLiteral("Geyser"), true);
    sizeGeyserColumns(m_grid);

    auto* mainTab = new QWidget;
    (new QVBoxLayout(mainTab))->addWidget(m_grid);
    m_tabs->addTab(mainTab, QStringLiteral("Main"));
    // The tabs are Main at index 0, Detail at 1 and Notes at 2; showMainTab depends on Detail
    // being index 1.
    m_tabs->addTab(buildDetailTab(), QStringLiteral("Detail"));

    auto* notesTab = new QWidget;
    m_notesGroup = notesGroup(geysers, QStringLiteral("NOTES"),
                              QStringLiteral("Notes pertaining to the geyser"), notesTab);
    // Notes is looked up inside the group notesGroup built, so it stays null if that group holds
    // no plain-text editor.
    Notes = m_notesGroup->findChild<QPlainTextEdit*>();
    m_tabs->addTab(notesTab, QStringLiteral("Notes"));

    layOutUnderToolBar(m_tabs);

    // The general, compliance and notes groups are the widgets edit mode governs, with Location
    // handed over as the lead field.
    setEditWidgets({m_general, m_compliant, m_notesGroup}, Location);
    setList(m_grid, geysers);
    keepLayout(m_grid);
    // The window starts in Browse mode, before any row is inserted.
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
    // FieldRows builds one widget per row of geyserRows and binds each to its column; Framed is
    // also passed to the legend below so the two match.
    m_rows = std::make_unique<FieldRows>(context(), geysers, geyserRows(), RequiredLook::Framed,
                                         m_general);
    // qobject_cast yields null when a row's widget is not of the cast type, so changing a row's
    // kind in geyserRows means changing its member's type too.
    Location = qobject_cast<QComboBox*>(m_rows->field(QStringLiteral("LOCATION")));
    Serial = qobject_cast<QLineEdit*>(m_rows->field(QStringLiteral("GEYSER")));
    InstallationDate = qobject_cast<QDateEdit*>(m_rows->field(QStringLiteral("INSTALLATION_DATE")));
    Type = qobject_cast<QComboBox*>(m_rows->field(QStringLiteral("GEYSER_TYPE")));
    Position = qobject_cast<QComboBox*>(m_rows->field(QStringLiteral("GEYSER_POSITION")));
    Manufacturer = qobject_cast<QComboBox*>(m_rows->field(QStringLiteral("GEYSER_MANUFACTURER")));
    PrvManufacturer = qobject_cast<QComboBox*>(m_rows->field(QStringLiteral("PRV_MANUFACTURER")));
    Capacity = qobject_cast<QLineEdit*>(m_rows->field(QStringLiteral("CAPACITY")));
    PressureRating = qobject_cast<QLineEdit*>(m_rows->field(QStringLiteral("PRESSURE_RATING")));

    QFormLayout* form = rightAlignedForm(m_general);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    m_rows->layOut(form);
    // The legend row has an empty label so it lines up under the fields.
    form->addRow(QString(), requiredLegend(m_general, RequiredLook::Framed));

    m_compliant = new QGroupBox(QStringLiteral("Compliant"), tab);
    setHint(m_compliant, QStringLiteral("Click the components that are compliant"));
    auto* boxes = new QGridLayout(m_compliant);
    const QList<ComplianceItem>& items = complianceItems();
    for (int i = 0; i < items.size(); ++i) {
        auto* box = new QCheckBox(items[i].caption, m_compliant);
        box->setObjectName(items[i].column);
        // The binding is parented to the box, so it is destroyed with it.
        new FieldBinding(geysers, items[i].column, box, box);
        // m_boxes lets complianceBox find a box by its column name.
        m_boxes.insert(items[i].column, box);
        // i % 5 picks the row and i / 5 the column, so the ten items fill two columns of five:
        // Safety Valve, at index 5, lands in row 0 of column 1.
        boxes->addWidget(box, i % 5, i / 5);
    }

    auto* layout = new QHBoxLayout(tab);
    // The general group takes three parts of the width and the compliance group two, both pinned
    // to the top.
    layout->addWidget(m_general, 3, Qt::AlignTop);
    layout->addWidget(m_compliant, 2, Qt::AlignTop);
    return tab;
}

Tfrm_Geyser::~Tfrm_Geyser() = default;

void Tfrm_Geyser::showMainTab()
{
    // Index 1 is the Detail tab, so this shows the fields rather than the list.
    m_tabs->setCurrentIndex(1);
}

void Tfrm_Geyser::showEvent(QShowEvent* event)
{
    // QWidget's handler is called directly; afterwards the window is put back in Browse unless the
    // dataset is still being edited.
    QWidget::showEvent(event);
    if (!editable()->isEditing())
        setMode(Mode::Browse);
}

bool Tfrm_Geyser::checkRecord()
{
    const QString problem =
        geyserLocationProblem(editable()->field(QStringLiteral("LOCATION")).asString());
    // On a problem, refuse shows the warning against Location and its result becomes the check's
    // answer.
    return problem.isEmpty() ? true : refuse(problem, Location);
}

void Tfrm_Geyser::normaliseRecord()
{
    // Clearing the flag here means a save after an earlier delete check names the geyser by its
    // serial again.
    m_auditingDelete = false;
    Field& location = editable()->field(QStringLiteral("LOCATION"));
    // The stored location is replaced by its capitalised form before saving.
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
    // No reference is looked up; the call only marks that the next audit text is for a delete and
    // always lets the delete go on.
    m_auditingDelete = true;
    return true;
}

} // namespace kestrin
