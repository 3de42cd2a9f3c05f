#pragma once

#include <QFont>
#include <QString>

namespace kestrin::reports {

// Heights of text laid out at a width, in 96-dpi pixels: what auto-stretch items need.
class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    // Plain text; with wordWrap the text breaks at blanks to fit the width, and it always
    // breaks at newlines.
    virtual qreal textHeight(const QString& text, const QFont& font, qreal width,
                             bool wordWrap) const = 0;
    virtual qreal htmlHeight(const QString& html, const QFont& font, qreal width) const = 0;
};

// Measures with the installed fonts (QFontMetricsF, QTextDocument) at 96 dpi. Needs a
// QGuiApplication.
class FontMeasurer : public TextMeasurer {
public:
    qreal textHeight(const QString& text, const QFont& font, qreal width,
                     bool wordWrap) const override;
    qreal htmlHeight(const QString& html, const QFont& font, qreal width) const override;
};

// Every character is charWidth wide and every line lineHeight high, whatever the font:
// for tests that must not depend on the installed fonts. HTML is measured by its text.
class FixedMeasurer : public TextMeasurer {
public:
    explicit FixedMeasurer(qreal charWidth = 6, qreal lineHeight = 16)
        : m_charWidth(charWidth), m_lineHeight(lineHeight)
    {
    }
    int lineCount(const QString& text, qreal width, bool wordWrap) const;
    qreal textHeight(const QString& text, const QFont& font, qreal width,
                     bool wordWrap) const override;
    qreal htmlHeight(const QString& html, const QFont& font, qreal width) const override;

private:
    qreal m_charWidth;
    qreal m_lineHeight;
};

// The installed face for a template's font family: Arial prints as the metric-compatible
// Liberation Sans (likewise Times New Roman and Courier New); other names are kept.
QString resolveFontFamily(const QString& family);

} // namespace kestrin::reports
