/*
 * Builds the filter dialog: a join box, a grid of condition rows managed by ConditionRows, an add
 * button, a message label and OK/Cancel. The starting filter's conditions fill the rows, with one
 * empty condition added when there are none. Any edit in the rows hides the message. accept tries
 * to turn the rows into SQL; a FilterError shows its reason and keeps the dialog open, success
 * stores the SQL in m_sql and closes.
 */
#include "filter_editor_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kestrin {

namespace {

// Grid rows: headings first, then one row per condition.
constexpr int firstConditionRow = 1;

} // namespace

FilterEditorDialog::FilterEditorDialog(QList<FilterColumn> columns, const GridFilter& filter,
                                       QWidget* parent)
    : QDialog(parent), m_join(new QComboBox(this)),
      m_add(new QPushButton(tr("&Add Condition"), this)), m_message(new QLabel(this))
{
    setWindowTitle(tr("Filter"));

    QHBoxLayout* joinLine = newJoinLine(m_join, this);
    // Or picks the second entry and anything else the first; filter() and accept() read the
    // entry's data, not its index, as the FilterJoin.
    m_join->setCurrentIndex(filter.join == FilterJoin::Or ? 1 : 0);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    grid->addWidget(new QLabel(tr("Column"), this), 0, 0);
    grid->addWidget(new QLabel(tr("Condition"), this), 0, 1);
    grid->addWidget(new QLabel(tr("Value"), this), 0, 2);
    // The value column takes all extra width.
    grid->setColumnStretch(2, 1);

    auto* noConditions = new QLabel(tr("No conditions: every record is shown."), this);
    // Conditions start at grid row 1 because row 0 holds the three headings.
    m_rows = new ConditionRows(this, grid, noConditions, firstConditionRow);
    m_rows->setColumns(columns);
    // Any edit to a condition clears the last refusal message.
    connect(m_rows, &ConditionRows::edited, this, [this] { showMessage({}); });

    connect(m_add, &QPushButton::clicked, this, &FilterEditorDialog::addCondition);
    auto* addLine = new QHBoxLayout;
    addLine->addWidget(m_add);
    addLine->addStretch(1);

    m_message->setObjectName(QStringLiteral("message"));
    m_message->setWordWrap(true);
    m_message->setStyleSheet(QStringLiteral("color: #b00020;"));
    m_message->hide();

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &FilterEditorDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &FilterEditorDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(joinLine);
    layout->addSpacing(6);
    layout->addLayout(grid);
    layout->addWidget(noConditions);
    layout->addLayout(addLine);
    layout->addWidget(m_message);
    layout->addStretch(1);
    layout->addWidget(buttons);

    for (const FilterCondition& condition : filter.conditions)
        m_rows->add(condition);
    // The dialog always opens with at least one condition line.
    if (m_rows->count() == 0)
        addCondition();
    setMinimumWidth(620);
}

void FilterEditorDialog::addCondition()
{
    const QList<FilterColumn>& columns = m_rows->columns();
    // A new condition uses the first column, Equals and an empty value, and takes the focus; with
    // no columns the field name is empty.
    m_rows
        ->add(
            {columns.isEmpty() ? QString() : columns.first().fieldName, FilterOperator::Equals, {}})
        .column->setFocus();
}

void FilterEditorDialog::removeCondition(int index)
{
    m_rows->remove(index);
}

GridFilter FilterEditorDialog::filter() const
{
    // Unlike accept, this does not check that the conditions can be written.
    return m_rows->filter(FilterJoin(m_join->currentData().toInt()));
}

QString FilterEditorDialog::message() const
{
    // Reads as empty while the label is hidden, whatever text it still holds.
    return m_message->isVisible() ? m_message->text() : QString();
}

void FilterEditorDialog::showMessage(const QString& text)
{
    m_message->setText(text);
    // An empty text hides the label instead of showing a blank line.
    m_message->setVisible(!text.isEmpty());
}

void FilterEditorDialog::accept()
{
    try {
        // On FilterError the dialog stays open and m_sql keeps its previous value.
        m_sql = m_rows->sql(FilterJoin(m_join->currentData().toInt()));
    } catch (const FilterError& error) {
        showMessage(error.message());
        return;
    }
    // The message is cleared before closing so message() reads empty after a successful OK.
    showMessage({});
    QDialog::accept();
}

} // namespace kestrin
