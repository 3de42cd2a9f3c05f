/*
 * Formats report values through display masks. A numeric mask is split into a prefix, a digit
 * section and a suffix. The value is then rounded to the mask's places, padded, trimmed and
 * grouped to fill the section. A date-time mask is scanned token by token, with quoted text copied
 * through. formatWithMask picks the path from the value's type and whether the mask holds '#' or
 * '0'; a mask that does not suit the value falls back to plain text. formatMoney reuses the comma
 * grouping that numeric masks use.
 */
#include "reports/engine/mask.h"

#include <QLocale>

#include <algorithm>

namespace kestrin::reports {

namespace {

bool isPlaceholder(QChar c)
{
    return c == u'#' || c == u'0';
}

bool isNumericMask(const QString& mask)
{
    return mask.contains(u'#') || mask.contains(u'0');
}

QString formatNumber(const Decimal& value, const QString& mask)
{
    // Finds the first and last placeholder. formatNumber is reached only after isNumericMask has
    // succeeded, so both are always found: in "R###,###,##0.00" start is 1 and end is 14.
    qsizetype start = -1;
    qsizetype end = -1;
    for (qsizetype i = 0; i < mask.size(); ++i) {
        if (isPlaceholder(mask[i])) {
            if (start < 0)
                start = i;
            end = i;
        }
    }
    // In "R.00" the first '0' is at 2, so start moves back to 1, the section becomes ".00" and the
    // integer mask is empty.
    if (start > 0 && mask[start - 1] == u'.')
        --start; // ".00": the point opens the number
    // For "R###,###,##0.00" the prefix is "R", the suffix is empty, the integer mask is
    // "###,###,##0" and the fraction mask is "00".
    const QString prefix = mask.left(start);
    const QString suffix = mask.mid(end + 1);
    const QString section = mask.mid(start, end - start + 1);
    const qsizetype point = section.indexOf(u'.');
    const QString intMask = point < 0 ? section : section.left(point);
    const QString fracMask = point < 0 ? QString() : section.mid(point + 1);

    // A comma anywhere in the integer mask turns grouping on; where it stands is not used.
    const bool grouping = intMask.contains(u',');
    int minInt = 0;
    bool required = false;
    // minInt counts every placeholder from the first '0' onward, so "#,#00" and "0#" both need at
    // least 2 integer digits.
    for (QChar c : intMask) {
        required = required || c == u'0';
        if (required && isPlaceholder(c))
            ++minInt;
    }
    int maxFrac = 0;
    int minFrac = 0;
    // maxFrac is the number of fraction places and minFrac is the place of the last '0', so "0#0#"
    // keeps at least 3 of up to 4 decimals.
    for (QChar c : fracMask) {
        if (isPlaceholder(c)) {
            ++maxFrac;
            if (c == u'0')
                minFrac = maxFrac;
        }
    }

    // Rounded to the mask's places; places beyond the value's own are zeros written as
    // text, so a mask with many of them cannot overflow a large amount.
    const int scale = std::min(maxFrac, value.scale());
    const Decimal rounded = value.rescaled(scale);
    QString digits = (rounded.isNegative() ? -rounded : rounded).toString();
    // The slicing below needs exactly maxFrac decimals after a point. Under "00", 1234.5 with
    // scale 1 becomes "1234.50", and 12 with scale 0 becomes "12.00".
    if (maxFrac > scale)
        digits += (scale == 0 ? QStringLiteral(".") : QString()) + QString(maxFrac - scale, u'0');
    // Under "#.##", 0.5 gives the digits "0.50", whose fraction trims to "5"; the integer "0" is
    // then cleared, giving ".5".
    QString intDigits = maxFrac > 0 ? digits.left(digits.size() - maxFrac - 1) : digits;
    QString fracDigits = maxFrac > 0 ? digits.right(maxFrac) : QString();
    while (fracDigits.size() > minFrac && fracDigits.endsWith(u'0'))
        fracDigits.chop(1);
    if (intDigits == u"0" && minInt == 0)
        intDigits.clear(); // "#.00" prints ".50" for a half
    // Pads on the left up to minInt, so 7 under "000" prints "007".
    while (intDigits.size() < minInt)
        intDigits.prepend(u'0');
    if (grouping)
        intDigits = groupThousands(intDigits);

    // With "R###,###,##0.00" and 1234.5 this is "R" + "1,234" + ".50", giving "R1,234.50".
    QString result = prefix + intDigits;
    if (!fracDigits.isEmpty())
        result += u'.' + fracDigits;
    result += suffix;
    // The minus goes before the prefix, as in "-R1,234.50".
    return rounded.isNegative() ? u'-' + result : result;
}

// Matches a run of one letter (case-insensitive) at pos; returns its length.
int runLength(const QString& mask, qsizetype pos)
{
    // Counts "YYyy" as a run of four; the caller uses the count to choose the token's width.
    const QChar c = mask[pos].toLower();
    int n = 0;
    while (pos + n < mask.size() && mask[pos + n].toLower() == c)
        ++n;
    return n;
}

QString formatDateTime(const QDateTime& at, const QString& mask)
{
    const QLocale c = QLocale::c();
    QString out;
    // Only tokens change this flag, so quoted text, "am/pm" and separators such as ':' leave it
    // alone; in "hh:mm" the "mm" therefore reads minutes.
    bool afterHours = false; // "mm" right after hours means minutes
    for (qsizetype i = 0; i < mask.size();) {
        const QChar ch = mask[i];
        const QChar lower = ch.toLower();
        // Copies what follows up to the same quote character. Without a closing quote the rest of
        // the mask is copied, and i passes the end, which stops the loop.
        if (ch == u'"' || ch == u'\'') {
            const qsizetype close = mask.indexOf(ch, i + 1);
            const qsizetype stop = close < 0 ? mask.size() : close;
            out += mask.mid(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        // Matched in any case but always printed in lower case; the hours themselves stay on the
        // 24-hour clock.
        if (mask.mid(i, 5).compare(u"am/pm", Qt::CaseInsensitive) == 0) {
            out += at.time().hour() < 12 ? QStringLiteral("am") : QStringLiteral("pm");
            i += 5;
            continue;
        }
        const int n = runLength(mask, i);
        bool token = true;
        if (lower == u'y') {
            // One or two y give two digits; three or more give four.
            out += n <= 2 ? at.toString(u"yy") : at.toString(u"yyyy");
        } else if (lower == u'm' && afterHours && n <= 2) {
            // Minutes only for runs of one or two, so "mmm" after hours still prints a month name.
            out += at.toString(n == 1 ? u"m" : u"mm");
        } else if (lower == u'm') {
            // Names come from the C locale, so they do not follow the machine's language; four or
            // more m give the long month name and three the short one.
            const int month = at.date().month();
            if (n >= 4)
                out += c.monthName(month, QLocale::LongFormat);
            else if (n == 3)
                out += c.monthName(month, QLocale::ShortFormat);
            else
                out += n == 2 ? QStringLiteral("%1").arg(month, 2, 10, QChar(u'0'))
                              : QString::number(month);
        } else if (lower == u'd') {
            const int day = at.date().day();
            if (n >= 4)
                out += c.dayName(at.date().dayOfWeek(), QLocale::LongFormat);
            else if (n == 3)
                out += c.dayName(at.date().dayOfWeek(), QLocale::ShortFormat);
            else
                out += n == 2 ? QStringLiteral("%1").arg(day, 2, 10, QChar(u'0'))
                              : QString::number(day);
        } else if (lower == u'h') {
            out += at.toString(n == 1 ? u"H" : u"HH");
        } else if (lower == u'n') {
            out += at.toString(n == 1 ? u"m" : u"mm");
        } else if (lower == u's') {
            out += at.toString(n == 1 ? u"s" : u"ss");
        } else if (lower == u'z') {
            // Any run of z prints milliseconds with three digits.
            out += at.toString(u"zzz");
        } else {
            token = false;
        }
        if (token) {
            // Any token other than hours clears the flag, so in "hh dd mm" the "mm" reads months.
            afterHours = lower == u'h';
            i += n;
        } else {
            // Characters that are not tokens, letters included, are copied one at a time.
            out += ch;
            ++i;
        }
    }
    return out;
}

} // namespace

QString groupThousands(const QString& plainNumber)
{
    QString sign;
    QString digits = plainNumber;
    if (digits.startsWith(u'-')) {
        sign = QStringLiteral("-");
        digits.remove(0, 1);
    }
    const qsizetype point = digits.indexOf(u'.');
    QString intPart = point < 0 ? digits : digits.left(point);
    const QString rest = point < 0 ? QString() : digits.mid(point);
    // Commas go in from the right every three digits, never before the first digit. "1234567" gets
    // them at 4 and then at 1, giving "1,234,567"; "123" gets none, and the sign removed above
    // stays outside, as in "-123,456".
    for (qsizetype i = intPart.size() - 3; i > 0; i -= 3)
        intPart.insert(i, u',');
    return sign + intPart + rest;
}

QString formatMoney(const Decimal& amount)
{
    // Rounds to cents first, then groups the digits without their sign; the sign goes before "R ",
    // as in "-R 12.00".
    const Decimal cents = amount.rescaled(2);
    const QString text =
        QStringLiteral("R ") + groupThousands((cents.isNegative() ? -cents : cents).toString());
    return cents.isNegative() ? u'-' + text : text;
}

QString formatWithMask(const Value& value, const QString& mask)
{
    // An empty mask gives plain text for every type.
    if (mask.isEmpty())
        return value.plainText();
    switch (value.type()) {
    case Value::Type::Number:
        // A number under a date mask, or a date under a numeric mask, falls back to plain text, as
        // does every other type.
        return isNumericMask(mask) ? formatNumber(value.toNumber(), mask) : value.plainText();
    case Value::Type::DateTime:
        return isNumericMask(mask) ? value.plainText() : formatDateTime(value.toDateTime(), mask);
    default:
        return value.plainText();
    }
}

} // namespace kestrin::reports
