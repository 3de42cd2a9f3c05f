// Conditions spliced into SQL of any shape: the list search's filter line and the
// management reports' WHERE line.
#include "fuzz_input.h"

#include "reports/report_runner.h"
#include "shell/query_filter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    kestrin::fuzz::Input in(data, size);
    const QString condition = in.text(256);
    const QStringList lines = in.rest().split(u'\n');
    kestrin::filteredQueryLines(lines, condition);
    kestrin::reports::spliceWhereCondition(lines, condition);
    return 0;
}
