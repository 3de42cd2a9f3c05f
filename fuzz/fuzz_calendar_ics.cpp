// The calendar file's escaping and line folding: captions and places the user typed,
// and content lines of any bytes.
#include "fuzz_input.h"

#include "jobs/calendar_ics.h"

#include <cstdlib>

using namespace kestrin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Input in(data, size);
    CalendarEntry entry;
    entry.jobId = in.number(0, 1000000);
    entry.employeeId = in.flag() ? QVariant(in.number(1, 50)) : QVariant();
    entry.start = QDateTime(QDate(2026, 3, 7), QTime(in.number(0, 23), 0), Qt::UTC);
    entry.options = in.number(0, 7);
    entry.caption = in.text(300);
    entry.location = in.text(300);
    const QByteArray file =
        calendarIcs({entry}, QDateTime(QDate(2026, 3, 1), QTime(8, 0), Qt::UTC));
    // Folded lines hold at most 75 octets and no bare line break.
    for (const QByteArray& line : file.split('\n')) {
        const QByteArray content = line.endsWith('\r') ? line.chopped(1) : line;
        if (content.size() > 75 || content.contains('\r'))
            std::abort();
    }
    // Folding raw bytes, valid UTF-8 or not, loses nothing.
    const QByteArray bytes = in.restBytes();
    QByteArray unfolded = icsFolded(bytes);
    unfolded.replace("\r\n ", "");
    if (!bytes.contains('\r') && unfolded != bytes + "\r\n")
        std::abort();
    return 0;
}
