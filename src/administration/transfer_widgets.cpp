/*
 * Builds the controls that the import and export wizards share, and moves their choices in and out
 * of saved settings. The delimiter and quote boxes carry each character as item data, which
 * chosenCharacter reads and chooseCharacter matches; saveCharacters and applySavedCharacters write
 * and read those characters as JSON strings. The builders parent their widgets to the page or
 * group box. They hand the created pointers back through reference parameters or through the
 * reference members of FormatChoice and SavedControls. The saved-settings helpers refresh the
 * picker from SavedTransfers after a save or delete, and report an OutputError through the
 * MessageService.
 */
#include "administration/transfer_widgets.h"

#include "administration/saved_transfers.h"
#include "platform/message_service.h"
#include "reports/output/output_error.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QWizardPage>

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
    // The null QChar stands for no quoting, and chosenCharacter returns it as it stands.
    box->addItem(QStringLiteral("None"), QChar());
    return box;
}

QChar chosenCharacter(const QComboBox* box)
{
    return box->currentData().value<QChar>();
}

// When no item holds the character, the current choice is left as it was; a saved ':' delimiter,
// for example, changes nothing.
void chooseCharacter(QComboBox* box, QChar character)
{
    for (int i = 0; i < box->count(); ++i)
        if (box->itemData(i).value<QChar>() == character) {
            box->setCurrentIndex(i);
            return;
        }
}

void saveCharacters(QJsonObject& settings, QChar delimiter, QChar quote)
{
    settings.insert(QStringLiteral("delimiter"), QString(delimiter));
    // A null quote is written as an empty string rather than as a one-character string holding a
    // null character.
    settings.insert(QStringLiteral("quote"), quote.isNull() ? QString() : QString(quote));
}

void applySavedCharacters(const QJsonObject& settings, QComboBox* delimiter, QComboBox* quote)
{
    const QString delimiterText = settings.value(QStringLiteral("delimiter")).toString();
    // A missing or empty delimiter leaves the box as it is.
    if (!delimiterText.isEmpty())
        chooseCharacter(delimiter, delimiterText.at(0));
    const QString quoteText = settings.value(QStringLiteral("quote")).toString();
    // Unlike the delimiter, a missing or empty quote picks "None", which matches how
    // saveCharacters writes it.
    chooseCharacter(quote, quoteText.isEmpty() ? QChar() : quoteText.at(0));
}

QCheckBox* newFieldNamesBox(QWidget* parent)
{
    auto* box = new QCheckBox(QStringLiteral("First row holds the field names"), parent);
    box->setObjectName(QStringLiteral("chk_Field_Names"));
    return box;
}

QWizardPage* newWizardPage(QWizard* wizard, const QString& title, const QString& subTitle)
{
    auto* page = new QWizardPage(wizard);
    page->setTitle(title);
    page->setSubTitle(subTitle);
    return page;
}

QFormLayout* newFileForm(QWidget* page, QLineEdit*& edit, QPushButton*& browse)
{
    // The caller's pointers are filled as the widgets are made, so they are set once the call
    // returns.
    edit = new QLineEdit(page);
    edit->setObjectName(QStringLiteral("ed_File"));
    browse = new QPushButton(QStringLiteral("&Browse..."), page);
    browse->setObjectName(QStringLiteral("btn_Browse"));
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(edit, 1);
    fileRow->addWidget(browse);
    // The form is returned without a widget, for the caller to install or nest.
    auto* form = new QFormLayout;
    auto* fileLabel = new QLabel(QStringLiteral("&File name:"), page);
    // The buddy lets the label's &F shortcut move focus to the edit box.
    fileLabel->setBuddy(edit);
    form->addRow(fileLabel, fileRow);
    return form;
}

QGroupBox* newFormatGroup(const QString& title, QWidget* page,
                          std::initializer_list<FormatChoice> choices,
                          const std::function<void()>& chosen)
{
    // choices must hold at least one entry, because the first is checked without any test below.
    auto* formats = new QGroupBox(title, page);
    // The button group keeps the radio buttons exclusive; it belongs to the page, not to the group
    // box.
    auto* group = new QButtonGroup(page);
    auto* layout = new QVBoxLayout(formats);
    for (const FormatChoice& choice : choices) {
        // button is a reference member, so this assignment fills the caller's pointer even through
        // a const FormatChoice.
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

QGroupBox* newSavedGroup(const QString& title, const QString& placeholder, QWidget* page,
                         const SavedControls& controls, QPushButton*& save)
{
    auto* saved = new QGroupBox(title, page);
    // As with FormatChoice, these members are references, so the assignments fill the caller's
    // pointers.
    controls.picker = new QComboBox(saved);
    controls.picker->setObjectName(QStringLiteral("cb_Saved"));
    controls.load = new QPushButton(QStringLiteral("&Load"), saved);
    controls.load->setObjectName(QStringLiteral("btn_Load"));
    controls.remove = new QPushButton(QStringLiteral("De&lete"), saved);
    controls.remove->setObjectName(QStringLiteral("btn_Delete"));
    controls.name = new QLineEdit(saved);
    controls.name->setObjectName(QStringLiteral("ed_Save_Name"));
    controls.name->setPlaceholderText(placeholder);
    save = new QPushButton(QStringLiteral("&Save"), saved);
    save->setObjectName(QStringLiteral("btn_Save"));
    auto* savedLayout = new QGridLayout(saved);
    savedLayout->addWidget(new QLabel(QStringLiteral("Saved:"), saved), 0, 0);
    savedLayout->addWidget(controls.picker, 0, 1);
    savedLayout->addWidget(controls.load, 0, 2);
    savedLayout->addWidget(controls.remove, 0, 3);
    savedLayout->addWidget(new QLabel(QStringLiteral("Save as:"), saved), 1, 0);
    savedLayout->addWidget(controls.name, 1, 1);
    savedLayout->addWidget(save, 1, 2);
    // Column 1, which holds the picker and the name box, takes the spare width.
    savedLayout->setColumnStretch(1, 1);
    return saved;
}

void refreshSavedPicker(const SavedControls& controls, const SavedTransfers& saved)
{
    // The current name is remembered before clearing and restored on the refilled list. If that
    // name is gone, the first name, which addItems makes current, stays chosen.
    const QString current = controls.picker->currentText();
    controls.picker->clear();
    controls.picker->addItems(saved.names());
    controls.picker->setCurrentText(current);
    // Load and Delete are enabled only while there is a name to act on.
    controls.load->setEnabled(controls.picker->count() > 0);
    controls.remove->setEnabled(controls.picker->count() > 0);
}

bool saveUnderTypedName(const SavedControls& controls, SavedTransfers& saved,
                        MessageService& messages, const QString& emptyNameWarning,
                        const QJsonObject& settings)
{
    // Blanks around the typed name are dropped, so "  Daily " is saved as "Daily".
    const QString name = controls.name->text().trimmed();
    if (name.isEmpty()) {
        messages.warning(emptyNameWarning);
        controls.name->setFocus();
        return false;
    }
    try {
        // Only OutputError is caught here; any other exception passes to the caller.
        saved.save(name, settings);
    } catch (const reports::OutputError& error) {
        messages.error(error.message());
        // After a failure the picker is not refreshed, so its list stays as it was.
        return false;
    }
    // Refreshing alone would keep the previously chosen name, so the new name is chosen afterwards
    // to show what was saved.
    refreshSavedPicker(controls, saved);
    controls.picker->setCurrentText(name);
    return true;
}

void deleteChosen(const SavedControls& controls, SavedTransfers& saved, MessageService& messages)
{
    const QString name = controls.picker->currentText();
    // An empty picker gives an empty name, so nothing is removed.
    if (name.isEmpty())
        return;
    try {
        saved.remove(name);
    } catch (const reports::OutputError& error) {
        messages.error(error.message());
    }
    // This also runs after a failure, so the list shows the names the store still gives.
    refreshSavedPicker(controls, saved);
}

} // namespace kestrin::transfer
