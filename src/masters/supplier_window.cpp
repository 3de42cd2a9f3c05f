#include "supplier_window.h"

#include "data/data_access.h"
#include "dataset_widgets/field_binding.h"
#include "grid/data_grid.h"
#include "modal_window.h"
#include "platform/icons.h"
#include "platform/message_service.h"
#include "plumber_form_fields.h"
#include "shell/app_context.h"
#include "shell/database_helpers.h"
#include "shell/kestrin_application.h"
#include "sms_commands.h"
#include "supplier_rules.h"

#include <QAction>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace kestrin {

using namespace people;

namespace {

const QStringList listColumns = {"SUPPLIER_ID", "COMPANY",  "TELEPHONE",   "ADDRESS",
                                 "SUBURB",      "CITY",     "POSTAL_CODE", "FAX",
                                 "EMAIL",       "PROVINCE", "VAT_REG",     "NOTES"};
const QStringList listCaptions = {"Supplier No.", "Company",  "Telephone",   "Address",
                                  "Suburb",       "City",     "Postal Code", "Fax",
                                  "E-mail",       "Province", "Tax No.",     "Notes"};

} // namespace

Tfrm_Supplier::Tfrm_Supplier(AppContext& context, QWidget* parent)
    : TabbedRecordWindow(context, QStringLiteral("Tfrm_Supplier"), QStringLiteral("Supplier"),
                         context.data.dt_Supplier, context.data.qry_Supplier, parent),
      act_SMS(new QAction(QStringLiteral("&SMS"), this))
{
    act_SMS->setObjectName(QStringLiteral("act_SMS"));
    connect(act_SMS, &QAction::triggered, this, [this] {
        AppContext& app = this->context();
        runCommand(app.messages, [&app] { smsSelectedSupplier(app); });
    });
    setStyleSheet(requiredStyleSheet());

    tabs()->addTab(createListTab(), QStringLiteral("Main"));
    QWidget* fields = createFieldsTab();
    tabs()->addTab(fields, QStringLiteral("Primary Information"));
    tabs()->addTab(createNotesTab(), QStringLiteral("Notes"));
    setFieldsTab(fields);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(toolBar());
    layout->addWidget(tabs(), 1);
}

QWidget* Tfrm_Supplier::createListTab()
{
    Dataset* list = listQuery();
    for (int i = 0; i < listColumns.size(); ++i)
        list->defineField(listColumns[i]).setLabel(listCaptions[i]);

    auto* tab = new QWidget;
    auto* info = new QGroupBox(QStringLiteral("Supplier Info"), tab);
    m_grid = new DataGrid(list, listColumns, info);
    m_grid->setObjectName(QStringLiteral("grd_Supplier"));
    m_grid->setListName(QStringLiteral("Supplier"), true);
    // This list has no footer.
    if (auto* footer = m_grid->findChild<QLabel*>(QStringLiteral("footer")))
        footer->hide();
    auto* infoLayout = new QVBoxLayout(info);
    infoLayout->addWidget(m_grid);

    QGroupBox* search = createSearchGroup(m_grid, list, false);
    act_Filter->setToolTip(QStringLiteral("Apply the filter"));
    act_Filter->setStatusTip(act_Filter->toolTip());
    search->setFixedWidth(160);

    act_Export =
        new QAction(themeIcon(QStringLiteral("document-export"), QStyle::SP_DialogSaveButton),
                    QStringLiteral("&Export"), this);
    act_Export->setObjectName(QStringLiteral("act_Export"));
    connectExport(act_Export, list, QStringLiteral("Suppliers"));
    m_grid->view()->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_grid->view()->addAction(act_Export);
    m_grid->view()->addAction(act_SMS);

    auto* layout = new QHBoxLayout(tab);
    layout->addWidget(search);
    layout->addWidget(info, 1);
    setList(info, list);
    keepLayout(m_grid);
    return tab;
}

QWidget* Tfrm_Supplier::createFieldsTab()
{
    DataAccess& data = context().data;
    Dataset* supplier = data.dt_Supplier;
    auto* tab = new QWidget;
    auto* group = new QGroupBox(QStringLiteral("Supplier"), tab);

    auto* company = boundLineEdit(supplier, "COMPANY", 50, group);
    auto* telephone = boundLineEdit(supplier, "TELEPHONE", 20, group);
    auto* fax = boundLineEdit(supplier, "FAX", 20, group);
    m_province = boundFreeTextCombo(supplier, "PROVINCE", {}, group);
    m_province->lineEdit()->setMaxLength(50);
    m_province->installEventFilter(this);
    auto* city = new PickListCombo(data.dt_City, "CITY", supplier, "CITY", group);
    auto* suburb = new PickListCombo(data.dt_Suburb, "SUBURB", supplier, "SUBURB", group);
    auto* address = boundLineEdit(supplier, "ADDRESS", 50, group);
    auto* email = boundLineEdit(supplier, "EMAIL", 50, group);
    auto* vatReg = boundLineEdit(supplier, "VAT_REG", 20, group);
    setHint(vatReg, QStringLiteral("The supplier's VAT number if applicable"));
    auto* postalCode = boundLineEdit(supplier, "POSTAL_CODE", 50, group);
    // Telephone is required on Save but, as before, not highlighted.
    for (QWidget* required : {static_cast<QWidget*>(company), static_cast<QWidget*>(city),
                              static_cast<QWidget*>(suburb), static_cast<QWidget*>(address)})
        markRequired(required);

    m_cityButton = ellipsisButton(QStringLiteral("Click here to add a new city"), group);
    m_suburbButton = ellipsisButton(QStringLiteral("Click here to add a new suburb"), group);
    connectLookupButton(context(), m_cityButton, "Tfrm_City");
    connectLookupButton(context(), m_suburbButton, "Tfrm_Suburb");

    auto* left = new QFormLayout;
    auto* right = new QFormLayout;
    for (QFormLayout* form : {left, right})
        form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    addRow(left, "Company", company);
    addRow(left, "Telephone", telephone);
    addRow(left, "Fax", fax);
    addRow(left, "E-mail", email);
    addRow(left, "Tax/Bus. Reg. No.", vatReg);
    addRow(right, "Province/State", m_province);
    addRow(right, "City", withEllipsis(city, m_cityButton, group), city);
    addRow(right, "Suburb", withEllipsis(suburb, m_suburbButton, group), suburb);
    addRow(right, "Address", address);
    addRow(right, "Postal Code", postalCode);

    auto* columns = new QGridLayout(group);
    columns->addLayout(left, 0, 0, Qt::AlignTop);
    columns->addLayout(right, 0, 1, Qt::AlignTop);
    columns->setColumnStretch(0, 1);
    columns->setColumnStretch(1, 1);
    columns->setHorizontalSpacing(24);
    columns->addWidget(requiredLegend(group), 1, 0);

    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(group);
    layout->addStretch();

    addField("COMPANY", company);
    addField("TELEPHONE", telephone);
    addField("ADDRESS", address);
    addField("SUBURB", suburb);
    addField("CITY", city);
    addField("EMAIL", email);
    addField("PROVINCE", m_province);
    return tab;
}

QWidget* Tfrm_Supplier::createNotesTab()
{
    auto* tab = new QWidget;
    auto* group = new QGroupBox(QStringLiteral("Notes"), tab);
    auto* notes = new QPlainTextEdit(group);
    notes->setObjectName(QStringLiteral("NOTES"));
    setHint(notes, QStringLiteral("Additional information about the supplier"));
    new FieldBinding(context().data.dt_Supplier, QStringLiteral("NOTES"), notes, notes);
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(notes);
    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(group);
    addField("NOTES", notes);
    // The notes are edited with the fields: both groups follow the mode.
    QList<QWidget*> editWidgets{fieldWidget("COMPANY")->parentWidget(), group};
    setEditWidgets(editWidgets, fieldWidget("COMPANY"));
    return tab;
}

void Tfrm_Supplier::refillProvinces()
{
    // The text typed so far stays; the list is not an edit of the record.
    const QSignalBlocker blocker(m_province);
    fillDistinctValues(context().data, supplierProvincesSql, m_province,
                       QStringLiteral("PROVINCE"));
}

bool Tfrm_Supplier::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_province && event->type() == QEvent::FocusIn)
        runCommand(context().messages, [this] { refillProvinces(); });
    return TabbedRecordWindow::eventFilter(watched, event);
}

bool Tfrm_Supplier::checkRecord()
{
    return refuseProblem(checkSupplier(*editable()));
}

void Tfrm_Supplier::normaliseRecord()
{
    normaliseSupplier(*editable());
}

QString Tfrm_Supplier::auditRecordText() const
{
    return editable()->field(QStringLiteral("COMPANY")).asString();
}

bool Tfrm_Supplier::referenceCheck()
{
    const std::optional<int> purchase =
        firstPurchaseOfSupplier(context().data, editable()->value(QStringLiteral("SUPPLIER_ID")));
    if (!purchase)
        return true;
    context().messages.information(supplierInPurchaseMessage(*purchase));
    return false;
}

} // namespace kestrin
