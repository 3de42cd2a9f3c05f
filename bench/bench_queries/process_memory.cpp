#include "process_memory.h"

#include <QFile>
#include <QString>

#include <ctime>

namespace kestrin::bench {

namespace {

double statusField(const char* name)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray key = QByteArray(name) + ':';
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

} // namespace

double residentMb()
{
    return statusField("VmRSS");
}

double peakResidentMb()
{
    return statusField("VmHWM");
}

double processorMs()
{
    // clock() is the process's processor time, user and system (on Windows its elapsed time).
    const std::clock_t used = std::clock();
    return used == std::clock_t(-1) ? 0 : double(used) * 1e3 / CLOCKS_PER_SEC;
}

double childrenProcessorMs()
{
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    // The name in brackets may hold blanks; the fields are counted after it. cutime and
    // cstime are fields 16 and 17, in ticks of 1/100 s.
    const QByteArray text = stat.readAll();
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 15)
        return 0;
    return (fields[13].toDouble() + fields[14].toDouble()) * 10.0;
}

void resetPeakResident()
{
    // "5" resets the peak resident size to the current one (Linux 4.0 and later).
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

} // namespace kestrin::bench
