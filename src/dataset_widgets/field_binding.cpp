/*
 * Binds one edit widget to one named dataset field in both directions. The constructor connects
 * the dataset's current-row, row, state and structure signals to load(), which reads the field
 * into the widget. It connects the widget's own change signal to store(), which puts the dataset
 * into edit mode and writes the widget's content back. Both directions share m_loading: while
 * either one runs, the other returns at once, so a store that makes the dataset signal does not
 * reload the widget, and a load's setters do not store again. All three methods tell widget kinds
 * apart by qobject_cast, in the same order.
 */
#include "field_binding.h"

#include "dataset/dataset.h"
#include "dataset/display_mask.h"
#include "number_validator.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTextCursor>
#include <QTextEdit>

namespace kestrin {

// With no parent given, the binding is owned by its editor and is deleted with it.
FieldBinding::FieldBinding(Dataset* dataset, const QString& fieldName, QWidget* editor,
                           QObject* parent)
    : QObject(parent ? parent : editor), m_dataset(dataset), m_fieldName(fieldName),
      m_editor(editor)
{
    connect(dataset, &Dataset::currentChanged, this, &FieldBinding::load);
    connect(dataset, &Dataset::rowChanged, this, [this] {
        if (!m_loading)
            load();
    });
    connect(dataset, &Dataset::stateChanged, this, &FieldBinding::load);
    connect(dataset, &Dataset::structureChanged, this, &FieldBinding::load);

    // Every widget kind uses the same slot. Only QLineEdit uses a signal that fires on user edits
    // alone; the others also fire when load() sets them, and m_loading absorbs those.
    auto changed = [this] { store(); };
    if (auto* e = qobject_cast<QLineEdit*>(editor))
        connect(e, &QLineEdit::textEdited, this, changed);
    else if (auto* e = qobject_cast<QPlainTextEdit*>(editor))
        connect(e, &QPlainTextEdit::textChanged, this, changed);
    else if (auto* e = qobject_cast<QTextEdit*>(editor))
        connect(e, &QTextEdit::textChanged, this, changed);
    else if (auto* e = qobject_cast<QComboBox*>(editor)) {
        // currentTextChanged fires both for typing in an editable box and for picking an item.
        connect(e, &QComboBox::currentTextChanged, this, changed);
    } else if (auto* e = qobject_cast<QCheckBox*>(editor))
        connect(e, &QCheckBox::stateChanged, this, changed);
    else if (auto* e = qobject_cast<QSpinBox*>(editor))
        connect(e, &QSpinBox::valueChanged, this, changed);
    else if (auto* e = qobject_cast<QDateTimeEdit*>(editor))
        connect(e, &QDateTimeEdit::dateTimeChanged, this, changed);
    // Fills the widget once at construction, so it shows the current row before any dataset signal
    // arrives.
    load();
}

namespace {

// Text editors have no length limit of their own: what goes past the column is cut
// off as it is typed.
template <typename Editor> QString cutToLength(Editor* editor, int length)
{
    // A length of 0 or less means no limit. Example: with a length of 10 and 12 characters typed,
    // the last 2 are dropped. setPlainText puts the cursor at the start, so it is moved back to
    // the end. The textChanged that setPlainText raises finds store() holding m_loading.
    QString text = editor->toPlainText();
    if (length <= 0 || text.size() <= length)
        return text;
    text.truncate(length);
    editor->setPlainText(text);
    editor->moveCursor(QTextCursor::End);
    return text;
}

} // namespace

// Only a line edit, or the line edit of an editable combo box, gets a length or validator limit
// here; plain and rich text editors are cut in store() instead.
void FieldBinding::limitInput(const Field& field)
{
    if (auto* e = qobject_cast<QLineEdit*>(m_editor))
        limitInputToField(e, field);
    else if (auto* e = qobject_cast<QComboBox*>(m_editor); e && e->lineEdit())
        limitInputToField(e->lineEdit(), field);
}

// If this is false, load() blanks the widget: empty text, minimum value, or a partly ticked box.
bool FieldBinding::canShow() const
{
    return m_dataset->isActive() && !m_dataset->isEmpty() && m_dataset->findField(m_fieldName);
}

void FieldBinding::load()
{
    // While the widget is storing, the dataset's own notifications must not overwrite it.
    if (!m_editor || m_loading)
        return;
    m_loading = true;
    const bool show = canShow();
    const Field* field = show ? &m_dataset->field(m_fieldName) : nullptr;
    const QVariant value = field ? field->value() : QVariant();
    const QString text = field ? field->asString() : QString();

    if (field)
        limitInput(*field);
    if (auto* e = qobject_cast<QLineEdit*>(m_editor)) {
        // Masked values are shown formatted but kept as digits.
        if (field && !field->displayMask().isEmpty() && !m_dataset->isEditing()) {
            const QString shown = field->displayText();
            // The mask's own characters do not count against the column.
            if (field->length() > 0)
                e->setMaxLength(std::max(field->length(), int(shown.size())));
            e->setText(shown);
        } else if (field && field->type() == db::ColumnType::Numeric)
            e->setText(field->displayText());
        else
            e->setText(text);
    } else if (auto* e = qobject_cast<QPlainTextEdit*>(m_editor)) {
        // Identical text is not set again, because setPlainText would move the cursor to the start
        // and clear the undo history.
        if (e->toPlainText() != text)
            e->setPlainText(text);
    } else if (auto* e = qobject_cast<QTextEdit*>(m_editor)) {
        // mightBeRichText is a guess, so in rich mode text that does not look like markup is still
        // shown as plain text.
        if (m_richText && Qt::mightBeRichText(text))
            e->setHtml(text);
        else
            e->setPlainText(text);
    } else if (auto* e = qobject_cast<QComboBox*>(m_editor)) {
        // In a non-editable box, findText gives -1 when no item matches, which leaves nothing
        // selected.
        if (e->isEditable())
            e->setCurrentText(text);
        else
            e->setCurrentIndex(e->findText(text));
    } else if (auto* e = qobject_cast<QCheckBox*>(m_editor)) {
        // The third state only shows a flag never set; a click never leads back to it.
        e->setTristate(value.isNull());
        if (value.isNull())
            e->setCheckState(Qt::PartiallyChecked);
        else
            e->setCheckState(text == yesText ? Qt::Checked : Qt::Unchecked);
    } else if (auto* e = qobject_cast<QSpinBox*>(m_editor)) {
        // A null value shows the minimum. store() turns the minimum back into null only when a
        // special value text is set; otherwise the minimum is stored as a number.
        e->setValue(value.isNull() ? e->minimum() : field->asInt());
    } else if (auto* e = qobject_cast<QDateTimeEdit*>(m_editor)) {
        // The minimum date shows as blank, and store() reads it back as null.
        e->setSpecialValueText(QStringLiteral(" "));
        if (value.isNull())
            e->setDateTime(e->minimumDateTime());
        else if (qobject_cast<QDateEdit*>(m_editor))
            e->setDate(field->asDate());
        else
            e->setDateTime(field->asDateTime());
    }
    m_loading = false;
}

void FieldBinding::store()
{
    if (m_loading || !m_editor || !m_dataset->isActive())
        return;
    m_loading = true;
    try {
        // The first change in browse mode enters edit mode. Any signal that edit() emits reaches
        // load() while m_loading is set, so the user's input is not overwritten.
        if (!m_dataset->isEditing())
            m_dataset->edit();
        Field& field = m_dataset->field(m_fieldName);
        if (auto* e = qobject_cast<QLineEdit*>(m_editor)) {
            // inputTextOf tidies half-typed numbers, so "5." is stored as "5".
            field.setAsString(inputTextOf(e));
        } else if (auto* e = qobject_cast<QPlainTextEdit*>(m_editor)) {
            field.setAsString(cutToLength(e, field.length()));
        } else if (auto* e = qobject_cast<QTextEdit*>(m_editor)) {
            // HTML is stored whole; only plain text is cut to the column length.
            field.setAsString(m_richText ? e->toHtml() : cutToLength(e, field.length()));
        } else if (auto* e = qobject_cast<QComboBox*>(m_editor)) {
            field.setAsString(e->currentText());
        } else if (auto* e = qobject_cast<QCheckBox*>(m_editor)) {
            if (e->checkState() == Qt::PartiallyChecked)
                field.clear();
            else
                field.setValue(e->isChecked() ? yesText : noText);
        } else if (auto* e = qobject_cast<QSpinBox*>(m_editor)) {
            if (e->value() == e->minimum() && !e->specialValueText().isEmpty())
                field.clear();
            else
                field.setValue(e->value());
        } else if (auto* e = qobject_cast<QDateTimeEdit*>(m_editor)) {
            // A date equal to the minimum is the blank value and stores null.
            if (e->dateTime() == e->minimumDateTime())
                field.clear();
            else if (qobject_cast<QDateEdit*>(m_editor))
                field.setValue(e->date());
            else
                field.setValue(e->dateTime());
        }
    } catch (...) {
        // On a failed edit or setter the flag is released before rethrowing. A flag left set would
        // make every later load() and store() return without doing anything.
        m_loading = false;
        throw;
    }
    m_loading = false;
}

} // namespace kestrin
