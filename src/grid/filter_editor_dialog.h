#pragma once

#include "grid/condition_rows.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace kestrin {

// The list's filter editor: one line per condition (column, operator, value),
// all joined by AND or by OR. OK writes the SQL and refuses, with the reason
// shown in the dialog, while a condition cannot be written.
class FilterEditorDialog : public QDialog {
    Q_OBJECT
public:
    FilterEditorDialog(QList<FilterColumn> columns, const GridFilter& filter,
                       QWidget* parent = nullptr);

    // The conditions as the widgets stand.
    GridFilter filter() const;
    // The SQL accepted with OK.
    const QString& filterSql() const { return m_sql; }

    int conditionCount() const { return m_rows->count(); }
    void addCondition();
    void removeCondition(int row);

    QComboBox* joinBox() const { return m_join; }
    QComboBox* columnBox(int row) const { return m_rows->at(row).column; }
    QComboBox* operatorBox(int row) const { return m_rows->at(row).op; }
    QLineEdit* valueEdit(int row) const { return m_rows->at(row).value; }
    QToolButton* removeButton(int row) const { return m_rows->at(row).remove; }
    QPushButton* addButton() const { return m_add; }
    QPushButton* okButton() const { return m_ok; }
    // The reason OK was refused; empty otherwise.
    QString message() const;

    void accept() override;

private:
    void showMessage(const QString& text);

    QComboBox* m_join;
    ConditionRows* m_rows;
    QPushButton* m_add;
    QPushButton* m_ok;
    QLabel* m_message;
    QString m_sql;
};

} // namespace kestrin
