#pragma once

#include "grid/grid_filter.h"

#include <QWidget>

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace kestrin {

// A criteria builder bound to a field list: one line per condition (field, operator,
// value), all joined by AND or all by OR. Its SQL comes from GridFilter, so only the bound
// fields are ever named and every value is written as a literal.
class CriteriaBuilder : public QWidget {
    Q_OBJECT
public:
    explicit CriteriaBuilder(QWidget* parent = nullptr);

    // Binds the builder to other fields; the conditions are removed.
    void setColumns(const QList<FilterColumn>& columns);
    const QList<FilterColumn>& columns() const { return m_columns; }

    // The conditions as the widgets stand.
    GridFilter criteria() const;
    bool hasCriteria() const { return !m_rows.isEmpty(); }
    // "WHERE (...)" or empty; throws FilterError and puts the focus on the value at fault.
    QString conditionSql();

    // Adds a condition line for the field (the first field when empty).
    void addCondition(const QString& fieldName = {});
    void removeCondition(int row);
    void clear();

    int conditionCount() const { return int(m_rows.size()); }
    QComboBox* joinBox() const { return m_join; }
    QComboBox* fieldBox(int row) const { return m_rows.at(row).field; }
    QComboBox* operatorBox(int row) const { return m_rows.at(row).op; }
    QLineEdit* valueEdit(int row) const { return m_rows.at(row).value; }
    QPushButton* addButton() const { return m_add; }

private:
    struct Row {
        QComboBox* field;
        QComboBox* op;
        QLineEdit* value;
        QToolButton* remove;
    };

    void updateValueEdit(const Row& row);
    void relayRows();

    QList<FilterColumn> m_columns;
    QComboBox* m_join;
    QGridLayout* m_grid;
    QList<Row> m_rows;
    QLabel* m_noConditions;
    QPushButton* m_add;
};

} // namespace kestrin
