#pragma once

#include "grid/condition_rows.h"

#include <QWidget>

class QComboBox;
class QLineEdit;
class QPushButton;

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
    const QList<FilterColumn>& columns() const { return m_rows->columns(); }

    // The conditions as the widgets stand.
    GridFilter criteria() const;
    bool hasCriteria() const { return m_rows->count() > 0; }
    // "WHERE (...)" or empty; throws FilterError and puts the focus on the value at fault.
    QString conditionSql();

    // Adds a condition line for the field (the first field when empty).
    void addCondition(const QString& fieldName = {});
    void removeCondition(int row);
    void clear();

    int conditionCount() const { return m_rows->count(); }
    QComboBox* joinBox() const { return m_join; }
    QComboBox* fieldBox(int row) const { return m_rows->at(row).column; }
    QComboBox* operatorBox(int row) const { return m_rows->at(row).op; }
    QLineEdit* valueEdit(int row) const { return m_rows->at(row).value; }
    QPushButton* addButton() const { return m_add; }

private:
    FilterJoin join() const;

    QComboBox* m_join;
    ConditionRows* m_rows;
    QPushButton* m_add;
};

} // namespace kestrin
