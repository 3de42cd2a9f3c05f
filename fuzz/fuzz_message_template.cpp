// SMS templates with any brackets, expanded against a job row.
#include "fuzz_input.h"

#include "dataset/dataset.h"
#include "shell/message_template.h"

#include <stdexcept>

using namespace kestrin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Dataset* jobs = [] {
        auto* dataset = new Dataset(QStringLiteral("qry_Job_Card"));
        dataset->addCalculatedField(QStringLiteral("JOB_CARD_ID"), db::ColumnType::Integer);
        dataset->addCalculatedField(QStringLiteral("FULL_ADDRESS"), db::ColumnType::Text);
        dataset->addCalculatedField(QStringLiteral("BOOKED_TIME"), db::ColumnType::Timestamp);
        dataset->addCalculatedField(QStringLiteral("TOTAL"), db::ColumnType::Numeric, 2);
        return dataset;
    }();
    fuzz::Input in(data, size);
    try {
        expandMessageTemplate(in.rest(), *jobs);
    } catch (const std::exception&) {
        // A name that is no field of the row: the caller reports it.
    }
    return 0;
}
