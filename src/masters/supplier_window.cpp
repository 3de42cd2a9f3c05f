/*
 * Builds the supplier master window from a description handed to MasterRecordWindow: list columns
 * and captions, form fields, and the supplier rules for checking, normalising, auditing and
 * refusing deletes. The window then adds an SMS action and an Export action to the grid's
 * right-click menu. An event filter on the province drop-down refills that drop-down from the
 * clients' provinces each time it gains focus.
 */
#include "supplier_window.h"

#include "data/data_access.h"
#include "grid/data_grid.h"
#include "platform/icons.h"
#include "platform/message_service.h"
#include "platform/window_action.h"
#include "shell/app_context.h"
#include "shell/database_helpers.h"
#include "shell/kestrin_application.h"
#include "sms_commands.h"
#include "supplier_rules.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QSignalBlocker>
#include <QTreeView>

namespace kestrin {

using form::FieldKind;
using form::Side;

namespace {

// Turns the purchase lookup into the message that blocks a delete. The result is an empty string
// when the lookup finds no purchase for the supplier.
QString supplierReference(DataAccess& data, const QVariant& supplierId)
{
    const std::optional<int> purchase = people::firstPurchaseOfSupplier(data, supplierId);
    return purchase ? people::supplierInPurchaseMessage(*purchase) : QString();
}

MasterDescription supplierWindow()
{
    using R = form::FieldRow;
    const Side right = Side::Right;
    form::FieldRow city = form::cityRow();
    form::FieldRow suburb = form::suburbRow();
    // The shared city and suburb rows are copied and marked required for suppliers only. This
    // matches checkSupplier, which also rejects a blank suburb or city.
    city.required = suburb.required = true;
    // Telephone is required on Save but, as before, not highlighted.
    return {
        .className = "Tfrm_Supplier",
        .caption = "Supplier",
        .noun = "supplier",
        .editable = &DataAccess::dt_Supplier,
        .listQuery = &DataAccess::qry_Supplier,
        .listColumns = {"SUPPLIER_ID", "COMPANY", "TELEPHONE", "ADDRESS", "SUBURB", "CITY",
                        "POSTAL_CODE", "FAX", "EMAIL", "PROVINCE", "VAT_REG", "NOTES"},
        .listCaptions = {"Supplier No.", "Company", "Telephone", "Address", "Suburb", "City",
                         "Postal Code", "Fax", "E-mail", "Province", "Tax No.", "Notes"},
        .gridName = "grd_Supplier",
        .listName = "Supplier",
        .listGroup = "Supplier Info",
        .filterHint = "Apply the filter",
        .fieldsTab = "Primary Information",
        .fieldsGroup = "Supplier",
        .fields =
            {
                R{.caption = "Company", .column = "COMPANY", .maxLength = 50, .required = true},
                R{.caption = "Telephone", .column = "TELEPHONE", .maxLength = 20},
                R{.caption = "Fax", .column = "FAX", .maxLength = 20},
                R{.caption = "Province/State",
                  .column = "PROVINCE",
                  .kind = FieldKind::FreeText,
                  .maxLength = 50,
                  .side = right},
                city,
                suburb,
                R{.caption = "Address",
                  .column = "ADDRESS",
                  .maxLength = 50,
                  .required = true,
                  .side = right},
                R{.caption = "E-mail", .column = "EMAIL", .maxLength = 50},
                R{.caption = "Tax/Bus. Reg. No.",
                  .column = "VAT_REG",
                  .maxLength = 20,
                  .hint = "The supplier's VAT number if applicable"},
                R{.caption = "Postal Code",
                  .column = "POSTAL_CODE",
                  .maxLength = 50,
                  .side = right},
            },
        .notesHint = "Additional information about the supplier",
        .check = people::checkSupplier,
        .normalise = people::normaliseSupplier,
        .auditText = companyAuditText,
        .idColumn = "SUPPLIER_ID",
        .referenceMessage = supplierReference,
    };
}

} // namespace

// The members are set after the base constructor has built the fields from supplierWindow(), so
// fieldWidget can find the PROVINCE editor. The code below relies on that editor being a
// QComboBox.
Tfrm_Supplier::Tfrm_Supplier(AppContext& context, QWidget* parent)
    : MasterRecordWindow(context, supplierWindow(), parent),
      act_SMS(addWindowAction(this, QStringLiteral("act_SMS"), QStringLiteral("&SMS"))),
      m_province(qobject_cast<QComboBox*>(fieldWidget(QStringLiteral("PROVINCE"))))
{
    connect(act_SMS, &QAction::triggered, this, [this] {
        AppContext& app = this->context();
        // smsSelectedSupplier works from the context, not from the window, so the lambda captures
        // only the context reference. runCommand runs it with the context's message service.
        runCommand(app.messages, [&app] { smsSelectedSupplier(app); });
    });
    // Filtering the combo lets eventFilter see each FocusIn on it before the combo handles it.
    m_province->installEventFilter(this);

    act_Export =
        addWindowAction(this, QStringLiteral("act_Export"), QStringLiteral("&Export"), {},
                        themeIcon(QStringLiteral("document-export"), QStyle::SP_DialogSaveButton));
    connectExport(act_Export, listQuery(), QStringLiteral("Suppliers"));
    // ActionsContextMenu makes the grid's right-click menu show exactly the actions added next,
    // Export first and then SMS.
    grid()->view()->setContextMenuPolicy(Qt::ActionsContextMenu);
    grid()->view()->addAction(act_Export);
    grid()->view()->addAction(act_SMS);
}

void Tfrm_Supplier::refillProvinces()
{
    // The text typed so far stays; the list is not an edit of the record.
    const QSignalBlocker blocker(m_province);
    // The list is queried afresh on each call, so a province typed for a client since the last
    // refill appears at once.
    fillDistinctValues(context().data, people::supplierProvincesSql, m_province,
                       QStringLiteral("PROVINCE"));
}

bool Tfrm_Supplier::eventFilter(QObject* watched, QEvent* event)
{
    // The refill happens on every focus entry, by mouse or keyboard, and runCommand takes a query
    // failure to the message service. The event is then still handed to the base filter.
    if (watched == m_province && event->type() == QEvent::FocusIn)
        runCommand(context().messages, [this] { refillProvinces(); });
    return MasterRecordWindow::eventFilter(watched, event);
}

} // namespace kestrin
