#pragma once

#include <QComboBox>
#include <QString>
#include <QStringList>

class QFormLayout;
class QLabel;
class QLineEdit;
class QToolButton;
class QWidget;

namespace kestrin {

class Dataset;

// A pick list over one text column of a lookup list (city, suburb, employee type). The
// chosen text itself is stored, not a key. The items follow the lookup dataset, so a
// value saved through the "..." button is offered at once.
class PickListCombo : public QComboBox {
    Q_OBJECT
public:
    PickListCombo(Dataset* source, const QString& column, Dataset* target, const QString& field,
                  QWidget* parent = nullptr);
    void refill();

private:
    void showStoredText();

    Dataset* m_source;
    QString m_column;
    Dataset* m_target;
    QString m_field;
};

namespace people {

// Builders for the edit fields of the people windows, each bound to its field. The
// binding holds a box to its column's length once the dataset is open.
QLineEdit* boundLineEdit(Dataset* data, const QString& field, QWidget* parent);
QLineEdit* boundLineEdit(Dataset* data, const QString& field, int maxLength, QWidget* parent);
// Money and rates, typed as text so they never pass through a double and checked as
// they are typed by the binding's NumberValidator.
QLineEdit* boundDecimalEdit(Dataset* data, const QString& field, QWidget* parent);
// A drop-down that also takes free text.
QComboBox* boundFreeTextCombo(Dataset* data, const QString& field, const QStringList& items,
                              QWidget* parent);
// The "..." beside a pick list.
QToolButton* ellipsisButton(const QString& hint, QWidget* parent);
// A field with its "..." button in one row.
QWidget* withEllipsis(QWidget* field, QToolButton* button, QWidget* parent);

void setHint(QWidget* widget, const QString& hint);
// Required fields are highlighted; the legend explains the colour.
void markRequired(QWidget* field);
QWidget* requiredLegend(QWidget* parent);
QString requiredStyleSheet();
// Adds "Label:" and the field, with the label as the field's buddy.
void addRow(QFormLayout* form, const QString& label, QWidget* field,
            QWidget* focusWidget = nullptr);

} // namespace people

} // namespace kestrin
