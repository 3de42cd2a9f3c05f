#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class QIODevice;

namespace kestrin::reports {

// Writes a file all or nothing: the content goes to a temporary file beside the target,
// which replaces the target only when everything was written. Any failure throws an
// OutputError "Cannot write <path>: <reason>" and leaves the target as it was.
// The writer reports its own failure by throwing or by returning false.
void writeFileAtomically(const QString& path, const std::function<bool(QIODevice&)>& writer);

// Writes the bytes as the whole file, all or nothing.
void writeBytesAtomically(const QString& path, const QByteArray& bytes);

[[noreturn]] void throwCannotWrite(const QString& path, const QString& reason);

} // namespace kestrin::reports
