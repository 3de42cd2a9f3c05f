/*
 * Builds the client window's two tab groups. Each widget is named after its client column and
 * limited to that column's length. The Primary Information group is laid out as two stretching
 * columns, and the Notes group holds a single box. The edit widgets are then bound to the client
 * dataset. After the bindings, Suburb and City get pick lists over their lookup datasets, and
 * Province and Postal Code are refilled from stored values each time the focus enters them.
 */
#include "client_form.h"

#include "client_rules.h"
#include "data/data_access.h"
#include "dataset_widgets/field_binding.h"
#include "field_rows.h"
#include "pick_lists.h"
#include "shell/app_context.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace kestrin {

using namespace form;

namespace {

QLineEdit* lineEdit(QWidget* parent, const char* name, int maxLength)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setMaxLength(maxLength);
    return edit;
}

QComboBox* comboBox(QWidget* parent, const char* name, bool editable, int maxLength)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QLatin1String(name));
    combo->setEditable(editable);
    // NoInsert keeps typed text out of the item list, so only the stored field value changes.
    if (editable)
        combo->setInsertPolicy(QComboBox::NoInsert);
    // A non-editable combo has no line edit, so the length limit applies only to editable ones.
    // Suburb and City pass false and 0, because their texts come from pick lists.
    if (editable && maxLength > 0)
        combo->lineEdit()->setMaxLength(maxLength);
    return combo;
}

QFormLayout* formLayout(QWidget* parent)
{
    auto* form = new QFormLayout(parent);
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Lets every field widen with the column instead of keeping its size hint.
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    return form;
}

} // namespace

ClientForm buildClientForm(AppContext& context, QWidget* primaryTab, QWidget* notesTab)
{
    ClientForm f;
    Dataset* client = context.data.dt_Client;

    f.primary = new QGroupBox(QStringLiteral("Client Details"), primaryTab);
    f.Title = comboBox(f.primary, "TITLE", true, 10);
    // Title stays editable, so a title not in this list can still be typed, up to 10 characters.
    f.Title->addItems({"Mr", "Mrs", "Miss", "Dr", "Prof"});
    f.Name = lineEdit(f.primary, "NAME", 50);
    f.Surname = lineEdit(f.primary, "SURNAME", 50);
    f.Company = lineEdit(f.primary, "COMPANY", 50);
    f.TelephoneHome = lineEdit(f.primary, "TELEPHONE_HOME", 20);
    f.TelephoneWork = lineEdit(f.primary, "TELEPHONE_WORK", 20);
    f.Fax = lineEdit(f.primary, "FAX", 20);
    f.Cell = lineEdit(f.primary, "CELL", 20);
    f.Email = lineEdit(f.primary, "EMAIL", 50);
    f.IdNumber = lineEdit(f.primary, "ID_NO", 15);
    f.TaxNumber = lineEdit(f.primary, "VAT_REG", 10);
    f.Code = lineEdit(f.primary, "CLIENT_CODE", 20);
    f.Address = lineEdit(f.primary, "ADDRESS", 50);
    f.Suburb = comboBox(f.primary, "SUBURB", false, 0);
    f.SuburbEllipsis = new QToolButton(f.primary);
    f.SuburbEllipsis->setObjectName(QStringLiteral("btn_Suburb"));
    f.City = comboBox(f.primary, "CITY", false, 0);
    f.CityEllipsis = new QToolButton(f.primary);
    f.CityEllipsis->setObjectName(QStringLiteral("btn_City"));
    f.Province = comboBox(f.primary, "PROVINCE", true, 50);
    f.PostalAddress = new QPlainTextEdit(f.primary);
    f.PostalAddress->setObjectName(QStringLiteral("POSTAL_ADDRESS"));
    // Tab moves on to the next field instead of inserting a tab into the address.
    f.PostalAddress->setTabChangesFocus(true);
    f.PostalAddress->setFixedHeight(86);
    // The "&" makes Alt+P the mnemonic. This function connects no action to the button.
    f.Copy = new QPushButton(QStringLiteral("Co&py"), f.primary);
    f.Copy->setObjectName(QStringLiteral("btn_Copy"));
    f.PostalCode = comboBox(f.primary, "POSTAL_CODE", true, 5);

    const QString suburbHint =
        QStringLiteral("Select the client's suburb - click the ellipses to add a new suburb");
    f.Suburb->setToolTip(suburbHint);
    f.Suburb->setStatusTip(suburbHint);

    auto* left = new QWidget(f.primary);
    auto* leftForm = formLayout(left);
    leftForm->setContentsMargins(0, 0, 0, 0);
    leftForm->addRow(QStringLiteral("Title:"), f.Title);
    leftForm->addRow(QStringLiteral("Name:"), f.Name);
    leftForm->addRow(QStringLiteral("Surname:"), f.Surname);
    leftForm->addRow(QStringLiteral("Company:"), f.Company);
    leftForm->addRow(QStringLiteral("Telephone Home:"), f.TelephoneHome);
    leftForm->addRow(QStringLiteral("Telephone Work:"), f.TelephoneWork);
    leftForm->addRow(QStringLiteral("Fax:"), f.Fax);
    leftForm->addRow(QStringLiteral("Cell/Mobile:"), f.Cell);
    leftForm->addRow(QStringLiteral("E-mail:"), f.Email);
    leftForm->addRow(QStringLiteral("ID Number:"), f.IdNumber);
    leftForm->addRow(QStringLiteral("Tax/Bus. Reg. No.:"), f.TaxNumber);
    leftForm->addRow(QStringLiteral("Code:"), f.Code);

    auto* right = new QWidget(f.primary);
    auto* rightForm = formLayout(right);
    rightForm->setContentsMargins(0, 0, 0, 0);
    // Address, Suburb and City are the required fields of the right column. They get the framed
    // look, and the legend at the foot of the column explains it.
    rightForm->addRow(QStringLiteral("Address:"), markRequired(f.Address, RequiredLook::Framed));
    rightForm->addRow(
        QStringLiteral("Suburb:"),
        withEllipsis(markRequired(f.Suburb, RequiredLook::Framed), f.SuburbEllipsis, 4));
    rightForm->addRow(QStringLiteral("City:"),
                      withEllipsis(markRequired(f.City, RequiredLook::Framed), f.CityEllipsis, 4));
    rightForm->addRow(QStringLiteral("Province/State:"), f.Province);
    auto* postal = new QWidget(right);
    auto* postalLayout = new QHBoxLayout(postal);
    postalLayout->setContentsMargins(0, 0, 0, 0);
    postalLayout->addWidget(f.PostalAddress, 1);
    postalLayout->addWidget(f.Copy, 0, Qt::AlignTop);
    rightForm->addRow(QStringLiteral("Postal Address:"), postal);
    rightForm->addRow(QStringLiteral("Postal Code:"), f.PostalCode);
    // The postal code is at most 5 characters, so a capped width stops it from stretching across
    // the column.
    f.PostalCode->setMaximumWidth(120);
    rightForm->addRow(QString(), requiredLegend(right, RequiredLook::Framed));

    auto* columns = new QHBoxLayout(f.primary);
    columns->setSpacing(24);
    // Equal stretch splits the width evenly, and top alignment keeps a shorter column from being
    // spread out vertically.
    columns->addWidget(left, 1, Qt::AlignTop);
    columns->addWidget(right, 1, Qt::AlignTop);

    auto* primaryLayout = new QVBoxLayout(primaryTab);
    primaryLayout->addWidget(f.primary);
    // The stretch keeps the group at the top of the tab instead of letting it fill the height.
    primaryLayout->addStretch();

    f.notesGroup = new QGroupBox(QStringLiteral("Notes"), notesTab);
    f.Notes = new QPlainTextEdit(f.notesGroup);
    f.Notes->setObjectName(QStringLiteral("NOTES"));
    (new QVBoxLayout(f.notesGroup))->addWidget(f.Notes);
    (new QVBoxLayout(notesTab))->addWidget(f.notesGroup);

    // Each edit widget is paired with the client column it shows. The Copy and "..." buttons are
    // left out because they hold no value.
    const QList<QPair<QWidget*, const char*>> bound = {
        {f.Title, "TITLE"},
        {f.Name, "NAME"},
        {f.Surname, "SURNAME"},
        {f.Company, "COMPANY"},
        {f.TelephoneHome, "TELEPHONE_HOME"},
        {f.TelephoneWork, "TELEPHONE_WORK"},
        {f.Fax, "FAX"},
        {f.Cell, "CELL"},
        {f.Province, "PROVINCE"},
        {f.City, "CITY"},
        {f.Suburb, "SUBURB"},
        {f.Address, "ADDRESS"},
        {f.Email, "EMAIL"},
        {f.IdNumber, "ID_NO"},
        {f.TaxNumber, "VAT_REG"},
        {f.PostalAddress, "POSTAL_ADDRESS"},
        {f.PostalCode, "POSTAL_CODE"},
        {f.Code, "CLIENT_CODE"},
        {f.Notes, "NOTES"},
    };
    // The binding objects are created for their effect. Their pointers are not kept here.
    for (const auto& [widget, field] : bound)
        new FieldBinding(client, QLatin1String(field), widget, widget);
    // After the bindings, so the stored text wins over an empty pick.
    new PickList(f.Suburb, context.data.dt_Suburb, QStringLiteral("SUBURB"), client,
                 QStringLiteral("SUBURB"));
    new PickList(f.City, context.data.dt_City, QStringLiteral("CITY"), client,
                 QStringLiteral("CITY"));
    fillOnEntry(context, f.Province, provinceValues, QStringLiteral("PROVINCE"));
    fillOnEntry(context, f.PostalCode, postalCodeValues, QStringLiteral("POSTAL_CODE"));
    return f;
}

} // namespace kestrin
