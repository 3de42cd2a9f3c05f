/*
 * Lays a report template out over its data as pages of placed items, without painting. LayoutPass
 * first compiles the template: each item gets a font and, for expression items, a parsed
 * expression with its own totals, and each group header is linked to its footer. run then walks
 * the main dataset row by row. Each row prints the group headers whose keys changed, adds the row
 * to every aggregate, prints the detail and sub-detail bands, then prints the footers of the
 * groups that end on it. The pass also serves as the ExpressionContext, so expressions read fields
 * and the page number from it.
 */
#include "reports/engine/layout.h"

#include "reports/engine/expression.h"
#include "reports/engine/mask.h"
#include "reports/engine/rich_text.h"

namespace kestrin::reports {

namespace {

// Turns an item's font description into a QFont; the family name goes through resolveFontFamily
// first.
QFont toFont(const FontSpec& wanted)
{
    QFont font(resolveFontFamily(wanted.family));
    font.setPointSizeF(wanted.pointSize);
    font.setBold(wanted.bold);
    font.setItalic(wanted.italic);
    font.setUnderline(wanted.underline);
    // Business text in Latin letters needs no OpenType shaping (kerning still comes from the
    // font's own table, and scripts that need shaping still get it); skipping it halves the
    // cost of measuring and painting the hundreds of thousands of items of a long report.
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

// The per-item state that compile prepares once for the whole pass. Non-expression items keep a
// default Expression and empty totals.
struct CompiledItem {
    const Item* item = nullptr;
    QFont font; // built once: every copy on the pages then shares it
    Expression expression;
    Aggregates totals;
};

// The footer link is set only on group headers, and only by the second loop of compile.
struct CompiledBand {
    const Band* band = nullptr;
    std::vector<CompiledItem> items;
    Expression groupExpression;
    CompiledBand* footer = nullptr; // a group header's footer
};

// A band rendered at the top of a page-less strip: its items relative to the band's corner.
struct RenderedBand {
    qreal height = 0;
    QList<DrawItem> items;
};

// One layout run over one template. Build a new pass for each layout, since compile runs in the
// constructor and the cursors and page state only move forward.
class LayoutPass : public ExpressionContext {
public:
    LayoutPass(const Template& report, ReportData& data, const TextMeasurer& measurer,
               const LayoutOptions& options)
        : m_report(report), m_data(data), m_measurer(measurer), m_options(options),
          m_content(report.page.contentRect())
    {
        compile();
    }

    Document run();

    // An empty dataset name reads from the template's main dataset. The same rule holds for the
    // image and rich-text fields in renderItem.
    Value field(const QString& dataset, const QString& name) const override
    {
        return Value::fromVariant(
            m_data.value(dataset.isEmpty() ? m_report.mainDataset : dataset, name));
    }
    int pageNumber() const override { return m_pageNumber; }

private:
    using GroupKeys = QList<Value>;

    void compile();
    GroupKeys groupKeysHere();
    void printRow(int row);
    void printDetailAndSubDetails();
    void accumulate();

    void startPage();
    void finishPage(bool last);
    bool printBand(CompiledBand& band);
    RenderedBand render(CompiledBand& band, qreal height);
    std::optional<DrawItem> renderItem(CompiledItem& compiled, const Band& band);
    QString itemText(CompiledItem& compiled);
    void place(const RenderedBand& rendered, qreal top);

    qreal footerHeight() const;
    qreal bodyBottom() const { return m_content.bottom() - footerHeight(); }

    const Template& m_report;
    ReportData& m_data;
    const TextMeasurer& m_measurer;
    LayoutOptions m_options;
    QRectF m_content;

    // A deque never moves its elements when it grows, so the pointers in m_groupHeaders and in
    // each footer stay valid while compile is still appending bands.
    std::deque<CompiledBand> m_bands;          // deque: footers point into it
    std::vector<CompiledBand*> m_groupHeaders; // outer first

    Document m_document;
    Page m_page;
    int m_pageNumber = 0;
    qreal m_y = 0;
    qreal m_bodyTop = 0;                    // below the page's title and column header
    // It is -1 outside detail rows. startPage and finishPage save and clear it while they print,
    // then restore it.
    int m_row = -1;                         // main row being printed, for the writers
    std::optional<GroupKeys> m_rowKeys;     // the group keys of the row printed last
    std::optional<GroupKeys> m_nextRowKeys; // and of the row after it, read ahead
};

// A parse error is rethrown with the report name and the item name (or the band kind, when the
// item has no name) in front, so the message says where the bad expression is.
void LayoutPass::compile()
{
    for (const Band& band : m_report.bands) {
        CompiledBand& compiled = m_bands.emplace_back();
        compiled.band = &band;
        for (const Item& item : band.items) {
            CompiledItem& c = compiled.items.emplace_back();
            c.item = &item;
            c.font = toFont(item.font);
            if (item.kind != ItemKind::Expression)
                continue;
            try {
                c.expression = Expression::parse(item.expression);
            } catch (const ExpressionError& error) {
                throw ExpressionError(
                    QStringLiteral("%1, item %2: %3")
                        .arg(m_report.name,
                             item.name.isEmpty() ? bandKindName(band.kind) : item.name,
                             QString::fromUtf8(error.what()))
                        .toStdString());
            }
            // Sized to the expression's SUM and COUNT nodes, so accumulate and evaluate can index
            // into it.
            c.totals = c.expression.newAggregates();
        }
        if (band.kind == BandKind::GroupHeader) {
            try {
                compiled.groupExpression = Expression::parse(band.groupExpression);
            } catch (const ExpressionError& error) {
                throw ExpressionError(
                    QStringLiteral("%1, group %2: %3")
                        .arg(m_report.name, band.group, QString::fromUtf8(error.what()))
                        .toStdString());
            }
            m_groupHeaders.push_back(&compiled);
        }
    }
    // Runs after every band exists, so a footer can link to its header wherever it stands in the
    // template. Names match without regard to case. When several footers match one header, the
    // last one in band order wins.
    for (CompiledBand& footer : m_bands) {
        if (footer.band->kind != BandKind::GroupFooter)
            continue;
        for (CompiledBand* header : m_groupHeaders)
            if (header->band->group.compare(footer.band->group, Qt::CaseInsensitive) == 0)
                header->footer = &footer;
    }
}

// The space kept free at the page bottom for all page footers. It uses their template heights, not
// heights changed by a beforePrint handler.
qreal LayoutPass::footerHeight() const
{
    qreal height = 0;
    for (const Band& band : m_report.bands)
        if (band.kind == BandKind::PageFooter)
            height += band.height;
    return height;
}

Document LayoutPass::run()
{
    m_document.title = m_report.title;
    m_document.pageSize = m_report.page.sizeInPixels();
    m_document.zoom = m_report.zoom;

    // Without a main dataset, the detail bands print exactly once, as row 0.
    const bool hasMain = !m_report.mainDataset.isEmpty();
    if (hasMain)
        m_data.first(m_report.mainDataset);
    // With no rows and printIfEmpty off, the document comes back with no pages, and pageDone is
    // never called.
    if (hasMain && m_data.atEnd(m_report.mainDataset) && !m_report.options.printIfEmpty)
        return m_document;

    startPage();
    if (hasMain) {
        // Row by row, never asking how many there are: the rows may still be arriving.
        for (int row = 0; !m_data.atEnd(m_report.mainDataset); ++row) {
            printRow(row);
            m_data.next(m_report.mainDataset);
        }
    } else {
        m_row = 0;
        accumulate();
        printDetailAndSubDetails();
    }
    // Cleared so that summary bands are not tagged with the last row.
    m_row = -1;
    for (CompiledBand& band : m_bands)
        if (band.band->kind == BandKind::Summary)
            printBand(band);
    // On the last page, page footers print only when pageFooterOnLastPage is set.
    finishPage(true);
    return m_document;
}

// The group expressions' values on the main dataset's current row.
LayoutPass::GroupKeys LayoutPass::groupKeysHere()
{
    GroupKeys keys;
    for (CompiledBand* header : m_groupHeaders)
        keys.append(header->groupExpression.evaluate(*this));
    return keys;
}

// Works out where groups start and end by comparing keys across three rows: the one printed
// before, this one and the one after. Take keys (A,1), (A,2), (B,1) on rows 0 to 2. Row 0 prints
// both headers and, since its next row differs at level 1, the inner footer. Row 1 prints the
// inner header, then both footers, because its next row differs at level 0. Row 2 prints both
// headers and, having no next row, both footers.
void LayoutPass::printRow(int row)
{
    const int groups = int(m_groupHeaders.size());
    std::optional<GroupKeys> previous = std::move(m_rowKeys);
    std::optional<GroupKeys> current;
    std::optional<GroupKeys> next;
    if (groups > 0) {
        // The next row's keys are read before this row prints, so a group's footer prints
        // while the data still stands on the group's last row.
        current = m_nextRowKeys ? std::move(m_nextRowKeys) : groupKeysHere();
        // Peeks one row ahead, then seeks back to this row, so the data stands on this row while
        // its bands print and run's next call moves on from it.
        m_data.next(m_report.mainDataset);
        if (!m_data.atEnd(m_report.mainDataset))
            next = groupKeysHere();
        m_data.seek(m_report.mainDataset, row);
    }
    // the outermost group that changes between two rows; groups when none does
    auto changedLevel = [groups](const std::optional<GroupKeys>& a,
                                 const std::optional<GroupKeys>& b) {
        // A missing side (the first row's previous, the last row's next) counts as a change at
        // level 0, which prints every header or every footer.
        if (!a || !b)
            return 0;
        for (int g = 0; g < groups; ++g)
            if (!((*a)[g] == (*b)[g]))
                return g;
        return groups;
    };
    m_row = row;
    for (int g = changedLevel(previous, current); g < groups; ++g)
        printBand(*m_groupHeaders[g]);
    accumulate();
    printDetailAndSubDetails();
    // Counts down from the innermost group, so inner footers print before outer ones.
    for (int g = groups - 1; g >= changedLevel(current, next); --g) {
        CompiledBand* footer = m_groupHeaders[g]->footer;
        if (!footer)
            continue;
        printBand(*footer);
        // Only the footer's own items are reset. Totals in headers, details and summaries keep
        // running over the whole report.
        for (CompiledItem& item : footer->items)
            item.totals.reset(); // a group footer shows its own group's totals
    }
    m_rowKeys = std::move(current);
    m_nextRowKeys = std::move(next);
}

// All Detail bands print first, then the SubDetail bands in template order. A SubDetail band with
// a dataset prints once per row of that dataset, from its first row.
void LayoutPass::printDetailAndSubDetails()
{
    for (CompiledBand& band : m_bands)
        if (band.band->kind == BandKind::Detail)
            printBand(band);
    for (CompiledBand& band : m_bands) {
        if (band.band->kind != BandKind::SubDetail)
            continue;
        if (band.band->dataset.isEmpty()) {
            printBand(band); // a heading
            continue;
        }
        for (m_data.first(band.band->dataset); !m_data.atEnd(band.band->dataset);
             m_data.next(band.band->dataset))
            printBand(band);
    }
}

// Every aggregate counts every detail row, whether or not its band then prints.
void LayoutPass::accumulate()
{
    // Runs once per main row, before that row's detail prints, so a SUM shown in a detail band
    // already includes its own row. Sub-detail rows are never added on their own.
    for (CompiledBand& band : m_bands)
        for (CompiledItem& item : band.items)
            if (item.expression.hasAggregates())
                item.expression.accumulate(item.totals, *this);
}

// The title prints only on page 1, and the column headers on every page. m_row is restored at the
// end, so a detail band re-rendered after a page break keeps its row.
void LayoutPass::startPage()
{
    ++m_pageNumber;
    m_page = Page();
    m_y = m_content.top();
    const int row = m_row;
    m_row = -1;
    for (CompiledBand& band : m_bands)
        if (band.band->kind == BandKind::Title && m_pageNumber == 1)
            printBand(band);
    for (CompiledBand& band : m_bands)
        if (band.band->kind == BandKind::ColumnHeader)
            printBand(band);
    m_row = row;
    // printBand reads this to tell whether anything has printed in the page body yet.
    m_bodyTop = m_y;
}

// Page footers stack downward from bodyBottom, each advancing by its template height. A footer
// that its handler suppresses takes no space, so the footers after it move up.
void LayoutPass::finishPage(bool last)
{
    const int row = m_row;
    m_row = -1;
    if (!last || m_report.options.pageFooterOnLastPage) {
        qreal top = bodyBottom();
        for (CompiledBand& band : m_bands) {
            if (band.band->kind != BandKind::PageFooter)
                continue;
            qreal height = band.band->height;
            if (band.band->beforePrint) {
                BandContext context{*band.band, m_data, height, m_pageNumber};
                if (!band.band->beforePrint(context) || context.height <= 0)
                    continue;
                height = context.height;
            }
            const RenderedBand rendered = render(band, height);
            place(rendered, top);
            top += band.band->height;
        }
    }
    m_row = row;
    // With pageDone set, the page is handed over and never stored, so m_document.pages stays
    // empty.
    if (m_options.pageDone)
        m_options.pageDone(m_document, std::move(m_page));
    else
        m_document.pages.append(m_page);
    m_page = Page();
}

// Prints a band at the cursor, breaking the page first when it does not fit. Returns false
// when the band's handler collapsed it.
bool LayoutPass::printBand(CompiledBand& band)
{
    // A handler may suppress the band, or change its height for this one printing.
    qreal height = band.band->height;
    if (band.band->beforePrint) {
        BandContext context{*band.band, m_data, height, m_pageNumber};
        if (!band.band->beforePrint(context) || context.height <= 0)
            return false;
        height = context.height;
    }
    const bool pageBand =
        band.band->kind == BandKind::Title || band.band->kind == BandKind::ColumnHeader;
    RenderedBand rendered = render(band, height);
    // Breaks only when the band overflows the body by more than 0.01 and the body already holds
    // something. A band taller than a whole page therefore prints on a fresh page instead of
    // breaking forever. Title and column header bands never break.
    if (!pageBand && m_y + rendered.height > bodyBottom() + 0.01 && m_y > m_bodyTop) {
        finishPage(false);
        startPage();
        // Items that show the page number, and the PAGENUMBER keyword, read m_pageNumber, which
        // startPage has just moved on.
        rendered = render(band, height); // page numbers may have changed
    }
    // The band sits with its bottom on bodyBottom, unless the cursor is already lower. With
    // bodyBottom 1000, m_y 300 and height 50, it is placed at 950 and m_y becomes 1000, so the
    // next band in the body breaks the page.
    if (band.band->alignToBottom && !pageBand) {
        place(rendered, std::max(m_y, bodyBottom() - rendered.height));
        m_y = std::max(m_y + rendered.height, bodyBottom()); // what follows starts a new page
    } else {
        place(rendered, m_y);
        m_y += rendered.height;
    }
    return true;
}

// Items arrive relative to the band's corner. Each copy is shifted by the content's left edge and
// the band's top.
void LayoutPass::place(const RenderedBand& rendered, qreal top)
{
    for (DrawItem item : rendered.items) {
        item.rect.translate(m_content.left(), top);
        m_page.items.append(item);
    }
}

// The band grows to the bottom of its lowest auto-stretching item. An item at y 5 that measures 40
// high stretches a 20-high band to 45. A band a handler shrank never stretches. The fill is put
// first so that it paints beneath the items.
RenderedBand LayoutPass::render(CompiledBand& band, qreal height)
{
    RenderedBand rendered;
    rendered.height = height;
    const bool collapsed = height < band.band->height; // a handler shrank it: no stretching
    for (CompiledItem& item : band.items) {
        std::optional<DrawItem> drawn = renderItem(item, *band.band);
        if (!drawn)
            continue;
        if (!collapsed && item.item->autoStretch)
            rendered.height = std::max(rendered.height, drawn->rect.bottom());
        rendered.items.append(*drawn);
    }
    if (band.band->colour.isValid()) {
        DrawItem fill;
        fill.kind = DrawKind::Fill;
        fill.rect = QRectF(0, 0, m_content.width(), rendered.height);
        fill.colour = band.band->colour;
        fill.band = bandKindName(band.band->kind);
        fill.row = rendered.items.isEmpty() ? -1 : rendered.items.first().row;
        rendered.items.prepend(fill);
    }
    return rendered;
}

// A mask takes priority over any format. For a data field, Auto treats a number with scale 2 as
// money, so 12.50 prints through formatMoney and 12.5 as plain text. An expression prints as money
// only when its format is Money.
QString LayoutPass::itemText(CompiledItem& compiled)
{
    const Item& item = *compiled.item;
    switch (item.kind) {
    case ItemKind::Label:
    case ItemKind::Memo:
        return item.text;
    case ItemKind::DataField: {
        const Value value = field(item.dataset, item.field);
        if (!item.mask.isEmpty())
            return formatWithMask(value, item.mask);
        const bool money = item.format == ValueFormat::Money ||
                           (item.format == ValueFormat::Auto && value.toNumber().scale() == 2);
        return value.isNumber() && money ? formatMoney(value.toNumber()) : value.plainText();
    }
    case ItemKind::Expression: {
        const Value value = compiled.expression.evaluate(*this, &compiled.totals);
        if (!item.mask.isEmpty())
            return formatWithMask(value, item.mask);
        if (value.isNumber() && item.format == ValueFormat::Money)
            return formatMoney(value.toNumber());
        return value.plainText();
    }
    // The item's text is a prefix. Dates and times come from options.now, so both passes of
    // prepareAndLayout print the same time.
    case ItemKind::SystemData:
        switch (item.system) {
        case SystemKind::ReportTitle:
            return item.text + m_report.title;
        case SystemKind::PageNumber:
            return item.text + QString::number(m_pageNumber);
        case SystemKind::DateTime:
            return item.text + m_options.now.toString(QStringLiteral("yyyy/MM/dd hh:mm:ss"));
        case SystemKind::Date:
            return item.text + m_options.now.toString(QStringLiteral("yyyy/MM/dd"));
        case SystemKind::Time:
            return item.text + m_options.now.toString(QStringLiteral("hh:mm:ss"));
        }
        // Any other system kind prints only the prefix.
        return item.text;
    default:
        return {};
    }
}

// The rect starts as the item's band-relative rectangle. Alignment is always forced to the top,
// and only Detail and SubDetail items carry the row number.
std::optional<DrawItem> LayoutPass::renderItem(CompiledItem& compiled, const Band& band)
{
    const Item& item = *compiled.item;
    DrawItem drawn;
    drawn.rect = item.rect;
    drawn.font = compiled.font;
    drawn.colour = item.font.colour;
    drawn.alignment = item.alignment | Qt::AlignTop;
    drawn.wordWrap = item.wordWrap;
    drawn.name = item.name;
    drawn.band = bandKindName(band.kind);
    drawn.row = (band.kind == BandKind::Detail || band.kind == BandKind::SubDetail) ? m_row : -1;

    switch (item.kind) {
    case ItemKind::Shape:
        drawn.kind = item.shape == ShapeKind::Rectangle ? DrawKind::Frame : DrawKind::Line;
        return drawn;
    // A stored picture takes priority over the data field. With neither, the item is left out, so
    // it never stretches the band.
    case ItemKind::Image: {
        drawn.kind = DrawKind::Image;
        drawn.image = item.picture;
        if (drawn.image.isEmpty() && !item.field.isEmpty())
            drawn.image =
                m_data
                    .value(item.dataset.isEmpty() ? m_report.mainDataset : item.dataset, item.field)
                    .toByteArray();
        if (drawn.image.isEmpty())
            return std::nullopt; // an empty box
        return drawn;
    }
    case ItemKind::RichText: {
        drawn.kind = DrawKind::RichText;
        // Bytes are passed on as they are. Any other value is first converted to a string, then to
        // UTF-8.
        const QVariant stored =
            m_data.value(item.dataset.isEmpty() ? m_report.mainDataset : item.dataset, item.field);
        drawn.text =
            richTextToHtml(stored.typeId() == QMetaType::QByteArray ? stored.toByteArray()
                                                                    : stored.toString().toUtf8());
        drawn.wordWrap = true;
        if (item.autoStretch)
            drawn.rect.setHeight(
                std::max(item.rect.height(),
                         m_measurer.htmlHeight(drawn.text, drawn.font, item.rect.width())));
        return drawn;
    }
    default:
        break;
    }
    drawn.kind = DrawKind::Text;
    drawn.text = itemText(compiled);
    // Stretching only grows the item: it keeps at least its template height.
    if (item.autoStretch)
        drawn.rect.setHeight(
            std::max(item.rect.height(), m_measurer.textHeight(drawn.text, drawn.font,
                                                               item.rect.width(), item.wordWrap)));
    return drawn;
}

} // namespace

// Builds a fresh pass on every call, so fonts and expressions are compiled again each time.
Document layoutReport(const Template& report, ReportData& data, const TextMeasurer& measurer,
                      const LayoutOptions& options)
{
    LayoutPass pass(report, data, measurer, options);
    return pass.run();
}

// With no such item, the first layout is the answer. Otherwise the count is written into the
// template itself, where it stays for later layouts, and a second full pass prints it. The second
// pass starts its data from the first row again, because run calls first on the main dataset.
Document prepareAndLayout(Template& report, ReportData& data, const TextMeasurer& measurer,
                          const LayoutOptions& options)
{
    const Document counted = layoutReport(report, data, measurer, options);
    Item* total = report.findItem(QStringLiteral("lbl_Total_Pages"));
    if (!total)
        return counted;
    total->setCaption(QString::number(counted.pages.size()));
    return layoutReport(report, data, measurer, options);
}

// The title, page size and zoom come from the first member that arrives while the result still has
// neither pages nor a title.
Document concatenate(const QList<Document>& members)
{
    Document document;
    for (const Document& member : members) {
        if (document.pages.isEmpty() && document.title.isEmpty()) {
            document.title = member.title;
            document.pageSize = member.pageSize;
            document.zoom = member.zoom;
        }
        document.append(member);
    }
    return document;
}

} // namespace kestrin::reports
