#include "criteria_builder.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace kestrin {

CriteriaBuilder::CriteriaBuilder(QWidget* parent)
    : QWidget(parent), m_join(new QComboBox(this)), m_grid(new QGridLayout),
      m_noConditions(new QLabel(tr("No criteria yet: View Clients lists them all."), this)),
      m_add(new QPushButton(tr("Add &Condition"), this))
{
    auto* joinLine = new QHBoxLayout;
    auto* joinLabel = new QLabel(tr("&Join the conditions with"), this);
    joinLabel->setBuddy(m_join);
    m_join->addItem(filterJoinText(FilterJoin::And), int(FilterJoin::And));
    m_join->addItem(filterJoinText(FilterJoin::Or), int(FilterJoin::Or));
    joinLine->addWidget(joinLabel);
    joinLine->addWidget(m_join);
    joinLine->addStretch(1);

    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setHorizontalSpacing(4);
    m_grid->setColumnStretch(0, 3);
    m_grid->setColumnStretch(1, 2);
    m_grid->setColumnStretch(2, 3);
    m_noConditions->setEnabled(false);

    m_add->setIcon(style()->standardIcon(QStyle::SP_FileDialogNewFolder));
    m_add->setToolTip(tr("Add a condition on one of the fields"));
    connect(m_add, &QPushButton::clicked, this, [this] { addCondition(); });
    auto* addLine = new QHBoxLayout;
    addLine->addWidget(m_add);
    addLine->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(joinLine);
    layout->addLayout(m_grid);
    layout->addWidget(m_noConditions);
    layout->addLayout(addLine);
    layout->addStretch(1);
    relayRows();
}

void CriteriaBuilder::setColumns(const QList<FilterColumn>& columns)
{
    clear();
    m_columns = columns;
    m_add->setEnabled(!m_columns.isEmpty());
}

void CriteriaBuilder::clear()
{
    while (!m_rows.isEmpty())
        removeCondition(int(m_rows.size()) - 1);
}

void CriteriaBuilder::addCondition(const QString& fieldName)
{
    if (m_columns.isEmpty())
        return;
    Row row{new QComboBox(this), new QComboBox(this), new QLineEdit(this), new QToolButton(this)};
    for (const FilterColumn& column : std::as_const(m_columns))
        row.field->addItem(column.label, column.fieldName);
    row.field->setCurrentIndex(
        std::max(0, row.field->findData(fieldName, Qt::UserRole, Qt::MatchFixedString)));
    row.field->setMaxVisibleItems(20);
    // Long labels must not widen the builder beyond its column.
    for (QComboBox* box : {row.field, row.op}) {
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        box->setMinimumContentsLength(8);
    }
    row.value->setMinimumWidth(row.value->fontMetrics().horizontalAdvance(u'x') * 10);
    for (FilterOperator op : filterOperators())
        row.op->addItem(filterOperatorText(op), int(op));
    row.remove->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    row.remove->setToolTip(tr("Remove this condition"));
    row.remove->setAutoRaise(true);

    connect(row.field, &QComboBox::currentIndexChanged, this,
            [this, row] { updateValueEdit(row); });
    connect(row.op, &QComboBox::currentIndexChanged, this, [this, row] { updateValueEdit(row); });
    connect(row.remove, &QToolButton::clicked, this, [this, remove = row.remove] {
        for (int i = 0; i < m_rows.size(); ++i)
            if (m_rows[i].remove == remove) {
                removeCondition(i);
                return;
            }
    });
    m_rows << row;
    updateValueEdit(row);
    relayRows();
    row.field->setFocus();
}

void CriteriaBuilder::removeCondition(int index)
{
    if (index < 0 || index >= m_rows.size())
        return;
    const Row row = m_rows.takeAt(index);
    for (QWidget* widget : QList<QWidget*>{row.field, row.op, row.value, row.remove}) {
        m_grid->removeWidget(widget);
        widget->hide();
        widget->deleteLater();
    }
    relayRows();
}

void CriteriaBuilder::relayRows()
{
    for (int i = 0; i < m_rows.size(); ++i) {
        const Row& row = m_rows[i];
        const QList<QWidget*> widgets{row.field, row.op, row.value, row.remove};
        for (int c = 0; c < widgets.size(); ++c) {
            m_grid->removeWidget(widgets[c]);
            m_grid->addWidget(widgets[c], i, c);
        }
    }
    m_noConditions->setVisible(m_rows.isEmpty());
}

void CriteriaBuilder::updateValueEdit(const Row& row)
{
    const auto op = FilterOperator(row.op->currentData().toInt());
    row.value->setEnabled(filterOperatorTakesValue(op));
    const int index = row.field->currentIndex();
    const db::ColumnType type =
        index >= 0 && index < m_columns.size() ? m_columns[index].type : db::ColumnType::Text;
    row.value->setPlaceholderText(filterValueHint(op, type));
}

GridFilter CriteriaBuilder::criteria() const
{
    GridFilter criteria;
    criteria.join = FilterJoin(m_join->currentData().toInt());
    for (const Row& row : m_rows) {
        const auto op = FilterOperator(row.op->currentData().toInt());
        criteria.conditions << FilterCondition{row.field->currentData().toString(), op,
                                               filterOperatorTakesValue(op) ? row.value->text()
                                                                            : QString()};
    }
    return criteria;
}

QString CriteriaBuilder::conditionSql()
{
    const GridFilter built = criteria();
    // Line by line first, so the focus can go to the value at fault.
    for (int i = 0; i < m_rows.size(); ++i) {
        const int index = m_rows[i].field->currentIndex();
        if (index < 0 || index >= m_columns.size())
            continue;
        try {
            kestrin::conditionSql(built.conditions[i], m_columns[index]);
        } catch (const FilterError&) {
            m_rows[i].value->setFocus();
            m_rows[i].value->selectAll();
            throw;
        }
    }
    return built.toSql(m_columns);
}

} // namespace kestrin
