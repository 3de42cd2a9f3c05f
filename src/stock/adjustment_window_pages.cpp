// The widgets of the adjustment window: the list page with its search group, and the
// adjustment's detail page.
#include "adjustment_window.h"

#include "adjustment_rules.h"
#include "key_drop_down_binding.h"
#include "masters/field_rows.h"
#include "stock_windows_registration.h"

#include "data/data_access.h"
#include "dataset/dataset.h"
#include "dataset_widgets/field_binding.h"
#include "grid/data_grid.h"
#include "grid/lookup_drop_down.h"
#include "grid/lookup_view.h"
#include "platform/message_service.h"
#include "shell/app_context.h"
#include "shell/kestrin_application.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace kestrin {

namespace {

// An editable box with NoInsert: the items are suggestions, any typed text stays in the field, and
// typing never adds it to the list.
QComboBox* freeTextBox(QWidget* parent, const QString& name, const QStringList& items,
                       const QString& hint)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->addItems(items);
    box->setToolTip(hint);
    return box;
}

} // namespace

QWidget* Tfrm_Inv_Adj::createMainPage()
{
    auto* page = new QWidget(m_tabs);
    // The grid's columns in display order, matching the labels the constructor defined on the
    // list.
    m_grid = new DataGrid(
        m_list, {"IN_OUT", "DESCRIPTION", "QUANTITY", "DATE_TIME", "USER_NAME", "LOCATION"}, page);
    m_grid->setObjectName(QStringLiteral("grd_Inv_Adj"));
    m_grid->setListName(QStringLiteral("Inv_Adj"), true);
    for (const auto& [field, width] :
         {std::pair{"IN_OUT", 70}, std::pair{"DESCRIPTION", 180}, std::pair{"QUANTITY", 90},
          std::pair{"DATE_TIME", 150}, std::pair{"USER_NAME", 110}, std::pair{"LOCATION", 200}})
        m_grid->setColumnWidth(QString::fromLatin1(field), width);

    QGroupBox* search = createSearchGroup(m_grid, m_list, false);
    // createSearchGroup creates act_Filter and act_Reset, so their captions can only be changed
    // after it; the "&" gives Alt+E and Alt+L.
    act_Filter->setText(QStringLiteral("S&earch"));
    act_Reset->setText(QStringLiteral("C&lear"));
    search->setFixedWidth(170);

    // "Show [100] Records" above the buttons; until a count is chosen every adjustment
    // is listed.
    m_showBox = new QComboBox(search);
    m_showBox->setObjectName(QStringLiteral("cbo_Show"));
    for (int count : adjustmentRowCounts)
        m_showBox->addItem(QString::number(count));
    // "100" matches an existing item, so it becomes selected; m_shownCount keeps it as the count
    // to fall back to.
    m_showBox->setCurrentText(QString::number(initialAdjustmentRowCount));
    m_shownCount = m_showBox->currentText();
    m_showBox->setToolTip(QStringLiteral("How many of the newest adjustments to list"));
    auto* rows = new QHBoxLayout;
    auto* show = new QLabel(QStringLiteral("Show"), search);
    show->setBuddy(m_showBox);
    rows->addWidget(show);
    rows->addWidget(m_showBox, 1);
    rows->addWidget(new QLabel(QStringLiteral("Records"), search));
    // Inserting at index 0 of the group's vertical layout puts the Show row above the widgets that
    // createSearchGroup added.
    static_cast<QVBoxLayout*>(search->layout())->insertLayout(0, rows);
    // A count not applied (No to the question) gives way to the one shown before.
    connect(m_showBox, &QComboBox::activated, this, [this](int index) {
        bool applied = false;
        runCommand(context().messages,
                   [&] { applied = chooseRowCount(m_showBox->itemText(index)); });
        // An exception from chooseRowCount leaves applied false, so a bad count reverts too; with
        // 100 shown, choosing 5000 and answering No puts 100 back.
        if (applied)
            m_shownCount = m_showBox->itemText(index);
        else
            m_showBox->setCurrentText(m_shownCount);
    });

    auto* layout = new QHBoxLayout(page);
    layout->addWidget(m_grid, 1);
    layout->addWidget(search);
    return page;
}

QWidget* Tfrm_Inv_Adj::createDetailPage()
{
    auto* page = new QWidget(m_tabs);
    Dataset* adjustment = editable();
    DataAccess& data = context().data;

    m_quantity = new QLineEdit(page);
    m_quantity->setObjectName(QStringLiteral("QUANTITY"));
    m_quantity->setToolTip(QStringLiteral("The quantity of stock moved"));
    m_quantity->setAlignment(Qt::AlignRight);
    // Each binding is parented to the window, so it lives as long as the window and joins the
    // editor to its field of the editable adjustment.
    new FieldBinding(adjustment, QStringLiteral("QUANTITY"), m_quantity, this);

    // Only In and Out are offered, but the box accepts any text.
    m_inOut =
        freeTextBox(page, QStringLiteral("IN_OUT"), {QStringLiteral("In"), QStringLiteral("Out")},
                    QStringLiteral("In adds the quantity to stock, Out takes it away"));
    new FieldBinding(adjustment, QStringLiteral("IN_OUT"), m_inOut, this);

    m_description = freeTextBox(
        page, QStringLiteral("DESCRIPTION"),
        {QStringLiteral("Adjustment"), QStringLiteral("Movement"), QStringLiteral("Stock Take")},
        QStringLiteral("Why the stock moved"));
    new FieldBinding(adjustment, QStringLiteral("DESCRIPTION"), m_description, this);

    // Locations are picked from dt_Location through the shared location view, and the key binding
    // joins the drop-down to the adjustment's LOCATION_ID.
    m_location =
        new LookupDropDown(data.dt_Location, sharedLookupView(SharedLookup::Location), page);
    m_location->setObjectName(QStringLiteral("LOCATION_ID"));
    m_location->setToolTip(QStringLiteral("Where the stock is held"));
    new KeyDropDownBinding(adjustment, QStringLiteral("LOCATION_ID"), m_location, this);
    connect(m_location, &LookupDropDown::newEntryRequested, this,
            [this] { openLocationForNewEntry(context()); });

    LookupView items = sharedLookupView(SharedLookup::Inventory);
    items.columns = items.columns.mid(0, 2); // stock code and description
    m_stockCode = new LookupDropDown(data.qry_Inventory, items, page);
    m_stockCode->setObjectName(QStringLiteral("INVENTORY_ID"));
    m_stockCode->setToolTip(QStringLiteral("The item whose stock moved"));
    new KeyDropDownBinding(adjustment, QStringLiteral("INVENTORY_ID"), m_stockCode, this);
    connect(m_stockCode, &LookupDropDown::newEntryRequested, this,
            [this] { openInventoryForNewEntry(context()); });
    // The chosen item's description; the item list read again may bring a new one.
    connect(m_stockCode->lineEdit(), &QLineEdit::textChanged, this,
            &Tfrm_Inv_Adj::showItemDescription);
    connect(data.qry_Inventory, &Dataset::structureChanged, this,
            &Tfrm_Inv_Adj::showItemDescription);

    m_newItem = new QToolButton(page);
    m_newItem->setObjectName(QStringLiteral("btn_New_Item"));
    m_newItem->setText(QStringLiteral("..."));
    m_newItem->setToolTip(QStringLiteral("Add a new inventory item"));
    connect(m_newItem, &QToolButton::clicked, this, [this] {
        runCommand(context().messages, [this] { openInventoryForNewEntry(context()); });
    });

    m_itemDescription = new QLineEdit(page);
    m_itemDescription->setObjectName(QStringLiteral("ITEM_DESCRIPTION"));
    // Read-only and out of the tab chain, since it only shows the chosen item's description.
    m_itemDescription->setReadOnly(true);
    m_itemDescription->setFocusPolicy(Qt::NoFocus);
    m_itemDescription->setToolTip(QStringLiteral("The description of the chosen item"));
    // Called once here so the description is filled before the stock code is first edited.
    showItemDescription();

    // The drop-down's own box carries the mark: the frame goes round the text, not the arrow.
    for (QWidget* w : {static_cast<QWidget*>(m_quantity), static_cast<QWidget*>(m_description),
                       static_cast<QWidget*>(m_stockCode->lineEdit())})
        form::markRequired(w, form::RequiredLook::Bordered);

    const auto addRow = [](QFormLayout* form, QWidget* owner, const QString& text, QWidget* editor,
                           QWidget* field, int width) {
        // Each editor gets a fixed width and its caption copies the tooltip; when field is given,
        // the row shows that container while the caption's buddy stays the editor, so the Stock
        // Code caption focuses the drop-down rather than the container with the "..." button.
        editor->setFixedWidth(width);
        auto* caption = new QLabel(text + u':', owner);
        caption->setBuddy(editor);
        caption->setToolTip(editor->toolTip());
        form->addRow(caption, field ? field : editor);
    };

    auto* movement = new QGroupBox(QStringLiteral("Adjustment"), page);
    auto* form = new QFormLayout(movement);
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // FieldsStayAtSizeHint keeps the fixed widths instead of stretching the fields to the group's
    // width.
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    addRow(form, movement, QStringLiteral("Quantity"), m_quantity, nullptr, 120);
    addRow(form, movement, QStringLiteral("In/Out"), m_inOut, nullptr, 120);
    addRow(form, movement, QStringLiteral("Description"), m_description, nullptr, 220);
    addRow(form, movement, QStringLiteral("Location"), m_location, nullptr, 220);

    auto* inventory = new QGroupBox(QStringLiteral("Inventory"), page);
    auto* itemForm = new QFormLayout(inventory);
    itemForm->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    itemForm->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    auto* stockCode = new QWidget(inventory);
    auto* stockCodeRow = new QHBoxLayout(stockCode);
    stockCodeRow->setContentsMargins(0, 0, 0, 0);
    stockCodeRow->addWidget(m_stockCode);
    stockCodeRow->addWidget(m_newItem);
    // The stock code row holds the 200-pixel drop-down and the new-item button side by side.
    addRow(itemForm, inventory, QStringLiteral("Stock Code"), m_stockCode, stockCode, 200);
    addRow(itemForm, inventory, QStringLiteral("Description"), m_itemDescription, nullptr, 420);

    // Maximum horizontally and Fixed vertically keep both groups at their natural size instead of
    // stretching across the page.
    for (QGroupBox* group : {movement, inventory})
        group->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    auto* legend = new QHBoxLayout;
    // The legend explains the bordered mark given to the required fields above.
    legend->addWidget(form::requiredLegend(page, form::RequiredLook::Bordered));
    legend->addStretch();

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(movement);
    layout->addWidget(inventory);
    layout->addLayout(legend);
    // The final stretch keeps the groups and the legend at the top of a tall page.
    layout->addStretch();
    return page;
}

} // namespace kestrin
