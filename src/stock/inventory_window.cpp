#include "inventory_window.h"

#include "inventory_rules.h"

#include "data/data_access.h"
#include "database/database_error.h"
#include "dataset/dataset.h"
#include "grid/data_grid.h"
#include "platform/message_service.h"
#include "shell/app_context.h"
#include "shell/audit_writer.h"
#include "shell/kestrin_application.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace kestrin {

namespace {

void label(Dataset* dataset, const QList<std::pair<const char*, const char*>>& labels)
{
    for (const auto& [field, text] : labels)
        dataset->defineField(QString::fromLatin1(field)).setLabel(QString::fromLatin1(text));
}

} // namespace

Tfrm_Inventory::Tfrm_Inventory(AppContext& context, QWidget* parent)
    : RecordWindow(context, QStringLiteral("Tfrm_Inventory"), QStringLiteral("Inventory"),
                   context.data.dt_Inventory, parent),
      m_list(ownListQuery(context.data.qry_Inventory)),
      m_movements(new Dataset(QStringLiteral("qry_Inv_Trans_Item"), this)),
      m_tabs(new QTabWidget(this))
{
    setAuditPhrases(phrasesFor(QStringLiteral("inventory")));
    label(m_list, {{"STOCK_CODE", "Stock Code"},
                   {"DESCRIPTION", "Description"},
                   {"COST_PRICE", "Cost Price"},
                   {"SELLING_PRICE", "Selling Price"},
                   {"INVENTORY_TYPE", "Type"},
                   {"LAST_COST_PRICE", "Last Cost Price"},
                   {"QOH", "Quantity On Hand"}});

    // The shared movement list narrowed to the current item on the server, so the list
    // itself stays whole for everyone else who reads it.
    m_movements->setDatabase(&context.data.db_Kestrin, &context.data.tr_Default);
    m_movements->setSql(itemMovementsSql(context.data.qry_Inv_Trans->sql()));
    label(m_movements, {{"IN_OUT", "In/Out"},
                        {"DESCRIPTION", "Description"},
                        {"COST_PRICE", "Cost Price"},
                        {"DATE_TIME", "Date"},
                        {"USER_NAME", "User"},
                        {"SELLING_PRICE", "Selling Price"},
                        {"REAL_QUANTITY", "Quantity"},
                        {"LOCATION", "Location"},
                        {"SUPPLIER", "Supplier"}});
    m_movements->setMaster(m_list);

    if (!m_list->isActive()) {
        context.data.qry_Inventory->open();
        m_list->open();
    }
    openClosed({m_movements, editable()});

    m_tabs->addTab(createMainPage(), QStringLiteral("Main"));
    m_tabs->addTab(createDetailPage(), QStringLiteral("Detail"));

    layOutUnderToolBar(m_tabs);

    setEditWidgets({m_stockCode, m_description, m_costPrice, m_sellingPrice, m_type}, m_stockCode);
    setList(m_items, m_list);
    keepLayout(m_items);
    keepLayout(m_transactions);
}

Tfrm_Inventory::~Tfrm_Inventory() = default;

bool Tfrm_Inventory::checkRecord()
{
    return refuseAt(checkInventoryItem(*editable()),
                    {{InventoryField::StockCode, m_stockCode},
                     {InventoryField::Description, m_description},
                     {InventoryField::CostPrice, m_costPrice},
                     {InventoryField::SellingPrice, m_sellingPrice}});
}

void Tfrm_Inventory::normaliseRecord()
{
    normaliseInventoryItem(*editable());
}

QString Tfrm_Inventory::auditRecordText() const
{
    return editable()->field(QStringLiteral("STOCK_CODE")).asString();
}

bool Tfrm_Inventory::referenceCheck()
{
    return allowUnlessReferenced(inventoryReferenceMessage(
        context().data, editable()->field(QStringLiteral("INVENTORY_ID")).value()));
}

// An item that movements still use has a refusal of its own; any other error keeps the
// server's text. The audit row is only written once the item is really gone.
bool Tfrm_Inventory::removeRecord(const QString& recordText)
{
    try {
        editable()->deleteRecord();
    } catch (const db::DatabaseError& error) {
        if (error.kind() != db::ErrorKind::ForeignKey)
            throw;
        context().messages.error(inventoryDeleteRefused);
        return false;
    }
    writeAudit(context(), deletedDescription(), recordText);
    return true;
}

void Tfrm_Inventory::refreshList()
{
    // A new item's key is drawn inside the insert procedure, so it is found again by the
    // stock code it was saved with.
    const bool hasItem = editable()->isActive() && !editable()->isEmpty();
    const QVariant key =
        hasItem ? editable()->field(QStringLiteral("INVENTORY_ID")).value() : QVariant();
    const QString stockCode = hasItem ? auditRecordText() : QString();
    const int position = m_list->isActive() ? m_list->recNo() : 0;
    try {
        // The item follows the list: reopening the list reads the item and its movements.
        m_list->close();
        m_list->open();
    } catch (const std::exception&) {
        // The record itself is stored; a list that cannot be read now is read again on
        // the next refresh.
        return;
    }
    if (m_list->isEmpty())
        return;
    const bool found = key.isNull() ? !stockCode.isEmpty() &&
                                          m_list->locate(QStringLiteral("STOCK_CODE"), stockCode)
                                    : m_list->locate(QStringLiteral("INVENTORY_ID"), key);
    if (!found)
        m_list->gotoBookmark(std::min(position, m_list->recordCount() - 1));
}

void Tfrm_Inventory::showMainTab()
{
    m_tabs->setCurrentIndex(1);
}

void Tfrm_Inventory::showEvent(QShowEvent* event)
{
    RecordWindow::showEvent(event);
    if (mode() == Mode::Browse)
        m_tabs->setCurrentIndex(0);
}

void Tfrm_Inventory::changeEvent(QEvent* event)
{
    // No activation rule here: coming back to the window leaves its mode alone.
    QWidget::changeEvent(event);
}

} // namespace kestrin
