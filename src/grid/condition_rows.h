#pragma once

#include "grid/grid_filter.h"

#include <QObject>

class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QToolButton;
class QWidget;

namespace kestrin {

// The "Join the conditions with" line over a join box it fills with AND and OR.
QHBoxLayout* newJoinLine(QComboBox* join, QWidget* owner);

// The condition lines of a filter editor (column, operator, value, remove button), laid out
// in a grid from a given grid row on, with a note shown while there are none.
class ConditionRows : public QObject {
    Q_OBJECT
public:
    struct Row {
        QComboBox* column;
        QComboBox* op;
        QLineEdit* value;
        QToolButton* remove;
    };

    ConditionRows(QWidget* owner, QGridLayout* grid, QLabel* noConditions, int firstGridRow);

    // Binds the lines to other columns; the lines are removed.
    void setColumns(const QList<FilterColumn>& columns);
    const QList<FilterColumn>& columns() const { return m_columns; }

    int count() const { return int(m_rows.size()); }
    const Row& at(int index) const { return m_rows.at(index); }
    // Adds a line showing the condition; its column is looked up by field name.
    const Row& add(const FilterCondition& condition);
    void remove(int index);
    void clear();

    // The conditions as the widgets stand.
    GridFilter filter(FilterJoin join) const;
    // The conditions' SQL; throws FilterError, with the focus on the value at fault where one
    // line cannot be written.
    QString sql(FilterJoin join) const;

signals:
    // A line's column, operator or value was changed by the user, or a line removed.
    void edited();

private:
    void updateValueEdit(const Row& row);
    void relayRows();

    QWidget* m_owner;
    QGridLayout* m_grid;
    QLabel* m_noConditions;
    int m_firstGridRow;
    QList<FilterColumn> m_columns;
    QList<Row> m_rows;
};

} // namespace kestrin
