#include "administration/transfer_widgets.h"

#include "administration/saved_transfers.h"
#include "platform/message_service.h"
#include "reports/output/output_error.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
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

void refreshSavedPicker(const SavedControls& controls, const SavedTransfers& saved)
{
    const QString current = controls.picker->currentText();
    controls.picker->clear();
    controls.picker->addItems(saved.names());
    controls.picker->setCurrentText(current);
    controls.load->setEnabled(controls.picker->count() > 0);
    controls.remove->setEnabled(controls.picker->count() > 0);
}

bool saveUnderTypedName(const SavedControls& controls, SavedTransfers& saved,
                        MessageService& messages, const QString& emptyNameWarning,
                        const QJsonObject& settings)
{
    const QString name = controls.name->text().trimmed();
    if (name.isEmpty()) {
        messages.warning(emptyNameWarning);
        controls.name->setFocus();
        return false;
    }
    try {
        saved.save(name, settings);
    } catch (const reports::OutputError& error) {
        messages.error(error.message());
        return false;
    }
    refreshSavedPicker(controls, saved);
    controls.picker->setCurrentText(name);
    return true;
}

} // namespace kestrin::transfer
