#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace kestrin::db {

// A statement whose ":NAME" parameters were replaced by "?" markers.
struct PositionalSql {
    QString sql;
    // One entry per "?" in order, naming the parameter it stands for (upper case).
    QStringList markers;
    // Each name once, in order of first use.
    QStringList names;
};

// Finds ":NAME" parameters outside string literals, quoted identifiers and comments.
// The same name may appear several times; each use becomes its own marker.
PositionalSql toPositional(const QString& sql);

} // namespace kestrin::db
