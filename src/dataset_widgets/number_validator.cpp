/*
 * Checks numbers typed as text and tidies them for storing. validate() counts the whole and
 * fraction digits against the column's limits and answers Acceptable, Intermediate or Invalid.
 * normalised() is the shared tidy-up that both fixup() and inputTextOf() use. numberValidatorFor()
 * and limitInputToField() take the limits from a Field and attach them to a line edit.
 */
#include "number_validator.h"

#include "dataset/field.h"

#include <QLineEdit>

namespace kestrin {

NumberValidator::NumberValidator(int decimals, int integerDigits, QObject* parent)
    : QValidator(parent), m_decimals(decimals), m_integerDigits(integerDigits)
{
}

NumberValidator& NumberValidator::allowNegative(bool allowed)
{
    m_negative = allowed;
    return *this;
}

QValidator::State NumberValidator::validate(QString& input, int&) const
{
    // input is changed in place, so the box itself shows a point where a comma was typed.
    input.replace(u',', u'.');
    if (input.isEmpty())
        return Acceptable; // an empty box stores nothing
    qsizetype at = 0;
    if (input.front() == u'-') {
        if (!m_negative)
            return Invalid;
        at = 1;
    }
    // Example with 2 decimals and 5 integer digits: "12.5" is Acceptable, "12." and ".5" are
    // Intermediate, and "12.345" is Invalid. A lone "-" counts as zero whole digits and is
    // Intermediate. Leading zeros count as whole digits.
    int whole = 0;
    int fraction = 0;
    bool point = false;
    for (; at < input.size(); ++at) {
        const QChar c = input.at(at);
        if (c == u'.') {
            if (point || m_decimals == 0)
                return Invalid;
            point = true;
        } else if (c >= u'0' && c <= u'9') {
            int& digits = point ? fraction : whole;
            ++digits;
        } else {
            return Invalid;
        }
    }
    if (whole > m_integerDigits || fraction > m_decimals)
        return Invalid;
    if (whole == 0 || (point && fraction == 0))
        return Intermediate;
    return Acceptable;
}

void NumberValidator::fixup(QString& input) const
{
    input = normalised(input);
}

QString NumberValidator::normalised(const QString& text) const
{
    QString t = text;
    t.replace(u',', u'.');
    // Examples: "5." becomes "5", ".5" becomes "0.5", "-.5" becomes "-0.5", and "-" or "." becomes
    // empty.
    if (t.endsWith(u'.'))
        t.chop(1);
    const bool negative = t.startsWith(u'-');
    if (t.mid(negative ? 1 : 0).isEmpty())
        return {};
    if (t.at(negative ? 1 : 0) == u'.')
        t.insert(negative ? 1 : 0, u'0');
    return t;
}

NumberValidator* numberValidatorFor(const Field& field, QObject* parent)
{
    switch (field.type()) {
    case db::ColumnType::Integer:
    case db::ColumnType::BigInt:
        // Whole-number validators have 0 decimals, so any point is Invalid. No validator made here
        // calls allowNegative, so a minus sign is rejected.
        return new NumberValidator(0, field.digits(), parent);
    case db::ColumnType::Numeric:
        // digits is the total precision: 10 digits with 2 decimals allows 8 before the point.
        return new NumberValidator(field.decimals(), field.digits() - field.decimals(), parent);
    default:
        return nullptr;
    }
}

void limitInputToField(QLineEdit* edit, const Field& field)
{
    if (field.length() > 0 && edit->maxLength() != field.length())
        edit->setMaxLength(field.length());
    // A validator is attached only when the edit has none. It is parented to the edit. For a
    // non-number type numberValidatorFor gives nullptr, and the edit stays without a validator.
    if (!edit->validator() && field.digits() > 0)
        edit->setValidator(numberValidatorFor(field, edit));
}

QString inputTextOf(const QLineEdit* edit)
{
    // Text from any other validator, or from an edit with no validator, is returned unchanged.
    if (const auto* number = qobject_cast<const NumberValidator*>(edit->validator()))
        return number->normalised(edit->text());
    return edit->text();
}

} // namespace kestrin
