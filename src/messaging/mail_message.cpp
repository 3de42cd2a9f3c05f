/*
 * Converts between a list of attachment paths and the e-mail window's text, in which each path is
 * followed by "; ".
 */
#include "messaging/mail_message.h"

namespace kestrin {

QStringList splitAttachmentList(const QString& list)
{
    QStringList paths;
    QString rest = list;
    // For example, "a; b; " gives a and b, while "a; b" gives only a, because the text after the
    // last semicolon is never read. Entries made only of blanks are dropped.
    for (qsizetype semicolon = rest.indexOf(u';'); semicolon >= 0; semicolon = rest.indexOf(u';')) {
        const QString path = rest.left(semicolon);
        if (!path.trimmed().isEmpty())
            paths << path;
        // The semicolon and the blank after it.
        rest = rest.mid(semicolon + 2);
    }
    return paths;
}

QString joinAttachmentList(const QStringList& paths)
{
    QString list;
    for (const QString& path : paths)
        list += path + QStringLiteral("; ");
    return list;
}

} // namespace kestrin
