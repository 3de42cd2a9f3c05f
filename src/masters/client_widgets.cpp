/*
 * Widget helpers for the client window. Province-style combos are refilled from the database each
 * time the focus enters them. Required fields are framed, and the legend uses the same colour, so
 * the two match. A field can get a "..." button beside it, and a dataset's columns can get
 * captions. PickList mirrors one column of a lookup dataset as the combo's items, then selects the
 * target field's stored text. It re-runs whenever either dataset changes.
 */
#include "client_widgets.h"

#include "dataset/dataset.h"
#include "shell/app_context.h"
#include "shell/database_helpers.h"
#include "shell/kestrin_application.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QToolButton>

namespace kestrin::client_ui {

namespace {

const char* const requiredColour = "#e07b00";

class EntryFiller : public QObject {
public:
    // The filter is a child of the combo, so it is destroyed with it.
    EntryFiller(AppContext& context, QComboBox* combo, QString select, QString column)
        : QObject(combo), m_context(context), m_combo(combo), m_select(std::move(select)),
          m_column(std::move(column))
    {
        combo->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_combo && event->type() == QEvent::FocusIn)
            runCommand(m_context.messages,
                       [this] { fillDistinctValues(m_context.data, m_select, m_combo, m_column); });
        // Returning false lets the focus event still reach the combo after the refill.
        return false;
    }

private:
    AppContext& m_context;
    QComboBox* m_combo;
    QString m_select;
    QString m_column;
};

} // namespace

void fillOnEntry(AppContext& context, QComboBox* combo, const QString& select,
                 const QString& column)
{
    new EntryFiller(context, combo, select, column);
}

// The frame draws the border, so the field keeps its own style.
QWidget* requiredFrame(QWidget* field)
{
    auto* frame = new QFrame(field->parentWidget());
    frame->setObjectName(QStringLiteral("requiredFrame"));
    frame->setStyleSheet(
        QStringLiteral("#requiredFrame { background: %1; }").arg(QLatin1String(requiredColour)));
    auto* layout = new QHBoxLayout(frame);
    layout->setContentsMargins(2, 2, 2, 2);
    // Adding the field to the frame's layout reparents it into the frame. The caller lays out the
    // returned frame in the field's place.
    layout->addWidget(field);
    return frame;
}

QLabel* requiredLegend(QWidget* parent)
{
    auto* legend = new QLabel(QStringLiteral("Required Fields"), parent);
    legend->setStyleSheet(QStringLiteral("QLabel { border: 2px solid %1; padding: 2px 6px; }")
                              .arg(QLatin1String(requiredColour)));
    legend->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return legend;
}

QWidget* withEllipsis(QWidget* field, QToolButton* button)
{
    auto* row = new QWidget(field->parentWidget());
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    button->setText(QStringLiteral("..."));
    // TabFocus stops a click on "..." from taking the focus away from the field, while Tab can
    // still reach the button.
    button->setFocusPolicy(Qt::TabFocus);
    layout->addWidget(field, 1);
    layout->addWidget(button);
    return row;
}

void labelColumns(Dataset* dataset, const QList<QPair<QString, QString>>& labels)
{
    // Each pair names a column and its caption.
    for (const auto& [name, label] : labels)
        dataset->defineField(name).setLabel(label);
}

PickList::PickList(QComboBox* combo, Dataset* lookup, const QString& lookupField, Dataset* target,
                   const QString& targetField)
    : QObject(combo), m_combo(combo), m_lookup(lookup), m_lookupField(lookupField),
      m_target(target), m_targetField(targetField)
{
    // Forced non-editable, so only a listed text, or the stored one, can be chosen.
    combo->setEditable(false);
    // Any change to the lookup dataset rebuilds the items, so a value added through "..." appears
    // at once.
    connect(lookup, &Dataset::structureChanged, this, &PickList::refill);
    connect(lookup, &Dataset::rowChanged, this, &PickList::refill);
    // After the field binding has shown the row: a text no longer listed is still shown.
    connect(target, &Dataset::currentChanged, this, &PickList::showStored);
    connect(target, &Dataset::stateChanged, this, &PickList::showStored);
    connect(target, &Dataset::structureChanged, this, &PickList::showStored);
    refill();
}

void PickList::refill()
{
    // The empty first item always leaves a "no choice" entry. When the lookup dataset is inactive
    // or lacks the field, it is the only item.
    QStringList values{QString()};
    if (m_lookup->isActive() && m_lookup->findField(m_lookupField))
        for (int row = 0; row < m_lookup->recordCount(); ++row)
            values << m_lookup->rowValue(row, m_lookup->field(m_lookupField).index()).toString();
    {
        // The blocker stops clearing and re-adding items from emitting index changes that would
        // look like a user choice.
        QSignalBlocker quiet(m_combo);
        m_combo->clear();
        m_combo->addItems(values);
    }
    showStored();
}

void PickList::showStored()
{
    QString stored;
    // With no active, non-empty target row or no such field, the stored text stays empty and
    // selects the empty first item.
    if (m_target->isActive() && !m_target->isEmpty())
        if (const Field* field = m_target->findField(m_targetField))
            stored = field->asString();
    QSignalBlocker quiet(m_combo);
    int index = m_combo->findText(stored);
    // A stored text missing from the list, such as "Oldtown" after it was removed from the lookup
    // dataset, is appended and selected. The next refill clears it again, so repeated calls add no
    // duplicates.
    if (index < 0) {
        m_combo->addItem(stored);
        index = m_combo->count() - 1;
    }
    m_combo->setCurrentIndex(index);
}

} // namespace kestrin::client_ui
