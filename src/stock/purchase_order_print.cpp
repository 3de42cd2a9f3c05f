/*
 * Turns a stored purchase into its purchase order document and either previews it or saves it as
 * PDF and opens an e-mail draft to the supplier. Both paths build the document with
 * reports::preparePurchaseOrder. Sending then reads the supplier's company, e-mail and fax from
 * TBL_SUPPLIER to address the draft and name it in the message.
 */
#include "purchase_order_print.h"

#include "data/data_access.h"
#include "data/data_query.h"
#include "messaging/email_window_opener.h"
#include "messaging/mail_message.h"
#include "platform/desktop_services.h"
#include "reports/documents/purchase_order.h"
#include "reports/output/export_filters.h"
#include "reports/output/preview_window.h"
#include "shell/app_context.h"
#include "shell/outgoing_mail.h"

namespace kestrin {

namespace {

struct SupplierAddress {
    QString company;
    QString email;
    QString fax;
};

// An unknown supplier gives an empty company, e-mail and fax, so the draft opens with an empty
// address instead of failing.
SupplierAddress supplierAddress(DataAccess& data, const QVariant& supplierId)
{
    const std::optional<db::Row> supplier =
        queryIn(data).row(QStringLiteral("SELECT COMPANY, EMAIL, FAX FROM TBL_SUPPLIER "
                                         "WHERE SUPPLIER_ID = :SUPPLIER_ID"),
                          {{QStringLiteral("SUPPLIER_ID"), supplierId}});
    if (!supplier)
        return {};
    return {supplier->value(0).toString(), supplier->value(1).toString(),
            supplier->value(2).toString()};
}

} // namespace

void showPurchaseOrder(AppContext& context, const QVariant& purchaseId, QWidget* parent)
{
    const reports::Document order = reports::preparePurchaseOrder(context.data, purchaseId);
    reports::showPreview(order, context.messages, context.desktop, parent);
}

void sendPurchaseOrder(AppContext& context, const QVariant& purchaseId, const QVariant& supplierId,
                       PurchaseOrderSendBy by)
{
    DataAccess& data = context.data;
    reports::Document order;
    {
        // The busy cursor covers only the preparation and is gone before the save dialog opens.
        BusyCursor busy(context.desktop);
        order = reports::preparePurchaseOrder(data, purchaseId);
    }
    const QString pdf = reports::savePdfAs(order, context.desktop);
    // Returning here also skips the supplier lookup, so a cancelled dialog touches the database no
    // further.
    if (pdf.isEmpty())
        return;
    const SupplierAddress supplier = supplierAddress(data, supplierId);
    const OutgoingMessage message = purchaseOrderMessage(supplier.company);
    // The order goes out unsigned, as the supplier has always received it.
    EmailDraft draft;
    // For fax, faxAddress combines the supplier's fax number with the configured gateway domain
    // into the address the draft is sent to.
    draft.to = by == PurchaseOrderSendBy::Email ? supplier.email
                                                : faxAddress(supplier.fax, faxGatewayDomain());
    draft.subject = message.subject;
    draft.body = message.body;
    // The sender is the EMAIL value of the settings.
    draft.from = data.settingsValue(QStringLiteral("EMAIL")).toString();
    draft.attachmentList = joinAttachmentList({pdf});
    showEmailWindow(context, draft);
}

} // namespace kestrin
