/*
 * The dialog in which a user picks a management report, sets its parameters and previews it.
 * Picking a report in the combo box shows its description and enables only the controls that
 * report uses. request gathers the controls into a ReportRequest. The Preview action runs preview
 * inside runCommand with the message service, and preview runs the report and shows the resulting
 * document.
 */
#include "reports/report_parameters_dialog.h"

#include "reports/output/preview_window.h"
#include "reports/report_runner.h"

#include "platform/desktop_services.h"
#include "platform/message_service.h"
#include "platform/window_action.h"
#include "shell/app_context.h"
#include "shell/kestrin_application.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kestrin::reports {

using namespace Qt::StringLiterals;

namespace {

// A date box that can be empty: its lowest date shows as nothing.
QDateEdit* emptyDateBox(QWidget* parent, const QString& name)
{
    auto* box = new QDateEdit(parent);
    box->setObjectName(name);
    box->setCalendarPopup(true);
    box->setDisplayFormat(u"yyyy/MM/dd"_s);
    box->setSpecialValueText(u" "_s);
    // Starting at the minimum date makes the box show its blank special text, so the dialog opens
    // with no dates.
    box->setDate(box->minimumDate());
    box->setToolTip(u"The date range for the report to run within"_s);
    return box;
}

QDate dateOf(const QDateEdit* box)
{
    // The blank minimum date is read back as a null QDate, so an empty box reaches the request as
    // an invalid date.
    return box->date() == box->minimumDate() ? QDate() : box->date();
}

QGroupBox* radioGroup(QWidget* parent, const QString& name, const QString& title,
                      const QStringList& items, QList<QRadioButton*>& buttons)
{
    auto* group = new QGroupBox(title, parent);
    group->setObjectName(name);
    auto* grid = new QGridLayout(group);
    // Buttons fill two columns. Example: 8 show choices give 4 rows, and the 3 document types give
    // 2 rows, placed at (0,0), (1,0) and (0,1).
    const int rows = int(items.size() + 1) / 2;
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items[i], group);
        // Buttons go down the first column before starting the second, so their order in the list
        // matches the order in items.
        grid->addWidget(button, i % rows, i / rows);
        buttons << button;
    }
    return group;
}

// These are in the same order as the Invoices, Job Cards and Both buttons, because docTypeValue
// indexes this list by button position.
const QStringList docTypeValues = {u"Invoice"_s, u"Job Card"_s, u"%"_s};

} // namespace

Tfrm_Report_parameters::Tfrm_Report_parameters(AppContext& context, QWidget* parent)
    : QDialog(parent), m_context(context)
{
    setObjectName(u"Tfrm_Report_parameters"_s);
    setWindowTitle(u"Report Parameters"_s);
    setProperty("helpContext", 23);

    ComboBox_Grouped_By = new QComboBox(this);
    ComboBox_Grouped_By->setObjectName(u"ComboBox_Grouped_By"_s);
    ComboBox_Grouped_By->setToolTip(u"How do you want the report grouped"_s);
    for (const ReportChoice& choice : reportChoices())
        ComboBox_Grouped_By->addItem(choice.caption);
    // Nothing is chosen at first. Controls keep their defaults until a choice is made, and preview
    // does nothing until then.
    ComboBox_Grouped_By->setCurrentIndex(-1);

    DateEdit_Start_Date = emptyDateBox(this, u"DateEdit_Start_Date"_s);
    DateEdit_End_Date = emptyDateBox(this, u"DateEdit_End_Date"_s);
    Edit_Filter = new QLineEdit(this);
    Edit_Filter->setObjectName(u"Edit_Filter"_s);
    CheckBox_Summary = new QCheckBox(u"Summary"_s, this);
    CheckBox_Summary->setObjectName(u"CheckBox_Summary"_s);
    CheckBox_Summary->setToolTip(u"View only headings and totals"_s);

    RadioGroup_Show =
        radioGroup(this, u"RadioGroup_Show"_s, u"Show"_s, showChoices(), m_showButtons);
    // showAll is used as an index into the buttons, so it must match All's position in
    // showChoices.
    m_showButtons[showAll]->setChecked(true);
    RadioGroup_Doc_Type = radioGroup(this, u"RadioGroup_Doc_Type"_s, u"Document Type"_s,
                                     {u"Invoices"_s, u"Job Cards"_s, u"Both"_s}, m_docTypeButtons);
    // Both is the last button, so the default document type is "%".
    m_docTypeButtons.last()->setChecked(true);

    memo_Description = new QPlainTextEdit(this);
    memo_Description->setObjectName(u"memo_Description"_s);
    memo_Description->setReadOnly(true);
    memo_Description->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    memo_Description->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo_Description->setFixedHeight(120);

    act_Preview = addWindowAction(this, u"act_Preview"_s, u"&Preview"_s, u"Preview the report"_s);
    Button_Preview = new QPushButton(this);
    Button_Preview->setText(act_Preview->text());
    Button_Preview->setToolTip(act_Preview->toolTip());
    connect(Button_Preview, &QPushButton::clicked, act_Preview, &QAction::trigger);

    auto* form = new QFormLayout;
    form->addRow(u"Report Name"_s, ComboBox_Grouped_By);
    form->addRow(u"Start Date"_s, DateEdit_Start_Date);
    form->addRow(u"End Date"_s, DateEdit_End_Date);
    form->addRow(u"Filter"_s, Edit_Filter);
    form->addRow(QString(), CheckBox_Summary);
    auto* groups = new QHBoxLayout;
    groups->addWidget(RadioGroup_Show);
    groups->addWidget(RadioGroup_Doc_Type);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button_Preview);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(groups);
    layout->addWidget(new QLabel(u"Description"_s, this));
    layout->addWidget(memo_Description);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize); // a fixed border

    connect(ComboBox_Grouped_By, &QComboBox::currentIndexChanged, this,
            &Tfrm_Report_parameters::reportChosen);
    connect(act_Preview, &QAction::triggered, this,
            [this] { runCommand(m_context.messages, [this] { preview(); }); });
}

int Tfrm_Report_parameters::showIndex() const
{
    for (int i = 0; i < m_showButtons.size(); ++i)
        if (m_showButtons[i]->isChecked())
            return i;
    // With no button checked, the request falls back to showAll.
    return showAll;
}

QString Tfrm_Report_parameters::docTypeValue() const
{
    for (int i = 0; i < m_docTypeButtons.size(); ++i)
        if (m_docTypeButtons[i]->isChecked())
            return docTypeValues[i];
    // With no button checked, the request falls back to both document types.
    return u"%"_s;
}

ReportRequest Tfrm_Report_parameters::request() const
{
    ReportRequest request;
    // The combo's index is the report number, because the items were added in reportChoices order;
    // with nothing chosen it is -1.
    request.report = ComboBox_Grouped_By->currentIndex();
    request.start = dateOf(DateEdit_Start_Date);
    request.end = dateOf(DateEdit_End_Date);
    request.filter = Edit_Filter->text();
    request.show = showIndex();
    request.docType = docTypeValue();
    request.summary = CheckBox_Summary->isChecked();
    return request;
}

void Tfrm_Report_parameters::reportChosen(int index)
{
    // This guards against the -1 sent when the combo is cleared or nothing is chosen.
    if (index < 0 || index >= reportChoices().size())
        return;
    const ReportChoice& choice = reportChoices().at(index);
    memo_Description->setPlainText(choice.description);
    // The filter is cleared on every change of report, so text typed for one report is not carried
    // over to another.
    Edit_Filter->clear();
    Edit_Filter->setEnabled(choice.usesFilter);
    for (QWidget* control :
         {static_cast<QWidget*>(DateEdit_Start_Date), static_cast<QWidget*>(DateEdit_End_Date),
          static_cast<QWidget*>(RadioGroup_Show), static_cast<QWidget*>(RadioGroup_Doc_Type)})
        control->setEnabled(choice.usesJobControls);
}

void Tfrm_Report_parameters::preview()
{
    const ReportRequest chosen = request();
    // With no report chosen, nothing runs.
    if (chosen.report < 0)
        return;
    Document document;
    {
        // The busy cursor lasts only while the report runs and is gone before the preview window
        // opens.
        BusyCursor busy(m_context.desktop);
        // runReport receives a callback that asks the user to enter a value through the message
        // service.
        document = runReport(m_context.data, chosen,
                             [this] { m_context.messages.information(u"Please enter a value"_s); });
    }
    showPreview(document, m_context.messages, m_context.desktop, this);
}

} // namespace kestrin::reports
