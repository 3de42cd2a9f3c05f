#pragma once

#include <QChar>
#include <QString>

#include <functional>
#include <initializer_list>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QGroupBox;
class QJsonObject;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;
class QWizard;
class QWizardPage;

namespace kestrin {
class MessageService;
}

namespace kestrin::transfer {

class SavedTransfers;

// The delimiter and quote pickers the import and export wizards share.
QComboBox* newDelimiterBox(QWidget* parent);
QComboBox* newQuoteBox(QWidget* parent);
QChar chosenCharacter(const QComboBox* box);
void chooseCharacter(QComboBox* box, QChar character);
// The pickers' choices as saved settings keep them, and back.
void saveCharacters(QJsonObject& settings, QChar delimiter, QChar quote);
void applySavedCharacters(const QJsonObject& settings, QComboBox* delimiter, QComboBox* quote);
QCheckBox* newFieldNamesBox(QWidget* parent);

// A wizard page with its title and subtitle.
QWizardPage* newWizardPage(QWizard* wizard, const QString& title, const QString& subTitle);
// The "File name:" line: the file's edit box and its browse button, kept in edit and browse.
QFormLayout* newFileForm(QWidget* page, QLineEdit*& edit, QPushButton*& browse);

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

// The saved-settings controls both wizards show: the picker of saved names, the box for a
// new name, and the load and delete buttons.
struct SavedControls {
    QComboBox*& picker;
    QLineEdit*& name;
    QPushButton*& load;
    QPushButton*& remove;
};
// The group of saved-settings controls, filling controls and save; placeholder is the hint of
// the name box.
QGroupBox* newSavedGroup(const QString& title, const QString& placeholder, QWidget* page,
                         const SavedControls& controls, QPushButton*& save);
// Lists the saved names, keeping the one chosen; load and delete need a name to act on.
void refreshSavedPicker(const SavedControls& controls, const SavedTransfers& saved);
// Saves the settings under the typed name and chooses it. An empty name gets the warning and
// the focus; a failed write its message. True when saved.
bool saveUnderTypedName(const SavedControls& controls, SavedTransfers& saved,
                        MessageService& messages, const QString& emptyNameWarning,
                        const QJsonObject& settings);
// Deletes the settings chosen in the picker, if any; a failed write shows its message.
void deleteChosen(const SavedControls& controls, SavedTransfers& saved, MessageService& messages);

} // namespace kestrin::transfer
