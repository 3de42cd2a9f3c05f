/*
 * Builds the rows of the job card's forms from static row descriptions. Each JobFormRow's kind
 * picks a widget, which is named after its column and given its hint. For the bound kinds, the
 * widget is also tied to the job dataset by a FieldBinding parented to it. addJobFormRows walks
 * the rows in order, takes Own rows' widgets from the caller's hash, and lays each row out with
 * its caption, its required frame and an optional "..." button. It returns the widgets by column
 * so the window can wire them further.
 */
#include "job_form_rows.h"

#include "dataset_widgets/field_binding.h"
#include "masters/field_rows.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace kestrin {

namespace {

// Read-only and reached by click rather than by Tab, so shown and worked values can still be
// selected but are skipped while typing through the form.
QLineEdit* shownValue(QWidget* parent, const QString& name, bool number)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::ClickFocus);
    if (number)
        edit->setAlignment(Qt::AlignRight);
    return edit;
}

QDateTimeEdit* dateTimeEdit(QWidget* parent, const QString& column, bool withTime)
{
    auto* edit = new QDateTimeEdit(parent);
    edit->setObjectName(column);
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(withTime ? QStringLiteral("yyyy/MM/dd hh:mm")
                                    : QStringLiteral("yyyy/MM/dd"));
    // The blank special text is what the minimum date displays, which is how an empty date looks.
    edit->setSpecialValueText(QStringLiteral(" "));
    return edit;
}

// The widget of a bound kind, not yet bound.
QWidget* newField(QWidget* parent, Dataset* job, const JobFormRow& row)
{
    const QString column = QString::fromLatin1(row.column);
    switch (row.kind) {
    case JobFieldKind::Text:
    case JobFieldKind::Amount: {
        // The binding holds the box to its column's length.
        QLineEdit* edit = form::boundLineEdit(job, column, 0, parent);
        if (row.kind == JobFieldKind::Amount)
            edit->setAlignment(Qt::AlignRight);
        return edit;
    }
    case JobFieldKind::DateTime:
    case JobFieldKind::Date:
        return dateTimeEdit(parent, column, row.kind == JobFieldKind::DateTime);
    case JobFieldKind::Memo: {
        auto* memo = new QPlainTextEdit(parent);
        memo->setObjectName(column);
        memo->setFixedHeight(90);
        return memo;
    }
    case JobFieldKind::Flag: {
        auto* box = new QCheckBox(QString::fromLatin1(row.caption), parent);
        box->setObjectName(column);
        return box;
    }
    case JobFieldKind::Count: {
        auto* count = new QSpinBox(parent);
        count->setObjectName(column);
        count->setRange(0, 100000);
        return count;
    }
    case JobFieldKind::Shown:
    case JobFieldKind::ShownAmount:
        return shownValue(parent, column, row.kind == JobFieldKind::ShownAmount);
    case JobFieldKind::Worked:
    case JobFieldKind::WorkedAmount:
        return shownValue(parent, column, row.kind == JobFieldKind::WorkedAmount);
    // Own rows get no widget here; the window supplies them through addJobFormRows.
    case JobFieldKind::Own:
        break;
    }
    return nullptr;
}

// The kinds that makeJobField still has to bind are the dates, memo, flag, count and the shown
// kinds. Worked values are filled in by the window, and Own widgets are left to the window.
bool isBound(JobFieldKind kind)
{
    // Text boxes are bound as they are made.
    return kind != JobFieldKind::Text && kind != JobFieldKind::Amount &&
           kind != JobFieldKind::Worked && kind != JobFieldKind::WorkedAmount &&
           kind != JobFieldKind::Own;
}

} // namespace

QWidget* makeJobField(QWidget* parent, Dataset* job, const JobFormRow& row)
{
    QWidget* field = newField(parent, job, row);
    if (!field)
        return nullptr;
    form::setHint(field, QString::fromLatin1(row.hint));
    if (isBound(row.kind))
        new FieldBinding(job, field->objectName(), field, field);
    return field;
}

JobFormWidgets addJobFormRows(QFormLayout* form, QWidget* parent, Dataset* job,
                              std::initializer_list<JobFormRow> rows, const OwnJobFields& own)
{
    JobFormWidgets made;
    for (const JobFormRow& row : rows) {
        const QString column = QString::fromLatin1(row.column);
        // Only an Own row looks up the caller's widget. A given widget keeps its own hint unless
        // the row supplies one, whereas a made widget gets the row's hint inside makeJobField.
        const OwnJobField given = row.kind == JobFieldKind::Own ? own.value(column) : OwnJobField{};
        QWidget* field = given.field;
        if (field && row.hint[0] != '\0')
            form::setHint(field, QString::fromLatin1(row.hint));
        else if (!field)
            field = makeJobField(parent, job, row);
        made.insert(column, field);
        // A tick box carries its caption itself, so it spans the row without a label.
        if (row.kind == JobFieldKind::Flag) {
            form->addRow(field);
            continue;
        }
        // The frame and the "..." wrap the widget for display. The bare widget is still passed
        // alongside, and it is what the returned hash holds.
        QWidget* shown = row.required ? form::markRequired(field, form::RequiredLook::Framed) : field;
        if (given.ellipsis)
            shown = form::withEllipsis(shown, given.ellipsis, 4);
        form::addRow(form, QString::fromLatin1(row.caption), shown, field);
    }
    return made;
}

QFormLayout* jobForm()
{
    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return form;
}

QFormLayout* topFormOf(QWidget* group)
{
    auto* column = new QVBoxLayout(group);
    QFormLayout* form = jobForm();
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    column->addLayout(form);
    column->addStretch();
    return form;
}

QToolButton* ellipsisButton(QWidget* parent, const char* name, const QString& hint)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    form::setHint(button, hint);
    return button;
}

} // namespace kestrin
