/*
 * Binds rich-text terms editors to a dataset field and supplies the font toolbar that formats
 * them. TermsBinding reloads the editor from the field when the dataset's current row, state or
 * structure changes while no edit is in progress. While editing, it writes the editor's HTML back
 * into the field on every text change. The m_loading flag stops each direction from triggering the
 * other. TermsFontTools turns its font, size, colour and style controls into character formats,
 * which it merges into every editor it was given.
 */
#include "terms_editors.h"

#include "dataset/dataset.h"
#include "reports/engine/rich_text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QTextEdit>

namespace kestrin {

TermsBinding::TermsBinding(Dataset* dataset, const QString& fieldName, QTextEdit* editor)
    : QObject(editor), m_dataset(dataset), m_fieldName(fieldName), m_editor(editor)
{
    connect(dataset, &Dataset::currentChanged, this, &TermsBinding::load);
    connect(dataset, &Dataset::stateChanged, this, &TermsBinding::load);
    connect(dataset, &Dataset::structureChanged, this, &TermsBinding::load);
    // Row changes that arrive while m_loading is set, such as those made during store, are
    // ignored.
    connect(dataset, &Dataset::rowChanged, this, [this] {
        if (!m_loading)
            load();
    });
    connect(editor, &QTextEdit::textChanged, this, &TermsBinding::store);
    // The editor shows the current field's contents at once.
    load();
}

void TermsBinding::load()
{
    // An edit's own changes are already in the editor; reloading would lose the caret.
    if (!m_editor || m_loading || m_dataset->isEditing())
        return;
    m_loading = true;
    // An inactive or empty dataset, or a field that cannot be found, clears the editor.
    const Field* field = m_dataset->isActive() && !m_dataset->isEmpty()
                             ? m_dataset->findField(m_fieldName)
                             : nullptr;
    // The field's bytes pass through reports::richTextToHtml before display, while store writes
    // the editor's HTML back.
    m_editor->setHtml(field ? reports::richTextToHtml(field->asBytes()) : QString());
    m_loading = false;
}

void TermsBinding::store()
{
    // Storing happens only while the dataset is in edit. Text changes caused by load's setHtml
    // occur while m_loading is set and are ignored, so loading never alters the row.
    if (m_loading || !m_editor || !m_dataset->isEditing())
        return;
    m_loading = true;
    m_dataset->field(m_fieldName).setValue(m_editor->toHtml());
    m_loading = false;
}

namespace {

// Sixteen named colours, each shown with a 14 by 14 swatch and carrying its QColor as item data.
const QList<std::pair<const char*, QColor>> colours = {
    {"Black", Qt::black},
    {"Maroon", QColor(128, 0, 0)},
    {"Green", QColor(0, 128, 0)},
    {"Olive", QColor(128, 128, 0)},
    {"Navy", QColor(0, 0, 128)},
    {"Purple", QColor(128, 0, 128)},
    {"Teal", QColor(0, 128, 128)},
    {"Gray", QColor(128, 128, 128)},
    {"Silver", QColor(192, 192, 192)},
    {"Red", Qt::red},
    {"Lime", Qt::green},
    {"Yellow", Qt::yellow},
    {"Blue", Qt::blue},
    {"Fuchsia", Qt::magenta},
    {"Aqua", Qt::cyan},
    {"White", Qt::white},
};

QLabel* caption(const char* text, QWidget* buddy, QWidget* parent)
{
    auto* label = new QLabel(QString::fromLatin1(text), parent);
    label->setBuddy(buddy);
    return label;
}

} // namespace

TermsFontTools::TermsFontTools(const QList<QTextEdit*>& editors, QWidget* parent)
    : QWidget(parent), fontName(new QFontComboBox(this)), fontSize(new QComboBox(this)),
      colour(new QComboBox(this)), bold(new QCheckBox(QStringLiteral("Bold"), this)),
      italic(new QCheckBox(QStringLiteral("Italic"), this)),
      underline(new QCheckBox(QStringLiteral("Underline"), this))
{
    for (QTextEdit* editor : editors)
        m_editors << editor;
    fontName->setObjectName(QStringLiteral("cbx_Font"));
    fontSize->setObjectName(QStringLiteral("cbx_Size"));
    colour->setObjectName(QStringLiteral("cbx_Colour"));
    bold->setObjectName(QStringLiteral("chk_Bold"));
    italic->setObjectName(QStringLiteral("chk_Italic"));
    underline->setObjectName(QStringLiteral("chk_Underline"));

    // The sizes run 2, 4, up to 48, giving 24 entries, and each carries its number as item data;
    // 10 is preselected.
    for (int size = 2; size <= 48; size += 2)
        fontSize->addItem(QString::number(size), size);
    fontSize->setCurrentText(QStringLiteral("10"));
    for (const auto& [name, value] : colours) {
        QPixmap swatch(14, 14);
        swatch.fill(value);
        colour->addItem(QIcon(swatch), QString::fromLatin1(name), value);
    }
    fontName->setMaximumWidth(220);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(caption("Font", fontName, this));
    layout->addWidget(fontName, 1);
    layout->addSpacing(8);
    layout->addWidget(caption("Size", fontSize, this));
    layout->addWidget(fontSize);
    layout->addSpacing(8);
    layout->addWidget(caption("Colour", colour, this));
    layout->addWidget(colour);
    layout->addSpacing(8);
    layout->addWidget(bold);
    layout->addWidget(italic);
    layout->addWidget(underline);
    layout->addStretch();

    // The font family is applied on currentFontChanged, which also fires for programmatic changes.
    // Size and colour use activated, which fires only on the user's choice.
    connect(fontName, &QFontComboBox::currentFontChanged, this, [this](const QFont& font) {
        QTextCharFormat format;
        format.setFontFamilies({font.family()});
        apply(format);
    });
    connect(fontSize, &QComboBox::activated, this, [this](int index) {
        QTextCharFormat format;
        // The point size is read from the item data; for example, picking "12" applies 12 points.
        format.setFontPointSize(fontSize->itemData(index).toInt());
        apply(format);
    });
    connect(colour, &QComboBox::activated, this, [this](int index) {
        QTextCharFormat format;
        format.setForeground(colour->itemData(index).value<QColor>());
        apply(format);
    });
    for (QCheckBox* box : {bold, italic, underline})
        connect(box, &QCheckBox::clicked, this, &TermsFontTools::applyStyle);
}

void TermsFontTools::applyStyle()
{
    // All three boxes are applied together. Clicking Bold while Italic is checked and Underline is
    // not gives bold italic text without underline.
    QTextCharFormat format;
    format.setFontWeight(bold->isChecked() ? QFont::Bold : QFont::Normal);
    format.setFontItalic(italic->isChecked());
    format.setFontUnderline(underline->isChecked());
    apply(format);
}

void TermsFontTools::apply(const QTextCharFormat& format)
{
    // Merging changes only the properties set in the format and leaves the rest of the current
    // character format alone; null editor entries are skipped.
    for (const auto& editor : std::as_const(m_editors))
        if (editor)
            editor->mergeCurrentCharFormat(format);
}

} // namespace kestrin
