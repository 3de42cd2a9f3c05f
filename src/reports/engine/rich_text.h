#pragma once

#include <QByteArray>
#include <QString>

namespace kestrin::reports {

// The HTML a rich-text item draws from what its blob holds: RTF (as the old program stored
// terms and notes) is converted, keeping paragraphs, line breaks, bold, italic and underline;
// HTML passes through; anything else is plain text.
QString richTextToHtml(const QByteArray& stored);

// RTF to HTML, as above; unknown control words and font, colour and style tables are dropped.
QString rtfToHtml(const QByteArray& rtf);

} // namespace kestrin::reports
