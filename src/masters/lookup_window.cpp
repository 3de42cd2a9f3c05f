/*
 * Defines the six one-field lookup lists and the window that edits any of them. Each LookupList
 * row names the window class, dataset, column, captions, empty warning, audit phrases, whether a
 * declined delete refreshes the list, and a help topic; findLookupList picks a row by class name,
 * and LookupWindow builds a grid with a single line edit from it. A save checks the text for
 * emptiness when a warning is set, then capitalises it.
 */
#include "lookup_window.h"

#include "field_rows.h"

#include "data/data_access.h"
#include "dataset/dataset.h"
#include "dataset_widgets/field_binding.h"
#include "grid/data_grid.h"
#include "shell/app_context.h"
#include "shell/text_helpers.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>
#include <QVBoxLayout>

namespace kestrin {

const QList<LookupList>& lookupLists()
{
    // The last two values of each row are refreshAfterDeclinedDelete and helpTopic; the advert row
    // has an empty warning, so its check is left to the dataset's required rule.
    static const QList<LookupList> lists = {
        {"Tfrm_Job_Type", "Job Type", "dt_Job_Type", "JOB_TYPE", "Job Type",
         "The type of job e.g. leaking geyser", "Please insert a job type.", "created job type",
         "edited job type", "deleted job type", false, 16},
        {"Tfrm_Suburb", "Suburb", "dt_Suburb", "SUBURB", "Suburb", "The name of the suburb",
         "Please insert a suburb.", "created suburb", "edited suburb", "deleted suburb", true, 67},
        {"Tfrm_City", "City", "dt_City", "CITY", "City", "The name of the city",
         "Please insert a city name", "created city", "edited city", "deleted city ", true, 66},
        {"Tfrm_Emp_Type", "Employee Type", "dt_Employee_Type", "EMPLOYEE_TYPE", "Type",
         "The type of employee, e.g. plumber, electrician, etc.", "Please insert a type",
         "created employee type", "edited employee type", "deleted employee type ", true, 12},
        {"Tfrm_Advert_Type", "Advert Type", "dt_Advert", "ADVERT", "Advert Type",
         "How did the client hear about you", QString(), "created advert type",
         "edited advert type", "deleted advert", true, 18},
        {"Tfrm_Payment_Type", "Payment Type", "dt_Payment_Type", "PAYMENT_TYPE", "Payment Type",
         "The type of payment e.g cash, cheque, etc.", "Please insert a payment type.",
         "created payment type", "edited payment type", "deleted payment type", false, 20},
    };
    return lists;
}

const LookupList* findLookupList(const QString& className)
{
    // A linear search; the pointer returned points into the static table, so it stays valid for
    // the program's life, and an unknown name gives nullptr.
    for (const LookupList& list : lookupLists())
        if (list.className == className)
            return &list;
    return nullptr;
}

// The grid is made in the initialiser list with editable(), which works because RecordWindow,
// constructed first, already holds the dataset.
LookupWindow::LookupWindow(AppContext& context, const LookupList& list, QWidget* parent)
    : RecordWindow(context, list.className, list.caption, context.data.dataset(list.datasetName),
                   parent),
      m_lookup(list), m_editor(new QLineEdit(this)),
      m_grid(new DataGrid(editable(), {list.field}, this))
{
    setAuditPhrases({list.created, list.edited, list.deleted});
    Dataset* data = editable();
    openClosed({data});

    m_editor->setObjectName(list.field);
    // Every lookup list caps its text at 50 characters, whichever list it is.
    m_editor->setMaxLength(50);
    form::setHint(m_editor, list.hint);
    new FieldBinding(data, list.field, m_editor, this);

    QFormLayout* details = layOutListAndDetails(m_grid, list.caption, 360);
    form::setHint(form::addRow(details, list.label, m_editor), list.hint);

    setEditWidgets({m_editor}, m_editor);
    setList(m_grid, data);
}

bool LookupWindow::checkRecord()
{
    if (m_lookup.emptyWarning.isEmpty())
        return true;
    // Text of only blanks counts as empty once trimmed, so "  " is refused with the list's
    // warning.
    if (trimControl(editable()->field(m_lookup.field).asString()).isEmpty())
        return refuse(m_lookup.emptyWarning, m_editor);
    return true;
}

void LookupWindow::normaliseRecord()
{
    Field& field = editable()->field(m_lookup.field);
    // Capitalising first means the empty test below sees the text after clean-up.
    const QString text = capitalise(field.asString());
    // An empty text stays empty, so the required rule of the dataset can refuse it.
    if (text.isEmpty())
        field.clear();
    else
        field.setValue(text);
}

QString LookupWindow::auditRecordText() const
{
    return editable()->field(m_lookup.field).asString();
}

} // namespace kestrin
