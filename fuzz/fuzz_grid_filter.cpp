// The grid filter's SQL: whatever the user types as a value, the condition must come out
// as one quoted literal, a parsed number or an ISO date, or be refused with a FilterError.
#include "fuzz_input.h"

#include "grid/grid_filter.h"

#include <QRegularExpression>

#include <cstdlib>

using namespace kestrin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Input in(data, size);
    const QList<FilterColumn> columns = {
        {"CLIENT_CITY", "Client City", db::ColumnType::Text},
        {"JOB_CARD_ID", "Job", db::ColumnType::Integer},
        {"TOTAL", "Total", db::ColumnType::Numeric},
        {"RATE", "Rate", db::ColumnType::Double},
        {"BOOKED_DATE", "Booked", db::ColumnType::Date},
        {"BOOKED_TIME", "Booked At", db::ColumnType::Timestamp},
        {"START", "Start", db::ColumnType::Time},
        {"ACTIVE", "Active", db::ColumnType::Boolean},
        {"NOTES", "Notes", db::ColumnType::Blob},
        {"BIG", "Big", db::ColumnType::BigInt},
    };
    const QList<FilterOperator> operators = filterOperators();
    GridFilter filter;
    filter.join = in.flag() ? FilterJoin::And : FilterJoin::Or;
    const int count = in.number(1, 4);
    for (int i = 0; i < count && !in.empty(); ++i) {
        FilterCondition condition;
        condition.fieldName = columns[in.number(0, int(columns.size()) - 1)].fieldName;
        condition.op = operators[in.number(0, int(operators.size()) - 1)];
        condition.value = in.text(128);
        filter.conditions << condition;
    }
    try {
        const QString sql = filter.toSql(columns);
        // Every value's quotes come doubled: the statement holds an even number of them.
        if (sql.count(u'\'') % 2 != 0)
            std::abort();
    } catch (const FilterError&) {
    }
    const QString typed = in.rest();
    if (sqlTextLiteral(typed).count(u'\'') % 2 != 0)
        std::abort();
    return 0;
}
