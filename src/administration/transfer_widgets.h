#pragma once

#include <QChar>

class QComboBox;
class QWidget;

namespace kestrin::transfer {

// The delimiter and quote pickers the import and export wizards share.
QComboBox* newDelimiterBox(QWidget* parent);
QComboBox* newQuoteBox(QWidget* parent);
QChar chosenCharacter(const QComboBox* box);
void chooseCharacter(QComboBox* box, QChar character);

} // namespace kestrin::transfer
