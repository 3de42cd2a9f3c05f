/*
 * Describes the insurer master window to MasterRecordWindow and adds the statement commands.
 * insurerWindow fills a MasterDescription with the insurer list query, its columns and captions,
 * the field rows and the people rules for insurers; the base class builds the list, search and
 * fields tabs from it. The constructor then sets hints on the inherited edit, delete and cancel
 * actions and puts a Statement button, with an E-mail entry in its menu, on the tool bar.
 */
#include "insurer_window.h"

#include "data/data_access.h"
#include "insurer_rules.h"
#include "platform/icons.h"
#include "platform/message_service.h"
#include "platform/window_action.h"
#include "shell/app_context.h"
#include "shell/kestrin_application.h"
#include "statement_commands.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

namespace kestrin {

using form::FieldKind;

namespace {

QString insurerReference(DataAccess& data, const QVariant& insurerId)
{
    // An empty string tells the base window nothing refers to the insurer; otherwise the message
    // names the job card found.
    const std::optional<int> jobCard = people::firstJobCardOfInsurer(data, insurerId);
    return jobCard ? people::insurerInJobCardMessage(*jobCard) : QString();
}

MasterDescription insurerWindow()
{
    using R = form::FieldRow;
    // listCaptions pair with listColumns by position, so the two lists must keep the same length
    // and order; the INSURER_ID value of the record is what insurerReference receives when a
    // delete is checked.
    return {
        .className = "Tfrm_Insurer",
        .caption = "Insurer",
        .noun = "insurer",
        .editable = &DataAccess::dt_Insurer,
        .listQuery = &DataAccess::qry_Insurer,
        .listColumns = {"COMPANY", "NAME", "SURNAME", "TELEPHONE", "FAX", "CELL", "EMAIL",
                        "POSTAL_ADDRESS", "VAT_NO", "VENDOR_NO"},
        .listCaptions = {"Company", "Name", "Surname", "Telephone", "Fax", "Cell", "E-mail",
                         "Postal Address", "Tax No.", "Vendor No."},
        .gridName = "grd_Insurer",
        .listName = "Insurer",
        .storeFilter = false,
        .listHint = "List of insurers",
        .filterHint = "Seach for specific records",
        .resetCaption = "C&lear",
        .resetHint = "Clear the search criteria",
        .fieldsTab = "Detail",
        .fieldsGroup = "Insurer",
        .fields =
            {
                R{.caption = "Insurer",
                  .column = "COMPANY",
                  .maxLength = 50,
                  .hint = "The name of the insurance company",
                  .required = true},
                R{.caption = "Phone", .column = "TELEPHONE", .maxLength = 20},
                R{.caption = "Fax", .column = "FAX", .maxLength = 20},
                R{.caption = "E-mail", .column = "EMAIL", .maxLength = 50},
                R{.caption = "Contact Name", .column = "NAME", .maxLength = 50},
                R{.caption = "Contact Surname", .column = "SURNAME", .maxLength = 50},
                R{.caption = "Postal Address",
                  .column = "POSTAL_ADDRESS",
                  .kind = FieldKind::Address},
                R{.caption = "Tax/Bus. Reg. No.", .column = "VAT_NO", .maxLength = 50},
                R{.caption = "Vendor Number",
                  .column = "VENDOR_NO",
                  .maxLength = 20,
                  .hint = "Your vendor number for the insurer"},
            },
        .oneColumnWidth = 560,
        .check = people::checkInsurer,
        .normalise = people::normaliseInsurer,
        .auditText = companyAuditText,
        .idColumn = "INSURER_ID",
        .referenceMessage = insurerReference,
    };
}

} // namespace

// Both actions are const members created in the initialiser list, so they exist before the body
// wires them; the E-mail action is given only a name and caption.
Tfrm_Insurer::Tfrm_Insurer(AppContext& context, QWidget* parent)
    : MasterRecordWindow(context, insurerWindow(), parent),
      act_Statement(addWindowAction(
          this, QStringLiteral("act_Statement"), QStringLiteral("S&tatement"),
          QStringLiteral("Generate a statement for the insurer"),
          themeIcon(QStringLiteral("document-print-preview"), QStyle::SP_FileDialogInfoView))),
      act_Email(addWindowAction(this, QStringLiteral("act_Email"), QStringLiteral("E-mail")))
{
    setCommandHint(act_Edit, QStringLiteral("Edit the existing record"));
    setCommandHint(act_Delete, QStringLiteral("Delete the current record"));
    setCommandHint(act_Cancel, QStringLiteral("Cancel changes to the current record"));

    // Each command takes the context when it is triggered and runs through runCommand with the
    // application's message service.
    connect(act_Email, &QAction::triggered, this, [this] {
        AppContext& app = this->context();
        runCommand(app.messages, [&app] { emailInsurerStatement(app); });
    });
    connect(act_Statement, &QAction::triggered, this, [this] {
        AppContext& app = this->context();
        runCommand(app.messages, [this, &app] { showInsurerStatement(app, this); });
    });
    auto* statementMenu = new QMenu(this);
    statementMenu->addAction(act_Email);
    // E-mail is reached only through the Statement button's menu; it is never added to the tool
    // bar itself.
    act_Statement->setMenu(statementMenu);
    toolBar()->addSeparator();
    toolBar()->addAction(act_Statement);
    // MenuButtonPopup lets a click on the button run the statement while its arrow opens the menu;
    // the cast is checked so a missing button leaves the default popup mode.
    if (auto* button = qobject_cast<QToolButton*>(toolBar()->widgetForAction(act_Statement)))
        button->setPopupMode(QToolButton::MenuButtonPopup);
}

} // namespace kestrin
