/*
 * Builds the edit widgets of the people windows. Each builder names its widget after the field and
 * binds it to the dataset through a FieldBinding, and addRow places it in a form under a "Label:"
 * caption. Required fields carry a dynamic property that the style sheet from requiredStyleSheet
 * colours, and requiredLegend shows the same colour as a key. PickListCombo fills from a lookup
 * column and shows the stored text.
 */
#include "plumber_form_fields.h"

#include "dataset/dataset.h"
#include "dataset_widgets/field_binding.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QToolButton>

namespace kestrin {

namespace {
// This name must match the property selector in requiredStyleSheet, or marked fields lose their
// colour.
const char* const requiredProperty = "requiredField";
}

PickListCombo::PickListCombo(Dataset* source, const QString& column, Dataset* target,
                             const QString& field, QWidget* parent)
    : QComboBox(parent), m_source(source), m_column(column), m_target(target), m_field(field)
{
    setObjectName(field);
    // Editable so that a stored text no longer in the list still shows.
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setMinimumContentsLength(20);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    refill();
    new FieldBinding(target, field, this, this);
    connect(source, &Dataset::structureChanged, this, &PickListCombo::refill);
    connect(source, &Dataset::rowChanged, this, &PickListCombo::refill);
}

void PickListCombo::refill()
{
    QStringList values;
    if (m_source->isActive()) {
        const int index = m_source->field(m_column).index();
        for (int row = 0; row < m_source->recordCount(); ++row)
            values << m_source->rowValue(row, index).toString();
    }
    // Refilling is not an edit: the record must not change or go into edit state.
    const QSignalBlocker blocker(this);
    clear();
    addItems(values);
    showStoredText();
}

void PickListCombo::showStoredText()
{
    const bool hasRow = m_target->isActive() && !m_target->isEmpty();
    setCurrentIndex(-1);
    setCurrentText(hasRow ? m_target->field(m_field).asString() : QString());
}

namespace people {

QLineEdit* boundLineEdit(Dataset* data, const QString& field, QWidget* parent)
{
    // A maximum length of zero sets no limit on the box.
    return boundLineEdit(data, field, 0, parent);
}

QLineEdit* boundLineEdit(Dataset* data, const QString& field, int maxLength, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(field);
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    new FieldBinding(data, field, edit, edit);
    return edit;
}

QLineEdit* boundDecimalEdit(Dataset* data, const QString& field, QWidget* parent)
{
    QLineEdit* edit = boundLineEdit(data, field, parent);
    edit->setAlignment(Qt::AlignRight);
    // Money is right-aligned and kept narrow, at most 140 pixels wide.
    edit->setMaximumWidth(140);
    return edit;
}

QComboBox* boundFreeTextCombo(Dataset* data, const QString& field, const QStringList& items,
                              QWidget* parent)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(field);
    combo->setEditable(true);
    // NoInsert keeps typed text out of the item list, so the items stay fixed while the field
    // still takes any text.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->addItems(items);
    new FieldBinding(data, field, combo, combo);
    return combo;
}

QToolButton* ellipsisButton(const QString& hint, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setText(QStringLiteral("..."));
    setHint(button, hint);
    return button;
}

QWidget* withEllipsis(QWidget* field, QToolButton* button, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    // Stretch factor 1 gives the field all spare width while the button keeps its own size. Zero
    // margins line the row up with plain fields.
    layout->addWidget(field, 1);
    layout->addWidget(button);
    return row;
}

void setHint(QWidget* widget, const QString& hint)
{
    widget->setToolTip(hint);
    widget->setStatusTip(hint);
}

void markRequired(QWidget* field)
{
    field->setProperty(requiredProperty, true);
}

QString requiredStyleSheet()
{
    // The colour matches the legend's swatch in requiredLegend, so the two change together.
    return QStringLiteral("QLineEdit[requiredField=\"true\"], QComboBox[requiredField=\"true\"] "
                          "{ background-color: #fff2b3; }");
}

QWidget* requiredLegend(QWidget* parent)
{
    auto* legend = new QWidget(parent);
    auto* layout = new QHBoxLayout(legend);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* swatch = new QLabel(legend);
    swatch->setFixedSize(16, 16);
    swatch->setStyleSheet(QStringLiteral("background-color: #fff2b3; border: 1px solid #a0a0a0;"));
    layout->addWidget(swatch);
    layout->addWidget(new QLabel(QStringLiteral("Required Fields"), legend));
    layout->addStretch();
    return legend;
}

void addRow(QFormLayout* form, const QString& label, QWidget* field, QWidget* focusWidget)
{
    // The caption copies the widget's tooltip as it is now, so setHint must run first. For a
    // withEllipsis row, pass the inner edit as focusWidget so the caption's shortcut focuses it
    // rather than the container. For example, "Surname" gives "Surname:".
    auto* caption = new QLabel(label + u':', field->parentWidget());
    caption->setBuddy(focusWidget ? focusWidget : field);
    caption->setToolTip((focusWidget ? focusWidget : field)->toolTip());
    form->addRow(caption, field);
}

} // namespace people

} // namespace kestrin
