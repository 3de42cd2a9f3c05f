#pragma once

#include <QString>
#include <QTextStream>

namespace kestrin::bench {

// One row of the table scripts/bench.sh gathers from every benchmark: the lines of a
// benchmark's output that begin with "| " are its rows.
inline void tableRow(QTextStream& out, const QString& figure, const QString& goal,
                     const QString& measured, const QString& processor, bool met)
{
    out << "| " << figure << " | " << goal << " | " << measured << " | " << processor << " | "
        << (met ? "met" : "MISSED") << " |\n";
    out.flush();
}

inline QString seconds(double ms)
{
    return QStringLiteral("%1 s").arg(ms / 1000.0, 0, 'f', ms < 10000 ? 3 : 1);
}

} // namespace kestrin::bench
