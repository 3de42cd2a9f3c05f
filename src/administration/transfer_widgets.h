#pragma once

#include <QChar>
#include <QString>

#include <functional>
#include <initializer_list>

class QComboBox;
class QGroupBox;
class QRadioButton;
class QWidget;

namespace kestrin::transfer {

// The delimiter and quote pickers the import and export wizards share.
QComboBox* newDelimiterBox(QWidget* parent);
QComboBox* newQuoteBox(QWidget* parent);
QChar chosenCharacter(const QComboBox* box);
void chooseCharacter(QComboBox* box, QChar character);

// One radio button of a wizard's file formats: where to keep it, its name and caption.
struct FormatChoice {
    QRadioButton*& button;
    const char* objectName;
    QString caption;
};
// The group of format buttons, the first one chosen; chosen() runs when the choice changes.
QGroupBox* newFormatGroup(const QString& title, QWidget* page,
                          std::initializer_list<FormatChoice> choices,
                          const std::function<void()>& chosen);

} // namespace kestrin::transfer
