#pragma once

#include <QSpinBox>

namespace kestrin {

// A whole number that may also be left empty. Empty is shown blank and is kept one below
// the lowest number, so FieldBinding stores it as null (its special value text is set);
// 0 stays a number of its own.
class OptionalSpinBox : public QSpinBox {
    Q_OBJECT
public:
    explicit OptionalSpinBox(QWidget* parent = nullptr);

    // The numbers offered; empty comes on top of them.
    void setNumberRange(int lowest, int highest);
    bool isEmptyValue() const { return value() == minimum(); }

    void stepBy(int steps) override;

protected:
    QValidator::State validate(QString& text, int& pos) const override;
    int valueFromText(const QString& text) const override;
};

} // namespace kestrin
