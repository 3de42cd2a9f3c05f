#include "filter_editor_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace kestrin {

namespace {

// Grid rows: headings first, then one row per condition.
constexpr int firstConditionRow = 1;

} // namespace

FilterEditorDialog::FilterEditorDialog(QList<FilterColumn> columns, const GridFilter& filter,
                                       QWidget* parent)
    : QDialog(parent), m_columns(std::move(columns)), m_join(new QComboBox(this)),
      m_grid(new QGridLayout), m_noConditions(new QLabel(this)),
      m_add(new QPushButton(tr("&Add Condition"), this)), m_message(new QLabel(this))
{
    setWindowTitle(tr("Filter"));

    auto* joinLine = new QHBoxLayout;
    auto* joinLabel = new QLabel(tr("&Join the conditions with"), this);
    joinLabel->setBuddy(m_join);
    m_join->addItem(filterJoinText(FilterJoin::And), int(FilterJoin::And));
    m_join->addItem(filterJoinText(FilterJoin::Or), int(FilterJoin::Or));
    m_join->setCurrentIndex(filter.join == FilterJoin::Or ? 1 : 0);
    joinLine->addWidget(joinLabel);
    joinLine->addWidget(m_join);
    joinLine->addStretch(1);

    m_grid->setHorizontalSpacing(6);
    m_grid->addWidget(new QLabel(tr("Column"), this), 0, 0);
    m_grid->addWidget(new QLabel(tr("Condition"), this), 0, 1);
    m_grid->addWidget(new QLabel(tr("Value"), this), 0, 2);
    m_grid->setColumnStretch(2, 1);

    m_noConditions->setText(tr("No conditions: every record is shown."));
    m_noConditions->setEnabled(false);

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
    layout->addLayout(m_grid);
    layout->addWidget(m_noConditions);
    layout->addLayout(addLine);
    layout->addWidget(m_message);
    layout->addStretch(1);
    layout->addWidget(buttons);

    for (const FilterCondition& condition : filter.conditions)
        addRow(condition);
    if (m_rows.isEmpty())
        addCondition();
    relayRows();
    setMinimumWidth(620);
}

void FilterEditorDialog::addCondition()
{
    addRow({m_columns.isEmpty() ? QString() : m_columns.first().fieldName,
            FilterOperator::Equals,
            {}});
    relayRows();
    m_rows.last().column->setFocus();
}

void FilterEditorDialog::addRow(const FilterCondition& condition)
{
    Row row{new QComboBox(this), new QComboBox(this), new QLineEdit(this), new QToolButton(this)};
    for (const FilterColumn& column : std::as_const(m_columns))
        row.column->addItem(column.label, column.fieldName);
    row.column->setCurrentIndex(std::max(0, row.column->findData(condition.fieldName)));
    for (FilterOperator op : filterOperators())
        row.op->addItem(filterOperatorText(op), int(op));
    row.op->setCurrentIndex(std::max(0, row.op->findData(int(condition.op))));
    row.value->setText(condition.value);
    row.remove->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    row.remove->setToolTip(tr("Remove this condition"));
    row.remove->setAutoRaise(true);

    connect(row.column, &QComboBox::currentIndexChanged, this, [this, row] {
        updateValueEdit(row);
        showMessage({});
    });
    connect(row.op, &QComboBox::currentIndexChanged, this, [this, row] {
        updateValueEdit(row);
        showMessage({});
    });
    connect(row.value, &QLineEdit::textEdited, this, [this] { showMessage({}); });
    connect(row.remove, &QToolButton::clicked, this, [this, remove = row.remove] {
        for (int i = 0; i < m_rows.size(); ++i)
            if (m_rows[i].remove == remove) {
                removeCondition(i);
                return;
            }
    });
    m_rows << row;
    updateValueEdit(row);
}

void FilterEditorDialog::removeCondition(int index)
{
    if (index < 0 || index >= m_rows.size())
        return;
    const Row row = m_rows.takeAt(index);
    for (QWidget* widget : QList<QWidget*>{row.column, row.op, row.value, row.remove}) {
        m_grid->removeWidget(widget);
        widget->hide();
        widget->deleteLater();
    }
    relayRows();
    showMessage({});
}

void FilterEditorDialog::relayRows()
{
    for (int i = 0; i < m_rows.size(); ++i) {
        const Row& row = m_rows[i];
        const QList<QWidget*> widgets{row.column, row.op, row.value, row.remove};
        for (int c = 0; c < widgets.size(); ++c) {
            m_grid->removeWidget(widgets[c]);
            m_grid->addWidget(widgets[c], firstConditionRow + i, c);
        }
    }
    m_noConditions->setVisible(m_rows.isEmpty());
}

void FilterEditorDialog::updateValueEdit(const Row& row)
{
    const auto op = FilterOperator(row.op->currentData().toInt());
    row.value->setEnabled(filterOperatorTakesValue(op));
    const int column = row.column->currentIndex();
    const db::ColumnType type =
        column >= 0 && column < m_columns.size() ? m_columns[column].type : db::ColumnType::Text;
    row.value->setPlaceholderText(filterValueHint(op, type));
}

GridFilter FilterEditorDialog::filter() const
{
    GridFilter filter;
    filter.join = FilterJoin(m_join->currentData().toInt());
    for (const Row& row : m_rows) {
        const auto op = FilterOperator(row.op->currentData().toInt());
        filter.conditions << FilterCondition{row.column->currentData().toString(), op,
                                             filterOperatorTakesValue(op) ? row.value->text()
                                                                          : QString()};
    }
    return filter;
}

QString FilterEditorDialog::message() const
{
    return m_message->isVisible() ? m_message->text() : QString();
}

void FilterEditorDialog::showMessage(const QString& text)
{
    m_message->setText(text);
    m_message->setVisible(!text.isEmpty());
}

void FilterEditorDialog::accept()
{
    const GridFilter built = filter();
    // Checked line by line first, so the focus can go to the value that is wrong.
    for (int i = 0; i < m_rows.size(); ++i) {
        const FilterCondition& condition = built.conditions[i];
        const int column = m_rows[i].column->currentIndex();
        if (column < 0)
            continue;
        try {
            conditionSql(condition, m_columns[column]);
        } catch (const FilterError& error) {
            showMessage(error.message());
            m_rows[i].value->setFocus();
            m_rows[i].value->selectAll();
            return;
        }
    }
    try {
        m_sql = built.toSql(m_columns);
    } catch (const FilterError& error) {
        showMessage(error.message());
        return;
    }
    showMessage({});
    QDialog::accept();
}

} // namespace kestrin
