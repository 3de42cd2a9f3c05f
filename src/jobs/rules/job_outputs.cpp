/*
 * Chooses who receives a job's document and writes its subject and greeting body, from the
 * arguments alone with no data access.
 */
#include "job_outputs.h"

namespace kestrin {

JobRecipient jobOutputRecipient(JobOutput output, const JobContacts& c)
{
    // A job card ignores the insurer and client values.
    if (output == JobOutput::JobCard)
        return {c.employeeEmail, c.employeeFax, c.employeeName};
    // The comparison is exact and case-sensitive; any other company name sends to the insurer.
    if (c.insurerCompany != QLatin1String("Private"))
        return {c.insurerEmail, c.insurerFax, c.insurerName};
    return {c.clientEmail, c.clientFax, c.clientName};
}

OutgoingMessage jobOutputMessage(JobOutput output, const QString& greetingName)
{
    const QString dear = QStringLiteral("Dear ") + greetingName + u'\n';
    // The quote and tax invoice bodies get a blank line after the greeting, the job card's does
    // not. TaxInvoice breaks out of the switch to the wording below.
    switch (output) {
    case JobOutput::JobCard:
        return {QStringLiteral("Job Card"),
                dear + QStringLiteral("Please find attached your latest job card")};
    case JobOutput::Quote:
        return {QStringLiteral("Quote"),
                dear + u'\n' + QStringLiteral("Please find attached your latest quote")};
    case JobOutput::TaxInvoice:
        break;
    }
    return {QStringLiteral("Tax Invoice"),
            dear + u'\n' + QStringLiteral("Please find attached your latest tax invoice")};
}

} // namespace kestrin
