// The list search's condition, rewritten to name what the list's select resolves, against
// the shapes of select the lists use.
#include "fuzz_input.h"

#include "shell/query_filter.h"

namespace {

const QStringList& query(int index)
{
    static const QStringList queries[] = {
        {"SELECT FIRST 100 TBL_JOB_CARD.JOB_CARD_ID, TBL_JOB_CARD.PAID, CLIENT_CODE,",
         "TBL_CLIENT.CITY AS CLIENT_CITY, TBL_CLIENT.SURNAME || ', ' || TBL_CLIENT.NAME AS "
         "CLIENT_NAME",
         "FROM TBL_JOB_CARD",
         "LEFT JOIN TBL_CLIENT ON TBL_CLIENT.CLIENT_ID = TBL_JOB_CARD.CLIENT_ID",
         "ORDER BY TBL_JOB_CARD.JOB_CARD_ID DESC"},
        {"SELECT TBL_INVENTORY.*,", "COALESCE((SELECT SUM(M.QUANTITY) FROM TBL_MOVEMENT M",
         "  WHERE M.INVENTORY_ID = TBL_INVENTORY.INVENTORY_ID AND M.DELIVERED = 'Yes'), 0) AS QOH",
         "FROM TBL_INVENTORY", "WHERE TBL_INVENTORY.ACTIVE = 'Yes'", "ORDER BY ITEM_CODE"},
        {"SELECT * FROM TBL_CLIENT"},
        {"SELECT DISTINCT CODE, \"Name, quoted\" AS NICE, 'a''b' AS LIT", "FROM TBL_X",
         "WHERE (OLD = 1)", "AND (OLDER = 2)"},
    };
    return queries[index];
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    kestrin::fuzz::Input in(data, size);
    const QStringList& lines = query(in.number(0, 3));
    const QString condition = in.rest();
    const QStringList once = kestrin::filteredQueryLines(lines, condition);
    // A second search replaces the first; clearing it leaves no filter line behind.
    kestrin::filteredQueryLines(once, condition);
    kestrin::filteredQueryLines(once, QString());
    return 0;
}
