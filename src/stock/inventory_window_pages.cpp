// The widgets of the inventory window: the list page and the item's detail page.
#include "inventory_window.h"

#include "masters/field_rows.h"

#include "dataset/dataset.h"
#include "dataset_widgets/field_binding.h"
#include "grid/data_grid.h"
#include "platform/window_action.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSplitter>
#include <QTabWidget>
#include <QTreeView>
#include <QVBoxLayout>

namespace kestrin {

namespace {

// The binding holds each box to its column: length for text, digits and two decimals
// for the prices.
QLineEdit* lineEdit(QWidget* parent, const QString& name, const QString& hint)
{
    // The page is the parent, so the box is deleted with it. The object name is also the field
    // name that createDetailPage later passes to FieldBinding, so it must match the dataset
    // column.
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setToolTip(hint);
    // The hint is set as both tooltip and status tip, and addRow later copies the tooltip onto the
    // row's caption label.
    edit->setStatusTip(hint);
    return edit;
}

// The design-time widths; a layout the user left replaces them.
void setColumnWidths(DataGrid* grid, const QList<std::pair<const char*, int>>& widths)
{
    // Columns are addressed by field name, and each pair is applied in list order.
    for (const auto& [field, width] : widths)
        grid->setColumnWidth(QString::fromLatin1(field), width);
}

} // namespace

QWidget* Tfrm_Inventory::createMainPage()
{
    // This is called from the constructor once m_list and m_movements exist. It sets m_items and
    // m_transactions, which the constructor then passes to setList and keepLayout, so it must run
    // before those calls.
    auto* page = new QWidget(m_tabs);
    // The grid shows the same seven item-list columns that the constructor labels.
    m_items = new DataGrid(m_list,
                           {"STOCK_CODE", "DESCRIPTION", "COST_PRICE", "SELLING_PRICE",
                            "INVENTORY_TYPE", "LAST_COST_PRICE", "QOH"},
                           page);
    m_items->setObjectName(QStringLiteral("grd_Inventory"));
    m_items->setListName(QStringLiteral("Inventory"), false);
    setColumnWidths(m_items, {{"STOCK_CODE", 110},
                              {"DESCRIPTION", 270},
                              {"COST_PRICE", 95},
                              {"SELLING_PRICE", 95},
                              {"INVENTORY_TYPE", 90},
                              {"LAST_COST_PRICE", 110},
                              {"QOH", 125}});

    auto* detailTabs = new QTabWidget(page);
    // The movements grid is bound to m_movements, which follows the current row of m_list through
    // its master link. It therefore only ever lists the selected item's movements.
    m_transactions = new DataGrid(m_movements,
                                  {"IN_OUT", "DESCRIPTION", "COST_PRICE", "DATE_TIME", "USER_NAME",
                                   "SELLING_PRICE", "REAL_QUANTITY", "LOCATION", "SUPPLIER"},
                                  detailTabs);
    m_transactions->setObjectName(QStringLiteral("grd_Inv_Trans"));
    m_transactions->setListName(QStringLiteral("Inv_Trans"), false);
    setColumnWidths(m_transactions, {{"IN_OUT", 60},
                                     {"DESCRIPTION", 100},
                                     {"COST_PRICE", 90},
                                     {"DATE_TIME", 140},
                                     {"USER_NAME", 90},
                                     {"SELLING_PRICE", 90},
                                     {"REAL_QUANTITY", 80},
                                     {"LOCATION", 120},
                                     {"SUPPLIER", 130}});
    detailTabs->addTab(m_transactions, QStringLiteral("Transactions"));

    // Stretch factors 3 and 2 share extra height in roughly that ratio. With 500 spare pixels, the
    // item list grows by about 300 and the movements tab by about 200.
    auto* lists = new QSplitter(Qt::Vertical, page);
    lists->addWidget(m_items);
    lists->addWidget(detailTabs);
    lists->setStretchFactor(0, 3);
    lists->setStretchFactor(1, 2);

    // Export lives in the list's pop-up menu here, not in the search group.
    act_Export = addWindowAction(this, QStringLiteral("act_Export"), QStringLiteral("&Export"),
                                 QStringLiteral("Export the records"));
    connectExport(act_Export, m_list, QStringLiteral("Inventory"));
    // ActionsContextMenu makes the view show its own actions as its right-click menu, so adding
    // act_Export is enough for Export to appear there.
    m_items->view()->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_items->view()->addAction(act_Export);

    // The search group has a fixed width of 150. Together with the splitter's stretch of 1 below,
    // this means only the lists grow when the window widens.
    QGroupBox* search = createSearchGroup(m_items, m_list, false);
    search->setFixedWidth(150);

    auto* layout = new QHBoxLayout(page);
    layout->addWidget(lists, 1);
    layout->addWidget(search);
    return page;
}

QWidget* Tfrm_Inventory::createDetailPage()
{
    // This is called after createMainPage and before the constructor's setEditWidgets call, which
    // needs the edit pointers set here. editable() is the dataset whose fields these widgets edit.
    auto* page = new QWidget(m_tabs);
    Dataset* item = editable();

    m_stockCode = lineEdit(page, QStringLiteral("STOCK_CODE"),
                           QStringLiteral("The code the item is known by"));
    m_description = lineEdit(page, QStringLiteral("DESCRIPTION"),
                             QStringLiteral("The description of the item"));
    m_costPrice = lineEdit(page, QStringLiteral("COST_PRICE"),
                           QStringLiteral("The cost price excl VAT of the item"));
    m_sellingPrice = lineEdit(page, QStringLiteral("SELLING_PRICE"),
                              QStringLiteral("The selling price excl VAT of the item"));
    m_quantityOnHand = lineEdit(page, QStringLiteral("QOH"),
                                QStringLiteral("The quantity on hand, counted from the "
                                               "delivered stock movements"));
    // Counted from the movements, never stored: shown only.
    m_quantityOnHand->setReadOnly(true);
    // Right alignment keeps the digits of the price and quantity boxes lined up.
    for (QLineEdit* amount : {m_costPrice, m_sellingPrice, m_quantityOnHand})
        amount->setAlignment(Qt::AlignRight);
    m_type = new QComboBox(page);
    m_type->setObjectName(QStringLiteral("INVENTORY_TYPE"));
    // The box is editable, so the value is not limited to the three listed kinds.
    m_type->setEditable(true);
    m_type->addItems(
        {QStringLiteral("Material"), QStringLiteral("Labour"), QStringLiteral("Callout")});
    m_type->setToolTip(QStringLiteral("The kind of item: material, labour or call-out"));

    // The casts give the initializer list a single element type, QWidget*, because the QLineEdit
    // and QComboBox pointers would not deduce one. Each binding is owned by the window through its
    // parent and is not kept in a member.
    for (QWidget* w : {static_cast<QWidget*>(m_stockCode), static_cast<QWidget*>(m_description),
                       static_cast<QWidget*>(m_costPrice), static_cast<QWidget*>(m_sellingPrice),
                       static_cast<QWidget*>(m_quantityOnHand), static_cast<QWidget*>(m_type)})
        new FieldBinding(item, w->objectName(), w, this);
    // These are exactly the four fields that checkInventoryItem requires. Quantity on hand and
    // type get no required look.
    for (QWidget* w : {m_stockCode, m_description, m_costPrice, m_sellingPrice})
        form::markRequired(w, form::RequiredLook::Bordered);

    auto* group = new QGroupBox(QStringLiteral("Inventory Item"), page);
    auto* form = new QFormLayout(group);
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    // Each editor gets a fixed width, and FieldsStayAtSizeHint keeps it there. The caption is the
    // editor's buddy and repeats its tooltip, so hovering the label shows the same hint.
    auto addRow = [&](const QString& text, QWidget* editor, int width) {
        editor->setFixedWidth(width);
        auto* caption = new QLabel(text + u':', group);
        caption->setBuddy(editor);
        caption->setToolTip(editor->toolTip());
        form->addRow(caption, editor);
    };
    addRow(QStringLiteral("Stock Code"), m_stockCode, 200);
    addRow(QStringLiteral("Description"), m_description, 460);
    addRow(QStringLiteral("Cost Price excl"), m_costPrice, 120);
    addRow(QStringLiteral("Selling Price excl"), m_sellingPrice, 120);
    addRow(QStringLiteral("Quantity On Hand"), m_quantityOnHand, 120);
    addRow(QStringLiteral("Type"), m_type, 200);

    auto* legend = new QHBoxLayout;
    // The legend explains the bordered look given to the required fields above.
    legend->addWidget(form::requiredLegend(page, form::RequiredLook::Bordered));
    legend->addStretch();

    auto* layout = new QVBoxLayout(page);
    // The Maximum/Fixed policy stops the group from stretching. The trailing stretch then keeps
    // the group and the legend at the top of the page.
    group->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    layout->addWidget(group);
    layout->addLayout(legend);
    layout->addStretch();
    return page;
}

} // namespace kestrin
