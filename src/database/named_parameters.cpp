/*
 * Rewrites SQL with named parameters into the positional form, scanning one character at a time.
 * Quoted text, line comments and block comments are copied whole, so colons inside them stay as
 * written. Each ':NAME' outside them becomes '?' and is recorded in the marker and name lists.
 */
#include "named_parameters.h"

namespace kestrin::db {

namespace {
bool isIdentifierStart(QChar c)
{
    // Digits and '$' may follow but not begin a name, so ':1' stays as written.
    return c.isLetter() || c == u'_';
}
bool isIdentifierPart(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}
} // namespace

PositionalSql toPositional(const QString& sql)
{
    PositionalSql result;
    result.sql.reserve(sql.size());
    const qsizetype n = sql.size();
    qsizetype i = 0;
    auto copyUntil = [&](qsizetype end) {
        result.sql += sql.mid(i, end - i);
        i = end;
    };
    while (i < n) {
        const QChar c = sql[i];
        if (c == u'\'' || c == u'"') {
            // literal or quoted identifier; a doubled quote stays inside it
            qsizetype j = i + 1;
            while (j < n) {
                if (sql[j] == c) {
                    if (j + 1 < n && sql[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            // An unterminated quote runs to the end of the text; min keeps the copy inside it.
            copyUntil(std::min(j + 1, n));
        } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            qsizetype j = sql.indexOf(u'\n', i);
            copyUntil(j < 0 ? n : j);
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            qsizetype j = sql.indexOf(QStringLiteral("*/"), i + 2);
            copyUntil(j < 0 ? n : j + 2);
        } else if (c == u':' && i + 1 < n && isIdentifierStart(sql[i + 1]) &&
                   (i == 0 || !isIdentifierPart(sql[i - 1]))) {
            // Reached only when no name character comes before the colon, so 'a:b' is copied
            // unchanged.
            qsizetype j = i + 1;
            while (j < n && isIdentifierPart(sql[j]))
                ++j;
            // Upper-casing makes ':id' and ':ID' one parameter; for 'a = :x or b = :x' markers
            // become X, X and names only X.
            const QString name = sql.mid(i + 1, j - i - 1).toUpper();
            result.markers << name;
            if (!result.names.contains(name))
                result.names << name;
            result.sql += u'?';
            i = j;
        } else {
            result.sql += c;
            ++i;
        }
    }
    return result;
}

} // namespace kestrin::db
