/*
 * Plain-text helpers that treat every code from 0 to 32 as blank, unlike Qt's Unicode whitespace
 * rules: trimming, blank tests, word capitalisation, character filtering, repeated replacement and
 * a fixed date format.
 */
#include "text_helpers.h"

namespace kestrin {

namespace {

bool isControlOrBlank(QChar c)
{
    // Only codes up to the space count, so a no-break space (U+00A0) is kept as text.
    return c.unicode() <= 32;
}

bool isWordSeparator(QChar c)
{
    return isControlOrBlank(c) || c == u'"' || c == u',' || c == u'-' || c == u'.' ||
           c == u'/' || c == u'\\';
}

} // namespace

bool isBlank(const QString& text)
{
    for (QChar c : text)
        if (!isControlOrBlank(c))
            return false;
    return true;
}

QString trimControl(const QString& text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    // An all-blank text makes start reach end, giving an empty string.
    while (start < end && isControlOrBlank(text[start]))
        ++start;
    while (end > start && isControlOrBlank(text[end - 1]))
        --end;
    return text.mid(start, end - start);
}

QString capitalise(const QString& text)
{
    if (isBlank(text))
        return {};
    QString t = trimControl(text);
    if (t.size() == 1)
        return t.toUpper();
    t = t.toLower();
    t[0] = t[0].toUpper();
    // 1-based positions as the rule is written: at(k) is the k-th character.
    const qsizetype length = t.size();
    auto at = [&](qsizetype k) { return k >= 1 && k <= length ? t[k - 1] : QChar(); };
    auto raise = [&](qsizetype k) {
        if (k >= 1 && k <= length)
            t[k - 1] = t[k - 1].toUpper();
    };
    // For "jp smith", at k=1 the third character is a space, so "p" is raised; the space at k=3
    // then raises "s", giving "JP Smith".
    for (qsizetype k = 1; k <= length - 1; ++k) {
        if (isWordSeparator(at(k))) {
            raise(k + 1);
        } else if ((k == 1 || isWordSeparator(at(k - 1))) && k + 1 < length) {
            // Initials such as "jp" or "j.p" keep their second letter in capitals.
            const QChar third = at(3);
            const QChar afterNext = at(k + 2);
            if ((k == 1 && (third == u' ' || third == u'-' || third == u'.')) ||
                (k > 1 && (afterNext == u'-' || afterNext == u'.')))
                raise(k + 1);
        }
    }
    return t;
}

QString digitsOnly(const QString& text)
{
    return filterCharacters(text, QStringLiteral("0123456789"));
}

QString filterCharacters(const QString& text, const QString& allowed)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        if (allowed.contains(c))
            out += c;
    return out;
}

QString replaceAll(const QString& text, const QString& search, const QString& replacement)
{
    if (search.isEmpty())
        return text;
    QString out = text;
    // A replacement that contains the search text would never end; replace once then.
    if (replacement.contains(search))
        return out.replace(search, replacement);
    qsizetype pos;
    // Scanning from the start lets a replacement make a new match: replacing "ab" with "b" in
    // "aaab" gives "aab", then "ab", then "b".
    while ((pos = out.indexOf(search)) >= 0)
        out.replace(pos, search.size(), replacement);
    return out;
}

QString todayText(const QDate& today)
{
    // "MM" is the month; "mm" would be minutes.
    return today.toString(QStringLiteral("yyyy/MM/dd"));
}

} // namespace kestrin
