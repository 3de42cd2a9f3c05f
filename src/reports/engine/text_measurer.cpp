/*
 * Turns text and HTML into heights in 96-dpi pixels in two ways. FontMeasurer lays text out with
 * real fonts on a shared 1×1 image set to 96 dpi. FixedMeasurer counts characters and lines on a
 * fixed grid, reducing HTML to plain text first. A lookup table maps common template font names to
 * installed faces.
 */
#include "reports/engine/text_measurer.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QImage>
#include <QRegularExpression>
#include <QTextDocument>

#include <cmath>

namespace kestrin::reports {

namespace {

// A paint device at 96 dpi, so heights come out in the templates' own units.
QImage& measuringDevice()
{
    // Built once on first use and shared by every measurement; 96 dpi is 96 / 0.0254, about 3780
    // dots per metre.
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32);
        const int dotsPerMetre = qRound(96 / 0.0254);
        image.setDotsPerMeterX(dotsPerMetre);
        image.setDotsPerMeterY(dotsPerMetre);
        return image;
    }();
    return device;
}

QString htmlToPlain(const QString& html)
{
    QString text = html;
    static const QRegularExpression breaks(QStringLiteral("<(br|/p|/div|/li)[^>]*>"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression head(QStringLiteral("<head>.*</head>"),
                                         QRegularExpression::CaseInsensitiveOption |
                                             QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
    // The head goes first so its title and style text never count as lines. Breaks become newlines
    // before the other tags are stripped, or they would vanish with them.
    text.remove(head);
    text.replace(breaks, QStringLiteral("\n"));
    text.remove(tags);
    static const std::pair<const char*, const char*> entities[] = {
        {"&nbsp;", " "}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&amp;", "&"}};
    for (const auto& [entity, character] : entities)
        text.replace(QLatin1String(entity), QLatin1String(character));
    while (text.endsWith(u'\n'))
        text.chop(1);
    // Blank-only text returns empty, which textHeight still counts as one line because splitting
    // an empty string yields one empty paragraph.
    return text.trimmed().isEmpty() ? QString() : text;
}

} // namespace

qreal FontMeasurer::textHeight(const QString& text, const QFont& font, qreal width,
                               bool wordWrap) const
{
    const QFontMetricsF metrics(font, &measuringDevice());
    if (text.isEmpty())
        return metrics.height();
    const int flags = Qt::AlignLeft | Qt::AlignTop | (wordWrap ? Qt::TextWordWrap : 0);
    return metrics.boundingRect(QRectF(0, 0, width, 1e6), flags, text).height();
}

qreal FontMeasurer::htmlHeight(const QString& html, const QFont& font, qreal width) const
{
    QTextDocument document;
    document.documentLayout()->setPaintDevice(&measuringDevice());
    document.setDefaultFont(font);
    document.setDocumentMargin(0);
    document.setHtml(html);
    document.setTextWidth(width);
    return document.size().height();
}

int FixedMeasurer::lineCount(const QString& text, qreal width, bool wordWrap) const
{
    // The characters that fit on a line, at least one: width 100 at charWidth 6 gives 16.
    const int perLine = std::max(1, int(std::floor(width / m_charWidth)));
    int lines = 0;
    for (const QString& paragraph : text.split(u'\n')) {
        if (!wordWrap || paragraph.size() <= perLine) {
            ++lines;
            continue;
        }
        int used = 0; // characters on the current line
        int count = 1;
        // Words pack greedily with one blank between them. At 16 per line, "the quick brown fox
        // jumps" fills 3, 9, then 15 characters, "fox" opens line two, and the paragraph takes 2
        // lines, 32 pixels at the default line height.
        for (QString word : paragraph.split(u' ')) {
            if (used > 0 && used + 1 + word.size() <= perLine) {
                used += 1 + int(word.size());
                continue;
            }
            if (used > 0) {
                ++count;
                used = 0;
            }
            // A 40-character word at 16 per line adds two lines and leaves 8 characters on the
            // last.
            while (word.size() > perLine) { // a word longer than a line breaks anywhere
                ++count;
                word = word.mid(perLine);
            }
            used = int(word.size());
        }
        lines += count;
    }
    return lines;
}

qreal FixedMeasurer::textHeight(const QString& text, const QFont&, qreal width, bool wordWrap) const
{
    return lineCount(text, width, wordWrap) * m_lineHeight;
}

qreal FixedMeasurer::htmlHeight(const QString& html, const QFont& font, qreal width) const
{
    return textHeight(htmlToPlain(html), font, width, true);
}

QString resolveFontFamily(const QString& family)
{
    static const QHash<QString, QString> faces{
        {QStringLiteral("arial"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("helvetica"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("ms sans serif"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("times new roman"), QStringLiteral("Liberation Serif")},
        {QStringLiteral("courier new"), QStringLiteral("Liberation Mono")},
    };
    // The key is trimmed and lower-cased, so " ARIAL" maps too; a name not in the table comes back
    // exactly as given.
    return faces.value(family.trimmed().toLower(), family);
}

} // namespace kestrin::reports
