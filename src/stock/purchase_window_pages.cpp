// The pages of the purchase window: the list with its search group, the header with its
// supplier and lines, the notes.
#include "purchase_window.h"

#include "key_combo_binding.h"
#include "purchase_rules.h"
#include "stock_windows_registration.h"

#include "data/data_access.h"
#include "dataset/dataset.h"
#include "dataset_widgets/field_binding.h"
#include "grid/data_grid.h"
#include "grid/editable_grid.h"
#include "grid/lookup_view.h"
#include "masters/modal_window.h"
#include "masters/supplier_window.h"
#include "platform/message_service.h"
#include "shell/app_context.h"
#include "shell/kestrin_application.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace kestrin {

namespace {

// The columns handed to the purchase list grid, in this order; each must be a field the list
// dataset supplies, and listLabels gives each its caption.
const QStringList listColumns{"PURCHASE_DATE",
                              "SUPPLIER_INVOICE_NO",
                              "JOB_CARD_ID",
                              "COST_PRICE_EXCL",
                              "COMPANY",
                              "TELEPHONE",
                              "EMAIL",
                              "REAL_DELIVERED",
                              "COST_PRICE_INCL",
                              "PURCHASE_ID",
                              "SUPPLIER_ID",
                              "DELIVERED",
                              "ADDRESS",
                              "SUBURB",
                              "CITY",
                              "FAX",
                              "POSTAL_CODE",
                              "PROVINCE",
                              "VAT_REG",
                              "TAX"};

// Captions set on the list dataset's fields before the grid is built. "DELIVERED" and
// "REAL_DELIVERED" get different captions, "Header Delivered" and "Delivered", so the two columns
// can be told apart.
const QList<std::pair<const char*, const char*>> listLabels{{"PURCHASE_DATE", "Date"},
                                                            {"SUPPLIER_INVOICE_NO", "Invoice No"},
                                                            {"JOB_CARD_ID", "Job Card No"},
                                                            {"COST_PRICE_EXCL", "Cost Price Excl"},
                                                            {"COMPANY", "Supplier"},
                                                            {"TELEPHONE", "Telephone"},
                                                            {"EMAIL", "E-mail"},
                                                            {"REAL_DELIVERED", "Delivered"},
                                                            {"COST_PRICE_INCL", "Cost Price Incl"},
                                                            {"PURCHASE_ID", "Purchase No"},
                                                            {"SUPPLIER_ID", "Supplier No"},
                                                            {"DELIVERED", "Header Delivered"},
                                                            {"ADDRESS", "Address"},
                                                            {"SUBURB", "Suburb"},
                                                            {"CITY", "City"},
                                                            {"FAX", "Fax"},
                                                            {"POSTAL_CODE", "Postal Code"},
                                                            {"PROVINCE", "Province"},
                                                            {"VAT_REG", "Tax Number"},
                                                            {"TAX", "Tax"}};

// The supplier particulars shown read-only on the Detail page. Position i here is the index shared
// by m_supplierValues and supplierValue(). Each name is a supplier list field and, prefixed with
// "SUPPLIER_", the object name of its edit.
const QStringList supplierFields{"ADDRESS", "SUBURB", "CITY", "TELEPHONE"};

// A display-only edit: read-only and with no focus policy, so the user can neither type into it
// nor tab onto it. It is filled only from code.
QLineEdit* readOnlyField(QWidget* parent, const QString& name)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::NoFocus);
    return edit;
}

} // namespace

// Builds the Main tab. It labels the list fields, builds the grid over m_list, and adds the search
// group on the right with a "Show n Records" row inserted above its own contents.
QWidget* Tfrm_Purchases::createMainPage()
{
    auto* page = new QWidget(m_tabs);
    // The labels must be on the fields before the grid is constructed on the next line.
    for (const auto& [field, text] : listLabels)
        m_list->defineField(QString::fromLatin1(field)).setLabel(QString::fromLatin1(text));
    m_grid = new DataGrid(m_list, listColumns, page);
    m_grid->setObjectName(QStringLiteral("grd_Purchases"));
    m_grid->setListName(QStringLiteral("Purchases"), false);
    for (const char* field : {"COMPANY", "ADDRESS"})
        m_grid->setColumnWidth(QString::fromLatin1(field), 180);

    QGroupBox* search = createSearchGroup(m_grid, m_list, false);
    // The shared search actions are relabelled after the group is built; the & marks the mnemonic,
    // so Alt+E searches and Alt+L clears.
    act_Filter->setText(QStringLiteral("S&earch"));
    act_Reset->setText(QStringLiteral("C&lear"));
    auto* showRow = new QHBoxLayout;
    showRow->addWidget(new QLabel(QStringLiteral("Show"), search));
    m_showCount = new QComboBox(search);
    m_showCount->setObjectName(QStringLiteral("cbo_Show"));
    // Editable, so a count not in the list can be typed; the text is passed unchanged to
    // chooseShowCount. It starts at m_shownCount, "100".
    m_showCount->setEditable(true);
    m_showCount->addItems({"10", "100", "1000", "2000", "3000", "5000", "10000", "100000"});
    m_showCount->setCurrentText(m_shownCount);
    showRow->addWidget(m_showCount);
    showRow->addWidget(new QLabel(QStringLiteral("Records"), search));
    // The cast relies on createSearchGroup giving the group a QVBoxLayout; index 0 puts the Show
    // row at the top.
    static_cast<QVBoxLayout*>(search->layout())->insertLayout(0, showRow);
    // textActivated fires on a user choice or Enter, not on the setCurrentText above, so building
    // the page does not reload the list.
    connect(m_showCount, &QComboBox::textActivated, this, [this](const QString& text) {
        runCommand(context().messages, [this, text] { chooseShowCount(text); });
    });

    auto* layout = new QHBoxLayout(page);
    layout->addWidget(m_grid, 1);
    // The grid takes all spare width (stretch 1) and the search group keeps its own width, pinned
    // to the top.
    layout->addWidget(search, 0, Qt::AlignTop);
    return page;
}

// Builds the Detail tab. Header editors are bound to the editable dataset, and a supplier group
// holds the combo, its "..." button and the read-only particulars. The line grid fills the height
// left below.
QWidget* Tfrm_Purchases::createDetailPage()
{
    DataAccess& data = context().data;
    // editable() is the header record; every binding on this page and the notes page writes into
    // it.
    Dataset* header = editable();
    auto* page = new QWidget(m_tabs);

    m_date = new QDateEdit(page);
    m_date->setObjectName(QStringLiteral("PURCHASE_DATE"));
    m_date->setCalendarPopup(true);
    m_date->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    m_date->setToolTip(QStringLiteral("The date of the order"));
    // The binding links the date editor to PURCHASE_DATE; no pointer to it is kept.
    new FieldBinding(header, QStringLiteral("PURCHASE_DATE"), m_date, this);

    auto* supplierGroup = new QGroupBox(QStringLiteral("Supplier"), page);
    m_supplier = new QComboBox(supplierGroup);
    m_supplier->setObjectName(QStringLiteral("SUPPLIER_ID"));
    m_supplier->setMinimumContentsLength(30);
    // The combo lists COMPANY from the supplier query and writes the matching SUPPLIER_ID into the
    // header's SUPPLIER_ID.
    m_supplierBinding = new KeyComboBinding(data.qry_Supplier, QStringLiteral("COMPANY"),
                                            QStringLiteral("SUPPLIER_ID"), header,
                                            QStringLiteral("SUPPLIER_ID"), m_supplier, this);
    m_supplierButton = new QToolButton(supplierGroup);
    m_supplierButton->setObjectName(QStringLiteral("btn_Supplier"));
    m_supplierButton->setText(QStringLiteral("..."));
    // The "..." button opens a fresh supplier window modally, with the same true flag the
    // inventory opener uses to start a new record.
    connect(m_supplierButton, &QToolButton::clicked, this, [this] {
        runCommand(context().messages, [this] {
            runRecordWindowModally(context(), new Tfrm_Supplier(context()), true);
        });
    });
    auto* supplierForm = new QFormLayout(supplierGroup);
    auto* pick = new QHBoxLayout;
    pick->addWidget(m_supplier, 1);
    pick->addWidget(m_supplierButton);
    supplierForm->addRow(QStringLiteral("Supplier:"), pick);
    // One read-only row per supplier field, in supplierFields order, so m_supplierValues[i] always
    // belongs to supplierFields[i].
    for (const QString& field : supplierFields) {
        QLineEdit* value = readOnlyField(supplierGroup, QStringLiteral("SUPPLIER_") + field);
        m_supplierValues << value;
        // The caption is the name with only its first letter kept upper case: "SUBURB" becomes "S"
        // + "uburb", shown as "Suburb:".
        const QString caption = field.left(1) + field.mid(1).toLower();
        supplierForm->addRow(caption + u':', value);
    }

    m_invoiceNo = new QLineEdit(page);
    m_invoiceNo->setObjectName(QStringLiteral("SUPPLIER_INVOICE_NO"));
    m_invoiceNo->setToolTip(QStringLiteral("The supplier's invoice number"));
    new FieldBinding(header, QStringLiteral("SUPPLIER_INVOICE_NO"), m_invoiceNo, this);
    m_jobCardNo = new QLineEdit(page);
    m_jobCardNo->setObjectName(QStringLiteral("JOB_CARD_ID"));
    m_jobCardNo->setToolTip(QStringLiteral("The job card number if the purchase is assigned to a "
                                           "specific job (for your reference  only)"));
    new FieldBinding(header, QStringLiteral("JOB_CARD_ID"), m_jobCardNo, this);
    // The cost fields have no binding; showCost writes the header's formatted values into them.
    m_costExcl = readOnlyField(page, QStringLiteral("COST_PRICE_EXCL"));
    m_costIncl = readOnlyField(page, QStringLiteral("COST_PRICE_INCL"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Date:"), m_date);
    form->addRow(QStringLiteral("Invoice No:"), m_invoiceNo);
    form->addRow(QStringLiteral("Job Card No:"), m_jobCardNo);
    form->addRow(QStringLiteral("Cost Price Excl:"), m_costExcl);
    form->addRow(QStringLiteral("Cost Price Incl:"), m_costIncl);

    auto* top = new QHBoxLayout;
    top->addLayout(form);
    top->addWidget(supplierGroup, 1);

    // The line grid is built last and gets stretch 1, so it takes the page's spare height.
    m_lines = createLineGrid(page);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(top);
    layout->addWidget(m_lines, 1);
    return page;
}

// The Notes tab holds a single plain-text editor bound to the header's NOTES field.
QWidget* Tfrm_Purchases::createNotesPage()
{
    auto* page = new QWidget(m_tabs);
    m_notes = new QPlainTextEdit(page);
    m_notes->setObjectName(QStringLiteral("NOTES"));
    new FieldBinding(editable(), QStringLiteral("NOTES"), m_notes, this);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(m_notes);
    return page;
}

// Builds the line grid over data.dt_Purchase_Inventory. Item and location are lookup columns.
// Description and old cost price are read-only, and Delivered is a flag column.
EditableGrid* Tfrm_Purchases::createLineGrid(QWidget* parent)
{
    DataAccess& data = context().data;
    QList<EditableColumn> columns{{.fieldName = QStringLiteral("INVENTORY_ID"),
                                   .caption = QStringLiteral("Item"),
                                   .width = 110,
                                   .lookup =
                                       [] {
                                           // An immediately called lambda copies the shared
                                           // inventory lookup and makes it show STOCK_CODE instead
                                           // of its default display field.
                                           LookupView view =
                                               sharedLookupView(SharedLookup::Inventory);
                                           view.displayField = QStringLiteral("STOCK_CODE");
                                           return view;
                                       }()},
                                  {.fieldName = QStringLiteral("ITEM_DESCRIPTION"),
                                   .caption = QStringLiteral("Item Description"),
                                   .width = 280,
                                   .readOnly = true},
                                  {.fieldName = QStringLiteral("QUANTITY"),
                                   .caption = QStringLiteral("Quantity"),
                                   .width = 80},
                                  {.fieldName = QStringLiteral("LOCATION_ID"),
                                   .caption = QStringLiteral("Location"),
                                   .width = 160,
                                   .lookup = sharedLookupView(SharedLookup::Location)},
                                  {.fieldName = QStringLiteral("COST_PRICE"),
                                   .caption = QStringLiteral("Cost Price"),
                                   .width = 100},
                                  {.fieldName = QStringLiteral("ITEM_DISCOUNT"),
                                   .caption = QStringLiteral("Item Discount"),
                                   .width = 100},
                                  {.fieldName = QStringLiteral("DELIVERED"),
                                   .caption = QStringLiteral("Delivered"),
                                   .width = 80,
                                   .flag = true},
                                  {.fieldName = QStringLiteral("OLD_COST_PRICE"),
                                   .caption = QStringLiteral("Old Cost Price"),
                                   .width = 100,
                                   .readOnly = true}};
    // The third argument resolves the dataset names the grid asks for through DataAccess.
    auto* grid = new EditableGrid(
        data.dt_Purchase_Inventory, columns,
        [&data](const QString& name) { return data.dataset(name); }, parent);
    grid->setObjectName(QStringLiteral("grd_Purchase_Inventory"));
    grid->setNewRowText(QStringLiteral("Click here to add a new item"));
    grid->setListName(QStringLiteral("Purchase_Inventory"));
    // The delete key removes the line at once.
    grid->setDeleteConfirmation([] { return true; });
    // Errors raised while editing lines are shown as error messages, with what() decoded as UTF-8.
    grid->setErrorHandler([this](const std::exception& error) {
        context().messages.error(QString::fromUtf8(error.what()));
    });
    // A request for a new entry opens the matching master window: inventory for INVENTORY_ID,
    // location for LOCATION_ID. Any other field does nothing.
    connect(grid, &EditableGrid::newEntryRequested, this, [this](const QString& field) {
        runCommand(context().messages, [this, field] {
            if (field == u"INVENTORY_ID")
                openInventoryForNewEntry(context());
            else if (field == u"LOCATION_ID")
                openLocationForNewEntry(context());
        });
    });
    return grid;
}

// Finds the edit by the field's position in supplierFields: "CITY" is at 2, so the third edit is
// returned. A name not in the list, such as "EMAIL", gives nullptr.
QLineEdit* Tfrm_Purchases::supplierValue(const QString& field) const
{
    const int at = supplierFields.indexOf(field);
    // QList::value returns nullptr if the page is not built yet and the list is still empty.
    return at < 0 ? nullptr : m_supplierValues.value(at);
}

// The chosen supplier's particulars, read from the supplier list without moving it.
void Tfrm_Purchases::showSupplierValues()
{
    // Nothing to fill before createDetailPage has built the edits.
    if (m_supplierValues.isEmpty())
        return;
    const Dataset* header = editable();
    const Dataset* suppliers = context().data.qry_Supplier;
    // With no active, non-empty header the key stays null, and every edit below is cleared.
    const QVariant key = header->isActive() && !header->isEmpty()
                             ? header->field(QStringLiteral("SUPPLIER_ID")).value()
                             : QVariant();
    int row = -1;
    // A linear scan that stops at the first match. Both sides are converted to long long, so the
    // match does not depend on the variant types.
    if (!key.isNull() && suppliers->isActive()) {
        const int keyIndex = suppliers->field(QStringLiteral("SUPPLIER_ID")).index();
        for (int r = 0; r < suppliers->recordCount() && row < 0; ++r)
            if (suppliers->rowValue(r, keyIndex).toLongLong() == key.toLongLong())
                row = r;
    }
    for (int i = 0; i < supplierFields.size(); ++i) {
        // A field missing from the supplier list blanks its edit, as a missing row does.
        const Field* field = suppliers->findField(supplierFields[i]);
        m_supplierValues[i]->setText(
            row >= 0 && field ? field->formatValue(suppliers->rowValue(row, field->index()))
                              : QString());
    }
}

// Shows the header's two cost totals as display text. Both are blank when the header is inactive
// or empty or lacks the field; before the Detail page exists the function returns at once.
void Tfrm_Purchases::showCost()
{
    if (!m_costExcl)
        return;
    const Dataset* header = editable();
    const bool has = header->isActive() && !header->isEmpty();
    for (auto [edit, name] :
         {std::pair{m_costExcl, "COST_PRICE_EXCL"}, std::pair{m_costIncl, "COST_PRICE_INCL"}}) {
        const Field* field = has ? header->findField(QString::fromLatin1(name)) : nullptr;
        edit->setText(field ? field->displayText() : QString());
    }
}

} // namespace kestrin
