// Report expressions as a template's author may write them, parsed and evaluated
// against a row of every kind of value.
#include "fuzz_input.h"

#include "reports/engine/expression.h"

#include <stdexcept>

using namespace kestrin;
using namespace kestrin::reports;

namespace {

// A fixed row offering each kind of value: numbers, a text holding an apostrophe, a date and a
// boolean; unknown field names give an empty Value.
class Row : public ExpressionContext {
public:
    Value field(const QString& dataset, const QString& field) const override
    {
        const QString name = field.toUpper();
        if (name == QLatin1String("TOTAL"))
            return Value::number(Decimal::fromString(QStringLiteral("1234.50")));
        if (name == QLatin1String("QTY"))
            return Value::number(Decimal::fromInt(dataset.isEmpty() ? 3 : -7));
        if (name == QLatin1String("NAME"))
            return Value::text(QStringLiteral("Smith's Plumbing"));
        if (name == QLatin1String("BOOKED"))
            return Value::date(QDate(2026, 3, 7));
        if (name == QLatin1String("PAID"))
            return Value::boolean(true);
        if (name == QLatin1String("HUGE"))
            return Value::number(Decimal::fromString(QStringLiteral("9999999999999999.99")));
        return {};
    }
    int pageNumber() const override { return 2; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Input in(data, size);
    // Zero to three rows are accumulated; zero leaves the aggregates empty.
    const int rows = in.number(0, 3);
    try {
        const Expression expression = Expression::parse(in.rest());
        const Row row;
        Aggregates totals = expression.newAggregates();
        for (int i = 0; i < rows; ++i)
            expression.accumulate(totals, row);
        // Evaluated once with the accumulated totals and once without any, and each result
        // rendered as text.
        expression.evaluate(row, &totals).plainText();
        expression.evaluate(row).plainText();
    } catch (const ExpressionError&) {
    } catch (const std::overflow_error&) {
        // A result beyond NUMERIC(18) digits: Decimal refuses it rather than wrap around.
    }
    return 0;
}
