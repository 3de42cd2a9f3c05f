/*
 * Builds the editors of the record-window forms. Each helper makes a Qt editor, binds it to a
 * dataset column through a FieldBinding, and can hint it, mark it required, or pair it with a
 * "..." lookup button. FieldRows turns a list of FieldRow descriptions into editors in list order,
 * then adds the lookup buttons, keeping per column both the editor and the widget to place. layOut
 * adds one side's rows to a QFormLayout. The Shaded required look only sets a widget property, so
 * it shows only where shadedStyleSheet is applied.
 */
#include "field_rows.h"

#include "data/data_access.h"
#include "dataset/dataset.h"
#include "dataset_widgets/field_binding.h"
#include "modal_window.h"
#include "pick_lists.h"
#include "shell/app_context.h"
#include "shell/database_helpers.h"
#include "shell/kestrin_application.h"

#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace kestrin::form {

namespace {

// shadeColour fills the Shaded legend swatch and shadedStyleSheet; requiredColour draws the frames
// and borders of the other two looks.
const char* const shadeColour = "#fff2b3";
const char* const requiredColour = "#e07b00";

// Parented to its combo, so it is deleted with it.
class EntryFiller : public QObject {
public:
    EntryFiller(AppContext& context, QComboBox* combo, QString select, QString column)
        : QObject(combo), m_context(context), m_combo(combo), m_select(std::move(select)),
          m_column(std::move(column))
    {
        combo->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // On each FocusIn the combo's items are refilled from the stored values, inside runCommand
        // so that failures go to the message service.
        if (watched == m_combo && event->type() == QEvent::FocusIn)
            runCommand(m_context.messages,
                       [this] { fillDistinctValues(m_context.data, m_select, m_combo, m_column); });
        // Returning false lets the combo still receive the focus event.
        return false;
    }

private:
    AppContext& m_context;
    QComboBox* m_combo;
    QString m_select;
    QString m_column;
};

// The frame draws the border, so the field keeps its own style.
QWidget* requiredFrame(QWidget* field)
{
    // The frame takes the field's parent, and adding the field to the frame's layout moves the
    // field into it. The 2-pixel margins let the frame's background show as a border. The
    // object-name selector keeps that background off the field itself.
    auto* frame = new QFrame(field->parentWidget());
    frame->setObjectName(QStringLiteral("requiredFrame"));
    frame->setStyleSheet(
        QStringLiteral("#requiredFrame { background: %1; }").arg(QLatin1String(requiredColour)));
    auto* layout = new QHBoxLayout(frame);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(field);
    return frame;
}

QWidget* shadedLegend(QWidget* parent)
{
    auto* legend = new QWidget(parent);
    auto* layout = new QHBoxLayout(legend);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* swatch = new QLabel(legend);
    swatch->setFixedSize(16, 16);
    swatch->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid #a0a0a0;")
                              .arg(QLatin1String(shadeColour)));
    layout->addWidget(swatch);
    layout->addWidget(new QLabel(QStringLiteral("Required Fields"), legend));
    layout->addStretch();
    return legend;
}

QWidget* borderedLegend(QWidget* parent)
{
    // Used for both the Framed and the Bordered looks.
    auto* legend = new QLabel(QStringLiteral("Required Fields"), parent);
    legend->setObjectName(QStringLiteral("lbl_Required_Fields"));
    legend->setStyleSheet(QStringLiteral("QLabel { border: 2px solid %1; padding: 2px 6px; }")
                              .arg(QLatin1String(requiredColour)));
    legend->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return legend;
}

} // namespace

void setHint(QWidget* widget, const QString& hint)
{
    widget->setToolTip(hint);
    widget->setStatusTip(hint);
}

QLineEdit* boundLineEdit(Dataset* data, const QString& column, int maxLength, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(column);
    // A maxLength of 0 or less leaves the line edit's default limit.
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    new FieldBinding(data, column, edit, edit);
    return edit;
}

QLineEdit* boundDecimalEdit(Dataset* data, const QString& column, QWidget* parent)
{
    QLineEdit* edit = boundLineEdit(data, column, 0, parent);
    edit->setAlignment(Qt::AlignRight);
    edit->setMaximumWidth(140);
    return edit;
}

QComboBox* boundFreeTextCombo(Dataset* data, const QString& column, const QStringList& items,
                              int maxLength, QWidget* parent)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(column);
    combo->setEditable(true);
    // With NoInsert, typed text is stored in the field but is not added to the drop-down's items.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->addItems(items);
    // lineEdit() exists only because the combo was made editable above.
    if (maxLength > 0)
        combo->lineEdit()->setMaxLength(maxLength);
    new FieldBinding(data, column, combo, combo);
    return combo;
}

QPlainTextEdit* boundNotes(Dataset* data, const QString& column, QWidget* parent)
{
    auto* notes = new QPlainTextEdit(parent);
    notes->setObjectName(column);
    new FieldBinding(data, column, notes, notes);
    return notes;
}

QGroupBox* notesGroup(Dataset* data, const QString& column, const QString& hint, QWidget* page)
{
    auto* group = new QGroupBox(QStringLiteral("Notes"), page);
    QPlainTextEdit* notes = boundNotes(data, column, group);
    setHint(notes, hint);
    (new QVBoxLayout(group))->addWidget(notes);
    (new QVBoxLayout(page))->addWidget(group);
    return group;
}

QWidget* markRequired(QWidget* field, RequiredLook look)
{
    switch (look) {
    case RequiredLook::Shaded:
        // The property takes effect only through a style sheet that selects it, such as
        // shadedStyleSheet.
        field->setProperty("requiredField", true);
        return field;
    case RequiredLook::Framed:
        return requiredFrame(field);
    case RequiredLook::Bordered:
        // The field's class name becomes the selector, for example "QLineEdit { border: 2px solid
        // ... }". This replaces any style sheet the field already had.
        field->setStyleSheet(
            QStringLiteral("%1 { border: 2px solid %2; border-radius: 2px; padding: 1px; }")
                .arg(QLatin1String(field->metaObject()->className()),
                     QLatin1String(requiredColour)));
        return field;
    }
    return field;
}

QWidget* requiredLegend(QWidget* parent, RequiredLook look)
{
    return look == RequiredLook::Shaded ? shadedLegend(parent) : borderedLegend(parent);
}

QString shadedStyleSheet()
{
    // Only QLineEdit and QComboBox with the requiredField property are shaded.
    return QStringLiteral("QLineEdit[requiredField=\"true\"], QComboBox[requiredField=\"true\"] "
                          "{ background-color: %1; }")
        .arg(QLatin1String(shadeColour));
}

QToolButton* ellipsisButton(const QString& hint, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setText(QStringLiteral("..."));
    setHint(button, hint);
    return button;
}

QWidget* withEllipsis(QWidget* field, QToolButton* button, int spacing)
{
    // The row takes the field's parent. The field gets stretch 1, so the button keeps its own
    // width.
    auto* row = new QWidget(field->parentWidget());
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    button->setText(QStringLiteral("..."));
    layout->addWidget(field, 1);
    layout->addWidget(button);
    return row;
}

QLabel* addRow(QFormLayout* form, const QString& caption, QWidget* field, QWidget* focusWidget)
{
    QWidget* buddy = focusWidget ? focusWidget : field;
    auto* label = new QLabel(caption + u':', field->parentWidget());
    label->setBuddy(buddy);
    // The tooltip is copied when the row is added, so a hint set after addRow does not reach the
    // label.
    label->setToolTip(buddy->toolTip());
    form->addRow(label, field);
    return label;
}

QFormLayout* rightAlignedForm(QWidget* parent)
{
    auto* form = new QFormLayout(parent);
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return form;
}

void fillOnEntry(AppContext& context, QComboBox* combo, const QString& select,
                 const QString& column)
{
    // The filter object's parent is the combo, so the combo owns it.
    new EntryFiller(context, combo, select, column);
}

void labelColumns(Dataset* dataset, const QList<QPair<QString, QString>>& labels)
{
    for (const auto& [name, label] : labels)
        dataset->defineField(name).setLabel(label);
}

void labelColumns(Dataset* dataset, const QStringList& columns, const QStringList& captions)
{
    // Columns and captions are paired by index, so captions must have at least as many entries as
    // columns.
    for (qsizetype i = 0; i < columns.size(); ++i)
        dataset->defineField(columns[i]).setLabel(captions[i]);
}

namespace {

QWidget* makeEditor(AppContext& context, Dataset* data, const FieldRow& row, QWidget* parent)
{
    switch (row.kind) {
    case FieldKind::Text:
        return boundLineEdit(data, row.column, row.maxLength, parent);
    case FieldKind::Decimal:
        return boundDecimalEdit(data, row.column, parent);
    case FieldKind::FreeText: {
        QComboBox* combo = boundFreeTextCombo(data, row.column, row.items, row.maxLength, parent);
        if (!row.fillSelect.isEmpty())
            fillOnEntry(context, combo, row.fillSelect, row.column);
        return combo;
    }
    case FieldKind::PickList:
        // The pointer-to-member picks which of context.data's datasets backs the list.
        return new PickListCombo(context.data.*row.lookup, row.lookupColumn, data, row.column,
                                 parent);
    case FieldKind::Address: {
        QPlainTextEdit* box = boundNotes(data, row.column, parent);
        // Tab moves the focus on instead of typing a tab into the address.
        box->setTabChangesFocus(true);
        box->setFixedHeight(90);
        return box;
    }
    case FieldKind::Date: {
        auto* date = new QDateEdit(parent);
        date->setObjectName(row.column);
        date->setCalendarPopup(true);
        date->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
        new FieldBinding(data, row.column, date, date);
        return date;
    }
    }
    return nullptr;
}

} // namespace

FieldRow pickListRow(const QString& caption, const QString& column,
                     Dataset* const DataAccess::*lookup, const QString& lookupColumn,
                     const char* window, const QString& buttonHint)
{
    // Pick-list rows go on the Right side, and their window name makes FieldRows add a "..."
    // button.
    return {.caption = caption,
            .column = column,
            .kind = FieldKind::PickList,
            .side = Side::Right,
            .lookup = lookup,
            .lookupColumn = lookupColumn,
            .lookupWindow = window,
            .buttonHint = buttonHint};
}

FieldRow cityRow()
{
    return pickListRow(QStringLiteral("City"), QStringLiteral("CITY"), &DataAccess::dt_City,
                       QStringLiteral("CITY"), "Tfrm_City",
                       QStringLiteral("Click here to add a new city"));
}

FieldRow suburbRow()
{
    return pickListRow(QStringLiteral("Suburb"), QStringLiteral("SUBURB"), &DataAccess::dt_Suburb,
                       QStringLiteral("SUBURB"), "Tfrm_Suburb",
                       QStringLiteral("Click here to add a new suburb"));
}

FieldRows::FieldRows(AppContext& context, Dataset* data, const QList<FieldRow>& rows,
                     RequiredLook look, QWidget* parent)
    : m_rows(rows), m_look(look)
{
    for (const FieldRow& row : rows) {
        QWidget* editor = makeEditor(context, data, row, parent);
        if (!row.hint.isEmpty())
            setHint(editor, row.hint);
        // A column listed twice keeps only its later editor in the hashes, but layOut would still
        // place it in both rows.
        m_fields.insert(row.column, editor);
        // m_placed holds what goes into the form: the frame for a required Framed field, otherwise
        // the editor.
        m_placed.insert(row.column, row.required ? markRequired(editor, look) : editor);
    }
    for (const FieldRow& row : rows) {
        // Any row with a lookup window gets a button, whatever its kind.
        if (!row.lookupWindow)
            continue;
        QToolButton* button = ellipsisButton(row.buttonHint, parent);
        connectLookupButton(context, button, row.lookupWindow);
        m_buttons.insert(row.column, button);
        // The button wraps whatever is already placed, so a required Framed pick list becomes the
        // frame plus its "...". The spacing is 2 for Shaded and 4 for the other looks.
        m_placed.insert(row.column, withEllipsis(m_placed.value(row.column), button,
                                                 look == RequiredLook::Shaded ? 2 : 4));
    }
}

void FieldRows::layOut(QFormLayout* form, Side side) const
{
    for (const FieldRow& row : m_rows)
        if (row.side == side)
            addRow(form, row.caption, m_placed.value(row.column), m_fields.value(row.column));
}

} // namespace kestrin::form
