#pragma once

#include <QDate>
#include <QString>

namespace kestrin {

// True when the text is empty or holds only characters with codes 0 to 32.
bool isBlank(const QString& text);
// Trims characters with codes 0 to 32 from both ends.
QString trimControl(const QString& text);
// Trimmed and capitalised word by word: "van der merwe" -> "Van Der Merwe",
// "j.p. de wet" -> "J.P. De Wet", "jp smith" -> "JP Smith".
QString capitalise(const QString& text);
// Only the characters 0 to 9: "(021) 555-1234" -> "0215551234".
QString digitsOnly(const QString& text);
// Only the characters found in allowed, in their order.
QString filterCharacters(const QString& text, const QString& allowed);
// Every occurrence replaced, scanning again from the start after each replacement.
QString replaceAll(const QString& text, const QString& search, const QString& replacement);
// The local date as "yyyy/mm/dd".
QString todayText(const QDate& today = QDate::currentDate());

} // namespace kestrin
