#include "page_painter.h"

#include <QAbstractTextDocumentLayout>
#include <QPaintDevice>
#include <QPainter>
#include <QTextDocument>

namespace kestrin::reports {

namespace {

constexpr qreal pagePixelsPerInch = 96.0;

// The painter is scaled from page pixels to device pixels, but a font's point size is
// resolved against the device's own resolution; shrink it so the scale is applied once.
QFont fontForDevice(const QFont& font, const QPaintDevice& device)
{
    QFont adjusted = font;
    const int deviceDpi = device.logicalDpiY();
    if (deviceDpi <= 0)
        return adjusted;
    if (font.pointSizeF() > 0)
        adjusted.setPointSizeF(font.pointSizeF() * pagePixelsPerInch / deviceDpi);
    return adjusted;
}

// Rich text is laid out against a fixed 96-dpi device, as the layout pass measured it,
// so the preview, the PDF and the printer break its lines in the same places.
QPaintDevice* richTextLayoutDevice()
{
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        const int dotsPerMeter = qRound(pagePixelsPerInch / 0.0254);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return &device;
}

// Setting a font makes the painter look its glyphs up afresh; most items of a page share
// a handful of fonts, so the painter keeps the last one while it stays the same.
class FontInUse {
public:
    void apply(QPainter& painter, const QFont& font)
    {
        if (m_set && font == m_source)
            return;
        painter.setFont(fontForDevice(font, *painter.device()));
        m_source = font;
        m_set = true;
    }
    void forget() { m_set = false; }

private:
    QFont m_source;
    bool m_set = false;
};

void paintText(QPainter& painter, const DrawItem& item, FontInUse& fontInUse)
{
    fontInUse.apply(painter, item.font);
    painter.setPen(item.colour);
    int flags = int(item.alignment);
    if (item.wordWrap)
        flags |= Qt::TextWordWrap;
    painter.drawText(item.rect, flags, item.text);
}

// A font of its own, sharing nothing with the item's: the text document looks its glyphs up
// in the font's shared cache, and a PDF may be painted on another thread while the layout
// still measures with the item's font.
QFont unsharedFont(const QFont& font)
{
    QFont copy;
    copy.fromString(font.toString());
    return copy;
}

void paintRichText(QPainter& painter, const DrawItem& item)
{
    QTextDocument text;
    text.documentLayout()->setPaintDevice(richTextLayoutDevice());
    text.setDocumentMargin(0);
    text.setDefaultFont(unsharedFont(item.font));
    text.setHtml(item.text);
    text.setTextWidth(item.rect.width());
    painter.save();
    painter.translate(item.rect.topLeft());
    // The layout stretched the box to the text's height; nothing is clipped vertically.
    text.drawContents(&painter);
    painter.restore();
}

// Centred in its box and scaled to fill it as far as the picture's proportions allow.
// A picture that cannot be decoded leaves the box empty rather than failing the page.
void paintImage(QPainter& painter, const DrawItem& item)
{
    const QImage image = QImage::fromData(item.image);
    if (image.isNull() || item.rect.isEmpty())
        return;
    QSizeF size = image.size();
    size.scale(item.rect.size(), Qt::KeepAspectRatio);
    QRectF target(QPointF(), size);
    target.moveCenter(item.rect.center());
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, image);
    painter.restore();
}

QPen linePen(const QColor& colour)
{
    QPen pen(colour);
    pen.setWidthF(1.0);
    return pen;
}

} // namespace

void paintPage(QPainter& painter, const Page& page, qreal scale)
{
    painter.save();
    painter.scale(scale, scale);
    painter.setRenderHint(QPainter::TextAntialiasing);
    FontInUse fontInUse;
    for (const DrawItem& item : page.items) {
        switch (item.kind) {
        case DrawKind::Fill:
            painter.fillRect(item.rect, item.colour);
            break;
        case DrawKind::Frame:
            painter.setPen(linePen(item.colour));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(item.rect);
            break;
        case DrawKind::Line:
            painter.setPen(linePen(item.colour));
            painter.drawLine(item.rect.topLeft(), item.rect.topRight());
            break;
        case DrawKind::Image:
            paintImage(painter, item);
            break;
        case DrawKind::RichText:
            paintRichText(painter, item);
            fontInUse.forget(); // drawn through its own document, which sets fonts as it goes
            break;
        case DrawKind::Text:
            paintText(painter, item, fontInUse);
            break;
        }
    }
    painter.restore();
}

QImage renderPage(const Document& document, int pageIndex, qreal zoom, qreal devicePixelRatio)
{
    const qreal deviceScale = zoom * devicePixelRatio;
    const QSize size = (document.pageSize * deviceScale).toSize().expandedTo(QSize(1, 1));
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    const int dotsPerMeter = qRound(pagePixelsPerInch / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(Qt::white);
    if (pageIndex >= 0 && pageIndex < document.pages.size()) {
        // Rules and frames stay crisp on screen: only text is smoothed.
        QPainter painter(&image);
        paintPage(painter, document.pages.at(pageIndex), deviceScale);
    }
    image.setDevicePixelRatio(devicePixelRatio);
    return image;
}

} // namespace kestrin::reports
