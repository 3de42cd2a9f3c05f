#include "optional_spin_box.h"

namespace kestrin {

OptionalSpinBox::OptionalSpinBox(QWidget* parent) : QSpinBox(parent)
{
    // A blank, not an empty text: QSpinBox takes an empty special text as none at all.
    setSpecialValueText(QStringLiteral(" "));
    setNumberRange(0, 100000);
}

void OptionalSpinBox::setNumberRange(int lowest, int highest)
{
    setRange(lowest - 1, highest);
}

void OptionalSpinBox::stepBy(int steps)
{
    // From empty the first step up is the lowest number, not a step above it.
    if (isEmptyValue() && steps > 0) {
        setValue(minimum() + 1);
        return;
    }
    QSpinBox::stepBy(steps);
}

QValidator::State OptionalSpinBox::validate(QString& text, int& pos) const
{
    if (text.trimmed().isEmpty())
        return QValidator::Acceptable;
    if (minimum() >= -1 && text.trimmed().startsWith(u'-'))
        return QValidator::Invalid;
    return QSpinBox::validate(text, pos);
}

int OptionalSpinBox::valueFromText(const QString& text) const
{
    if (text.trimmed().isEmpty())
        return minimum();
    return QSpinBox::valueFromText(text);
}

} // namespace kestrin
