/*
 * Inventory adjustment window on RecordWindow, listing from its own copy of qry_Inv_Adj. The
 * constructor labels the list, opens the datasets and builds the Main and Detail pages. It then
 * registers the edit widgets and dataset hooks, since those widgets only exist once the pages are
 * built. A new row gets the logged-in user's name; the overrides check, trim and name records for
 * the audit phrases.
 */
#include "adjustment_window.h"

#include "adjustment_rules.h"
#include "stock_windows_registration.h"

#include "data/data_access.h"
#include "data/stock_refresh.h"
#include "dataset/dataset.h"
#include "grid/data_grid.h"
#include "grid/lookup_drop_down.h"
#include "platform/message_service.h"
#include "shell/app_context.h"

#include <QComboBox>
#include <QLineEdit>
#include <QShowEvent>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace kestrin {

namespace {

// The adjustment's key names a saved record for the audit and finds it again after the list is
// read again.
const QString key = QStringLiteral("INV_TRANS_ID");

} // namespace

Tfrm_Inv_Adj::Tfrm_Inv_Adj(AppContext& context, QWidget* parent)
    : RecordWindow(context, QStringLiteral("Tfrm_Inv_Adj"), QStringLiteral("Inventory Adjustment"),
                   context.data.dt_Inv_Adj, parent),
      m_list(ownListQuery(context.data.qry_Inv_Adj)), m_tabs(new QTabWidget(this))
{
    setAuditPhrases({adjustmentCreated, adjustmentEdited, adjustmentDeleted});
    for (const auto& [field, label] :
         {std::pair{"IN_OUT", "In/Out"}, std::pair{"DESCRIPTION", "Description"},
          std::pair{"QUANTITY", "Quantity"}, std::pair{"DATE_TIME", "Date"},
          std::pair{"USER_NAME", "User"}, std::pair{"LOCATION", "Location"}})
        m_list->defineField(QString::fromLatin1(field)).setLabel(QString::fromLatin1(label));

    DataAccess& data = context.data;
    // These are opened before the pages are built, because the detail page's lookups use the item
    // and location lists and its first showItemDescription reads the item list.
    openClosed({data.qry_Inventory, data.dt_Location, m_list, editable()});

    m_tabs->addTab(createMainPage(), QStringLiteral("Main"));
    m_tabs->addTab(createDetailPage(), QStringLiteral("Detail"));

    layOutUnderToolBar(m_tabs);

    setEditWidgets({m_quantity, m_inOut, m_description, m_location, m_stockCode, m_newItem},
                   m_stockCode);
    setList(m_grid, m_list);
    keepLayout(m_grid);

    Dataset* adjustment = editable();
    hookEditable(DatasetEvent::AfterInsert,
                 [&context](Dataset& row) { startAdjustment(row, context.login.userName); });
    hookEditable(DatasetEvent::BeforePost, &markAdjustmentDelivered);
}

bool Tfrm_Inv_Adj::checkRecord()
{
    // Each check result is paired with its widget, so a failed check can point at the Quantity
    // edit, the Description box or the stock code drop-down.
    return refuseAt(checkAdjustment(*editable()), {{AdjustmentField::Item, m_stockCode},
                                                   {AdjustmentField::Quantity, m_quantity},
                                                   {AdjustmentField::Description, m_description}});
}

void Tfrm_Inv_Adj::normaliseRecord()
{
    normaliseAdjustment(*editable());
}

// The transaction number; a new adjustment has none before it is posted, so its
// creation names the item moved.
QString Tfrm_Inv_Adj::auditRecordText() const
{
    if (editable()->state() == DatasetState::Insert)
        return m_stockCode->text();
    return editable()->field(key).asString();
}

void Tfrm_Inv_Adj::showMainTab()
{
    // Index 1 is the Detail page, the second one added.
    m_tabs->setCurrentIndex(1);
}

void Tfrm_Inv_Adj::showEvent(QShowEvent* event)
{
    RecordWindow::showEvent(event);
    if (mode() == Mode::Browse)
        m_tabs->setCurrentIndex(0);
}

void Tfrm_Inv_Adj::refreshList()
{
    const bool hasRecord = editable()->isActive() && !editable()->isEmpty();
    // The key is read before the lists are read again, while the edited record is still current.
    const QVariant saved = hasRecord ? editable()->field(key).value() : QVariant();
    // The item list, the movements and every adjustment list show the new quantities.
    refreshStockOnHandLists(context().data);
    m_list->close();
    m_list->open();
    if (m_list->isEmpty())
        return;
    // If the saved adjustment no longer appears in the list read again, the first row is selected
    // instead.
    if (saved.isNull() || !m_list->locate(key, saved))
        m_list->first();
}

bool Tfrm_Inv_Adj::chooseRowCount(const QString& text)
{
    const int rowCount = parseRowCount(text);
    // A parse failure throws before anything is closed, so the list keeps its old statement.
    if (rowCountNeedsQuestion(rowCount) && !context().messages.confirm(manyRecordsQuestion))
        return false;
    m_list->close();
    m_list->setSql(limitedListLines(m_list->sql(), rowCount));
    m_list->open();
    return true;
}

void Tfrm_Inv_Adj::showItemDescription()
{
    m_itemDescription->setText(
        itemDescription(*context().data.qry_Inventory, m_stockCode->keyValue()));
}

} // namespace kestrin
