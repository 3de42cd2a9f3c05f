/*
 * Lays out the item list and totals block of a quote or invoice on a report Band. Captions and
 * values take their x, width and alignment from one shared six-column table, so they line up.
 * Totals are stacked downward from a given y, with the due line set off between rules.
 */
#include "reports/documents/billing_party.h"

#include "reports/documents/document_parts.h"

namespace kestrin::reports {

using namespace Qt::StringLiterals;

namespace {

// Position and width in report units; right marks a right-aligned column.
struct Column {
    qreal x;
    qreal width;
    bool right;
};
// Item, description, quantity, discount, price, total.
const Column itemColumns[] = {{0, 100, false}, {104, 330, false}, {438, 50, true},
                              {492, 60, true}, {556, 80, true},   {640, 78, true}};

} // namespace

void addItemCaptions(Band& band, qreal y, const QStringList& captions)
{
    // At most six captions are placed, and extras are ignored; with fewer, the rightmost columns
    // stay empty.
    for (int i = 0; i < captions.size() && i < 6; ++i) {
        Item& caption =
            band.addLabel(captions[i], {itemColumns[i].x, y, itemColumns[i].width, 16}).bold();
        if (itemColumns[i].right)
            caption.right();
    }
    // The rule sits one unit below the 16-high captions and spans 718, the right edge of the last
    // column (640 + 78).
    band.addLine({0, y + 17, 718, 1});
}

void addItemColumns(Band& band, const QString& dataset, const QStringList& fields)
{
    for (int i = 0; i < fields.size() && i < 6; ++i) {
        // The dataset text is prefixed as given, so it must already end with whatever separates it
        // from the field name.
        Item& value =
            band.addField(dataset + fields[i], {itemColumns[i].x, 0, itemColumns[i].width, 16});
        if (i == 1)
            value.stretch();
        if (itemColumns[i].right)
            value.right();
        // Quantity and discount print as plain numbers; price and total (index 4 and up) print as
        // money.
        if (i == 2 || i == 3)
            value.plain();
        if (i >= 4)
            value.money();
    }
}

qreal addTotals(Band& band, qreal y, const QList<TotalLine>& totals, qreal step)
{
    for (const TotalLine& total : totals) {
        // Only these two exact captions get the bold, ruled treatment.
        const bool due = total.caption == u"Amount Due"_s || total.caption == u"Total Authorised"_s;
        if (due) {
            y += 2;
            band.addLine({440, y, 278, 1});
            y += 2;
        }
        Item& caption = band.addLabel(total.caption, {400, y + 1, 190, step - 2}).right();
        Item& value = band.addField(total.reference, {596, y + 1, 122, step - 2}).right();
        if (total.caption.startsWith(u"Discount"_s))
            value.plain();
        else
            value.money();
        if (due) {
            caption.bold().colour(headingBlue);
            value.bold().colour(headingBlue);
            // With step 18 and y 100, a due line puts rules at 102 and 123, its text at 105, and
            // returns 126 for the next line. An ordinary line just advances to 118.
            y += step + 1;
            band.addLine({440, y, 278, 1});
            y += 3;
        } else {
            y += step;
        }
    }
    return y;
}

} // namespace kestrin::reports
