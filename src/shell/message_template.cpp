#include "message_template.h"

#include "dataset/dataset.h"

namespace kestrin {

QString expandMessageTemplate(const QString& text, const Dataset& source)
{
    QString out;
    QString rest = text;
    qsizetype open;
    while ((open = rest.indexOf(u'[')) >= 0) {
        out += rest.left(open);
        const qsizetype close = rest.indexOf(u']', open);
        if (close < 0) {
            // A bracket never closed names no field: the rest is plain text, so the user
            // sees it in the message and can put it right before sending.
            return out + rest.mid(open);
        }
        out += source.field(rest.mid(open + 1, close - open - 1)).asString();
        rest = rest.mid(close + 1);
    }
    return out + rest;
}

} // namespace kestrin
