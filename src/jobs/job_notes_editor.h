#pragma once

#include <QDateTime>
#include <QString>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QFontComboBox;
class QTextCharFormat;
class QTextEdit;

namespace kestrin {

struct AppContext;
class Dataset;

// The line put under the notes each time someone starts writing in them.
QString notesStampLine(const QDateTime& when, const QString& userName);

// The job's rich-text notes with tools for the font, size, colour and style of the
// selection. Entering the notes while the job is edited signs a new line with the date,
// time and user, so every addition to the notes says who made it and when.
class JobNotesEditor : public QWidget {
    Q_OBJECT
public:
    JobNotesEditor(AppContext& context, Dataset* job, QWidget* parent = nullptr);

    QTextEdit* notesEdit() const { return m_notes; }
    QFontComboBox* fontBox() const { return m_font; }
    QComboBox* sizeBox() const { return m_size; }
    QComboBox* colourBox() const { return m_colour; }
    QCheckBox* boldBox() const { return m_bold; }
    QCheckBox* italicBox() const { return m_italic; }
    QCheckBox* underlineBox() const { return m_underline; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createTools();
    void applyFormat(const QTextCharFormat& format);
    void applyStyle();
    void showFormat(const QTextCharFormat& format);
    void appendStamp();

    AppContext& m_context;
    Dataset* m_job;
    QTextEdit* m_notes = nullptr;
    QFontComboBox* m_font = nullptr;
    QComboBox* m_size = nullptr;
    QComboBox* m_colour = nullptr;
    QCheckBox* m_bold = nullptr;
    QCheckBox* m_italic = nullptr;
    QCheckBox* m_underline = nullptr;
};

} // namespace kestrin
