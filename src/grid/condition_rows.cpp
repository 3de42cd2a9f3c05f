/*
 * Builds and keeps the condition lines of a filter editor. Each line is a column box, an operator
 * box, a value edit and a remove button, placed in the caller's grid from a fixed grid row down.
 * add() creates a line's widgets from a condition, and remove() and clear() take them out again.
 * relayRows() puts every remaining line back in its grid row and shows the empty note only while
 * no line exists. filter() reads the widgets back into a GridFilter, and sql() writes that filter
 * as SQL, moving the focus to the value of the first line that cannot be written. Call
 * setColumns() before add(), because a line's column box is filled from the columns known at that
 * moment.
 */
#include "grid/condition_rows.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>

namespace kestrin {

// Fills the join box with AND and then OR, each item holding the enum value as its data. The box
// goes after a label whose mnemonic moves the focus to it, and the stretch keeps both at the left.
// The caller adds the returned layout to its own and reads the chosen join from the box's current
// data.
QHBoxLayout* newJoinLine(QComboBox* join, QWidget* owner)
{
    auto* joinLine = new QHBoxLayout;
    auto* joinLabel = new QLabel(ConditionRows::tr("&Join the conditions with"), owner);
    joinLabel->setBuddy(join);
    join->addItem(filterJoinText(FilterJoin::And), int(FilterJoin::And));
    join->addItem(filterJoinText(FilterJoin::Or), int(FilterJoin::Or));
    joinLine->addWidget(joinLabel);
    joinLine->addWidget(join);
    joinLine->addStretch(1);
    return joinLine;
}

ConditionRows::ConditionRows(QWidget* owner, QGridLayout* grid, QLabel* noConditions,
                             int firstGridRow)
    : QObject(owner), m_owner(owner), m_grid(grid), m_noConditions(noConditions),
      m_firstGridRow(firstGridRow)
{
    // The note is shown greyed. relayRows() makes it visible at once, since no line exists yet.
    m_noConditions->setEnabled(false);
    relayRows();
}

void ConditionRows::setColumns(const QList<FilterColumn>& columns)
{
    // The lines are dropped first because their column boxes hold indexes into the old column
    // list, and updateValueEdit() would read those indexes against the new list.
    clear();
    m_columns = columns;
}

void ConditionRows::clear()
{
    // Removing from the end keeps every earlier index valid. Each remove() also relays the grid
    // and emits edited(), so this emits once per line.
    while (!m_rows.isEmpty())
        remove(count() - 1);
}

const ConditionRows::Row& ConditionRows::add(const FilterCondition& condition)
{
    Row row{new QComboBox(m_owner), new QComboBox(m_owner), new QLineEdit(m_owner),
            new QToolButton(m_owner)};
    for (const FilterColumn& column : std::as_const(m_columns))
        row.column->addItem(column.label, column.fieldName);
    // The exact field name is tried first, then a case-insensitive match. When neither is found,
    // the line falls back to the first column.
    int column = row.column->findData(condition.fieldName);
    if (column < 0)
        column = row.column->findData(condition.fieldName, Qt::UserRole, Qt::MatchFixedString);
    row.column->setCurrentIndex(std::max(0, column));
    for (FilterOperator op : filterOperators())
        row.op->addItem(filterOperatorText(op), int(op));
    row.op->setCurrentIndex(std::max(0, row.op->findData(int(condition.op))));
    row.value->setText(condition.value);
    row.remove->setIcon(m_owner->style()->standardIcon(QStyle::SP_DialogCloseButton));
    row.remove->setToolTip(tr("Remove this condition"));
    row.remove->setAutoRaise(true);

    // The lambda holds a copy of the Row, whose four pointers stay the same for the line's life,
    // so it needs no lookup. These connections are made after the initial setCurrentIndex calls,
    // so building the line emits no edited().
    for (QComboBox* box : {row.column, row.op})
        connect(box, &QComboBox::currentIndexChanged, this, [this, row] {
            updateValueEdit(row);
            emit edited();
        });
    // textEdited, unlike textChanged, fires only on user typing, so setText() above and any other
    // text set by code stay silent.
    connect(row.value, &QLineEdit::textEdited, this, &ConditionRows::edited);
    // The line is found by its button at click time because its index shifts as earlier lines are
    // removed.
    connect(row.remove, &QToolButton::clicked, this, [this, remove = row.remove] {
        for (int i = 0; i < m_rows.size(); ++i)
            if (m_rows[i].remove == remove) {
                this->remove(i);
                return;
            }
    });
    // The line is appended before relayRows() so it gets its grid row. The returned reference
    // stays valid only until the list of lines changes.
    m_rows << row;
    updateValueEdit(row);
    relayRows();
    return m_rows.last();
}

void ConditionRows::remove(int index)
{
    if (index < 0 || index >= m_rows.size())
        return;
    // takeAt() comes first so relayRows() moves the following lines up a grid row. deleteLater()
    // is used rather than delete because this can run inside the remove button's own clicked
    // signal.
    const Row row = m_rows.takeAt(index);
    for (QWidget* widget : QList<QWidget*>{row.column, row.op, row.value, row.remove}) {
        m_grid->removeWidget(widget);
        widget->hide();
        widget->deleteLater();
    }
    relayRows();
    emit edited();
}

void ConditionRows::relayRows()
{
    // Each line goes to grid row m_firstGridRow plus its index, with its widgets in columns 0 to
    // 3. For example, with first row 2 the third line lands in grid row 4. Removing a widget
    // before adding it again moves it instead of leaving a copy in its old cell.
    for (int i = 0; i < m_rows.size(); ++i) {
        const Row& row = m_rows[i];
        const QList<QWidget*> widgets{row.column, row.op, row.value, row.remove};
        for (int c = 0; c < widgets.size(); ++c) {
            m_grid->removeWidget(widgets[c]);
            m_grid->addWidget(widgets[c], m_firstGridRow + i, c);
        }
    }
    m_noConditions->setVisible(m_rows.isEmpty());
}

void ConditionRows::updateValueEdit(const Row& row)
{
    // The hint depends on both the operator and the column's type. With no column selected, the
    // type falls back to Text.
    const auto op = FilterOperator(row.op->currentData().toInt());
    row.value->setEnabled(filterOperatorTakesValue(op));
    const int column = row.column->currentIndex();
    const db::ColumnType type =
        column >= 0 && column < m_columns.size() ? m_columns[column].type : db::ColumnType::Text;
    row.value->setPlaceholderText(filterValueHint(op, type));
}

GridFilter ConditionRows::filter(FilterJoin join) const
{
    GridFilter filter;
    filter.join = join;
    for (const Row& row : m_rows) {
        const auto op = FilterOperator(row.op->currentData().toInt());
        // Operators that take no value get an empty value, whatever text the disabled edit still
        // holds.
        filter.conditions << FilterCondition{row.column->currentData().toString(), op,
                                             filterOperatorTakesValue(op) ? row.value->text()
                                                                          : QString()};
    }
    return filter;
}

QString ConditionRows::sql(FilterJoin join) const
{
    // filter() adds one condition per line in order, so conditions[i] belongs to line i below.
    const GridFilter built = filter(join);
    // Line by line first, so the focus can go to the value at fault.
    for (int i = 0; i < m_rows.size(); ++i) {
        const int column = m_rows[i].column->currentIndex();
        // Lines without a valid column are skipped here and left to toSql() below.
        if (column < 0 || column >= m_columns.size())
            continue;
        try {
            // Only the throw matters here; the returned SQL is discarded.
            conditionSql(built.conditions[i], m_columns[column]);
        } catch (const FilterError&) {
            m_rows[i].value->setFocus();
            m_rows[i].value->selectAll();
            // The error is rethrown so the caller can show it, with the focus already on the
            // failing value.
            throw;
        }
    }
    return built.toSql(m_columns);
}

} // namespace kestrin
