/*
 * Builds report templates as plain data through chained calls. Template adds queries and bands
 * into deques, each Band adds Items into its own deque, and every add method returns a reference
 * to the new element so its setters can be chained on it. Fonts pass down by copy when an element
 * is created: a band takes the page's default font when it is added, and an item takes its band's
 * item font. Later changes to either reach only what is added afterwards. Name lookups scan in
 * declaration order, ignore case and return the first match.
 */
#include "reports/engine/template.h"

#include <stdexcept>

namespace kestrin::reports {

namespace {

// At 25.4 millimetres to the inch and 96 pixels per inch this is about 3.78 pixels per millimetre,
// so a 10 mm margin is 37.8 pixels.
constexpr qreal pixelsPerMm = 96.0 / 25.4;

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

QSizeF PageSetup::sizeInPixels() const
{
    // Only Letter has its own size; A4 and A4Small both take 210 by 297 mm. A4 portrait comes to
    // about 793.7 by 1122.5 pixels, Letter to 816 by 1056.
    QSizeF mm = paper == Paper::Letter ? QSizeF(215.9, 279.4) : QSizeF(210, 297);
    // Landscape swaps width and height before scaling, so A4 landscape is about 1122.5 by 793.7
    // pixels.
    if (orientation == Orientation::Landscape)
        mm.transpose();
    return mm * pixelsPerMm;
}

QRectF PageSetup::contentRect() const
{
    const QSizeF size = sizeInPixels();
    // Built from two corners, so each margin comes off its own edge. For A4 portrait with 10 mm
    // margins the rect runs from (37.8, 37.8) to (755.9, 1084.7), about 718.1 pixels wide.
    return QRectF(QPointF(margins.left * pixelsPerMm, margins.top * pixelsPerMm),
                  QPointF(size.width() - margins.right * pixelsPerMm,
                          size.height() - margins.bottom * pixelsPerMm));
}

QString bandKindName(BandKind kind)
{
    switch (kind) {
    case BandKind::Title:
        return QStringLiteral("Title");
    case BandKind::ColumnHeader:
        return QStringLiteral("ColumnHeader");
    case BandKind::GroupHeader:
        return QStringLiteral("GroupHeader");
    case BandKind::Detail:
        return QStringLiteral("Detail");
    case BandKind::SubDetail:
        return QStringLiteral("SubDetail");
    case BandKind::GroupFooter:
        return QStringLiteral("GroupFooter");
    case BandKind::Summary:
        return QStringLiteral("Summary");
    case BandKind::PageFooter:
        return QStringLiteral("PageFooter");
    }
    return {};
}

std::pair<QString, QString> splitFieldReference(const QString& reference)
{
    // The last dot, so only the final segment is the field: "qry_Job_Card.INVOICE_NO" gives
    // ("qry_Job_Card", "INVOICE_NO").
    const qsizetype dot = reference.lastIndexOf(u'.');
    // With no dot the whole trimmed reference is the field and the dataset is empty, so " TOTAL "
    // gives ("", "TOTAL"). A trailing dot gives an empty field.
    if (dot < 0)
        return {QString(), reference.trimmed()};
    return {reference.left(dot).trimmed(), reference.mid(dot + 1).trimmed()};
}

// Item ------------------------------------------------------------------------------------

Item& Item::setCaption(const QString& caption)
{
    text = caption;
    return *this;
}

Item& Item::bindField(const QString& reference)
{
    std::tie(dataset, field) = splitFieldReference(reference);
    return *this;
}

Item& Item::setPicture(const QByteArray& bytes)
{
    picture = bytes;
    return *this;
}

Item& Item::named(const QString& itemName)
{
    name = itemName;
    return *this;
}

Item& Item::size(qreal points)
{
    font.pointSize = points;
    return *this;
}

Item& Item::bold(bool on)
{
    font.bold = on;
    return *this;
}

Item& Item::italic(bool on)
{
    font.italic = on;
    return *this;
}

Item& Item::underline(bool on)
{
    font.underline = on;
    return *this;
}

Item& Item::colour(const QColor& c)
{
    font.colour = c;
    return *this;
}

Item& Item::family(const QString& familyName)
{
    font.family = familyName;
    return *this;
}

Item& Item::right()
{
    // Replaces the whole alignment rather than adding a flag, so any flag set earlier is lost;
    // centre() does the same.
    alignment = Qt::AlignRight;
    return *this;
}

Item& Item::centre()
{
    alignment = Qt::AlignHCenter;
    return *this;
}

Item& Item::stretch()
{
    // Stretching also turns word wrap on, while wrap() alone leaves autoStretch off.
    autoStretch = true;
    wordWrap = true;
    return *this;
}

Item& Item::wrap()
{
    wordWrap = true;
    return *this;
}

Item& Item::withMask(const QString& m)
{
    mask = m;
    return *this;
}

Item& Item::money()
{
    format = ValueFormat::Money;
    return *this;
}

Item& Item::plain()
{
    format = ValueFormat::Plain;
    return *this;
}

// Band ------------------------------------------------------------------------------------

Band::Band(BandKind bandKind, qreal bandHeight, const FontSpec& font)
    : kind(bandKind), height(bandHeight), itemFont(font)
{
}

Item& Band::add(ItemKind itemKind, const QRectF& rect)
{
    // emplace_back on a deque leaves earlier items in place, so references returned by earlier add
    // calls stay valid.
    Item& item = items.emplace_back();
    item.kind = itemKind;
    item.rect = rect;
    // The band's item font is copied here, so changing itemFont later does not reach items already
    // added.
    item.font = itemFont;
    return item;
}

Item& Band::addLabel(const QString& caption, const QRectF& rect)
{
    return add(ItemKind::Label, rect).setCaption(caption);
}

Item& Band::addField(const QString& reference, const QRectF& rect)
{
    return add(ItemKind::DataField, rect).bindField(reference);
}

Item& Band::addRichText(const QString& reference, const QRectF& rect)
{
    return add(ItemKind::RichText, rect).bindField(reference);
}

Item& Band::addExpression(const QString& expression, const QRectF& rect)
{
    Item& item = add(ItemKind::Expression, rect);
    item.expression = expression;
    return item;
}

Item& Band::addSystem(SystemKind system, const QRectF& rect, const QString& prefix)
{
    Item& item = add(ItemKind::SystemData, rect);
    item.system = system;
    item.text = prefix;
    return item;
}

Item& Band::addMemo(const QString& text, const QRectF& rect)
{
    return add(ItemKind::Memo, rect).setCaption(text);
}

Item& Band::addImage(const QRectF& rect, const QByteArray& bytes)
{
    // With the default empty bytes the picture stays empty, the same state addImageField leaves,
    // though that one also binds a field.
    return add(ItemKind::Image, rect).setPicture(bytes);
}

Item& Band::addImageField(const QString& reference, const QRectF& rect)
{
    return add(ItemKind::Image, rect).bindField(reference);
}

Item& Band::addFrame(const QRectF& rect)
{
    Item& item = add(ItemKind::Shape, rect);
    item.shape = ShapeKind::Rectangle;
    return item;
}

Item& Band::addLine(const QRectF& rect)
{
    Item& item = add(ItemKind::Shape, rect);
    item.shape = ShapeKind::HorizontalLine;
    return item;
}

Band& Band::withColour(const QColor& c)
{
    colour = c;
    return *this;
}

Band& Band::atBottom()
{
    alignToBottom = true;
    return *this;
}

Band& Band::onBeforePrint(BeforePrint hook)
{
    beforePrint = std::move(hook);
    return *this;
}

Item* Band::findItem(const QString& itemName)
{
    for (Item& item : items)
        if (!item.name.isEmpty() && sameName(item.name, itemName))
            return &item;
    return nullptr;
}

const Item* Band::findItem(const QString& itemName) const
{
    return const_cast<Band*>(this)->findItem(itemName);
}

// Template --------------------------------------------------------------------------------

Template::Template(const QString& templateName, const QString& windowCaption)
    : name(templateName), caption(windowCaption)
{
}

QueryDef& Template::addQuery(const QString& queryName)
{
    QueryDef& query = queries.emplace_back();
    query.name = queryName;
    return query;
}

Band& Template::addBand(BandKind kind, qreal height)
{
    // The page's default font is taken now, so page.defaultFont must be set before adding the
    // bands that should use it.
    return bands.emplace_back(kind, height, page.defaultFont);
}

Band& Template::addTitle(qreal height)
{
    return addBand(BandKind::Title, height);
}

Band& Template::addColumnHeader(qreal height)
{
    return addBand(BandKind::ColumnHeader, height);
}

Band& Template::addGroupHeader(const QString& group, const QString& expression, qreal height)
{
    Band& band = addBand(BandKind::GroupHeader, height);
    // This group name is what pairs the header with a footer added later through addGroupFooter
    // under the same name.
    band.group = group;
    band.groupExpression = expression;
    return band;
}

Band& Template::addDetail(qreal height)
{
    return addBand(BandKind::Detail, height);
}

Band& Template::addSubDetail(const QString& dataset, qreal height)
{
    Band& band = addBand(BandKind::SubDetail, height);
    band.dataset = dataset;
    return band;
}

Band& Template::addGroupFooter(const QString& group, qreal height)
{
    Band& band = addBand(BandKind::GroupFooter, height);
    band.group = group;
    return band;
}

Band& Template::addSummary(qreal height)
{
    return addBand(BandKind::Summary, height);
}

Band& Template::addPageFooter(qreal height)
{
    return addBand(BandKind::PageFooter, height);
}

Item* Template::findItem(const QString& itemName)
{
    // Bands are searched in print order, and the first band holding the name wins over any later
    // band with an item of the same name.
    for (Band& band : bands)
        if (Item* item = band.findItem(itemName))
            return item;
    return nullptr;
}

const Item* Template::findItem(const QString& itemName) const
{
    return const_cast<Template*>(this)->findItem(itemName);
}

Item& Template::item(const QString& itemName)
{
    if (Item* found = findItem(itemName))
        return *found;
    // The message names both the template and the missing item, as in "The report Tfrm_rep_Quote
    // has no item lbl_Total".
    throw std::out_of_range(
        QStringLiteral("The report %1 has no item %2").arg(name, itemName).toStdString());
}

QueryDef* Template::findQuery(const QString& queryName)
{
    for (QueryDef& query : queries)
        if (sameName(query.name, queryName))
            return &query;
    return nullptr;
}

const QueryDef* Template::findQuery(const QString& queryName) const
{
    return const_cast<Template*>(this)->findQuery(queryName);
}

} // namespace kestrin::reports
