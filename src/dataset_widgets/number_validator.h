#pragma once

#include <QValidator>

class QLineEdit;

namespace kestrin {

class Field;

// The one typing check for amounts and counts typed as text (money never passes through
// a double): digits, at most one decimal point with no more decimals than the column
// keeps, and a minus sign only where a negative value makes sense. A comma is taken as
// the decimal point, so "12,50" reads 12.50 instead of losing its cents. Half-typed
// numbers ("5.", ".5") are allowed on the way and tidied by fixup().
class NumberValidator : public QValidator {
    Q_OBJECT
public:
    NumberValidator(int decimals, int integerDigits, QObject* parent = nullptr);

    NumberValidator& allowNegative(bool allowed = true);
    int decimals() const { return m_decimals; }

    State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;
    // The text as it is stored: a point without decimals dropped, a leading point
    // given its zero, a lone sign emptied.
    QString normalised(const QString& text) const;

private:
    int m_decimals;
    int m_integerDigits;
    bool m_negative = false;
};

// The validator that fits a number field (exact numerics, integers), or nullptr for
// any other type.
NumberValidator* numberValidatorFor(const Field& field, QObject* parent);

// Holds a line edit to what its field can store: a text column's declared length, a
// number column's digits. A validator the widget already has is kept.
void limitInputToField(QLineEdit* edit, const Field& field);

// The text of a line edit as its field should get it (a half-typed number tidied).
QString inputTextOf(const QLineEdit* edit);

} // namespace kestrin
