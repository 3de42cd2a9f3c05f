/*
 * Splits isql-style script text into statements and runs them. splitSqlScript walks the text one
 * character at a time: it copies quoted literals whole, drops comments, cuts at the current
 * terminator, and treats a "SET TERM" statement as a change of terminator rather than output.
 * runSqlScript executes each piece in the given transaction. It turns a bare COMMIT into a commit
 * plus a restart, and it commits once more at the end.
 */
#include "sql_script.h"

#include "connection.h"
#include "database_error.h"
#include "transaction.h"

#include <QRegularExpression>

namespace kestrin::db {

QStringList splitSqlScript(const QString& script)
{
    static const QRegularExpression setTerm(
        QStringLiteral("^\\s*SET\\s+TERM\\s+(\\S+)\\s*$"), QRegularExpression::CaseInsensitiveOption);
    QStringList statements;
    QString terminator = QStringLiteral(";");
    QString current;
    const qsizetype n = script.size();
    qsizetype i = 0;
    auto finish = [&] {
        const QString text = current.trimmed();
        current.clear();
        if (text.isEmpty())
            return;
        // SET TERM is recognised only as a whole statement. With ";" in force, "SET TERM ^ ;" ends
        // at the ";" as "SET TERM ^", so "^" becomes the terminator. Later, "SET TERM ; ^" ends at
        // "^" as "SET TERM ;" and restores ";".
        const auto match = setTerm.match(text);
        if (match.hasMatch())
            terminator = match.captured(1);
        else
            statements << text;
    };
    while (i < n) {
        const QChar c = script[i];
        if (c == u'\'' || c == u'"') {
            qsizetype j = i + 1;
            // A doubled quote inside a literal is an escape, so the scan skips both characters. In
            // 'it''s' the pair after "it" is stepped over and the lone quote after "s" ends the
            // literal. An unterminated literal runs to the end of the script.
            while (j < n && !(script[j] == c && !(j + 1 < n && script[j + 1] == c)))
                j += (script[j] == c) ? 2 : 1;
            current += script.mid(i, j + 1 - i);
            i = j + 1;
        } else if (c == u'-' && i + 1 < n && script[i + 1] == u'-') {
            // The newline itself stays in the text, so a comment at the end of a line does not
            // join that line to the next.
            const qsizetype j = script.indexOf(u'\n', i);
            i = j < 0 ? n : j;
        } else if (c == u'/' && i + 1 < n && script[i + 1] == u'*') {
            const qsizetype j = script.indexOf(QStringLiteral("*/"), i + 2);
            i = j < 0 ? n : j + 2;
        } else if (script.mid(i, terminator.size()) == terminator) {
            finish();
            i += terminator.size();
        } else {
            current += c;
            ++i;
        }
    }
    // The last statement is kept even when the script does not end with a terminator.
    finish();
    return statements;
}

void runSqlScript(Connection& connection, Transaction& transaction, const QString& script)
{
    for (const QString& statement : splitSqlScript(script)) {
        // The comparison is exact after trimming, so "COMMIT;" followed by more SQL on the same
        // statement is not treated this way. The restart gives the following statements a live
        // transaction.
        if (statement.compare(QStringLiteral("COMMIT"), Qt::CaseInsensitive) == 0 ||
            statement.compare(QStringLiteral("COMMIT WORK"), Qt::CaseInsensitive) == 0) {
            transaction.commit();
            transaction.start();
            continue;
        }
        try {
            connection.executeImmediate(transaction, statement);
        } catch (const DatabaseError& e) {
            // Only the statement's first line is added. The error's kind, codes and SQL state pass
            // through unchanged.
            throw DatabaseError(e.message() + QStringLiteral("\nIn statement: ") +
                                    statement.section(u'\n', 0, 0),
                                e.kind(), e.codes(), e.sqlState());
        }
    }
    transaction.commit();
}

} // namespace kestrin::db
