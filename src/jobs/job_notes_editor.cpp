/*
 * A widget that edits the job's rich-text NOTES field through a FieldBinding, with font, size,
 * colour and style controls above the text. Each control builds a partial QTextCharFormat and
 * hands it to applyFormat, which merges it into the selection or the typing format. In the other
 * direction, showFormat runs on every currentCharFormatChanged and sets the controls to match the
 * text under the cursor. An event filter on the text edit appends a date, time and user line
 * whenever the notes gain focus, except when the focus returns from switching windows or closing a
 * pop-up.
 */
#include "job_notes_editor.h"

#include "dataset/dataset.h"
#include "dataset_widgets/field_binding.h"
#include "shell/app_context.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QFontComboBox>
#include <QHBoxLayout>
#include <QPixmap>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

namespace kestrin {

namespace {

// The sixteen colours offered in the colour box; showFormat matches the text colour against these
// by RGB, so any other colour leaves no item selected.
const QList<std::pair<const char*, QColor>> fontColours = {
    {"Black", QColor(0, 0, 0)},        {"Maroon", QColor(128, 0, 0)},
    {"Green", QColor(0, 128, 0)},      {"Olive", QColor(128, 128, 0)},
    {"Navy", QColor(0, 0, 128)},       {"Purple", QColor(128, 0, 128)},
    {"Teal", QColor(0, 128, 128)},     {"Grey", QColor(128, 128, 128)},
    {"Silver", QColor(192, 192, 192)}, {"Red", QColor(255, 0, 0)},
    {"Lime", QColor(0, 255, 0)},       {"Yellow", QColor(255, 255, 0)},
    {"Blue", QColor(0, 0, 255)},       {"Fuchsia", QColor(255, 0, 255)},
    {"Aqua", QColor(0, 255, 255)},     {"White", QColor(255, 255, 255)},
};

// Makes a 16×16 solid icon shown beside each colour name in the box.
QIcon swatch(const QColor& colour)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(colour);
    return QIcon(pixmap);
}

// A template, so the caller gets back the concrete widget type it passed in and can assign it
// straight to a typed member.
template <typename W> W* withHint(W* widget, const QString& hint)
{
    widget->setToolTip(hint);
    widget->setStatusTip(hint);
    // Clicking a tool leaves the focus in the notes: taking it away would sign the notes
    // again on the way back and lose the selection.
    widget->setFocusPolicy(Qt::TabFocus);
    return widget;
}

} // namespace

// The date is year/month/day with seconds, followed by one space and the user name; appendStamp
// puts it in a paragraph of its own.
QString notesStampLine(const QDateTime& when, const QString& userName)
{
    return when.toString(QStringLiteral("yyyy/MM/dd hh:mm:ss")) + u' ' + userName;
}

// The binding loads NOTES before the tools exist, and showFormat is called once at the end so the
// controls start from the cursor's real format rather than their own defaults.
JobNotesEditor::JobNotesEditor(AppContext& context, Dataset* job, QWidget* parent)
    : QWidget(parent), m_context(context), m_job(job)
{
    m_notes = new QTextEdit(this);
    m_notes->setObjectName(QStringLiteral("NOTES"));
    const QString hint =
        QStringLiteral("Notes on the job - These notes show on the bottom of the job card");
    m_notes->setToolTip(hint);
    m_notes->setStatusTip(hint);
    m_notes->setAcceptRichText(true);
    m_notes->installEventFilter(this);
    // Parented to this widget, so the binding is destroyed together with the editor.
    auto* binding = new FieldBinding(job, QStringLiteral("NOTES"), m_notes, this);
    binding->setRichText(true);
    binding->load();

    createTools();
    connect(m_notes, &QTextEdit::currentCharFormatChanged, this, &JobNotesEditor::showFormat);
    showFormat(m_notes->currentCharFormat());

    auto* tools = new QHBoxLayout;
    tools->addWidget(m_font, 3);
    tools->addWidget(m_size, 1);
    tools->addWidget(m_colour, 2);
    tools->addWidget(m_bold);
    tools->addWidget(m_italic);
    tools->addWidget(m_underline);
    tools->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(tools);
    layout->addWidget(m_notes, 1);
}

void JobNotesEditor::createTools()
{
    m_font = withHint(new QFontComboBox(this), QStringLiteral("Select the font of the notes"));
    m_font->setObjectName(QStringLiteral("cbx_Font"));
    // Not editable, so only font families from the list can be chosen.
    m_font->setEditable(false);
    connect(m_font, &QFontComboBox::currentFontChanged, this, [this](const QFont& font) {
        QTextCharFormat format;
        format.setFontFamilies(QStringList{font.family()});
        applyFormat(format);
    });

    m_size = withHint(new QComboBox(this), QStringLiteral("Select the size of the font"));
    m_size->setObjectName(QStringLiteral("cbx_Size"));
    // Sizes 2 to 48 in steps of 2, which makes 24 items; the item data holds the point size as an
    // int, which both the handler and findData in showFormat read.
    for (int size = 2; size <= 48; size += 2)
        m_size->addItem(QString::number(size), size);
    connect(m_size, &QComboBox::currentIndexChanged, this, [this](int index) {
        // An index of -1 means no item is selected, so there is no size to apply.
        if (index < 0)
            return;
        QTextCharFormat format;
        format.setFontPointSize(m_size->itemData(index).toInt());
        applyFormat(format);
    });

    m_colour = withHint(new QComboBox(this), QStringLiteral("Select the colour of the font"));
    m_colour->setObjectName(QStringLiteral("cbx_Colour"));
    for (const auto& [name, colour] : fontColours)
        m_colour->addItem(swatch(colour), QString::fromLatin1(name), colour);
    connect(m_colour, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index < 0)
            return;
        QTextCharFormat format;
        format.setForeground(m_colour->itemData(index).value<QColor>());
        applyFormat(format);
    });

    m_bold = withHint(new QCheckBox(QStringLiteral("Bold"), this), QString());
    m_italic = withHint(new QCheckBox(QStringLiteral("Italic"), this), QString());
    m_underline = withHint(new QCheckBox(QStringLiteral("Underline"), this), QString());
    m_bold->setObjectName(QStringLiteral("chk_Bold"));
    m_italic->setObjectName(QStringLiteral("chk_Italic"));
    m_underline->setObjectName(QStringLiteral("chk_Underline"));
    // All three boxes share applyStyle, which reads all of them, so toggling one also sets the
    // other two styles on the selection.
    for (QCheckBox* box : {m_bold, m_italic, m_underline})
        connect(box, &QCheckBox::toggled, this, &JobNotesEditor::applyStyle);
}

void JobNotesEditor::applyFormat(const QTextCharFormat& format)
{
    // Without a selection the format is the one the next typed text takes.
    m_notes->mergeCurrentCharFormat(format);
}

void JobNotesEditor::applyStyle()
{
    QTextCharFormat format;
    // Normal is set explicitly rather than left unset, so unchecking Bold removes bold from text
    // that had it.
    format.setFontWeight(m_bold->isChecked() ? QFont::Bold : QFont::Normal);
    format.setFontItalic(m_italic->isChecked());
    format.setFontUnderline(m_underline->isChecked());
    applyFormat(format);
}

void JobNotesEditor::showFormat(const QTextCharFormat& format)
{
    // What the format leaves open, the document's default font decides.
    const QFont font = format.font().resolve(m_notes->document()->defaultFont());
    // Signals are blocked so that moving the controls to match the cursor does not fire their
    // handlers and merge the format back into the text.
    const QSignalBlocker fontBlock(m_font), sizeBlock(m_size), colourBlock(m_colour),
        boldBlock(m_bold), italicBlock(m_italic), underlineBlock(m_underline);
    m_font->setCurrentFont(font);
    // A size or colour outside the lists still shows, as the box's placeholder.
    const int size = qRound(font.pointSizeF());
    m_size->setPlaceholderText(QString::number(size));
    m_size->setCurrentIndex(m_size->findData(size));
    // Text with no explicit foreground is drawn in the palette's text colour, so that colour is
    // the one to match.
    const QColor colour = format.hasProperty(QTextFormat::ForegroundBrush)
                              ? format.foreground().color()
                              : m_notes->palette().color(QPalette::Text);
    int colourIndex = -1;
    // Comparing rgb() ignores alpha; if several items match, the last one wins.
    for (int i = 0; i < m_colour->count(); ++i)
        if (m_colour->itemData(i).value<QColor>().rgb() == colour.rgb())
            colourIndex = i;
    m_colour->setPlaceholderText(colour.name());
    m_colour->setCurrentIndex(colourIndex);
    m_bold->setChecked(font.bold());
    m_italic->setChecked(font.italic());
    m_underline->setChecked(font.underline());
}

bool JobNotesEditor::eventFilter(QObject* watched, QEvent* event)
{
    // The filter only watches and always returns the base result, so the text edit still receives
    // the focus event.
    if (watched == m_notes && event->type() == QEvent::FocusIn) {
        // Switching windows or closing a pop-up is not someone starting to write.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            appendStamp();
    }
    return QWidget::eventFilter(watched, event);
}

void JobNotesEditor::appendStamp()
{
    // Nothing is stamped when the notes cannot be changed or when there is no job record (the
    // dataset is inactive or empty).
    if (!m_notes->isEnabled() || m_notes->isReadOnly() || !m_job->isActive() || m_job->isEmpty())
        return;
    QTextCursor cursor(m_notes->document());
    cursor.movePosition(QTextCursor::End);
    // One edit block: the binding stores the notes once for the whole line.
    cursor.beginEditBlock();
    // The first stamp in empty notes goes without an empty paragraph before it.
    if (!m_notes->document()->isEmpty())
        cursor.insertBlock();
    cursor.insertText(notesStampLine(QDateTime::currentDateTime(), m_context.login.userName));
    cursor.endEditBlock();
    // Moves the visible caret to the end of the stamp, so typing continues after the signature.
    m_notes->setTextCursor(cursor);
}

} // namespace kestrin
