#pragma once

#include "reports/engine/document.h"
#include "reports/engine/query_def.h"

#include <QByteArray>
#include <QColor>
#include <QRectF>
#include <QString>

#include <deque>
#include <functional>

namespace kestrin::reports {

// A report template as plain data: page set-up, options, queries and bands of printed items.
// The builder methods return references so one template reads as one page of declarations:
//
//     Template t(u"Tfrm_rep_Statement"_s, u"Report"_s);
//     t.title = u"Statement"_s;
//     Band& detail = t.addDetail(18);
//     detail.addField(u"qry_Job_Client.INVOICE_NO"_s, {0, 0, 80, 16});
//
// Bands and items live in deques, so a reference taken from an add method stays valid while
// more are added.

enum class Paper { A4, A4Small, Letter };
enum class Orientation { Portrait, Landscape };

struct FontSpec {
    QString family = QStringLiteral("Arial");
    qreal pointSize = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QColor colour = Qt::black;
};

struct Margins { // millimetres
    qreal left = 10;
    qreal top = 10;
    qreal right = 10;
    qreal bottom = 10;
};

struct PageSetup {
    Paper paper = Paper::A4;
    Orientation orientation = Orientation::Portrait;
    Margins margins;
    FontSpec defaultFont; // given to the items of bands added afterwards

    // The paper in 96-dpi pixels with the orientation applied.
    QSizeF sizeInPixels() const;
    // The printable area inside the margins, in 96-dpi pixels from the paper's corner.
    QRectF contentRect() const;
};

struct TemplateOptions {
    bool printIfEmpty = true;         // fixed bands print even without main rows
    bool pageFooterOnLastPage = true; // the page footer also prints on the last page
};

enum class BandKind {
    Title,
    ColumnHeader,
    GroupHeader,
    Detail,
    SubDetail,
    GroupFooter,
    Summary,
    PageFooter,
};
QString bandKindName(BandKind kind); // "Title", "ColumnHeader", ... as DrawItem::band

enum class ItemKind { Label, DataField, RichText, Expression, SystemData, Memo, Image, Shape };
enum class SystemKind { ReportTitle, PageNumber, DateTime, Date, Time };
enum class ShapeKind { Rectangle, HorizontalLine };
// How a value prints without a mask. Auto: a data field's two-decimal number is money
// ("R 1,234.50"), any other number prints its plain decimal text.
enum class ValueFormat { Auto, Money, Plain };

struct Item {
    ItemKind kind = ItemKind::Label;
    QString name;  // for callers that look items up ("lbl_Total_Pages")
    QRectF rect;   // 96-dpi pixels from the band's top-left corner inside the margins
    FontSpec font; // shapes draw in the font's colour
    Qt::Alignment alignment = Qt::AlignLeft;
    bool autoStretch = false; // grows downwards to fit its text, and its band with it
    bool wordWrap = false;

    QString text;    // Label caption, Memo text, SystemData prefix ("Page No. ")
    QString dataset; // DataField, RichText, Image from a field
    QString field;
    QString expression; // Expression
    QString mask;       // DataField, Expression
    ValueFormat format = ValueFormat::Auto;
    SystemKind system = SystemKind::PageNumber;
    ShapeKind shape = ShapeKind::Rectangle;
    QByteArray picture; // Image with fixed bytes (empty: from the field, or nothing)

    // Changing an item before a run.
    Item& setCaption(const QString& caption);
    Item& bindField(const QString& reference); // "dataset.field"; the last dot splits them
    Item& setPicture(const QByteArray& bytes);

    // Builder helpers.
    Item& named(const QString& itemName);
    Item& size(qreal points);
    Item& bold(bool on = true);
    Item& italic(bool on = true);
    Item& underline(bool on = true);
    Item& colour(const QColor& c);
    Item& family(const QString& name);
    Item& right();
    Item& centre();
    Item& stretch(); // auto-stretch and word-wrap
    Item& wrap();
    Item& withMask(const QString& m);
    Item& money();
    Item& plain();
};

class Band;
class ReportData;

// What a before-print hook sees and may change. Setting height to 0 (or returning false)
// collapses the band: nothing of it prints and it takes no space.
struct BandContext {
    const Band& band;
    ReportData& data; // positioned on the row the band prints for
    qreal height;
    int pageNumber;
};
using BeforePrint = std::function<bool(BandContext&)>;

class Band {
public:
    BandKind kind = BandKind::Detail;
    qreal height = 0;
    QColor colour; // invalid: no fill
    bool alignToBottom = false;
    QString group;           // group headers and their footers share this name
    QString groupExpression; // group header: a new group starts when its value changes
    QString dataset;         // sub-detail: prints per row of this dataset; empty prints once
    BeforePrint beforePrint;
    std::deque<Item> items;
    FontSpec itemFont; // the font new items start with

    Band() = default;
    Band(BandKind bandKind, qreal bandHeight, const FontSpec& font = {});

    Item& addLabel(const QString& caption, const QRectF& rect);
    Item& addField(const QString& reference, const QRectF& rect);
    Item& addRichText(const QString& reference, const QRectF& rect);
    Item& addExpression(const QString& expression, const QRectF& rect);
    Item& addSystem(SystemKind system, const QRectF& rect, const QString& prefix = {});
    Item& addMemo(const QString& text, const QRectF& rect);
    Item& addImage(const QRectF& rect, const QByteArray& bytes = {});
    Item& addImageField(const QString& reference, const QRectF& rect);
    Item& addFrame(const QRectF& rect);
    Item& addLine(const QRectF& rect);

    Band& withColour(const QColor& c);
    Band& atBottom();
    Band& onBeforePrint(BeforePrint hook);

    Item* findItem(const QString& name);
    const Item* findItem(const QString& name) const;

private:
    Item& add(ItemKind itemKind, const QRectF& rect);
};

class Template {
public:
    QString name;    // "Tfrm_rep_Quote"
    QString caption; // the preview window's caption
    QString title;   // printed by the report-title system item
    PageSetup page;
    TemplateOptions options;
    InitialZoom zoom = InitialZoom::FitWidth;
    QString mainDataset; // empty: the detail band prints once
    std::deque<QueryDef> queries;
    std::deque<Band> bands; // in print order

    Template() = default;
    Template(const QString& templateName, const QString& windowCaption);

    QueryDef& addQuery(const QString& queryName);
    Band& addBand(BandKind kind, qreal height);
    Band& addTitle(qreal height);
    Band& addColumnHeader(qreal height);
    Band& addGroupHeader(const QString& group, const QString& expression, qreal height);
    Band& addDetail(qreal height);
    Band& addSubDetail(const QString& dataset, qreal height);
    Band& addGroupFooter(const QString& group, qreal height);
    Band& addSummary(qreal height);
    Band& addPageFooter(qreal height);

    // Names compare without regard to case. item() throws std::out_of_range naming the item.
    Item* findItem(const QString& itemName);
    const Item* findItem(const QString& itemName) const;
    Item& item(const QString& itemName);
    QueryDef* findQuery(const QString& queryName);
    const QueryDef* findQuery(const QString& queryName) const;
};

// Splits "dataset.field" at its last dot ("DataAccess.qry_Job_Card.AMOUNT_DUE" keeps the
// data module's prefix in the dataset part).
std::pair<QString, QString> splitFieldReference(const QString& reference);

} // namespace kestrin::reports
