#pragma once

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

namespace kestrin::reports {

// What the layout pass hands to the back ends: pages of items already placed, with their
// final text. Nothing here knows about bands, queries or expressions, so a back end can
// paint or write a document without the template that made it.
//
// Units: page coordinates in pixels at 96 dots per inch from the paper's top-left corner
// (margins already applied by the layout), the same units templates place items in.

enum class DrawKind {
    Text,     // plain text, single line or word-wrapped in its rectangle
    RichText, // HTML (converted from the stored rich text) laid out at the rectangle's width
    Image,    // encoded picture bytes, centred and stretched to the rectangle
    Frame,    // rectangle outline
    Line,     // horizontal line along the rectangle's top edge
    Fill,     // solid background (a band's colour)
};

struct DrawItem {
    DrawKind kind = DrawKind::Text;
    QRectF rect;                 // 96-dpi pixels on the page
    QString text;                // Text: the final text; RichText: HTML
    QFont font;                  // family already resolved (Arial -> Liberation Sans)
    QColor colour = Qt::black;   // text, line or fill colour
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    bool wordWrap = false;
    QByteArray image;            // Image: encoded bytes (JPEG, PNG, ...)
    // Where the item came from, for the writers that rebuild rows (text, CSV, xlsx) and
    // for tests: the template's item name ("lbl_Total_Pages") and its band kind.
    QString name;
    QString band;                // "Title", "ColumnHeader", "GroupHeader", "Detail", ...
    int row = -1;                // main dataset row number for detail and sub-detail items
};

struct Page {
    QList<DrawItem> items;
};

enum class InitialZoom { FitWidth, WholePage };

struct Document {
    QString title;               // the report title, for the preview's caption and file names
    QSizeF pageSize;             // 96-dpi pixels, orientation applied (A4 portrait 794 x 1123)
    InitialZoom zoom = InitialZoom::FitWidth;
    QList<Page> pages;

    // A composite's document: the members' pages one after another.
    void append(const Document& other) { pages += other.pages; }
};

} // namespace kestrin::reports
