/*
 * Builds the criteria widget: a join box on top, a grid of condition lines, a placeholder label
 * handed to ConditionRows, and an Add Condition button. ConditionRows keeps the lines and produces
 * both the GridFilter and the SQL, each time given the join currently chosen in the join box. This
 * class only adds lines, sizes their widgets and enables the button. setColumns must bind fields
 * first, because addCondition does nothing while none are bound.
 */
#include "criteria_builder.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace kestrin {

CriteriaBuilder::CriteriaBuilder(QWidget* parent)
    : QWidget(parent), m_join(new QComboBox(this)),
      m_add(new QPushButton(tr("Add &Condition"), this))
{
    QHBoxLayout* joinLine = newJoinLine(m_join, this);

    auto* grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(4);
    // Spare width goes 3 parts to the field column, 2 to the operator and 3 to the value.
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 2);
    grid->setColumnStretch(2, 3);
    auto* noConditions = new QLabel(tr("No criteria yet: View Clients lists them all."), this);
    m_rows = new ConditionRows(this, grid, noConditions, 0);

    m_add->setIcon(style()->standardIcon(QStyle::SP_FileDialogNewFolder));
    m_add->setToolTip(tr("Add a condition on one of the fields"));
    connect(m_add, &QPushButton::clicked, this, [this] { addCondition(); });
    auto* addLine = new QHBoxLayout;
    addLine->addWidget(m_add);
    addLine->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(joinLine);
    layout->addLayout(grid);
    layout->addWidget(noConditions);
    layout->addLayout(addLine);
    layout->addStretch(1);
}

void CriteriaBuilder::setColumns(const QList<FilterColumn>& columns)
{
    m_rows->setColumns(columns);
    // The button is off while no fields are bound, matching the early return in addCondition.
    m_add->setEnabled(!columns.isEmpty());
}

void CriteriaBuilder::clear()
{
    m_rows->clear();
}

void CriteriaBuilder::addCondition(const QString& fieldName)
{
    if (columns().isEmpty())
        return;
    // Each new line starts as Equals with an empty value; an empty fieldName is passed through
    // unchanged.
    const ConditionRows::Row& row = m_rows->add({fieldName, FilterOperator::Equals, {}});
    row.column->setMaxVisibleItems(20);
    // Long labels must not widen the builder beyond its column.
    for (QComboBox* box : {row.column, row.op}) {
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        box->setMinimumContentsLength(8);
    }
    // The minimum is ten widths of 'x' in the edit's font, so the value stays readable while the
    // combo boxes shrink.
    row.value->setMinimumWidth(row.value->fontMetrics().horizontalAdvance(u'x') * 10);
    row.column->setFocus();
}

void CriteriaBuilder::removeCondition(int index)
{
    m_rows->remove(index);
}

FilterJoin CriteriaBuilder::join() const
{
    // The join box's current item data is read back as the integer value of a FilterJoin.
    return FilterJoin(m_join->currentData().toInt());
}

GridFilter CriteriaBuilder::criteria() const
{
    return m_rows->filter(join());
}

QString CriteriaBuilder::conditionSql()
{
    return m_rows->sql(join());
}

} // namespace kestrin
