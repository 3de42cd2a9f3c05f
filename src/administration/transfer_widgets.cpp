#include "administration/transfer_widgets.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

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

QGroupBox* newFormatGroup(const QString& title, QWidget* page,
                          std::initializer_list<FormatChoice> choices,
                          const std::function<void()>& chosen)
{
    auto* formats = new QGroupBox(title, page);
    auto* group = new QButtonGroup(page);
    auto* layout = new QVBoxLayout(formats);
    for (const FormatChoice& choice : choices) {
        choice.button = new QRadioButton(choice.caption, formats);
        choice.button->setObjectName(QString::fromLatin1(choice.objectName));
        group->addButton(choice.button);
        layout->addWidget(choice.button);
    }
    // Chosen before the toggles are connected: the options they update may not exist yet.
    choices.begin()->button->setChecked(true);
    for (const FormatChoice& choice : choices)
        QObject::connect(choice.button, &QRadioButton::toggled, formats, [chosen](bool on) {
            if (on)
                chosen();
        });
    return formats;
}

} // namespace kestrin::transfer
