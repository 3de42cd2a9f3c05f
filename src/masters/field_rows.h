#pragma once

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class QComboBox;
class QFormLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;
class QWidget;

namespace kestrin {

struct AppContext;
class DataAccess;
class Dataset;

// The edit fields of the record windows: each made bound to its column, hinted, marked
// when required and laid out as a labelled row.
namespace form {

// The hint on hover and in the status line.
void setHint(QWidget* widget, const QString& hint);

// Bound editors; the binding holds a box to its column's length once the dataset is open,
// maxLength (when not 0) caps it at once.
QLineEdit* boundLineEdit(Dataset* data, const QString& column, int maxLength, QWidget* parent);
// Money and rates, typed as text so they never pass through a double and checked as
// they are typed by the binding's NumberValidator.
QLineEdit* boundDecimalEdit(Dataset* data, const QString& column, QWidget* parent);
// A drop-down that also takes free text.
QComboBox* boundFreeTextCombo(Dataset* data, const QString& column, const QStringList& items,
                              int maxLength, QWidget* parent);
QPlainTextEdit* boundNotes(Dataset* data, const QString& column, QWidget* parent);
// A "Notes" group holding a notes box, the whole page of the windows' Notes tabs.
QGroupBox* notesGroup(Dataset* data, const QString& column, const QString& hint, QWidget* page);

// How a window marks its required fields: a shaded background (set through
// shadedStyleSheet() on the window), a coloured frame around the field, or a coloured
// border drawn by the field itself. Each has its "Required Fields" legend.
enum class RequiredLook { Shaded, Framed, Bordered };
// Returns what to lay out in the field's place: the frame when Framed, else the field.
QWidget* markRequired(QWidget* field, RequiredLook look);
QWidget* requiredLegend(QWidget* parent, RequiredLook look);
QString shadedStyleSheet();

// The "..." beside a field, opening the list behind it.
QToolButton* ellipsisButton(const QString& hint, QWidget* parent);
// A field with its "..." button in one row; spacing as the window was drawn.
QWidget* withEllipsis(QWidget* field, QToolButton* button, int spacing = 2);

// Adds "Caption:" and the field, with the label as the buddy of focusWidget (the field
// when none) and its hint on hover; returns the label.
QLabel* addRow(QFormLayout* form, const QString& caption, QWidget* field,
               QWidget* focusWidget = nullptr);
// Labels aligned right, as every record window lays them out.
QFormLayout* rightAlignedForm(QWidget* parent = nullptr);

// Refills a combo's items with the distinct stored values each time the focus enters it,
// so what users typed before is offered next time.
void fillOnEntry(AppContext& context, QComboBox* combo, const QString& select,
                 const QString& column);

// Column captions of a dataset's lists.
void labelColumns(Dataset* dataset, const QList<QPair<QString, QString>>& labels);
void labelColumns(Dataset* dataset, const QStringList& columns, const QStringList& captions);

// One row of a record window's form, described rather than written out.
enum class FieldKind {
    Text,     // a line edit
    Decimal,  // money or a rate, right-aligned
    FreeText, // a drop-down that takes free text
    PickList, // a lookup list's text, with the "..." that opens the list
    Address,  // a few lines, Tab moving on
    Date,     // a date with its calendar
};
// Which of two form columns the row goes to.
enum class Side { Left, Right };

struct FieldRow {
    QString caption;
    QString column;
    FieldKind kind = FieldKind::Text;
    int maxLength = 0;
    QString hint;
    bool required = false;
    Side side = Side::Left;
    QStringList items;                            // FreeText: the choices offered
    QString fillSelect;                           // FreeText: the stored values offered on entry
    Dataset* const DataAccess::*lookup = nullptr; // PickList: the list and its column
    QString lookupColumn;
    const char* lookupWindow = nullptr; // PickList: the window behind "..."
    QString buttonHint;
};

// A pick list row on the right, its "..." opening the list's window.
FieldRow pickListRow(const QString& caption, const QString& column,
                     Dataset* const DataAccess::*lookup, const QString& lookupColumn,
                     const char* window, const QString& buttonHint);
// The city and suburb rows of an address.
FieldRow cityRow();
FieldRow suburbRow();

// The editors of a description's rows, made in its order (the Tab order), each bound,
// hinted and marked; the "..." buttons after them.
class FieldRows {
public:
    FieldRows(AppContext& context, Dataset* data, const QList<FieldRow>& rows, RequiredLook look,
              QWidget* parent);

    QWidget* field(const QString& column) const { return m_fields.value(column); }
    QToolButton* button(const QString& column) const { return m_buttons.value(column); }
    const QHash<QString, QWidget*>& fields() const { return m_fields; }
    // Adds the rows of one side to a form, in the description's order.
    void layOut(QFormLayout* form, Side side = Side::Left) const;

private:
    QList<FieldRow> m_rows;
    RequiredLook m_look;
    QHash<QString, QWidget*> m_fields;
    QHash<QString, QWidget*> m_placed;
    QHash<QString, QToolButton*> m_buttons;
};

} // namespace form

} // namespace kestrin
