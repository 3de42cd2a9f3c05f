#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QFontComboBox;
class QTextCharFormat;
class QTextEdit;

namespace kestrin {

class Dataset;

// Keeps a rich-text editor and a terms BLOB in step: terms stored by the old program as
// RTF are shown converted, and what the user edits is stored as HTML.
class TermsBinding : public QObject {
    Q_OBJECT
public:
    TermsBinding(Dataset* dataset, const QString& fieldName, QTextEdit* editor);
    void load();

private:
    void store();

    Dataset* m_dataset;
    QString m_fieldName;
    QPointer<QTextEdit> m_editor;
    bool m_loading = false;
};

// The font tools of the terms: a font name, a size, a colour, or a tick of Bold, Italic or
// Underline applies to the selected text (or the insertion point) of every editor at once.
class TermsFontTools : public QWidget {
    Q_OBJECT
public:
    TermsFontTools(const QList<QTextEdit*>& editors, QWidget* parent = nullptr);

    QFontComboBox* fontName;
    QComboBox* fontSize;
    QComboBox* colour;
    QCheckBox* bold;
    QCheckBox* italic;
    QCheckBox* underline;

private:
    void apply(const QTextCharFormat& format);
    void applyStyle();

    QList<QPointer<QTextEdit>> m_editors;
};

} // namespace kestrin
