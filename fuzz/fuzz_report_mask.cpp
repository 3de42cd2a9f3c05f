// Display masks from report templates applied to numbers, dates, texts and nulls.
#include "fuzz_input.h"

#include "reports/engine/mask.h"

using namespace kestrin;
using namespace kestrin::reports;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Input in(data, size);
    const int kind = in.number(0, 5);
    const QString valueText = in.text(64);
    const QString mask = in.rest();
    Value value;
    switch (kind) {
    case 0:
        if (const auto number = Decimal::parse(valueText))
            value = Value::number(*number);
        break;
    case 1:
        value = Value::dateTime(QDateTime::fromString(valueText, Qt::ISODate));
        break;
    case 2:
        value = Value::date(QDate::fromString(valueText, Qt::ISODate));
        break;
    case 3:
        value = Value::text(valueText);
        break;
    case 4:
        value = Value::boolean(valueText.isEmpty());
        break;
    default:
        break;
    }
    formatWithMask(value, mask);
    // Money comes from NUMERIC(18,2) columns, so it always fits at two decimals.
    if (value.isNumber() && value.toNumber().scale() <= 2 &&
        value.toNumber().units() > -10'000'000'000'000'000LL &&
        value.toNumber().units() < 10'000'000'000'000'000LL)
        formatMoney(value.toNumber());
    groupThousands(valueText);
    return 0;
}
