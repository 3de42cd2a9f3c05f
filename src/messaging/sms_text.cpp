#include "messaging/sms_text.h"

namespace kestrin {

namespace {

bool isBreakCharacter(QChar c)
{
    return c == u' ' || c == u'-' || c == u'\t';
}

bool isQuote(QChar c)
{
    return c == u'\'' || c == u'"';
}

} // namespace

QStringList smsParts(const QString& message)
{
    QStringList parts;
    for (qsizetype from = 0; from < message.size(); from += kSmsPartLength)
        parts << message.mid(from, kSmsPartLength);
    return parts;
}

QString wrapSmsText(const QString& text, int width)
{
    QString wrapped;
    qsizetype lineStart = 0;
    qsizetype lastBreak = -1; // last break character of the line outside quotes
    QChar quote;              // the open quote, null outside quotes
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\n' && quote.isNull()) {
            // A line break of the message's own ends the line as it is.
            wrapped += text.mid(lineStart, i - lineStart + 1);
            lineStart = i + 1;
            lastBreak = -1;
            continue;
        }
        // This character would make the line too long: end it after its last break.
        if (i - lineStart + 1 > width && lastBreak >= lineStart) {
            wrapped += text.mid(lineStart, lastBreak - lineStart + 1) + QStringLiteral("\r\n");
            lineStart = lastBreak + 1;
            lastBreak = -1;
        }
        if (isQuote(c)) {
            if (quote.isNull())
                quote = c;
            else if (c == quote)
                quote = QChar();
        } else if (isBreakCharacter(c) && quote.isNull()) {
            lastBreak = i;
        }
    }
    wrapped += text.mid(lineStart);
    return wrapped;
}

QString smsCounterText(const QString& message)
{
    const qsizetype length = message.size();
    const qsizetype parts = (length + kSmsPartLength - 1) / kSmsPartLength;
    return QStringLiteral("%1 Characters, %2 Messages").arg(length).arg(parts);
}

QString smsSubject(const QString& user, const QString& password)
{
    return u'#' + user + u',' + password + u'#';
}

QString smsRecipient(const QString& digits, const QString& gatewayDomain)
{
    QString domain = gatewayDomain.trimmed();
    const qsizetype at = domain.lastIndexOf(u'@');
    if (at >= 0)
        domain = domain.mid(at + 1);
    return digits + u'@' + domain;
}

} // namespace kestrin
