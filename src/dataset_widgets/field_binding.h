#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <QString>


namespace kestrin {

class Dataset;
class Field;

// Keeps one edit widget and one dataset field in step: the widget shows the current
// row's value, and a change the user makes puts the dataset in edit mode and stores it.
// Whether the widget is enabled is the window's business (browse and edit modes).
// Understands QLineEdit, QPlainTextEdit, QTextEdit (plain or rich text), QComboBox,
// QCheckBox (a yes/no flag: ticked "Yes", cleared "No", partly ticked null), QSpinBox,
// QDoubleSpinBox is deliberately not supported (money must not pass through doubles),
// QDateEdit and QDateTimeEdit (the minimum date shows as empty and stores null).
// A spin box with a special value text shows null as its minimum and stores it as null.
// Text widgets take no more characters than their column holds, and number fields only
// what a NumberValidator lets through.
class FieldBinding : public QObject {
    Q_OBJECT
public:
    FieldBinding(Dataset* dataset, const QString& fieldName, QWidget* editor,
                 QObject* parent = nullptr);

    // Rich text editors store HTML; plain ones store their plain text.
    void setRichText(bool rich) { m_richText = rich; }
    // Read the field into the widget again.
    void load();
    QWidget* editor() const { return m_editor; }
    const QString& fieldName() const { return m_fieldName; }

private:
    void store();
    // Holds the widget to what the column can store (length, digits).
    void limitInput(const Field& field);
    bool canShow() const;

    Dataset* m_dataset;
    QString m_fieldName;
    QPointer<QWidget> m_editor;
    bool m_loading = false;
    bool m_richText = false;
};

// The text a flag box stores.
inline const QString yesText = QStringLiteral("Yes");
inline const QString noText = QStringLiteral("No");

} // namespace kestrin
