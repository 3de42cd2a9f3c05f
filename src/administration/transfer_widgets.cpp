#include "administration/transfer_widgets.h"

#include <QComboBox>

namespace kestrin::transfer {

QComboBox* newDelimiterBox(QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QStringLiteral("cb_Delimiter"));
    box->addItem(QStringLiteral("Comma ( , )"), QChar(u','));
    box->addItem(QStringLiteral("Semicolon ( ; )"), QChar(u';'));
    box->addItem(QStringLiteral("Tab"), QChar(u'\t'));
    box->addItem(QStringLiteral("Vertical bar ( | )"), QChar(u'|'));
    box->addItem(QStringLiteral("Space"), QChar(u' '));
    return box;
}

QComboBox* newQuoteBox(QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QStringLiteral("cb_Quote"));
    box->addItem(QStringLiteral("Double quote ( \" )"), QChar(u'"'));
    box->addItem(QStringLiteral("Single quote ( ' )"), QChar(u'\''));
    box->addItem(QStringLiteral("None"), QChar());
    return box;
}

QChar chosenCharacter(const QComboBox* box)
{
    return box->currentData().value<QChar>();
}

void chooseCharacter(QComboBox* box, QChar character)
{
    for (int i = 0; i < box->count(); ++i)
        if (box->itemData(i).value<QChar>() == character) {
            box->setCurrentIndex(i);
            return;
        }
}

} // namespace kestrin::transfer
