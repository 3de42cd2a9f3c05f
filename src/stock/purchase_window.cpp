/*
 * Builds the purchases window over dt_Purchases, with its own list query, tabs for the header,
 * lines and notes, and print, e-mail and fax actions. Save, Cancel and Delete are rewired because
 * a purchase's lines, and through them its header, are stored before the user saves. Save commits
 * that pending edit with an audit row, Cancel rolls it back and reads the header again, and
 * closing in edit cancels. A PurchaseRules object owned here supplies the dataset rules while the
 * window lives. The supplier and cost displays follow every move, post and cancel of the header.
 */
#include "purchase_window.h"

#include "key_combo_binding.h"
#include "purchase_order_print.h"
#include "purchase_rules.h"

#include "data/data_access.h"
#include "data/stock_refresh.h"
#include "data/workstation_settings.h"
#include "dataset/dataset.h"
#include "dataset/dataset_error.h"
#include "grid/data_grid.h"
#include "grid/editable_grid.h"
#include "jobs/rules/job_pricing.h"
#include "masters/modal_window.h"
#include "masters/supplier_window.h"
#include "platform/icons.h"
#include "platform/message_service.h"
#include "platform/window_action.h"
#include "shell/app_context.h"
#include "shell/audit_writer.h"
#include "shell/kestrin_application.h"
#include "shell/record_unit.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSettings>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace kestrin {

namespace {

// Key field used by saving, locating, printing and sending.
const QString purchaseKey = QStringLiteral("PURCHASE_ID");
const QString manyRecordsQuestion = QStringLiteral(
    "Displaying many records can take time depending on the speed of your system. Continue?");

} // namespace

// The rules object is built in the initialiser list, before the body opens the datasets, so its
// hooks are attached first.
Tfrm_Purchases::Tfrm_Purchases(AppContext& context, QWidget* parent)
    : RecordWindow(context, QStringLiteral("Tfrm_Purchases"), QStringLiteral("Purchases"),
                   context.data.dt_Purchases, parent),
      act_Print(addWindowAction(this, QStringLiteral("act_Print"), QStringLiteral("&Print"),
                                QStringLiteral("Print the purchase order"),
                                themeIcon(QStringLiteral("document-print"), QStyle::SP_FileIcon))),
      act_Email(addWindowAction(this, QStringLiteral("act_Email"), QStringLiteral("&E-mail"),
                                QStringLiteral("E-mail the purchase order to the supplier"))),
      act_Fax(addWindowAction(this, QStringLiteral("act_Fax"), QStringLiteral("&Fax"),
                              QStringLiteral("Fax the purchase order to the supplier"))),
      m_rules(std::make_unique<PurchaseRules>(context)),
      m_list(ownListQuery(context.data.qry_Purchase)), m_tabs(new QTabWidget(this))
{
    setAuditPhrases({purchaseCreated, purchaseEdited, purchaseDeleted});
    DataAccess& data = context.data;
    openClosed({data.qry_Purchase, data.qry_Supplier, data.qry_Inventory, data.dt_Location, m_list,
                editable(), data.dt_Purchase_Inventory});

    // Save, Cancel and Delete go their own way: lines are stored before the header.
    replaceCommand(act_Save, &Tfrm_Purchases::savePurchase);
    replaceCommand(act_Cancel, &Tfrm_Purchases::cancelPurchase);
    replaceCommand(act_Delete, &Tfrm_Purchases::deletePurchase);

    toolBar()->addSeparator();
    auto* print = new QToolButton(toolBar());
    print->setDefaultAction(act_Print);
    print->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    print->setPopupMode(QToolButton::MenuButtonPopup);
    auto* sendMenu = new QMenu(print);
    sendMenu->addAction(act_Email);
    sendMenu->addAction(act_Fax);
    print->setMenu(sendMenu);
    toolBar()->addWidget(print);
    // E-mail and Fax share one handler and differ only in the send mode passed on.
    const std::pair<QAction*, PurchaseOrderSendBy> sends[] = {
        {act_Email, PurchaseOrderSendBy::Email}, {act_Fax, PurchaseOrderSendBy::Fax}};
    for (const auto& [action, by] : sends)
        connect(action, &QAction::triggered, this, [this, by] {
            runCommand(this->context().messages, [this, by] { sendPurchase(by); });
        });
    connect(act_Print, &QAction::triggered, this,
            [this] { runCommand(this->context().messages, [this] { printPurchase(); }); });

    m_tabs->addTab(createMainPage(), QStringLiteral("Main"));
    m_tabs->addTab(createDetailPage(), QStringLiteral("Detail"));
    m_tabs->addTab(createNotesPage(), QStringLiteral("Notes"));

    layOutUnderToolBar(m_tabs);

    setEditWidgets(QList<QWidget*>{m_date, m_supplier, m_supplierButton, m_invoiceNo, m_jobCardNo,
                                   m_lines, m_notes},
                   m_supplier);
    setList(m_grid, m_list);
    keepLayout(m_grid);
    std::unique_ptr<QSettings> settings(newKestrinSettings());
    // The lines grid layout is restored from the settings here and stored again on close.
    m_lines->restoreLayout(*settings);

    // After each open, move, post or cancel, the supplier details and the cost shown are refreshed
    // from the current header.
    for (DatasetEvent event : {DatasetEvent::AfterOpen, DatasetEvent::AfterScroll,
                               DatasetEvent::AfterPost, DatasetEvent::AfterCancel})
        hookEditable(event, [this](Dataset&) {
            showSupplierValues();
            showCost();
        });
    // A purchase stored by its first line is still a new one until it is saved.
    hookEditable(DatasetEvent::AfterInsert, [this](Dataset&) { m_creating = true; });
    // A change of supplier alone refreshes only the supplier details.
    connect(editable(), &Dataset::fieldChanged, this, [this](Field* field) {
        if (field->name() == QLatin1String("SUPPLIER_ID"))
            showSupplierValues();
    });
    connect(editable(), &Dataset::currentChanged, this, [this] {
        showSupplierValues();
        showCost();
    });
    showSupplierValues();
    showCost();
}

Tfrm_Purchases::~Tfrm_Purchases()
{
    // The base class hands the record back to the shared list, which moves it once more.
    disconnect(editable(), nullptr, this, nullptr);
}

void Tfrm_Purchases::replaceCommand(QAction* action, void (Tfrm_Purchases::*flow)())
{
    // All of the action's connections to this window are removed before the replacement flow is
    // connected, so only that flow runs.
    disconnect(action, &QAction::triggered, this, nullptr);
    connect(action, &QAction::triggered, this,
            [this, flow] { runCommand(context().messages, [this, flow] { (this->*flow)(); }); });
}

QString Tfrm_Purchases::auditRecordText() const
{
    return m_supplier->currentText().trimmed();
}

void Tfrm_Purchases::savePurchase()
{
    // Save does nothing outside edit mode.
    if (mode() != Mode::Edit)
        return;
    Dataset& header = *editable();
    Dataset& lines = *context().data.dt_Purchase_Inventory;
    // An open line is posted first, so its lineStored hook updates the header before the supplier
    // check and the header's own post.
    if (lines.isActive() && lines.isEditing()) {
        try {
            lines.post();
        } catch (const SilentAbort&) {
            return; // the line check told the user; the line stays in edit
        }
    }
    // Both the combo text and SUPPLIER_ID must be non-empty, so a combo showing text while
    // SUPPLIER_ID is empty is refused too.
    if (m_supplier->currentText().trimmed().isEmpty() ||
        header.field(QStringLiteral("SUPPLIER_ID")).isEmpty()) {
        refuse(purchaseSupplierMissing, m_supplier);
        return;
    }
    if (!header.isEditing())
        header.edit();
    // A purchase counts as new if it was inserted since the last save or cancel, even after its
    // first line posted the header out of insert state.
    const bool creating = m_creating || header.state() == DatasetState::Insert;
    const QVariant id = header.field(purchaseKey).value();
    const QString description = creating ? purchaseCreated : purchaseEdited;
    // A header still in insert goes through postWithAudit, and one already posted by its lines
    // goes through postEditWithAudit.
    if (header.state() == DatasetState::Insert)
        postWithAudit(context(), header, description, auditRecordText());
    else
        postEditWithAudit(description);
    m_creating = false;
    // The commit made the lines stored on the way permanent with the header.
    context().data.endPendingEdit();
    // Only after the commit does the window return to browse, read the list again and move to the
    // saved purchase.
    setMode(Mode::Browse);
    refreshList();
    locatePurchase(id);
}

// Post, audit row, commit as one unit. A purchase its lines stored is not in the list yet,
// so when the unit is refused the typed header goes back into its edit as it stands here,
// without reading it again through the list (which would read another purchase).
void Tfrm_Purchases::postEditWithAudit(const QString& description)
{
    Dataset& header = *editable();
    QList<std::pair<int, QVariant>> typed;
    // Only fields that are not calculated are recorded, by index, to be written back later.
    for (int i = 0; i < header.fieldCount(); ++i)
        if (!header.fieldAt(i).isCalculated())
            typed.append({i, header.fieldAt(i).value()});
    const QString recordText = auditRecordText();
    try {
        // The post and the audit row are committed together, and an exception from either lands in
        // the catch below.
        context().data.commitUnit([&] {
            header.post();
            writeAudit(context(), description, recordText);
        });
    } catch (...) {
        try {
            // Values are restored only when the failed post left the header out of edit, and only
            // fields that differ are written.
            if (!header.isEditing()) {
                header.edit();
                for (const auto& [index, value] : typed)
                    if (header.fieldAt(index).value() != value)
                        header.fieldAt(index).setValue(value);
            }
        } catch (const std::exception&) {
            // The database is failing as a whole; the first error says why.
        }
        // The same exception is rethrown after restoring, so the caller still reports it.
        throw;
    }
}

void Tfrm_Purchases::cancelPurchase()
{
    DataAccess& data = context().data;
    Dataset& header = *editable();
    Dataset& lines = *data.dt_Purchase_Inventory;
    // The open line is cancelled before the header, and both before the rollback.
    if (lines.isActive() && lines.isEditing())
        lines.cancel();
    if (header.isEditing())
        header.cancel();
    // The lines and the header row they stored go back with everything since the last
    // commit.
    data.cancelPendingEdit();
    m_creating = false;
    setMode(Mode::Browse);
    // The cache may still hold rows the rollback took away.
    header.close();
    header.open();
    if (!lines.isActive())
        lines.open();
    refreshStockOnHandLists(data);
    showSupplierValues();
    showCost();
}

void Tfrm_Purchases::deletePurchase()
{
    DataAccess& data = context().data;
    Dataset& header = *editable();
    // A purchase exists only when both the list and the editable header hold a row.
    const bool hasPurchase =
        m_list->isActive() && !m_list->isEmpty() && header.isActive() && !header.isEmpty();
    const QVariant id = hasPurchase ? header.field(purchaseKey).value() : QVariant();
    // Any line marked delivered blocks the delete.
    if (hasPurchase && purchaseHasDeliveredLine(data, id)) {
        context().messages.information(purchaseDeliveredRefusal);
        return;
    }
    if (!hasPurchase) {
        context().messages.show(MessageKind::Confirmation,
                                QStringLiteral("There are no records to delete."),
                                MessageButtons::Ok);
        return;
    }
    if (context().messages.confirm(
            QStringLiteral("Are you sure you want to delete this record?"))) {
        const QString company = auditRecordText();
        // The lines, the header and the audit row are committed as one unit.
        data.commitUnit([&] {
            kestrin::deletePurchase(data);
            writeAudit(context(), purchaseDeleted, company);
        });
    }
    // Browse mode and the list reload follow whether or not the user confirmed.
    setMode(Mode::Browse);
    refreshList();
}

void Tfrm_Purchases::printPurchase()
{
    DataAccess& data = context().data;
    Dataset& lines = *data.dt_Purchase_Inventory;
    // The order is printed only when the open purchase has at least one line; otherwise the user
    // is told to add one.
    if (!lines.isActive() || lines.isEmpty() || !editable()->isActive() || editable()->isEmpty()) {
        context().messages.information(purchaseOrderWithoutLines);
        return;
    }
    showPurchaseOrder(context(), editable()->field(purchaseKey).value(), this);
}

void Tfrm_Purchases::sendPurchase(PurchaseOrderSendBy by)
{
    const Dataset& header = *editable();
    if (!header.isActive() || header.isEmpty())
        return;
    sendPurchaseOrder(context(), header.field(purchaseKey).value(),
                      header.field(QStringLiteral("SUPPLIER_ID")).value(), by);
}

void Tfrm_Purchases::chooseShowCount(const QString& text)
{
    bool ok = false;
    // The trimmed text must parse as a non-negative integer: " 50 " gives 50. 'abc' or '-5' puts
    // the last accepted count back in the combo and throws.
    const int count = text.trimmed().toInt(&ok);
    if (!ok || count < 0) {
        if (m_showCount)
            m_showCount->setCurrentText(m_shownCount);
        throw std::invalid_argument(
            QStringLiteral("'%1' is not a valid integer value").arg(text).toStdString());
    }
    // More than 1000 rows need confirmation, and declining restores the previous count; 1000
    // itself passes without asking.
    if (count > 1000 && !context().messages.confirm(manyRecordsQuestion)) {
        if (m_showCount)
            m_showCount->setCurrentText(m_shownCount);
        return;
    }
    // The accepted count is kept as text so that a later refusal can restore it.
    m_shownCount = QString::number(count);
    setPurchaseListRowLimit(*m_list, count);
}

void Tfrm_Purchases::refreshList()
{
    // The current purchase id is taken before the list closes, so the list can return to it once
    // it is read again.
    const QVariant id = editable()->isActive() && !editable()->isEmpty()
                            ? editable()->field(purchaseKey).value()
                            : QVariant();
    m_list->close();
    m_list->open();
    locatePurchase(id);
    refreshStockOnHandLists(context().data);
}

void Tfrm_Purchases::locatePurchase(const QVariant& id)
{
    // Locating is skipped for a null id or for an empty or closed list.
    if (!id.isNull() && m_list->isActive() && !m_list->isEmpty())
        m_list->locate(purchaseKey, id);
}

void Tfrm_Purchases::showMainTab()
{
    m_tabs->setCurrentIndex(1);
}

void Tfrm_Purchases::showEvent(QShowEvent* event)
{
    RecordWindow::showEvent(event);
    // Browse mode always opens on the first tab, while edit mode keeps the current tab.
    if (mode() == Mode::Browse)
        m_tabs->setCurrentIndex(0);
}

void Tfrm_Purchases::closeEvent(QCloseEvent* event)
{
    // Lines stored by an unsaved purchase go back with it.
    if (mode() == Mode::Edit)
        runCommand(context().messages, [this] { cancelPurchase(); });
    std::unique_ptr<QSettings> settings(newKestrinSettings());
    // The lines grid layout is saved on every close, after any cancel.
    m_lines->storeLayout(*settings);
    RecordWindow::closeEvent(event);
}

} // namespace kestrin
