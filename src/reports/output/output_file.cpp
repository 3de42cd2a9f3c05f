#include "output_file.h"

#include "output_error.h"

#include <QDir>
#include <QSaveFile>

namespace kestrin::reports {

void throwCannotWrite(const QString& path, const QString& reason)
{
    const QString target =
        path.isEmpty() ? QStringLiteral("the document") : QDir::toNativeSeparators(path);
    throw OutputError(QStringLiteral("Cannot write %1: %2").arg(target, reason));
}

void writeFileAtomically(const QString& path, const std::function<bool(QIODevice&)>& writer)
{
    if (path.isEmpty())
        throwCannotWrite(path, QStringLiteral("no file name was given"));
    QSaveFile file(path);
    // A failed write must not leave a truncated copy in place of an older good one.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        throwCannotWrite(path, file.errorString());
    bool written = false;
    try {
        written = writer(file);
    } catch (...) {
        file.cancelWriting();
        throw;
    }
    if (!written) {
        const QString reason = file.errorString();
        file.cancelWriting();
        throwCannotWrite(path, reason.isEmpty() || reason == QLatin1String("Unknown error")
                                   ? QStringLiteral("the document could not be written")
                                   : reason);
    }
    // Flushed here, not by commit: commit replaces the target even when the last buffered
    // bytes find the disk full.
    if (!file.flush()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        throwCannotWrite(path, reason);
    }
    if (!file.commit())
        throwCannotWrite(path, file.errorString());
}

void writeBytesAtomically(const QString& path, const QByteArray& bytes)
{
    writeFileAtomically(path, [&](QIODevice& file) { return file.write(bytes) == bytes.size(); });
}

} // namespace kestrin::reports
