// Workbooks for import: the reader takes a file, so each input is written to one first.
#include "fuzz_input.h"

#include "administration/import_readers.h"

#include <QFile>
#include <QTemporaryDir>

using namespace kestrin::transfer;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir dir;
    static const QString path = dir.filePath(QStringLiteral("input.xlsx"));
    if (size == 0)
        return 0;
    const bool names = data[0] & 1;
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char*>(data) + 1, qint64(size - 1));
    }
    try {
        readXlsx(path, names);
    } catch (const ReadError&) {
    }
    return 0;
}
