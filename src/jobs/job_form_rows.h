#pragma once

#include <QHash>
#include <QString>

#include <initializer_list>

class QFormLayout;
class QToolButton;
class QWidget;

namespace kestrin {

class Dataset;

// How a row of the job card shows its column.
enum class JobFieldKind {
    Text,         // typed, held to the column's length
    Amount,       // typed money or count, right-aligned; the binding lets through only what
                  // the column holds
    DateTime,     // a date and time; the minimum stands for "no date"
    Date,         // a date alone
    Memo,         // several lines of text
    Flag,         // a tick box captioned by the row
    Count,        // a whole number from 0
    Shown,        // bound but never typed
    ShownAmount,  // the same, right-aligned
    Worked,       // worked out or joined by the window, not bound
    WorkedAmount, // the same, right-aligned
    Own,          // a widget the window made itself (pick lists, special behaviour)
};

// One row of a job card form: caption, column (the widget's object name), kind, hint and
// whether the field is marked as required.
struct JobFormRow {
    const char* caption;
    const char* column;
    JobFieldKind kind = JobFieldKind::Text;
    const char* hint = "";
    bool required = false;
};

// The window's own widget for an Own row, with the "..." beside it where there is one.
struct OwnJobField {
    QWidget* field = nullptr;
    QToolButton* ellipsis = nullptr;
};
using OwnJobFields = QHash<QString, OwnJobField>;
// The widgets made for the rows, by column.
using JobFormWidgets = QHash<QString, QWidget*>;

// The widget of one row, bound to its column of the job where the kind is bound.
QWidget* makeJobField(QWidget* parent, Dataset* job, const JobFormRow& row);
// The rows into a form: "Caption:" and the widget, a flag by itself; Own rows take their
// widget from `own`.
JobFormWidgets addJobFormRows(QFormLayout* form, QWidget* parent, Dataset* job,
                              std::initializer_list<JobFormRow> rows, const OwnJobFields& own = {});

// A group's form from the top; a taller group leaves its spare room below its rows.
QFormLayout* topFormOf(QWidget* group);
// A form of its own, its labels aligned as every job card form's are.
QFormLayout* jobForm();
QToolButton* ellipsisButton(QWidget* parent, const char* name, const QString& hint);

} // namespace kestrin
